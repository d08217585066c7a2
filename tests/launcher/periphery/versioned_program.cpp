// A program whose version resource the add-command dialog reads: it does
// nothing when run.
int main() { return 0; }
