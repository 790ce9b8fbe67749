// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "codec/stream_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "code_page_samples.h"
#include "codec/scramble.h"
#include "codec/text_codec.h"
#include "platform/text/base64.h"
#include "platform/text/code_page_conversion.h"
#include "test_support.h"

namespace {

using platform::CodePage;
using testing_support::Bytes;

CodePage Page(unsigned number) { return *CodePage::FromNumber(number); }
CodePage Page(const char* name) { return *CodePage::FromName(name); }

// The encoded text the way the command line writes it.
std::vector<std::uint8_t> AsWritten(const CodePage& textPage, std::u16string encoded) {
  if (!encoded.empty() && !encoded.ends_with(u"\r\n")) encoded += u"\r\n";
  return platform::WideCharToMultiByte(textPage, encoded);
}

// What the whole input at once gives.
std::vector<std::uint8_t> WholeEncoded(const CodePage& textPage, const CodePage& codePage,
                                       const std::vector<std::uint8_t>& input) {
  return AsWritten(textPage, scramble64::EncodeText(platform::MultiByteToWideChar(textPage, input),
                                                    platform::TEncoding(codePage)));
}

std::vector<std::uint8_t> WholeDecoded(const CodePage& textPage, const CodePage& codePage,
                                       const std::vector<std::uint8_t>& input) {
  return platform::WideCharToMultiByte(
      textPage, scramble64::DecodeText(platform::MultiByteToWideChar(textPage, input),
                                       platform::TEncoding(codePage)));
}

template <typename Stream>
std::vector<std::uint8_t> Streamed(const CodePage& textPage, const CodePage& codePage,
                                   const std::vector<std::uint8_t>& input, std::size_t pieceSize,
                                   scramble64::StreamOptions options = {}) {
  std::vector<std::uint8_t> output;
  Stream stream(
      textPage, platform::TEncoding(codePage),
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
  CodePage textPage;
  CodePage codePage;
  std::vector<std::uint8_t> input;
};

std::vector<Case> Cases() {
  std::string mixed;
  for (int i = 0; i < 300; ++i)
    mixed += "line \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 caf\xC3\xA9\n";
  return {
      {"empty", Page(65001), Page(65001), {}},
      {"one byte", Page(65001), Page(65001), Bytes("A")},
      {"57 bytes", Page(65001), Page(65001), std::vector<std::uint8_t>(57, 'x')},
      {"58 bytes", Page(65001), Page(65001), std::vector<std::uint8_t>(58, 'x')},
      {"114 bytes", Page(65001), Page(65001), std::vector<std::uint8_t>(114, 'x')},
      {"CJK in 65001", Page(65001), Page(65001), Bytes(mixed)},
      {"CJK into 936", Page(65001), Page(936), Bytes(mixed)},
      {"GBK locale", Page(936), Page(936), Bytes("\xD6\xD0\xCE\xC4 GBK \xB1\xE0\xC2\xEB x")},
      {"invalid UTF-8", Page(65001), Page(65001), Bytes("a\xFF\xE4\xB8 b\xC0\x80\xF0\x9F\x98")},
      {"into 1252", Page(65001), Page(1252), Bytes("caf\xC3\xA9 \xE4\xB8\xAD")},
      {"TSCII ligature then an undefined byte", Page("TSCII"), Page(65001), Bytes("\x8D\x8C\xFF")},
      {"GB18030 text ending in a question mark", Page(54936), Page(54936), Bytes("what?")},
  };
}

TEST(TextStreamEncoder, GivesWhatTheWholeInputGivesWhateverThePieces) {
  for (const auto& c : Cases()) {
    const CodePage textPage = c.textPage;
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
  const auto encoded = Streamed<scramble64::TextStreamEncoder>(utf8, utf8, Bytes("A"), 1);
  EXPECT_EQ(std::string(encoded.begin(), encoded.end()), "Yg==\r\n");
  EXPECT_TRUE(Streamed<scramble64::TextStreamEncoder>(utf8, utf8, {}, 1).empty());
  const auto line =
      Streamed<scramble64::TextStreamEncoder>(utf8, utf8, std::vector<std::uint8_t>(57, 'x'), 7);
  EXPECT_EQ(line.size(), 78u);
}

TEST(TextStreamEncoder, WrapsAtAnyWidthTheCharactersOfTheEncodedForm) {
  for (const auto& c : Cases()) {
    const CodePage textPage = c.textPage;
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
    const CodePage textPage = c.textPage;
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

// Every code page the program accepts, whatever the name it is found by: a text of its own
// characters, with pairs, combining sequences and shift sequences across the ends of blocks and
// pieces, gives block by block and in pieces of any size exactly what the whole text gives at
// once, both ways; also when the text around the program is in that code page, as in a locale of
// its character set.
std::vector<CodePage> AcceptedCodePages() {
  std::vector<CodePage> pages(CodePage::Known().begin(), CodePage::Known().end());
  for (const char* name : testing_support::kAcceptedIconvNames) {
    pages.push_back(CodePage::FromName(name).value());
  }
  return pages;
}

void ExpectPiecesGiveTheWhole(const CodePage& page, const std::u16string& text) {
  using testing_support::Same;
  const platform::TEncoding encoding(page);
  const std::vector<std::uint8_t> bytes = platform::WideCharToMultiByte(page, text);
  std::vector<std::uint8_t> scrambled = bytes;
  scramble64::ScrambleBytes(scrambled);
  const std::u16string encoded = platform::TNetEncoding::Base64().EncodeBytesToString(scrambled);
  ASSERT_GT(text.size(), testing_support::kBlockUnits);
  EXPECT_TRUE(Same(scramble64::EncodeText(text, encoding), encoded));
  EXPECT_TRUE(
      Same(scramble64::DecodeText(encoded, encoding), platform::MultiByteToWideChar(page, bytes)));

  const CodePage utf8 = Page(CodePage::kUtf8);
  for (const CodePage& textPage : {utf8, page}) {
    SCOPED_TRACE("text in " + textPage.Name());
    const std::vector<std::uint8_t> input = platform::WideCharToMultiByte(textPage, text);
    const std::vector<std::uint8_t> written = WholeEncoded(textPage, page, input);
    const std::vector<std::uint8_t> read = WholeDecoded(textPage, page, written);
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{7}, std::size_t{64} * 1024}) {
      SCOPED_TRACE("in pieces of " + std::to_string(pieceSize));
      EXPECT_TRUE(
          Same(Streamed<scramble64::TextStreamEncoder>(textPage, page, input, pieceSize), written));
      EXPECT_TRUE(
          Same(Streamed<scramble64::TextStreamDecoder>(textPage, page, written, pieceSize), read));
    }
  }
}

void ExpectPiecesGiveTheWholeText(const CodePage& page) {
  SCOPED_TRACE(page.Name());
  const std::u16string text = testing_support::SampleText(page, 3 * testing_support::kBlockUnits);
  // The whole conversion of the code page's own characters is what one call of iconv gives.
  EXPECT_TRUE(testing_support::Same(platform::WideCharToMultiByte(page, text),
                                    testing_support::OneIconvCall(page, text)));
  ExpectPiecesGiveTheWhole(page, text);
}

// Split by who converts the code page, so that the runs with each kernel set can leave out the
// code pages iconv converts: their text never reaches the set's own conversions, and the Base64
// and UTF-8 text around it are what every code page's streams take through the set.
TEST(CodePages, PiecesAndBlocksGiveWhatTheWholeTextGives) {
  for (const CodePage& page : AcceptedCodePages()) {
    if (testing_support::ConvertedByOwnCode(page)) ExpectPiecesGiveTheWholeText(page);
  }
}

TEST(IconvCodePages, PiecesAndBlocksGiveWhatTheWholeTextGives) {
  for (const CodePage& page : AcceptedCodePages()) {
    if (!testing_support::ConvertedByOwnCode(page)) ExpectPiecesGiveTheWholeText(page);
  }
}

// A combining pair right where glibc, converting from UTF-16, ran out of its own buffer and
// wrote without end.
TEST(CodePages, CombiningPairAtTheEndOfIconvsBufferConvertsOnce) {
  std::u16string text(16'319, u'a');
  text += u"\u304B\u309A";
  text += std::u16string(100, u'b');
  for (const char* name : {"EUC-JISX0213", "SHIFT_JISX0213"}) {
    SCOPED_TRACE(name);
    const CodePage page = CodePage::FromName(name).value();
    const auto bytes = platform::WideCharToMultiByte(page, text);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_TRUE(testing_support::Same(platform::MultiByteToWideChar(page, bytes), text));
    ExpectPiecesGiveTheWhole(page, text);
  }
}

}  // namespace
