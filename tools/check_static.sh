#!/usr/bin/env bash
# Static checks, warnings as errors: clang-tidy over our sources (the compile commands of
# BUILD_DIR) and cppcheck over the same folders. The Windows half of the platform library is not in
# a Linux build's compile commands, so only cppcheck reads it.
# usage: tools/check_static.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/check_static.sh BUILD_DIR}
sources=(platform/platform.cpp platform/posix.cpp platform/platform_test.cpp roster/*.cpp stats/*.cpp
  app/*.cpp fuzz/*.cpp)
status=0
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet 2>/dev/null || status=1
cppcheck --enable=warning,style,performance,portability --std=c++20 --library=googletest \
  --error-exitcode=1 --inline-suppr --quiet -I . \
  --suppress=missingIncludeSystem --suppress=useStlAlgorithm --suppress=constParameterCallback \
  platform roster stats app fuzz bench || status=1
exit $status
