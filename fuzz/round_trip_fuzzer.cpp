// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include <cstdlib>
#include <vector>

#include "codec/text_codec.h"
#include "fuzz_input.h"
#include "platform/text/code_page_conversion.h"
#include "platform/text/exception.h"
#include "platform/text/iconv_conversion.h"
#include "platform/text/utf16.h"

namespace {

using platform::IsHighSurrogate;
using platform::IsLowSurrogate;

// What UTF-8 gives back for a text: the text, with every lone surrogate as U+FFFD.
std::u16string WithLoneSurrogatesReplaced(const std::u16string& text) {
  std::u16string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      result += text[i];
      result += text[++i];
    } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
      result += u'\uFFFD';
    } else {
      result += text[i];
    }
  }
  return result;
}

// Whether the library counts no character of `text` as one the code page lacks: none it replaces,
// and none it writes as bytes that read back as other text.
bool LosesNothing(const platform::CodePage& page, std::u16string_view text) {
  platform::IconvEncoder encoder(page);
  std::vector<std::uint8_t> bytes;
  encoder.Finish(bytes, encoder.Encode(text, bytes, 0));
  return encoder.Replacements() == 0 &&
         platform::CodePageRoute::For(page).NewOneWayCharacters().In(text).count == 0;
}

bool IsEncodedTextForm(const std::u16string& encoded) {
  return encoded.find_first_not_of(
             u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=\r\n") ==
         std::u16string::npos;
}

}  // namespace

int fuzzing::CheckOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [codePage, payload] = fuzzing::SplitInput(data, size);
  if (codePage == nullptr) return 0;
  const std::u16string text = fuzzing::AsUtf16(payload);
  const platform::TEncoding encoding(*codePage);
  if (platform::WideCharToMultiByte(*codePage, text) !=
      platform::IconvWideCharToMultiByte(*codePage, text)) {
    std::abort();
  }

  const std::u16string encoded = scramble64::EncodeText(text, encoding);
  if (!IsEncodedTextForm(encoded)) std::abort();
  // Only a text with characters the code page lacks may give bytes that read back as no text at
  // all: ISO-2022-KR writes U+000E as the shift out it is, which reads back as nothing.
  std::u16string decoded;
  try {
    decoded = scramble64::DecodeText(encoded, encoding);
  } catch (const platform::EEncodingError&) {
    if (LosesNothing(*codePage, text)) std::abort();
    return 0;
  }
  if (codePage->IsUtf8() && decoded != WithLoneSurrogatesReplaced(text)) std::abort();
  // Whatever came back once is representable, so it comes back unchanged the second time; not in
  // a code page with state, where an ESC in the text runs into the shift sequence after it, or a
  // letter combines with a mark that followed it.
  if (platform::ConvertsUnitByUnit(*codePage) &&
      scramble64::DecodeText(scramble64::EncodeText(decoded, encoding), encoding) != decoded) {
    std::abort();
  }
  return 0;
}
