#include <benchmark/benchmark.h>

#include <string>

#include "codec/text_codec.h"
#include "platform/text/code_page.h"

namespace {

std::u16string SampleText(std::size_t units) {
  const std::u16string pattern = u"Scrambled Base64, \u4E2D\u6587\u6587\u672C, caf\u00E9. ";
  std::u16string text;
  while (text.size() < units) text += pattern;
  text.resize(units);
  return text;
}

platform::TEncoding Utf8() { return platform::TEncoding(*platform::CodePage::FromNumber(65001)); }

void EncodeTextUtf8(benchmark::State& state) {
  const auto text = SampleText(static_cast<std::size_t>(state.range(0)));
  const auto encoding = Utf8();
  for (auto _ : state) benchmark::DoNotOptimize(scramble64::EncodeText(text, encoding));
  state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

void DecodeTextUtf8(benchmark::State& state) {
  const auto encoding = Utf8();
  const auto encoded =
      scramble64::EncodeText(SampleText(static_cast<std::size_t>(state.range(0))), encoding);
  for (auto _ : state) benchmark::DoNotOptimize(scramble64::DecodeText(encoded, encoding));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(encoded.size()) * 2);
}

BENCHMARK(EncodeTextUtf8)->Arg(100)->Arg(1 << 10)->Arg(1 << 20);
BENCHMARK(DecodeTextUtf8)->Arg(100)->Arg(1 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
