#!/usr/bin/env bash
# Static checks, warnings as errors: clang-tidy over our sources (the compile commands of
# BUILD_DIR) and over the Windows half of the platform library (those of the Windows build,
# configured here when missing), and cppcheck over the same folders.
# usage: tools/check_static.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/check_static.sh BUILD_DIR}
sources=(platform/platform.cpp platform/posix.cpp platform/platform_test.cpp roster/*.cpp text/*.cpp stats/*.cpp
  app/*.cpp fuzz/*.cpp)
status=0
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>/dev/null || status=1

# clang reads the MinGW-w64 build as its own target, with the libstdc++ of Debian's posix
# threads flavour that the build uses; GCC's own intrinsics headers would clash with clang's.
windows=build/windows
grep -qs 'platform/win32.cpp' "$windows/compile_commands.json" || cmake --preset windows >/dev/null
gcc_mingw=/usr/lib/gcc/x86_64-w64-mingw32/12-posix/include/c++
clang-tidy -p "$windows" --quiet --extra-arg=--target=x86_64-w64-mingw32 \
  --extra-arg=-isystem"$gcc_mingw" --extra-arg=-isystem"$gcc_mingw/x86_64-w64-mingw32" \
  --extra-arg=-isystem"$gcc_mingw/backward" platform/win32.cpp 2>/dev/null || status=1

# The web half holds JavaScript in its EM_JS bodies, which cppcheck cannot parse as C++.
cppcheck --enable=warning,style,performance,portability --std=c++20 --library=googletest \
  --error-exitcode=1 --inline-suppr --quiet -I . -i platform/web.cpp \
  --suppress=missingIncludeSystem --suppress=useStlAlgorithm --suppress=constParameterCallback \
  platform text roster stats app fuzz bench || status=1
exit $status
