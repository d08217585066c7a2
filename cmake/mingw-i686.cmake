# Cross-compiling to 32-bit Windows: the shipped build.
set(TANSY_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
