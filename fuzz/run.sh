#!/usr/bin/env bash
# Builds the record fuzz target with clang (libFuzzer + ASan + UBSan) into build/fuzz, apart
# from the main build, and runs it for a bounded time. A crash, leak or sanitizer report fails.
#   bash fuzz/run.sh [seconds]        default 60
set -euo pipefail
cd "$(dirname "$0")/.."
. fuzz/common.sh

seconds=${1:-60}
out=build/fuzz
bin=$out/fuzz_records
sources=(fuzz/fuzz_records.cpp src/platform/json/JsonReader.cpp src/platform/json/JsonWriter.cpp
         src/platform/json/Reflect.cpp)
mkdir -p "$out"

# Rebuild only when a source or header changed.
stale=0
if [ ! -x "$bin" ]; then
  stale=1
elif [ -n "$(find fuzz src/platform/json src/records -newer "$bin" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]; then
  stale=1
fi
if [ $stale -eq 1 ]; then
  [ -n "${FUZZ_CI:-}" ] || echo "[fuzz] building $bin"
  quietly "$out/build.log" "$CXX_FUZZ" -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Wall -Wextra -Werror -Isrc "${sources[@]}" -lsimdjson -o "$bin"
fi

fuzz_run "$bin" "$out" "$seconds" fuzz/corpus -rss_limit_mb=2048 -max_len=65536 -dict=fuzz/records.dict
