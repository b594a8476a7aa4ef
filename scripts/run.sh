#!/usr/bin/env bash
# Builds the command-line tool and exports the bundled sample Arc folder with it, printing the summary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tavolin-core
out=$(mktemp --suffix=.json)
build/release/cli/tavolin-core read-arc-folder examples/arc-sample -o "$out"
echo "export written to $out"
