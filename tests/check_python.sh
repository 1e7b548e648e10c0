#!/usr/bin/env bash
# Every Python file the project tracks passes pyflakes (unused imports and names, undefined
# names, redefinitions, ...).
set -euo pipefail
cd "$1"
mapfile -t files < <(git ls-files '*.py')
pyflakes3 "${files[@]}"
echo "${#files[@]} Python files pass pyflakes"
