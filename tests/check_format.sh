#!/usr/bin/env bash
# Every C++ file the project tracks is formatted with the committed .clang-format.
set -euo pipefail
cd "$1"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${files[@]}"; then
  echo "run: clang-format -i \$(git ls-files '*.cpp' '*.h')"
  exit 1
fi
echo "${#files[@]} C++ files formatted"
