# Cross build for big-endian IBM Z Linux, run under qemu. Not shipped: it tests the reader's
# portable scans, which no vector unit replaces there, and the big-endian loads.
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
