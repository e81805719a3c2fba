#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for a bounded time
# on a copy of its seed corpus. Usage: scripts/fuzz.sh [seconds per target]
# Installs nothing: clang and libclang-rt come with scripts/deps.sh test.
# Exits non-zero on a crash, a hang or a sanitizer report.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-20}"
case "$seconds" in
  ''|*[!0-9]*) echo "usage: $0 [seconds per target]" >&2; exit 2 ;;
esac
targets=(fuzz_ini_read fuzz_ini_write fuzz_note_read fuzz_request_read)

CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null \
  && cmake --build build-fuzz -j2 >build-fuzz/build.log 2>&1
if [ $? -ne 0 ]; then
  cat build-fuzz/build.log 2>/dev/null >&2
  echo "fuzz build failed" >&2
  exit 1
fi

# Corpus copies and findings live under build-fuzz/, never in the repository.
run_dir="build-fuzz/run"
rm -rf "$run_dir"
mkdir -p "$run_dir"

passed=0
failed=0
for t in "${targets[@]}"; do
  corpus="$run_dir/$t/corpus"
  artifacts="$run_dir/$t/artifacts"
  mkdir -p "$corpus" "$artifacts"
  cp fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  log="$run_dir/$t/fuzz.log"
  start=$(date +%s)
  ASAN_OPTIONS="abort_on_error=1:detect_leaks=1" \
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    "build-fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" >"$log" 2>&1
  rc=$?
  elapsed=$(( $(date +%s) - start ))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  # A sanitizer report fails the run even if the process somehow exited 0.
  if [ $rc -eq 0 ] && ! grep -qE "ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:" "$log"; then
    echo "PASS $t: ${runs:-?} runs in ${elapsed}s, corpus $(ls "$corpus" | wc -l) inputs"
    passed=$((passed + 1))
  else
    finding=$(ls "$artifacts" 2>/dev/null | head -n1)
    echo "FAIL $t (exit $rc): $(grep -m1 -E "ERROR:|runtime error:|invariant failed" "$log")"
    echo "     input: ${finding:+$artifacts/$finding}  log: $log"
    failed=$((failed + 1))
  fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
