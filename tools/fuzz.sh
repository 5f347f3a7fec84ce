#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ natively with Clang under the address
# and undefined-behaviour sanitizers (build/fuzz) and runs every target for
# FUZZ_SECONDS seconds (default 60), all at once. Each grows its own corpus in
# build/fuzz/runs/<kind>/corpus from the seeds in fuzz/corpus/<kind>, and puts
# what it finds (crash-*, timeout-*, leak-*, oom-*) in runs/<kind>/findings.
# Prints per target: seconds run, executions, coverage (libFuzzer's cov and
# ft) and findings; fails when any target found something.
# FUZZ_BUILD chooses another build folder; FUZZ_TARGETS (kinds, separated by
# spaces) runs only those targets.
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
if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a kinds <<<"$FUZZ_TARGETS"
fi

# What an input may take before it is a finding (timeout-*, oom-*, and a
# malloc-limit crash): seconds, megabytes resident, megabytes in one
# allocation. A picture reader may give a picture at the size limit (2^27
# pixels, 384 MiB in 24 bits) beside its library's working memory: libjpeg's
# is capped at 512 MiB, a quarter turn upright takes a second picture, and
# libwebp's lossless decoder holds 4 bytes a pixel of its own (less for few
# colours), a picture with transparency a frame of 4 bytes a pixel besides.
# The slowest sound inputs measured in this build: an arithmetic-coded JPEG
# at the size limit with a few bytes of data, upright, read whole and reduced
# (claim-upright.jpg: 7 s alone, 17 s beside the sixteen other targets on a
# loaded machine, 720 MiB resident), and a lossless WebP at the limit (0.9 s,
# 540 MiB). Parsers of text and records get little.
bounds() {  # bounds <kind>: seconds, resident MiB, allocation MiB
  case $1 in
    jpeg) echo 30 1400 640 ;;
    webp | bmp | gif | png | pnm | pluginpicture | album | zip) echo 10 2000 640 ;;
    *) echo 2 512 64 ;;
  esac
}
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
    read -r timeout rss allocation <<<"$(bounds "$kind")"
    "$build/fuzz/fuzz_$kind" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb="$rss" \
      -malloc_limit_mb="$allocation" -print_final_stats=1 \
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
