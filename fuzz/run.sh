#!/usr/bin/env bash
# Builds the record fuzz target with clang (libFuzzer + ASan + UBSan) into build/fuzz, apart
# from the main build, and runs it for a bounded time. A crash, leak or sanitizer report fails.
#   bash fuzz/run.sh [seconds]        default 60
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
out=build/fuzz
bin=$out/fuzz_records
sources=(fuzz/fuzz_records.cpp src/platform/json/JsonReader.cpp src/platform/json/JsonWriter.cpp
         src/platform/json/Reflect.cpp)
mkdir -p "$out/corpus" "$out/artifacts"

# Rebuild only when a source or header changed.
stale=0
if [ ! -x "$bin" ]; then
  stale=1
elif [ -n "$(find fuzz src/platform/json src/records -newer "$bin" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]; then
  stale=1
fi
if [ $stale -eq 1 ]; then
  echo "[fuzz] building $bin"
  "${CXX_FUZZ:-clang++}" -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Wall -Wextra -Werror -Isrc "${sources[@]}" -lsimdjson -o "$bin"
fi

echo "[fuzz] running $bin for ${seconds}s (new inputs go to $out/corpus, crashes to $out/artifacts)"
"$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -dict=fuzz/records.dict -artifact_prefix="$out/artifacts/" -print_final_stats=1 \
  "$out/corpus" fuzz/corpus
