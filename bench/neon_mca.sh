#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The scramble64 developers
# SPDX-License-Identifier: MIT
# Estimates, for 64-bit ARM processors this machine is not, the cycles per input byte of each
# NEON kernel against the portable set on the same text: the codec is built with clang for the
# processor, bench/mca_driver runs one step once under qemu-user, which logs every block of
# instructions it runs; the instructions run between the driver's markers, in the order they
# ran, go to LLVM's machine-code analyser for that processor. Branches are taken as they were,
# and never mispredicted, calls cost what a branch does, and the caches always hit.
#   bench/neon_mca.sh [FOLDER] [BYTES]     (builds in FOLDER/<cpu>, build/mca unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${1:-build/mca}
# A multiple of a line's 57 bytes and of 64.
bytes=${2:-14592}
cpus=(cortex-a72 neoverse-n1)
steps=(encode decode check check-mixed utf16-to-utf8 utf16-to-utf8-mixed)

# One instruction a line in LLVM's syntax, every target of a branch or address made one label,
# which the analyser does not follow anyway.
instructions() {  # qemu log, disassembly
  awk -v disassembly="$2" '
    BEGIN {
      while ((getline line < disassembly) > 0) {
        if (line !~ /^ *[0-9a-f]+: *\t/) continue
        split(line, part, "\t")
        address = part[1]; gsub(/[ :]/, "", address)
        text = part[2] " " part[3]
        sub(/ *<[^>]*>$/, "", text)
        if (text ~ /^(b|bl|b\.[a-z]+|cbn?z|tbn?z|adrp?|ldr|ldrsw|prfm) .*0x[0-9a-f]+$/)
          sub(/0x[0-9a-f]+$/, "target", text)
        # The analyser gives a call 100 cycles; as the jump it is, it costs what a branch does.
        sub(/^bl /, "b ", text)
        sub(/^blr /, "br ", text)
        code[address] = text
      }
      print "target:"
    }
    /^IN:/ { reading = 1; start = ""; next }
    reading && /^0x[0-9a-f]+:/ {
      address = $1; sub(/^0x0*/, "", address); sub(/:$/, "", address)
      if (start == "") { start = address; block[start] = "" }
      block[start] = block[start] " " address
      next
    }
    reading && !/^0x/ { reading = 0 }
    /^Trace / {
      match($0, /\/[0-9a-f]+\//); pc = substr($0, RSTART + 1, RLENGTH - 2); sub(/^0*/, "", pc)
      if ($0 ~ / scramble64_trace_begin$/) { on = 1; next }
      if ($0 ~ / scramble64_trace_end$/) { on = 0; exit }
      if (!on) next
      n = split(block[pc], addresses, " ")
      for (i = 1; i <= n; ++i) print code[addresses[i]]
    }' "$1"
}

printf '| step | cpu | portable (cycles/byte) | neon (cycles/byte) | neon speed-up |\n'
printf '|---|---|---|---|---|\n'
for cpu in "${cpus[@]}"; do
  build=$prefix/$cpu
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=scripts/aarch64-linux-gnu.cmake \
    -DCMAKE_C_COMPILER=clang -DCMAKE_C_COMPILER_TARGET=aarch64-linux-gnu \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_COMPILER_TARGET=aarch64-linux-gnu \
    -DCMAKE_CXX_FLAGS="-mcpu=$cpu" -DSCRAMBLE64_BUILD_UI=OFF -DSCRAMBLE64_BUILD_TESTS=OFF \
    >/dev/null
  cmake --build "$build" --target platform_text >/dev/null
  # Static, so that the addresses qemu logs are the disassembly's.
  clang++ --target=aarch64-linux-gnu -mcpu="$cpu" -O3 -std=c++20 -I. -static \
    bench/mca_driver.cpp "$build/platform/text/libplatform_text.a" -o "$build/mca_driver"
  llvm-objdump -d --no-show-raw-insn "$build/mca_driver" >"$build/mca_driver.s"
  for step in "${steps[@]}"; do
    declare -A cycles=()
    for set in portable neon; do
      log=$build/$step.$set.log
      qemu-aarch64 -d in_asm,exec,nochain -D "$log" "$build/mca_driver" "$set" "$step" "$bytes" \
        >/dev/null
      instructions "$log" "$build/mca_driver.s" >"$build/$step.$set.s"
      cycles[$set]=$(llvm-mca -mtriple=aarch64 -mcpu="$cpu" -iterations=1 \
        "$build/$step.$set.s" 2>/dev/null | awk '/^Total Cycles:/ { print $3 }')
      rm -f "$log"
    done
    awk -v step="$step" -v cpu="$cpu" -v bytes="$bytes" -v p="${cycles[portable]}" \
      -v n="${cycles[neon]}" \
      'BEGIN { printf "| %s | %s | %.3f | %.3f | %.1f× |\n", step, cpu, p / bytes, n / bytes, p / n }'
  done
done
