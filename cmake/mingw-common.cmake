# Shared part of the mingw-w64 toolchains. The "posix" thread variant gives
# std::thread; everything is linked statically so that the programs need no
# runtime DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TANSY_MINGW_TRIPLE})

set(CMAKE_C_COMPILER   ${TANSY_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TANSY_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${TANSY_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TANSY_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests run under Wine, in a private prefix inside the build folder.
get_filename_component(_tansy_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_tansy_root}/scripts/wine-run")
