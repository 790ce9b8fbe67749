#include "text_codec.h"

#include "platform/text/base64.h"
#include "scramble.h"

namespace scramble64 {

std::u16string EncodeText(std::u16string_view text) {
  return EncodeText(text, platform::TEncoding::ANSI());
}

std::u16string EncodeText(std::u16string_view text, const platform::TEncoding& encoding) {
  std::vector<std::uint8_t> bytes = encoding.GetBytes(text);
  ScrambleBytes(bytes);
  return platform::TNetEncoding::Base64().EncodeBytesToString(bytes);
}

std::u16string DecodeText(std::u16string_view text) {
  return DecodeText(text, platform::TEncoding::ANSI());
}

std::u16string DecodeText(std::u16string_view text, const platform::TEncoding& encoding) {
  std::vector<std::uint8_t> bytes = platform::TNetEncoding::Base64().DecodeStringToBytes(text);
  ScrambleBytes(bytes);
  return encoding.GetString(bytes);
}

}  // namespace scramble64
