# The part of a cross build with Debian's <processor>-linux-gnu compilers that is the same for
# every processor; the toolchain file sets CMAKE_SYSTEM_PROCESSOR and includes it. The tests run
# under qemu's user-mode emulator, with the target's C library from Debian's cross packages.
set(CMAKE_SYSTEM_NAME Linux)
set(quorvel_triplet ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
set(CMAKE_C_COMPILER ${quorvel_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${quorvel_triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${quorvel_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(QUORVEL_QEMU NAMES qemu-${CMAKE_SYSTEM_PROCESSOR} NO_CMAKE_FIND_ROOT_PATH)
if(QUORVEL_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVEL_QEMU} -L /usr/${quorvel_triplet})
endif()
