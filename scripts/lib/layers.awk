# awk -f layers.awk cmake/layers.txt FILE...: reports each #include "LAYER/..." (or "../..." that lands in a layer)
# that a file may not make, and fails if there is one. Code in src/LAYER/ and its tests in tests/LAYER/ see that layer
# and those it stands on, as the table lists them. The tests in tests/system/ go through the built library as a host
# does, so they see the public headers and the operating system layer alone. Other folders are not checked.

# Whether code of `layer` may include from `wanted`: the layer itself, or one that it stands on, directly or not.
function sees(layer, wanted,    count, below, i) {
  if (layer == wanted) return 1
  count = split(stands_on[layer], below, " ")
  for (i = 1; i <= count; i++)
    if (sees(below[i], wanted)) return 1
  return 0
}

# The layer whose rules hold for a file, "host" for the system tests, or "" for a file that is not checked.
function scope_of(file,    parts) {
  split(file, parts, "/")
  if (parts[1] == "tests" && parts[2] == "system") return "host"
  if ((parts[1] == "src" || parts[1] == "tests") && (parts[2] in stands_on)) return parts[2]
  return ""
}

FILENAME == ARGV[1] {
  if ($1 ~ /^[a-z]/) {
    stands_on[$1] = ""
    for (i = 2; i <= NF; i++) stands_on[$1] = stands_on[$1] " " $i
  }
  next
}

FNR == 1 { scope = scope_of(FILENAME) }

# The layer that `include`, written in `file`, comes from: its first folder, or for a path that climbs out of the
# file's own folder ("../"), the layer folder that it lands in; "" when it lands outside src/ and tests/.
function layer_of(include, file,    parts, count, path, i, kept, n) {
  if (include !~ /^\.\.\//) {
    sub(/\/.*/, "", include)
    return include
  }
  path = file
  sub(/[^\/]*$/, "", path)
  count = split(path include, parts, "/")
  n = 0
  for (i = 1; i <= count; i++) {
    if (parts[i] == "..") { if (n > 0) n--; continue }
    if (parts[i] != "" && parts[i] != ".") kept[++n] = parts[i]
  }
  return n >= 3 && (kept[1] == "src" || kept[1] == "tests") ? kept[2] : ""
}

scope != "" && /^[ \t]*#[ \t]*include[ \t]*"([a-z_]+|\.\.)\// {
  include = $0
  sub(/^[^"]*"/, "", include)
  sub(/".*/, "", include)
  layer = layer_of(include, FILENAME)
  if (!(layer in stands_on)) next
  if (scope == "host" ? layer != "platform" : !sees(scope, layer)) {
    print FILENAME ":" FNR ": " (scope == "host" ? "a system test" : "the layer " scope) \
      " may not include from " layer "/ (cmake/layers.txt)" > "/dev/stderr"
    failed = 1
  }
}

END { exit failed }
