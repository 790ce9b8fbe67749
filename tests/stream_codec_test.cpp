// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "codec/stream_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "codec/text_codec.h"
#include "platform/text/code_page_conversion.h"
#include "test_support.h"

namespace {

using platform::CodePage;
using testing_support::Bytes;

CodePage Page(unsigned number) { return *CodePage::FromNumber(number); }

// What the whole input at once gives, the way the command line writes it.
std::vector<std::uint8_t> WholeEncoded(const CodePage& textPage, unsigned codePage,
                                       const std::vector<std::uint8_t>& input) {
  std::u16string encoded = scramble64::EncodeText(platform::MultiByteToWideChar(textPage, input),
                                                  platform::TEncoding(Page(codePage)));
  if (!encoded.empty() && !encoded.ends_with(u"\r\n")) encoded += u"\r\n";
  return platform::WideCharToMultiByte(textPage, encoded);
}

std::vector<std::uint8_t> WholeDecoded(const CodePage& textPage, unsigned codePage,
                                       const std::vector<std::uint8_t>& input) {
  return platform::WideCharToMultiByte(
      textPage, scramble64::DecodeText(platform::MultiByteToWideChar(textPage, input),
                                       platform::TEncoding(Page(codePage))));
}

template <typename Stream>
std::vector<std::uint8_t> Streamed(const CodePage& textPage, unsigned codePage,
                                   const std::vector<std::uint8_t>& input, std::size_t pieceSize,
                                   scramble64::StreamOptions options = {}) {
  std::vector<std::uint8_t> output;
  Stream stream(
      textPage, platform::TEncoding(Page(codePage)),
      [&](std::span<const std::uint8_t> bytes) {
        output.insert(output.end(), bytes.begin(), bytes.end());
      },
      options);
  for (std::size_t at = 0; at < input.size(); at += pieceSize) {
    stream.Write(std::span(input).subspan(at, std::min(pieceSize, input.size() - at)));
  }
  stream.Finish();
  return output;
}

struct Case {
  const char* name;
  unsigned textPage;
  unsigned codePage;
  std::vector<std::uint8_t> input;
};

std::vector<Case> Cases() {
  std::string mixed;
  for (int i = 0; i < 300; ++i)
    mixed += "line \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 caf\xC3\xA9\n";
  return {
      {"empty", 65001, 65001, {}},
      {"one byte", 65001, 65001, Bytes("A")},
      {"57 bytes", 65001, 65001, std::vector<std::uint8_t>(57, 'x')},
      {"58 bytes", 65001, 65001, std::vector<std::uint8_t>(58, 'x')},
      {"114 bytes", 65001, 65001, std::vector<std::uint8_t>(114, 'x')},
      {"CJK in 65001", 65001, 65001, Bytes(mixed)},
      {"CJK into 936", 65001, 936, Bytes(mixed)},
      {"GBK locale", 936, 936, Bytes("\xD6\xD0\xCE\xC4 GBK \xB1\xE0\xC2\xEB x")},
      {"invalid UTF-8", 65001, 65001, Bytes("a\xFF\xE4\xB8 b\xC0\x80\xF0\x9F\x98")},
      {"into 1252", 65001, 1252, Bytes("caf\xC3\xA9 \xE4\xB8\xAD")},
  };
}

TEST(TextStreamEncoder, GivesWhatTheWholeInputGivesWhateverThePieces) {
  for (const auto& c : Cases()) {
    const CodePage textPage = Page(c.textPage);
    const auto expected = WholeEncoded(textPage, c.codePage, c.input);
    for (const std::size_t pieceSize : {1u, 2u, 3u, 57u, 4096u}) {
      EXPECT_EQ(Streamed<scramble64::TextStreamEncoder>(textPage, c.codePage, c.input, pieceSize),
                expected)
          << c.name << " in pieces of " << pieceSize;
    }
  }
}

TEST(TextStreamEncoder, EndsEveryLineWithCrLfAndWritesNothingForNothing) {
  const CodePage utf8 = Page(65001);
  const auto encoded = Streamed<scramble64::TextStreamEncoder>(utf8, 65001, Bytes("A"), 1);
  EXPECT_EQ(std::string(encoded.begin(), encoded.end()), "Yg==\r\n");
  EXPECT_TRUE(Streamed<scramble64::TextStreamEncoder>(utf8, 65001, {}, 1).empty());
  const auto line =
      Streamed<scramble64::TextStreamEncoder>(utf8, 65001, std::vector<std::uint8_t>(57, 'x'), 7);
  EXPECT_EQ(line.size(), 78u);
}

TEST(TextStreamEncoder, WrapsAtAnyWidthTheCharactersOfTheEncodedForm) {
  for (const auto& c : Cases()) {
    const CodePage textPage = Page(c.textPage);
    std::string characters;
    for (const std::uint8_t byte : WholeEncoded(textPage, c.codePage, c.input)) {
      if (byte != '\r' && byte != '\n') characters += static_cast<char>(byte);
    }
    for (const std::size_t wrap : {0u, 1u, 4u, 5u, 75u, 76u, 77u, 100u}) {
      std::string expected = characters;
      if (wrap != 0) {
        expected.clear();
        for (std::size_t at = 0; at < characters.size(); at += wrap) {
          expected += characters.substr(at, wrap) + "\r\n";
        }
      }
      for (const std::size_t pieceSize : {1u, 57u, 4096u}) {
        const auto encoded = Streamed<scramble64::TextStreamEncoder>(textPage, c.codePage, c.input,
                                                                     pieceSize, {.wrap = wrap});
        EXPECT_EQ(std::string(encoded.begin(), encoded.end()), expected)
            << c.name << " at width " << wrap << " in pieces of " << pieceSize;
      }
    }
  }
}

TEST(TextStreamDecoder, GivesWhatTheWholeInputGivesWhateverThePieces) {
  for (const auto& c : Cases()) {
    const CodePage textPage = Page(c.textPage);
    auto encoded = WholeEncoded(textPage, c.codePage, c.input);
    std::vector<std::vector<std::uint8_t>> inputs = {encoded, c.input};
    std::erase(encoded, '=');
    std::erase(encoded, '\n');
    inputs.push_back(encoded);
    for (const auto& input : inputs) {
      const auto expected = WholeDecoded(textPage, c.codePage, input);
      for (const std::size_t pieceSize : {1u, 2u, 3u, 57u, 4096u}) {
        EXPECT_EQ(Streamed<scramble64::TextStreamDecoder>(textPage, c.codePage, input, pieceSize),
                  expected)
            << c.name << " in pieces of " << pieceSize;
      }
    }
  }
}

}  // namespace
