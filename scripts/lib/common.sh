# Shared by the scripts. Sourcing it moves to the project's root.
#
# ZRBOND_JOBS limits how many jobs the scripts run at once (compilers, test programs, clang-tidy); by default as many
# as the machine has cores.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

jobs=${ZRBOND_JOBS:-$(nproc)}
if [[ ! $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "ZRBOND_JOBS must be a number of jobs above 0, not \"$jobs\"" >&2
  exit 2
fi

build_packages=(g++ cmake ninja-build pkg-config re2c zlib1g-dev libxml2-dev)
# clang-19 reports a dropped result of a call through an interface, which GCC does not: tests/shape needs it.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev libxml2-utils strace binutils-mingw-w64-i686 gcc-mingw-w64-i686-posix
  clang-19)
# wine32 runs the 32-bit library, which is the product; wine64 runs the 64-bit build of the same code.
windows_packages=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64
  wine32:i386)
lint_packages=(git clang-format-19 clang-tidy-19)
fuzz_packages=(clang-19 libclang-rt-19-dev)

# Runs a command as root, through sudo when need be.
as_root() {
  if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

# Runs an installing command with its output in a log, which is shown when the command fails.
quietly() {
  local log status=0
  log=$(mktemp)
  "$@" >"$log" 2>&1 || status=$?
  if ((status)); then
    cat "$log" >&2
    echo "Failed: $*" >&2
  fi
  rm -f "$log"
  return "$status"
}

# Installs those of the given Debian packages that are missing. A package of another architecture (name:i386) first
# adds that architecture.
install_packages() {
  if ! command -v dpkg-query >/dev/null; then
    echo "This is no Debian system. Make sure that it has the likes of: $*" >&2
    return
  fi
  local package architecture missing=() architectures=()
  for package in "$@"; do
    [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  for package in "${missing[@]}"; do
    [[ $package == *:* ]] || continue
    architecture=${package#*:}
    if [[ $architecture != "$(dpkg --print-architecture)" ]] && ! dpkg --print-foreign-architectures |
      grep -qx "$architecture"; then
      architectures+=("$architecture")
    fi
  done
  echo "Installing ${missing[*]}"
  for architecture in "${architectures[@]}"; do
    as_root dpkg --add-architecture "$architecture"
  done
  quietly as_root apt-get update
  quietly as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

configure() {
  cmake --preset "$1" --log-level=WARNING --no-warn-unused-cli >/dev/null
}

# build PRESET [TARGET...]: says so only when there is something to build, and shows the compilers' output.
build() {
  local preset=$1
  shift
  configure "$preset"
  ninja -C "build/$preset" -j "$jobs" "$@" | awk -v preset="$preset" '
    /^\[[0-9]+\/[0-9]+\] / {
      if (!said && !/Re-checking globbed directories|Re-running CMake/) {
        print "Building " preset
        fflush()
        said = 1
      }
      next
    }
    /^ninja: (no work to do\.|Entering directory)/ { next }
    { print; fflush() }'
}
