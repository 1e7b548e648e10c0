#!/usr/bin/env bash
# The Linux module's dynamic linkage: EntryPointFunc is the only symbol it defines for the loader,
# and it needs no library beyond the C and C++ runtime (and, in sanitizer builds, the sanitizers).
# The module is linked with -z defs, so every symbol it uses comes from those libraries.
set -euo pipefail
module=$1
defined=$(nm -D --defined-only "$module" | awk '{print $3}')
if [ "$defined" != "EntryPointFunc" ]; then
  echo "expected only EntryPointFunc to be exported, got:"; echo "$defined"; exit 1
fi
needed=$(readelf -d "$module" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
foreign=$(echo "$needed" | grep -v -E '^(libc|libm|libstdc\+\+|libgcc_s|libasan|libubsan)\.so' || true)
if [ -n "$foreign" ]; then
  echo "the module needs libraries beyond the C and C++ runtime:"; echo "$foreign"; exit 1
fi
echo "exports: $defined; needs: $(paste -sd " " <<<"$needed")"
