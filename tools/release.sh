#!/usr/bin/env bash
# Builds every release archive into one folder with one SHA256SUMS over them all: the Debian
# package (dynamic), the static x86-64 and 64-bit ARM Linux archives, the Windows zip and the
# web page.
# usage: tools/release.sh [FOLDER]   (default build/dist)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/dist}
presets=(release release-static release-arm64 release-windows)
rm -rf "$out"
mkdir -p "$out"
for preset in "${presets[@]}"; do
  # An archive left from an earlier build of another version must not slip into the release.
  rm -f build/"$preset"/quorvel*.deb build/"$preset"/quorvel*.tar.gz build/"$preset"/quorvel*.zip
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target package >/dev/null
  cp build/"$preset"/quorvel*.deb build/"$preset"/quorvel*.tar.gz build/"$preset"/quorvel*.zip \
    "$out"/ 2>/dev/null || true
done
# The web page is one file of its own, named by the version like the archives.
cmake --preset web >/dev/null
cmake --build --preset web --target page >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/web/CMakeCache.txt)
cp build/web/quorvel.html "$out/quorvel-$version-web.html"
cd "$out"
shopt -s nullglob
archives=(*.deb *.tar.gz *.zip *-web.html)
if ((${#archives[@]} != ${#presets[@]} + 1)); then
  echo "release: expected $((${#presets[@]} + 1)) files, found ${#archives[@]}: ${archives[*]}" >&2
  exit 1
fi
LC_ALL=C sha256sum -- $(printf '%s\n' "${archives[@]}" | LC_ALL=C sort) >SHA256SUMS
sha256sum -c --quiet SHA256SUMS
ls -l "${archives[@]}" SHA256SUMS
