#!/usr/bin/env bash
# Runs one fuzz target: fuzz/run.sh TARGET [SECONDS] [WORKERS] [libFuzzer flags...]
# Build first: cmake --preset fuzz && cmake --build --preset fuzz -j8 --target fuzz_TARGET
# The growing corpus goes to build/fuzz/corpus/TARGET (the seeds in fuzz/corpus
# stay as they are), findings to build/fuzz/findings/TARGET, logs beside them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: fuzz/run.sh TARGET [SECONDS] [WORKERS] [libFuzzer flags...]}
seconds=${2:-240}
workers=${3:-1}
shift $(($# < 3 ? $# : 3))
binary=$root/build/fuzz/fuzz/fuzz_$target
[[ -x $binary ]] || { echo "no $binary; build it with the fuzz preset" >&2; exit 1; }
work=$root/build/fuzz
mkdir -p "$work/corpus/$target" "$work/findings/$target" "$work/logs/$target"
dict=()
[[ -f $root/fuzz/dict/$target.dict ]] && dict=(-dict="$root/fuzz/dict/$target.dict")
# Inputs written as files go to memory, not the disk; stderr (one error line
# per bad value) is closed, the sanitizers still report.
export TMPDIR=${TMPDIR:-/dev/shm}
cd "$work/logs/$target"
# Fork mode goes on after a finding, so one run can collect several.
exec "$binary" "$work/corpus/$target" "$root/fuzz/corpus/$target" "${dict[@]}" \
  -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
  -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=5 -close_fd_mask=2 \
  -artifact_prefix="$work/findings/$target/" -print_final_stats=1 "$@"
