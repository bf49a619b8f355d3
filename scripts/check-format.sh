#!/usr/bin/env bash
# Fails when a C++ source differs from the house style in .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
  xargs -0 --no-run-if-empty clang-format --dry-run --Werror
