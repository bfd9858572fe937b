# Cross build for 64-bit ARM Linux, run under qemu: it tests the reader's NEON scans on a machine
# that has none, and makes the ARM archive.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
