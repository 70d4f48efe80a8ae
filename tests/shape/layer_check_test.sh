#!/usr/bin/env bash
# layer_check_test.sh ROOT: runs the layer check of scripts/lint (ROOT/scripts/lib/layers.awk over ROOT/cmake/layers.txt)
# on a small tree of one include each, and fails unless it reports the includes that the table marks and no other,
# and passes a tree of the allowed ones alone.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# File, what it includes, and whether the check must report it.
cases=(
  "src/runtime/up.cpp engine/engine_session.h reported"            # up a layer
  "src/tables/beside.cpp valuemaps/value_list.h reported"          # a layer beside, not below
  "tests/tables/up_test.cpp bridge/translator.h reported"          # a layer's tests keep its rules
  "tests/system/host_test.cpp runtime/strings.h reported"          # a system test sees what a host sees
  "src/engine/down.cpp platform/file.h allowed"                    # down, through other layers
  "src/runtime/own.cpp runtime/strings.h allowed"                  # its own layer
  "src/results/status.cpp status_store/data_file.h allowed"        # a layer it stands on directly
  "src/runtime/climbs.cpp ../engine/engine_session.h reported"     # up a layer by a relative path
  "tests/tables/transfer/near_test.cpp ../stored_bytes.h allowed"  # its own layer by a relative path
  "tests/system/file_test.cpp platform/file.h allowed"
  "examples/host.cpp engine/engine_session.h allowed"              # outside the layers
)

files=() allowed=() failures=0
for entry in "${cases[@]}"; do
  read -r file include verdict <<<"$entry"
  mkdir -p "$work/$(dirname "$file")"
  printf '// One include.\n#include "%s"\n' "$include" >"$work/$file"
  files+=("$file")
  [[ $verdict == allowed ]] && allowed+=("$file")
done

check() {
  (cd "$work" && awk -f "$root/scripts/lib/layers.awk" "$root/cmake/layers.txt" "$@") 2>&1
}

if report=$(check "${files[@]}"); then
  echo "The check passed a tree with includes that go up a layer"
  failures=1
fi
for entry in "${cases[@]}"; do
  read -r file include verdict <<<"$entry"
  layer=${include//..\//}
  if grep -q "^$file:2: .* may not include from ${layer%%/*}/" <<<"$report"; then
    [[ $verdict == reported ]] || { echo "Reported, though allowed: $file including $include"; failures=1; }
  else
    [[ $verdict == allowed ]] || { echo "Not reported: $file including $include"; failures=1; }
  fi
done
if ! report_allowed=$(check "${allowed[@]}"); then
  printf 'The check failed a tree of allowed includes:\n%s\n' "$report_allowed"
  failures=1
fi
((failures == 0)) || { printf 'What the check said:\n%s\n' "$report"; exit 1; }
echo "The layer check reported the $((${#files[@]} - ${#allowed[@]})) includes that it must, and no other"
