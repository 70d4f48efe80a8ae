# Registering the sample connectors Desk and Phone: a registry file of the library's own on Linux, a file for regedit
# under Wine.

# windows_path FILE: the name under which Wine's programs see a file of this system.
windows_path() {
  local path
  path=$(realpath -m "$1")
  printf 'Z:%s' "${path//\//\\}"
}

# write_sample_registry FILE FOLDER [regedit]: a file that registers the sample connectors of FOLDER in the connector
# category. With "regedit" it is a file for Windows' regedit, which names the connectors' files as Wine sees them.
write_sample_registry() {
  local file=$1 folder=$2 format=${3:-} end=$'\n' category='{6E31B7A4-2D95-4C08-9F1A-7B2C40E8D356}' connector class
  local name path
  : >"$file"
  if [[ $format == regedit ]]; then
    end=$'\r\n'
    printf 'REGEDIT4%s' "$end" >"$file"
  fi
  for connector in '{5A3C9E01-7B42-4D6F-8A15-C2E94F60B7D3} desk' '{5A3C9E02-7B42-4D6F-8A15-C2E94F60B7D3} phone'; do
    read -r class name <<<"$connector"
    path=$folder/$name.txt
    if [[ $format == regedit ]]; then
      path=$(windows_path "$path")
      path=\"${path//\\/\\\\}\"
    fi
    printf '[HKEY_CLASSES_ROOT\\CLSID\\%s\\InprocServer32]%s@=%s%s' "$class" "$end" "$path" "$end" >>"$file"
    printf '[HKEY_CLASSES_ROOT\\CLSID\\%s\\Implemented Categories\\%s]%s' "$class" "$category" "$end" >>"$file"
  done
}
