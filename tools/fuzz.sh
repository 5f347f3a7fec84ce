#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ natively with Clang under the address
# and undefined-behaviour sanitizers (build/fuzz) and runs every target for
# FUZZ_SECONDS seconds (default 60), all at once. Each grows its own corpus in
# build/fuzz/runs/<kind>/corpus from the seeds in fuzz/corpus/<kind>, and puts
# what it finds (crash-*, timeout-*, leak-*, oom-*) in runs/<kind>/findings.
# Prints per target: seconds run, executions, coverage (libFuzzer's cov and
# ft) and findings; fails when any target found something.
# FUZZ_BUILD chooses another build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-60}

"$root/tools/ensure-packages.sh" --fuzz
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPINWALL_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_targets

runs="$build/runs"
kinds=()
for seeds in "$root"/fuzz/corpus/*/; do
  kinds+=("$(basename "$seeds")")
done
for program in "$build"/fuzz/fuzz_*; do
  kind=${program##*/fuzz_}
  [ -d "$root/fuzz/corpus/$kind" ] || { echo "fuzz_$kind has no seeds in fuzz/corpus/$kind" >&2; exit 1; }
done

echo "== Fuzzing ${#kinds[@]} targets for $seconds s each (logs in $runs/<kind>/log)"
pids=()
for kind in "${kinds[@]}"; do
  run="$runs/$kind"
  mkdir -p "$run/corpus" "$run/findings"
  (
    start=$(date +%s)
    # An input that takes ten seconds is a finding too (timeout-*).
    "$build/fuzz/fuzz_$kind" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$run/findings/" "$run/corpus" "$root/fuzz/corpus/$kind" >"$run/log" 2>&1 || true
    echo $(($(date +%s) - start)) >"$run/seconds"
  ) &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid"
done

# libFuzzer's last status line ("#N DONE cov: C ft: F ...", or the last one
# before a finding) gives the coverage; its final stats the executions.
field() {  # field <log> <name>: the number after "<name>:" on the last status line
  grep -a '^#[0-9]' "$1" | tail -1 | sed -n "s/.* $2: \([0-9]*\).*/\1/p"
}
total_findings=0
printf '%-16s %8s %12s %7s %7s %s\n' target seconds executions cov ft findings
for kind in "${kinds[@]}"; do
  run="$runs/$kind"
  log="$run/log"
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  [ -n "$executions" ] || executions=$(grep -a '^#[0-9]' "$log" | tail -1 | sed 's/^#\([0-9]*\).*/\1/')
  findings=$(find "$run/findings" -type f | wc -l)
  total_findings=$((total_findings + findings))
  printf '%-16s %8s %12s %7s %7s %s\n' "$kind" "$(cat "$run/seconds")" "${executions:-?}" \
    "$(field "$log" cov)" "$(field "$log" ft)" "$findings"
  find "$run/findings" -type f -printf '    %p\n'
done
[ "$total_findings" -eq 0 ]
