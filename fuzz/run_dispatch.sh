#!/usr/bin/env bash
# Builds the dispatcher fuzz target with clang (libFuzzer + ASan + UBSan, the whole app
# instrumented) into build/fuzz-dispatch and runs it for a bounded time.
#   bash fuzz/run_dispatch.sh [seconds]        default 60
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz-dispatch
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}" \
  -DCMAKE_CXX_FLAGS="$flags -Wno-error" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DESCOLA_FUZZ_LIBFUZZER=ON -DESCOLA_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" -j "${JOBS:-4}" --target fuzz_dispatch
mkdir -p "$out/corpus" "$out/artifacts"
QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:${LSAN_OPTIONS:-}" "$out/fuzz/fuzz_dispatch" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -max_len=8192 -artifact_prefix="$out/artifacts/" -print_final_stats=1 "$out/corpus" fuzz/dispatch_corpus
