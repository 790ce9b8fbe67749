// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
// The fast conversions (own UTF-8 transcoder, tables built from iconv) against the plain iconv
// path with the same replacement rules: byte for byte, over every byte, every byte pair and every
// UTF-16 unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "code_page_samples.h"
#include "kernel_sets.h"
#include "platform/text/code_page.h"
#include "platform/text/code_page_conversion.h"
#include "platform/text/iconv_conversion.h"
#include "platform/text/utf8_transcoder.h"

namespace {

using platform::CodePage;

// The code pages served by something other than iconv itself.
std::vector<CodePage> FastCodePages() {
  std::vector<CodePage> pages;
  for (const auto& page : CodePage::Known()) {
    if (testing_support::ConvertedByOwnCode(page)) pages.push_back(page);
  }
  return pages;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const auto byte : bytes)
    text += "0123456789ABCDEF"[byte >> 4], text += "0123456789ABCDEF"[byte & 15];
  return text;
}

void ExpectSameEncoding(const CodePage& page, std::u16string_view text) {
  ASSERT_EQ(platform::WideCharToMultiByte(page, text),
            platform::IconvWideCharToMultiByte(page, text))
      << page.IconvName() << " first unit " << std::hex << static_cast<unsigned>(text[0]);
}

// With every kernel set, since each hands different parts of a text to the plain loops. iconv's
// answer, the slow part, is worked out once for them all, by one conversion a code page that
// each input leaves in its initial state, as a conversion in pieces does: opening one for each
// of millions of short inputs took most of the time.
class FastPaths : public testing::Test {
 protected:
  void TearDown() override { platform::UseKernelSet(platform::ChosenKernelSet()); }

  void ExpectEachSetDecodesAsIconv(const CodePage& page, std::span<const std::uint8_t> bytes) {
    const std::u16string expected = IconvDecoded(page, bytes);
    for (const platform::KernelSet* set : platform::KernelSetsHere()) {
      platform::UseKernelSet(*set);
      ASSERT_EQ(platform::MultiByteToWideChar(page, bytes), expected)
          << set->name << ": " << page.IconvName() << " bytes " << Hex(bytes);
    }
  }

  void ExpectEachSetEncodesAsIconv(const CodePage& page, std::u16string_view text) {
    const std::vector<std::uint8_t> expected = IconvEncoded(page, text);
    for (const platform::KernelSet* set : platform::KernelSetsHere()) {
      platform::UseKernelSet(*set);
      ASSERT_EQ(platform::WideCharToMultiByte(page, text), expected)
          << set->name << ": " << page.IconvName() << " first unit " << std::hex
          << static_cast<unsigned>(text[0]);
    }
  }

 private:
  // What IconvMultiByteToWideChar gives.
  std::u16string IconvDecoded(const CodePage& page, std::span<const std::uint8_t> bytes) {
    std::u16string text;
    if (bytes.empty()) return text;
    platform::IconvDecoder& decoder = decoders_.try_emplace(page.IconvName(), page).first->second;
    decoder.Decode(bytes, text, true);
    decoder.Finish(text);
    return text;
  }

  // What IconvWideCharToMultiByte gives.
  std::vector<std::uint8_t> IconvEncoded(const CodePage& page, std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    if (text.empty()) return bytes;
    platform::IconvEncoder& encoder = encoders_.try_emplace(page.IconvName(), page).first->second;
    bytes.resize(encoder.Finish(bytes, encoder.Encode(text, bytes, 0)));
    return bytes;
  }

  std::map<std::string, platform::IconvDecoder, std::less<>> decoders_;
  std::map<std::string, platform::IconvEncoder, std::less<>> encoders_;
};

TEST_F(FastPaths, CoverTheSingleAndDoubleByteCodePages) {
  std::vector<unsigned> numbers;
  for (const auto& page : FastCodePages()) numbers.push_back(page.Number());
  for (const unsigned expected : {874u, 932u, 936u, 949u, 950u, 1250u, 1251u, 1252u, 1253u, 1254u,
                                  1256u, 1257u, 20866u, 28591u, 28605u, 65001u}) {
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), expected), numbers.end()) << expected;
  }
}

TEST_F(FastPaths, DecodeEveryByteAndBytePairAsIconvDoes) {
  for (const auto& page : FastCodePages()) {
    for (unsigned first = 0; first < 256; ++first) {
      const std::uint8_t one[] = {static_cast<std::uint8_t>(first)};
      ExpectEachSetDecodesAsIconv(page, one);
      for (unsigned second = 0; second < 256; ++second) {
        const std::uint8_t two[] = {static_cast<std::uint8_t>(first),
                                    static_cast<std::uint8_t>(second)};
        ExpectEachSetDecodesAsIconv(page, two);
      }
    }
  }
}

TEST_F(FastPaths, DecodeEveryThreeByteUtf8PrefixAsIconvDoes) {
  const CodePage utf8 = *CodePage::FromNumber(CodePage::kUtf8);
  for (unsigned lead = 0xC0; lead < 0x100; ++lead) {
    for (unsigned second = 0; second < 256; ++second) {
      for (unsigned third = 0; third < 256; ++third) {
        const std::uint8_t bytes[] = {static_cast<std::uint8_t>(lead),
                                      static_cast<std::uint8_t>(second),
                                      static_cast<std::uint8_t>(third), 'z'};
        ExpectEachSetDecodesAsIconv(utf8, std::span(bytes, 3));
        ExpectEachSetDecodesAsIconv(utf8, bytes);
      }
    }
  }
  for (unsigned lead = 0xF0; lead < 0xF8; ++lead) {
    for (unsigned second = 0x80; second < 0xC0; ++second) {
      for (unsigned third = 0x80; third < 0xC0; ++third) {
        for (const unsigned fourth : {0x41u, 0x80u, 0xBFu, 0xC0u}) {
          const std::uint8_t bytes[] = {
              static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(second),
              static_cast<std::uint8_t>(third), static_cast<std::uint8_t>(fourth)};
          ExpectEachSetDecodesAsIconv(utf8, bytes);
        }
      }
    }
  }
}

TEST_F(FastPaths, EncodeEveryUtf16UnitAsIconvDoes) {
  for (const auto& page : FastCodePages()) {
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
      const char16_t alone[] = {static_cast<char16_t>(unit)};
      ExpectEachSetEncodesAsIconv(page, std::u16string_view(alone, 1));
      const char16_t between[] = {static_cast<char16_t>(unit), u'a', static_cast<char16_t>(unit)};
      ExpectEachSetEncodesAsIconv(page, std::u16string_view(between, 3));
    }
  }
}

TEST_F(FastPaths, EncodeSurrogatePairsAndLoneSurrogatesAsIconvDoes) {
  for (const auto& page : FastCodePages()) {
    for (char32_t codePoint = 0x10000; codePoint <= 0x10FFFF; codePoint += 97) {
      const char32_t offset = codePoint - 0x10000;
      const char16_t pair[] = {static_cast<char16_t>(0xD800 + (offset >> 10)),
                               static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
      ExpectEachSetEncodesAsIconv(page, std::u16string_view(pair, 2));
    }
    for (const std::u16string text :
         {u"\xD800\xD800\xDC00", u"\xDC00\xD800", u"x\xDBFF", u"\xDFFF\xDFFFy"}) {
      ExpectEachSetEncodesAsIconv(page, text);
    }
  }
}

TEST_F(FastPaths, LongMixedTextsMatchIconv) {
  std::u16string text;
  for (int i = 0; i < 3000; ++i) {
    text += u"ASCII run of some length, then ";
    text += static_cast<char16_t>(0x4E00 + i);
    text += static_cast<char16_t>(0xA0 + i % 96);
    if (i % 7 == 0) text += u"\U0001F600";
    if (i % 11 == 0) text += u'\xD800';
  }
  for (const auto& page : FastCodePages()) {
    const auto bytes = platform::IconvWideCharToMultiByte(page, text);
    ExpectEachSetEncodesAsIconv(page, text);
    ExpectEachSetDecodesAsIconv(page, bytes);
  }
}

// Every byte pair, and the three- and four-byte sequences that matter.
std::vector<std::vector<std::uint8_t>> Utf8Samples() {
  std::vector<std::vector<std::uint8_t>> sequences;
  for (unsigned first = 0; first < 256; ++first) {
    for (unsigned second = 0; second < 256; ++second) {
      sequences.push_back({static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)});
      if (first < 0xC0 || second < 0x80 || second >= 0xC0) continue;
      for (const unsigned third : {0x41u, 0x80u, 0xBFu, 0xC0u, 0xE4u}) {
        for (const unsigned fourth : {0x41u, 0x80u, 0xBFu}) {
          sequences.push_back({static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second),
                               static_cast<std::uint8_t>(third),
                               static_cast<std::uint8_t>(fourth)});
        }
      }
    }
  }
  return sequences;
}

// `sequence` at byte `at` of 160 bytes of `filler` characters (cut to ASCII where they do not fit):
// long enough for two steps of the widest kernels.
std::vector<std::uint8_t> Surround(const std::vector<std::uint8_t>& sequence, std::size_t at,
                                   std::string_view filler) {
  std::vector<std::uint8_t> bytes;
  const auto fill = [&](std::size_t size) {
    while (bytes.size() < size) {
      if (size - bytes.size() >= filler.size()) {
        bytes.insert(bytes.end(), filler.begin(), filler.end());
      } else {
        bytes.push_back('a');
      }
    }
  };
  fill(at);
  bytes.insert(bytes.end(), sequence.begin(), sequence.end());
  fill(160);
  return bytes;
}

// The bytes of Surround with `filler` at byte `at`, made once for each length of sequence: each
// sequence is copied over its place in them, in a buffer that keeps its room, since the
// millions of inputs made afresh took more of these tests' time than the kernels.
class Surroundings {
 public:
  Surroundings(std::size_t at, std::string_view filler) : at_(at), filler_(filler) {}

  const std::vector<std::uint8_t>& Around(const std::vector<std::uint8_t>& sequence) {
    std::vector<std::uint8_t>& background = backgrounds_[sequence.size()];
    if (background.empty()) {
      background = Surround(std::vector<std::uint8_t>(sequence.size()), at_, filler_);
    }
    bytes_ = background;
    std::copy(sequence.begin(), sequence.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at_));
    return bytes_;
  }

 private:
  std::size_t at_;
  std::string_view filler_;
  std::map<std::size_t, std::vector<std::uint8_t>> backgrounds_;
  std::vector<std::uint8_t> bytes_;
};

// Each vector set against the portable one, on the same input.
class VectorKernels : public testing_support::WithKernelSet {};
SCRAMBLE64_WITH_EACH_VECTOR_KERNEL_SET(VectorKernels);

// Placed across the boundaries of the vector blocks and of steps of 64 bytes, amid ASCII and amid
// three-byte characters.
TEST_P(VectorKernels, Utf8ValidationMatchesPortableSet) {
  const auto sequences = Utf8Samples();
  for (const std::string_view filler : {"a", "\xE4\xB8\x80"}) {
    for (const std::size_t at : {0u, 29u, 30u, 31u, 32u, 62u, 63u}) {
      Surroundings surroundings(at, filler);
      for (const auto& sequence : sequences) {
        const std::vector<std::uint8_t>& bytes = surroundings.Around(sequence);
        UsePortableSet();
        const std::size_t portable = platform::ValidUtf8Prefix(bytes);
        UseSetUnderTest();
        ASSERT_EQ(platform::ValidUtf8Prefix(bytes), portable) << Hex(sequence) << " at " << at;
      }
    }
  }
}

// Read whole and with a cut-off end left for later, amid two- and three-byte characters and
// words of ASCII, with and without accented letters, within a step and across the ends of steps
// of 32 and 64 bytes.
TEST_P(VectorKernels, Utf8DecodingMatchesPortableSet) {
  const auto sequences = Utf8Samples();
  for (const std::string_view filler :
       {"\xC3\xA9", "\xE4\xB8\x80", "wordy \xE4\xB8\x80", "caf\xC3\xA9 au lait "}) {
    for (const std::size_t at : {13u, 30u, 62u, 63u}) {
      Surroundings surroundings(at, filler);
      for (const auto& sequence : sequences) {
        const std::vector<std::uint8_t>& bytes = surroundings.Around(sequence);
        const std::span<const std::uint8_t> cutShort = std::span(bytes).first(at + 2);
        std::size_t portableConsumed = 0;
        std::size_t vectorConsumed = 0;
        UsePortableSet();
        const std::u16string portable = platform::Utf8ToUtf16(bytes);
        const std::u16string portablePart = platform::Utf8ToUtf16(cutShort, &portableConsumed);
        UseSetUnderTest();
        ASSERT_EQ(platform::Utf8ToUtf16(bytes), portable) << Hex(sequence) << " at " << at;
        ASSERT_EQ(platform::Utf8ToUtf16(cutShort, &vectorConsumed), portablePart)
            << Hex(sequence) << " at " << at;
        ASSERT_EQ(vectorConsumed, portableConsumed) << Hex(sequence) << " at " << at;
      }
    }
  }
}

// Every UTF-16 unit inside the vector blocks of the UTF-8 encoder, and random texts of every
// kind of unit, against the portable code and against iconv.
TEST_P(VectorKernels, Utf8EncodingMatchesPortableSet) {
  const CodePage utf8 = *CodePage::FromNumber(CodePage::kUtf8);
  const auto expectAlike = [&](std::u16string_view text) {
    UsePortableSet();
    const std::vector<std::uint8_t> portable = platform::Utf16ToUtf8(text);
    UseSetUnderTest();
    ASSERT_EQ(platform::Utf16ToUtf8(text), portable)
        << "first unit " << std::hex << static_cast<unsigned>(text[0]);
  };
  // Amid units of every length, and amid units of one and two bytes only.
  std::u16string mixed;
  std::u16string below800;
  // Long enough that the kernel has room to run over the first blocks.
  for (int i = 0; i < 10; ++i) {
    mixed += u"a\u00E9\u4E2D\u07FFz\u0800\uFFFF\u0080";
    below800 += u"a\u00E9z\u07FF~\u0100\u0080 ";
  }
  for (unsigned unit = 0; unit < 0x10000; ++unit) {
    for (std::u16string text : {mixed, below800}) {
      text[unit % 56 + 4] = static_cast<char16_t>(unit);
      text[0] = static_cast<char16_t>(unit);
      expectAlike(text);
    }
  }
  const std::u16string palette = u"az~\u0080\u00E9\u07FF\u0800\u4E2D\uFFFD\uFFFF\xD83D\xDE00";
  // Long enough for the vector counters of the length to be added up on the way.
  std::u16string longText;
  for (int i = 0; i < 200'000; ++i) longText += i % 1000 == 0 ? u"\xD83D\xDE00" : u"\u4E2D\u00E9";
  expectAlike(longText);
  std::mt19937 generator(3);
  for (int round = 0; round < 2000; ++round) {
    std::u16string text(generator() % 200, u' ');
    for (auto& unit : text) unit = palette[generator() % palette.size()];
    expectAlike(text);
    ExpectSameEncoding(utf8, text);
  }
}

// Every byte pair of every double-byte code page, in each place of a vector step amid pairs that
// are characters, against the portable code.
TEST_P(VectorKernels, DoubleByteDecodingMatchesPortableSet) {
  for (const auto& page : FastCodePages()) {
    const std::vector<std::uint8_t> filler = platform::WideCharToMultiByte(page, u"\u4E2D");
    if (page.IsUtf8() || filler.size() != 2) continue;
    // The pairs amid characters, after an ASCII byte for odd pairs; each pair is written over
    // a copy of them, in a buffer that keeps its room.
    std::vector<std::uint8_t> pairs[2] = {{}, {'a'}};
    for (auto& around : pairs) {
      for (int i = 0; i < 24; ++i) around.insert(around.end(), filler.begin(), filler.end());
    }
    std::vector<std::uint8_t> bytes;
    for (unsigned pair = 0; pair < 0x10000; ++pair) {
      bytes = pairs[pair % 2];
      const std::size_t at = bytes.size() - 48 + std::size_t{2} * (pair % 8 + 1);
      bytes[at] = static_cast<std::uint8_t>(pair >> 8);
      bytes[at + 1] = static_cast<std::uint8_t>(pair);
      UsePortableSet();
      const std::u16string portable = platform::MultiByteToWideChar(page, bytes);
      UseSetUnderTest();
      ASSERT_EQ(platform::MultiByteToWideChar(page, bytes), portable)
          << page.IconvName() << " pair " << std::hex << pair;
    }
  }
}

// Every UTF-16 unit, eight in a row and alone amid CJK, in every code page served from tables,
// against the portable code, and every 61st against iconv (runs of two-byte characters take a
// loop of their own either way).
TEST_P(VectorKernels, TableEncodingMatchesPortableSet) {
  for (const auto& page : FastCodePages()) {
    if (page.IsUtf8()) continue;
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
      const auto u = static_cast<char16_t>(unit);
      const std::u16string text = std::u16string(8, u) + u"\u4E2D\u6587\u4E2D\u6587" + u +
                                  u"\u4E2D\u6587\u4E2D\u6587\u4E2D\u6587\u4E2D\u6587";
      UsePortableSet();
      const std::vector<std::uint8_t> portable = platform::WideCharToMultiByte(page, text);
      UseSetUnderTest();
      ASSERT_EQ(platform::WideCharToMultiByte(page, text), portable)
          << page.IconvName() << " unit " << std::hex << unit;
      if (unit % 61 == 0) ExpectSameEncoding(page, text);
    }
  }
}

// Texts of every length up to past two vector steps, with one unit or pair that ends a
// kernel's run in every place: the steps that stop early and the last ones, which take what is
// left under a mask, against the portable code.
TEST_P(VectorKernels, ShortAndStoppedRunsMatchPortableSet) {
  const CodePage western = *CodePage::FromNumber(1252);
  const CodePage chinese = *CodePage::FromNumber(936);
  const CodePage utf8 = *CodePage::FromNumber(CodePage::kUtf8);
  // Letters that the table has, that it has not, and CJK beyond it; then what ends a run.
  const std::u16string filler = u"\u00E9\u4E2D\u20AC\u0100\u00FC\u6587\u00E0";
  const std::u16string stoppers[] = {u"\xD83D\xDE00", u"\xDC00", u"a", u"\u00E9"};
  for (std::size_t length = 1; length <= 40; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (const auto& stopper : stoppers) {
        std::u16string text;
        for (std::size_t i = 0; i < length; ++i) text += filler[i % filler.size()];
        text.replace(at, 1, stopper);
        // A run of pairs that ends at the end or at ASCII, with a lone lead byte, an ASCII
        // byte or a pair with no character in it.
        const std::u16string cjk = std::u16string(length, u'\u4E2D') + (at % 2 == 0 ? u"" : u"ab");
        std::vector<std::uint8_t> pairs = platform::WideCharToMultiByte(chinese, cjk);
        const std::uint8_t faults[][2] = {{0x81, 'a'}, {'a', 0xD6}, {0x81, 0x7F}};
        std::copy_n(faults[(at / 2 + stopper.size()) % 3], 2, pairs.begin() + 2 * at);
        const auto [portable, vector] = BothWays<std::vector<std::vector<std::uint8_t>>>([&] {
          return std::vector<std::vector<std::uint8_t>>{
              platform::WideCharToMultiByte(western, text),
              platform::WideCharToMultiByte(utf8, text)};
        });
        ASSERT_EQ(vector, portable) << "length " << length << " at " << at;
        const auto [portableText, vectorText] =
            BothWays<std::u16string>([&] { return platform::MultiByteToWideChar(chinese, pairs); });
        ASSERT_EQ(vectorText, portableText) << "length " << length << " at " << at;
      }
    }
  }
}

}  // namespace
