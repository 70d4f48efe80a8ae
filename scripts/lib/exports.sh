# Checks what a built Windows library shows to a host, and what it needs beside itself.

# check_exports OBJDUMP DLL NAME...: the DLL exports just these names, and imports none of the compiler's DLLs.
check_exports() {
  local objdump=$1 dll=$2 headers exported expected
  shift 2
  echo "Checking $dll"
  headers=$("$objdump" -p "$dll")
  exported=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" | awk '/^\t\[/ { print $NF }' | sort)
  expected=$(printf '%s\n' "$@" | sort)
  if [[ $exported != "$expected" ]]; then
    printf '%s exports\n%s\ninstead of\n%s\n' "$dll" "$exported" "$expected" >&2
    return 1
  fi
  if grep -iE 'DLL Name: (lib|zlib)' <<<"$headers" >&2; then
    echo "$dll needs a DLL that Windows does not have" >&2
    return 1
  fi
}
