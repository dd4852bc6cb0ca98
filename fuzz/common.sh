# Sourced by the fuzz scripts: the compiler and how a target is run.
CXX_FUZZ=${CXX_FUZZ:-clang++-14}

# fuzz_run <binary> <out folder> <seconds> <seed folder> [libFuzzer options...]
# New inputs go to <out>/corpus and crashes to <out>/artifacts, never into the source tree.
# With FUZZ_CI=1 the run starts from a fresh copy of the seeds and its output is kept in
# <out>/run.log, shown only when the target fails.
fuzz_run() {
  local bin=$1 out=$2 seconds=$3 seeds=$4
  shift 4
  local name
  name=$(basename "$bin")
  mkdir -p "$out/artifacts"
  local args=(-max_total_time="$seconds" -timeout=10 -artifact_prefix="$out/artifacts/" -print_final_stats=1 "$@")
  if [ -z "${FUZZ_CI:-}" ]; then
    mkdir -p "$out/corpus"
    echo "[fuzz] running $name for ${seconds}s (new inputs go to $out/corpus, crashes to $out/artifacts)"
    "$bin" "${args[@]}" "$out/corpus" "$seeds"
    return
  fi
  rm -rf "$out/ci-corpus"
  cp -r "$seeds" "$out/ci-corpus"
  if "$bin" "${args[@]}" "$out/ci-corpus" >"$out/run.log" 2>&1; then
    echo "[fuzz] $name: ${seconds}s, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/run.log" | grep -o '[0-9]*$' || echo '?') runs, no fault"
  else
    tail -n 80 "$out/run.log"
    echo "[fuzz] $name FAILED (whole output in $out/run.log, inputs in $out/artifacts)"
    return 1
  fi
}

# quietly <log> <command...>: with FUZZ_CI=1 the command's output goes to <log>, shown on failure.
quietly() {
  local log=$1
  shift
  if [ -z "${FUZZ_CI:-}" ]; then "$@"; return; fi
  if ! "$@" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "[fuzz] FAILED: $* (whole output in $log)"
    return 1
  fi
}
