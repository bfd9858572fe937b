# Cross build of the Windows console program with Debian's MinGW-w64 (posix thread model). The
# executables link statically, so that quorvel.exe needs no DLL beyond the system's, and run
# under Wine when built here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No link time in the PE header, so that two builds of the same sources give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
find_program(QUORVEL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(QUORVEL_SETARCH NAMES setarch NO_CMAKE_FIND_ROOT_PATH)
if(QUORVEL_WINE AND QUORVEL_SETARCH)
  # Without its preloader, Wine sometimes finds the page it must map for the program already
  # taken by a randomised mapping, and exits before the program starts; setarch -R turns the
  # randomisation off for that process.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVEL_SETARCH} -R ${QUORVEL_WINE})
elseif(QUORVEL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVEL_WINE})
endif()
