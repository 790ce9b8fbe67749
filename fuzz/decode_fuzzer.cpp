#include <cstdlib>

#include "codec/text_codec.h"
#include "fuzz_input.h"
#include "platform/text/base64.h"
#include "platform/text/code_page_conversion.h"
#include "platform/text/exception.h"
#include "platform/text/iconv_conversion.h"

// Reading is lenient: any text decodes and any bytes convert, without a crash or a sanitizer
// report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [codePage, payload] = fuzzing::SplitInput(data, size);
  if (codePage == nullptr) return 0;

  const std::u16string converted = platform::MultiByteToWideChar(*codePage, payload);
  // The fast paths must read exactly as iconv does.
  if (converted != platform::IconvMultiByteToWideChar(*codePage, payload)) std::abort();
  if (!payload.empty() && converted.empty() && !fuzzing::IsStateful(*codePage)) std::abort();

  const std::u16string text = fuzzing::AsUtf16(payload);
  const auto& base64 = platform::TNetEncoding::Base64();
  const auto bytes = base64.DecodeStringToBytes(text);
  if (bytes.size() > text.size() * 3 / 4) std::abort();
  if (base64.DecodeStringToBytes(base64.EncodeBytesToString(bytes)) != bytes) std::abort();

  try {
    scramble64::DecodeText(text, platform::TEncoding(*codePage));
  } catch (const platform::EEncodingError&) {
    if (!fuzzing::IsStateful(*codePage)) std::abort();
  }
  return 0;
}
