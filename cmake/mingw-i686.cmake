# 32-bit Windows, the program the retailer ships. Its tests run under Debian's 32-bit Wine where the
# kernel runs 32-bit programs.
set(QUARVEL_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QUARVEL_WINE_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
