#!/usr/bin/env bash
# Every shell script the project tracks (found by its #! line) passes shellcheck.
set -euo pipefail
cd "$1"
scripts=()
while IFS= read -r file; do
  if head -n 1 "$file" | grep -qE '^#!.*(/|env )(ba)?sh\b'; then scripts+=("$file"); fi
done < <(git ls-files)
shellcheck "${scripts[@]}"
echo "${#scripts[@]} shell scripts pass shellcheck"
