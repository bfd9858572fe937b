# Cross build for big-endian IBM Z Linux with Debian's s390x-linux-gnu compilers, run under qemu's
# user-mode emulator. Not shipped: it tests the reader's portable scans, which no vector unit
# replaces there, and the big-endian loads.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(QUORVEL_QEMU NAMES qemu-s390x NO_CMAKE_FIND_ROOT_PATH)
if(QUORVEL_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVEL_QEMU} -L /usr/s390x-linux-gnu)
endif()
