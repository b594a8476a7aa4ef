#!/usr/bin/env bash
# Builds tavolin-core-<version>-windows-x86_64.zip in build/windows/: tavolin-core.exe and the core DLL
# (stripped, the compiler's runtime linked in, so they need nothing beyond Windows), the C header with the
# interface values, and a short README for Windows users. Needs the packages of scripts/install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target tavolin-core

version=$(sed -n 's/^project(tavolin_exporter VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="tavolin-core-${version}-windows-x86_64"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
for program in tavolin-core.exe libtavolin_core.dll; do
  x86_64-w64-mingw32-strip -o "$stage/$name/$program" "build/windows/bin/$program"
done
# The C header and the interface values it was built with, generated from core/boundary/interface.table.
cp core/boundary/include/tavolin_core.h core/boundary/include/tavolin_core_interface.h \
   docs/windows/README.txt "$stage/$name/"

archive="$PWD/build/windows/$name.zip"
rm -f "$archive"
(cd "$stage" && zip -q -r -X "$archive" "$name")
echo "$archive"
