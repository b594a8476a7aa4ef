#!/usr/bin/env bash
# Regenerates cli/windows/tavolin-core.ico, tavolin-core.exe's icon, from the project's mark
# (exporter/widgets/res/mark.svg): 16, 32 and 48 pixels for lists and title bars, 256 for large icon views. Run
# after the mark changes. Qt (qt6-svg-dev) renders the SVG and ImageMagick packs the pictures, both from
# scripts/install-deps.sh; the icon is committed, so building for Windows needs neither.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sizes=(16 32 48 256)
# shellcheck disable=SC2046  # pkg-config's flags are meant to split
"${CXX:-c++}" -std=c++20 -O2 -fPIC -o "$work/render_mark" "$root/scripts/windows_icon/render_mark.cpp" \
  $(pkg-config --cflags --libs Qt6Svg Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/render_mark" "$root/exporter/widgets/res/mark.svg" "$work/mark" "${sizes[@]}"
# The small sizes are stored as bitmaps, 256 as PNG: the forms every Windows since Vista reads.
pictures=()
for size in "${sizes[@]}"; do pictures+=("$work/mark-$size.png"); done
convert "${pictures[@]}" "$work/tavolin-core.ico"
cp "$work/tavolin-core.ico" "$root/cli/windows/tavolin-core.ico"
echo "wrote cli/windows/tavolin-core.ico"
