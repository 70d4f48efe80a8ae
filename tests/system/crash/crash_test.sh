#!/usr/bin/env bash
# crash_test.sh BIN SAMPLES HOST FAULT
#
# Disturbs one run of a host at one write-like call after another, each case in a folder of its own, and checks what
# the runs after it find. HOST is the run:
#   configure    a first configuration of Desk and Phone, with a filter and a connector option, and a synchronization
#   synchronize  a synchronization after edits on both sides
#   sync_host    the example host on a fresh folder
# FAULT is what happens at the chosen call:
#   kill  the process is killed before the call
#   fail  the call fails: ENOSPC, EIO for fsync, close, rename and unlink, ENOLCK for flock
#   full  no call is chosen: the folder lies on a small tmpfs with 0 to 480 KB free
# A case is clean when a run that reported success lost nothing, the next run succeeds, every setting and every store
# is then as after an undisturbed run, and one more run changes nothing. CRASH_CASES (default 120) is the number of
# calls chosen, spread over the run; CRASH_JOBS (default 4) the cases run side by side.
set -uo pipefail

bin=$1 samples=$2 host=$3 fault=$4
cases=${CRASH_CASES:-120}
jobs=${CRASH_JOBS:-4}

skip() {
  echo "skipped: $1"
  exit 77
}
command -v strace >/dev/null || skip "strace is not installed"
if [[ $fault == full ]]; then
  ((EUID == 0)) || skip "only root can mount the small tmpfs that is filled up"
fi

# In memory where the machine has it, so that the runs' flushes cost nothing.
memory=/dev/shm
[[ -d $memory && -w $memory ]] || memory=${TMPDIR:-/tmp}
work=$(mktemp -d "$memory/crash.XXXXXX")
cleanup() {
  local disk
  for disk in "$work"/disk-*; do umount "$disk" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0  # the leak check cannot run under ptrace

# The registry that holds the sample connectors.
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/sample_registry.sh"
registry=$work/zrbond.registry
write_sample_registry "$registry" "$bin/connectors"

# run FOLDER [PREFIX...]: one run of the host on FOLDER, its temporary folder inside; its standard error goes to
# FOLDER.err.
run() {
  local folder=$1
  shift
  local program=("$bin/crash_host" "$host")
  [[ $host == sync_host ]] && program=("$bin/sync_host")
  TMPDIR=$folder/temporary ZRBOND_REGISTRY=$registry "$@" "${program[@]}" "$folder" >/dev/null 2>"$folder.err"
}

# snapshot FOLDER: every setting, and every file of the connectors' stores. A store numbers its new records from a
# counter that it keeps beside it and moves on before it writes them, so that a number is never given twice: a run
# that fails after that leaves a gap. The records are therefore numbered here by their order in the file.
snapshot() {
  local name=Work
  [[ $host == sync_host ]] && name=Demo
  TMPDIR=$1/temporary ZRBOND_REGISTRY=$registry "$bin/crash_host" show "$1" "$name" 2>&1
  (cd "$1" && find desk phone -type f ! -name '*.ids' | LC_ALL=C sort | while read -r file; do
    echo "== $file"
    awk '/^_UniqueID: / { if (!($2 in seen)) seen[$2] = ++count; $2 = "#" seen[$2] } { print }' "$file"
  done)
}

# The stores of a first run: the samples, and a contact of Phone's that the filter keeps to Phone.
fresh() {
  mkdir -p "$1/temporary"
  cp -r "$samples/." "$1/"
  if [[ $host == configure ]]; then
    printf '\nGiven Name: Kept\nSurname: Keeper\nOrganization: Secret\n' >>"$1/phone/addresses.txt"
  fi
}

# Edits on both sides after a first run: Desk changes a contact and adds one, Phone changes one and deletes one.
edit() {
  sed -i 's/^Mobile Phone: +44 20 7946 0018$/Mobile Phone: +44 20 7946 0099/' "$1/desk/addresses.txt"
  printf '\nFirst Name: Charles\nLast Name: Babbage\nCategory: Personal\n' >>"$1/desk/addresses.txt"
  sed -i 's/^Cell: +1 202 555 0147$/Cell: +1 202 555 0199/' "$1/phone/addresses.txt"
  awk -v RS= -v ORS='\n\n' '!/Surname: Turing/' "$1/phone/addresses.txt" >"$1/phone.tmp" &&
    mv "$1/phone.tmp" "$1/phone/addresses.txt"
  sed -i 's/^Place: .*$//; s/^Title: Dentist$/Title: Dentist\nPlace: Main Street 3/' "$1/phone/appointments.txt"
}

# prepare FOLDER: the folder as the run finds it.
prepare() {
  if [[ $host == synchronize ]]; then
    cp -a "$work/base" "$1"
  else
    fresh "$1"
  fi
}

# The undisturbed runs: the state after one, which the state after a second one must equal.
if [[ $host == synchronize ]]; then
  saved_host=$host
  host=configure
  fresh "$work/base"
  run "$work/base" || { echo "the first configuration fails: $(cat "$work/base.err")"; exit 1; }
  host=$saved_host
  edit "$work/base"
fi
prepare "$work/reference"
run "$work/reference" || { echo "the undisturbed run fails: $(cat "$work/reference.err")"; exit 1; }
snapshot "$work/reference" >"$work/expected"
run "$work/reference" || { echo "the second undisturbed run fails: $(cat "$work/reference.err")"; exit 1; }
if ! snapshot "$work/reference" | diff "$work/expected" - >/dev/null; then
  echo "a second undisturbed run changes the configuration or the stores:"
  snapshot "$work/reference" | diff "$work/expected" -
  exit 1
fi

# differs FOLDER: what differs from the undisturbed run, or nothing.
differs() {
  snapshot "$1" | diff "$work/expected" - | grep '^[<>]' | head -6 | sed 's/^/    /'
}

# check_recovery CASE FOLDER: the runs after the disturbed one.
check_recovery() {
  local name=$1 folder=$2 difference
  if ! run "$folder"; then
    echo "$name: the next run fails: $(head -c 300 "$folder.err")"
    return 1
  fi
  difference=$(differs "$folder")
  if [[ -n $difference ]]; then
    printf '%s: after the next run:\n%s\n' "$name" "$difference"
    return 1
  fi
  run "$folder" || { echo "$name: the run after the next fails: $(head -c 300 "$folder.err")"; return 1; }
  difference=$(differs "$folder")
  [[ -z $difference ]] || { printf '%s: one more run changes:\n%s\n' "$name" "$difference"; return 1; }
}

# check_call INDEX CALL ORDINAL DETAIL: disturbs the run at the ORDINAL-th CALL, its INDEX-th write-like call.
check_call() {
  local index=$1 call=$2 ordinal=$3 detail=$4
  local folder=$work/case-$index name="call $index, $call #$ordinal ($detail)" action difference status
  case $fault:$call in
    kill:*) action=signal=KILL ;;
    fail:fsync | fail:fdatasync | fail:close | fail:rename* | fail:unlink* | fail:rmdir) action=error=EIO ;;
    fail:flock) action=error=ENOLCK ;;
    fail:*) action=error=ENOSPC ;;
  esac
  prepare "$folder"
  # In a shell of its own, which says nothing of the kill.
  # A run that hangs is ended after a while, and so is the case. The sanitizers' probes of memory are writes to a pipe,
  # whose number can differ from run to run: a failure that meets one of them is no failure of the program's.
  (run "$folder" timeout -s KILL 120 strace -qq -f -y -o "$folder.trace" -e "trace=$call" \
    -e "inject=$call:$action:when=$ordinal") 2>/dev/null
  status=$?
  if [[ $fault == fail ]] && grep -q '<pipe:.*(INJECTED)' "$folder.trace"; then
    echo "~probe"
    rm -rf "$folder" "$folder.err" "$folder.trace"
    return 0
  fi
  rm -f "$folder.trace"
  if ((status == 137)) && [[ $fault == fail ]]; then
    echo "$name: the run hangs"
    return 1
  fi
  ((status == 0)) || echo "~stopped"  # killed, or reporting the failure
  if [[ $fault == fail && $status == 0 ]]; then
    difference=$(differs "$folder")
    if [[ -n $difference ]]; then
      printf '%s: failed, reported as success, and lost:\n%s\n' "$name" "$difference"
      return 1
    fi
  fi
  check_recovery "$name" "$folder" && rm -rf "$folder" "$folder.err"
}

# check_free KILOBYTES: the run on a tmpfs of 4 MB that has that much room left.
check_free() {
  local free=$1 disk=$work/disk-$1 name="$1 KB free" status difference filler room
  mkdir -p "$disk"
  mount -t tmpfs -o size=4m tmpfs "$disk" || { echo "$name: no tmpfs"; return; }
  prepare "$disk/folder"
  room=$(df --output=avail -B1024 "$disk" | tail -1)
  ((room > free)) && fallocate -l "$(((room - free) * 1024))" "$disk/filler"
  run "$disk/folder"
  status=$?
  ((status == 0)) || echo "~stopped"
  if [[ $status == 0 ]]; then
    difference=$(differs "$disk/folder")
    [[ -z $difference ]] || printf '%s: reported success, and lost:\n%s\n' "$name" "$difference"
  fi
  rm -f "$disk/filler"
  [[ -z ${difference:-} ]] && check_recovery "$name" "$disk/folder"
  umount "$disk"
}

export -f run snapshot fresh prepare differs check_recovery check_call check_free
export bin host fault registry work samples

if [[ $fault == full ]]; then
  mkdir -p "$work/probe"
  mount -t tmpfs -o size=4m tmpfs "$work/probe" 2>/dev/null || skip "no tmpfs can be mounted here"
  umount "$work/probe"
  list=$(seq 0 16 480)
  total=$(wc -w <<<"$list")
  faults=$(xargs -P "$jobs" -n 1 bash -c 'check_free "$0"' <<<"$list")
else
  # Every write-like call of an undisturbed run, numbered for each system call as strace counts them. Reads of the
  # system's and the program's own files are left out.
  prepare "$work/traced"
  calls=write,pwrite64,fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,open,openat,close
  calls+=,flock,ftruncate,link,linkat
  run "$work/traced" strace -qq -f -y -o "$work/trace" -e "trace=$calls" || {
    echo "the traced run fails: $(cat "$work/traced.err")"
    exit 1
  }
  # The sanitizers probe memory by writing it to a pipe, which is no write of the program's.
  list=$(awk -v cases="$cases" -v bin="$bin" -v fault="$fault" '
    /^[0-9]+ +[a-z0-9_]+\(/ {
      call = $2; sub(/\(.*/, "", call)
      ordinal = ++seen[call]
      if (index($0, "<pipe:")) next
      # Giving a lock back needs nothing that could run out, so only a kill can stop it.
      if (fault == "fail" && index($0, "LOCK_UN")) next
      path = ""
      if (call !~ /^(write|pwrite64|fsync|fdatasync|close|flock|ftruncate)$/ && match($0, /"[^"]*"/)) {
        path = substr($0, RSTART + 1, RLENGTH - 2)
      }
      if (path ~ "^(/proc|/sys|/dev|/etc|/lib|/usr)/" || (path != "" && index(path, bin "/") == 1)) next
      # Each renaming gives a file its new state, so the moments around it matter most.
      if (call ~ /^rename/) {
        rare[++rares] = call " " ordinal " " (path == "" ? "-" : path)
      } else {
        common[++commons] = call " " ordinal " " (path == "" ? "-" : path)
      }
    }
    END {
      for (i = 1; i <= rares; ++i) print rare[i]
      step = commons / (cases > rares ? cases - rares : 1)
      if (step < 1) step = 1
      for (i = 1; i <= commons; i += step) print common[int(i)]
    }' "$work/trace" | awk '{ print NR, $0 }')
  total=$(wc -l <<<"$list")
  faults=$(xargs -P "$jobs" -L 1 bash -c 'check_call "$@"' check_call <<<"$list")
fi

# A case that stopped no run tested nothing: there must be some.
stopped=$(grep -c '^~stopped' <<<"$faults")
probes=$(grep -c '^~probe' <<<"$faults")
faults=$(grep -v '^~' <<<"$faults")
failed=$(grep -c '^[^ ]' <<<"$faults")
echo "$host, $fault: $((total - probes - failed)) of $((total - probes)) cases clean; $stopped stopped the run"
((stopped > 0)) || { echo "no case stopped the run"; exit 1; }
[[ -z $faults ]] || { echo "$faults"; exit 1; }
