#!/usr/bin/env bash
# Replays every fuzz target's corpus once (CI): each seed in fuzz/corpus/TARGET
# and, when there, the grown corpus in build/fuzz/corpus/TARGET. Build first:
# cmake --preset fuzz && cmake --build --preset fuzz. Exits non-zero when a
# target crashes, hangs or trips a sanitizer on any input.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export TMPDIR=${TMPDIR:-/dev/shm}
status=0
for source in "$root"/fuzz/fuzz_*.cpp; do
  target=$(basename "$source" .cpp)
  target=${target#fuzz_}
  binary=$root/build/fuzz/fuzz/fuzz_$target
  if [[ ! -x $binary ]]; then
    echo "fuzz replay: $target: no $binary"
    status=1
    continue
  fi
  corpora=("$root/fuzz/corpus/$target")
  [[ -d $root/build/fuzz/corpus/$target ]] && corpora+=("$root/build/fuzz/corpus/$target")
  log=$(mktemp)
  # -runs=0 runs every input once and stops; stderr (one error line per bad value) is closed.
  if "$binary" -runs=0 -close_fd_mask=2 -rss_limit_mb=2048 -timeout=25 "${corpora[@]}" >"$log" 2>&1; then
    echo "fuzz replay: $target: $(grep -o 'INITED.*corp: [0-9]*' "$log" | head -1 | sed 's/.*corp: /inputs: /') ok"
  else
    echo "fuzz replay: $target FAILED"
    cat "$log"
    status=1
  fi
  rm -f "$log"
done
exit $status
