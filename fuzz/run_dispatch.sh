#!/usr/bin/env bash
# Builds the dispatcher fuzz target with clang (libFuzzer + ASan + UBSan, the whole app
# instrumented) into build/fuzz-dispatch and runs it for a bounded time.
#   bash fuzz/run_dispatch.sh [seconds]        default 60
set -euo pipefail
cd "$(dirname "$0")/.."
. fuzz/common.sh

seconds=${1:-60}
out=build/fuzz-dispatch
# clang 14 cannot assemble UBSan's function-type check beside the fuzzer's inline counters in a
# coroutine ("Cannot represent a difference across sections"), so that one check is left out.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
mkdir -p "$out"
quietly "$out/configure.log" cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="$CXX_FUZZ" \
  -DCMAKE_CXX_FLAGS="$flags -Wno-error" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DESCOLA_FUZZ_LIBFUZZER=ON -DESCOLA_BUILD_BENCH=OFF
[ -n "${FUZZ_CI:-}" ] || echo "[fuzz] building $out/fuzz/fuzz_dispatch"
quietly "$out/build.log" cmake --build "$out" -j "${JOBS:-4}" --target fuzz_dispatch

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fuzz_run "$out/fuzz/fuzz_dispatch" "$out" "$seconds" fuzz/dispatch_corpus -rss_limit_mb=4096 -max_len=8192
