# Sourced by the scripts that need a display: start_xvfb starts a private
# Xvfb on a free display number (the server picks it and writes it to the
# descriptor given with -displayfd) and sets xvfb_pid and xvfb_display
# (":N"). The caller stops it with: kill "$xvfb_pid".
start_xvfb() {
  local fifo
  fifo=$(mktemp)
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$fifo" ] && break; sleep 0.1; done
  xvfb_display=":$(head -n1 "$fifo")"
  rm -f "$fifo"
}
