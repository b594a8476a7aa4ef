#!/usr/bin/env bash
# Regenerates core/address/character_tables.h from the host's ICU (Debian: libicu-dev). Run after the host's
# ICU moves to a new Unicode version; the address tests say when the tables and ICU disagree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC2046  # pkg-config's flags are meant to split
"${CXX:-c++}" -std=c++20 -O2 -o "$work/generate" "$root/scripts/character_tables/generate_character_tables.cpp" \
  $(pkg-config --cflags --libs icu-uc)
"$work/generate" >"$work/character_tables.h"
cp "$work/character_tables.h" "$root/core/address/character_tables.h"
clang-format -i "$root/core/address/character_tables.h"
echo "wrote core/address/character_tables.h"
