// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "code_page_tables.h"

#include <map>
#include <mutex>
#include <optional>

#include "ascii_runs.h"
#include "iconv_handle.h"
#include "kernels/kernel_set.h"
#include "utf16.h"

namespace platform {
namespace {

// The invisible tag characters, which glibc drops from the text it converts.
constexpr bool IsTagCharacter(char32_t codePoint) {
  return codePoint >= 0xE0000 && codePoint <= 0xE007F;
}

}  // namespace

const CodePageTables* CodePageTables::For(const CodePage& page) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<CodePageTables>> built;
  const std::lock_guard lock(mutex);
  auto [entry, isNew] = built.try_emplace(page.IconvName());
  if (isNew) entry->second = Build(page);
  return entry->second.get();
}

std::unique_ptr<CodePageTables> CodePageTables::Build(const CodePage& page) {
  IconvProbe decoder(kIconvUtf16, page.IconvName());
  IconvProbe encoder(page.IconvName(), kIconvUtf16);
  if (!decoder.IsOpen() || !encoder.IsOpen()) return nullptr;
  auto tables = std::make_unique<CodePageTables>();
  if (!tables->ReadBytes(decoder)) return nullptr;
  if (tables->hasLeadBytes_ && !tables->ReadBytePairs(decoder)) return nullptr;
  if (!tables->ReadUnits(encoder)) return nullptr;
  tables->FindOneWayUnits();
  tables->asciiIsItself_ = tables->AsciiIsItself();
  return tables;
}

bool CodePageTables::ReadBytes(IconvProbe& decoder) {
  char16_t units[4];
  for (unsigned byte = 0; byte < 256; ++byte) {
    const auto input = static_cast<std::uint8_t>(byte);
    const auto answer = decoder.Ask(&input, 1, units, sizeof units);
    if (answer.outcome == IconvProbe::Outcome::kIncomplete) {
      byteKind_[byte] = ByteKind::kLead;
      hasLeadBytes_ = true;
    } else if (answer.outcome == IconvProbe::Outcome::kConverted) {
      // A byte for two units, or one that is held back for what follows, does not fit a table.
      if (answer.produced != sizeof(char16_t) || answer.heldBack || units[0] == kNoUnit) {
        return false;
      }
      byteKind_[byte] = ByteKind::kSingle;
      singleUnit_[byte] = units[0];
    }
  }
  return true;
}

bool CodePageTables::ReadBytePairs(IconvProbe& decoder) {
  char16_t units[4];
  // One more than the pairs, so that a vector load at the last may reach past it.
  pairUnit_.assign(0x10001, kNoUnit);
  for (unsigned lead = 0; lead < 256; ++lead) {
    if (byteKind_[lead] != ByteKind::kLead) continue;
    for (unsigned trail = 0; trail < 256; ++trail) {
      const std::uint8_t input[2] = {static_cast<std::uint8_t>(lead),
                                     static_cast<std::uint8_t>(trail)};
      const auto answer = decoder.Ask(input, 2, units, sizeof units);
      if (answer.outcome == IconvProbe::Outcome::kInvalid && answer.consumed == 0) continue;
      if (answer.outcome == IconvProbe::Outcome::kInvalid && answer.consumed == 2) {
        pairUnit_[lead << 8 | trail] = kBadPair;
        continue;
      }
      // Anything but one unit for exactly two bytes (a longer sequence, two units) won't fit.
      if (answer.outcome != IconvProbe::Outcome::kConverted || answer.heldBack ||
          answer.produced != sizeof(char16_t) || units[0] == kNoUnit || units[0] == kBadPair) {
        return false;
      }
      pairUnit_[lead << 8 | trail] = units[0];
    }
  }
  return true;
}

bool CodePageTables::ReadUnits(IconvProbe& encoder) {
  std::uint8_t bytes[8];
  unitBytes_.assign(0x10001, kNoBytes);  // one spare, as for the pairs
  for (unsigned unit = 0; unit < 0x10000; ++unit) {
    if (IsSurrogate(static_cast<char16_t>(unit))) continue;
    const auto input = static_cast<char16_t>(unit);
    const auto answer = encoder.Ask(&input, sizeof input, bytes, sizeof bytes);
    if (answer.outcome == IconvProbe::Outcome::kInvalid) continue;
    // Bytes that need a shift back after them, or wait for what might combine, do not fit either.
    if (answer.outcome != IconvProbe::Outcome::kConverted || answer.heldBack) return false;
    highestMapped_ = static_cast<char16_t>(unit);
    if (answer.produced == 1) {
      unitBytes_[unit] = bytes[0];
    } else if (answer.produced == 2 && hasLeadBytes_ && bytes[0] >= 0x80 &&
               (bytes[0] << 8 | bytes[1]) != kNoBytes) {
      unitBytes_[unit] = static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
    } else {
      return false;
    }
  }
  return true;
}

void CodePageTables::FindOneWayUnits() {
  for (unsigned unit = 0; unit <= highestMapped_; ++unit) {
    const std::uint16_t code = unitBytes_[unit];
    if (code == kNoBytes) continue;
    char16_t back = kNoUnit;
    if (code > 0xFF) {
      back = pairUnit_[code];
    } else if (byteKind_[code] == ByteKind::kSingle) {
      back = singleUnit_[code];
    }
    if (back != unit) oneWayUnits_.push_back(static_cast<char16_t>(unit));
  }
}

bool CodePageTables::AsciiIsItself() const {
  for (unsigned ascii = 0; ascii < 0x80; ++ascii) {
    if (byteKind_[ascii] != ByteKind::kSingle || singleUnit_[ascii] != ascii ||
        unitBytes_[ascii] != ascii) {
      return false;
    }
  }
  return true;
}

std::vector<std::uint8_t> CodePageTables::Encode(std::u16string_view text) const {
  std::vector<std::uint8_t> bytes(MostBytes(text.size()));
  bytes.resize(Encode(text, bytes.data()));
  return bytes;
}

std::size_t CodePageTables::Encode(std::u16string_view text, std::uint8_t* bytes) const {
  std::uint8_t* out = bytes;
  const char16_t* in = text.data();
  const char16_t* const end = in + text.size();
  const KernelSet& kernels = Kernels();
  while (in < end) {
    if (asciiIsItself_ && *in < 0x80) {
      TakeAsciiRun(in, end, out);
      continue;
    }
    // A run of two-byte characters, as in CJK text, in a loop of its own: faster here than
    // the vector gather, which the single-byte code pages use.
    if (hasLeadBytes_) {
      std::uint16_t code = unitBytes_[*in];
      if (code > 0xFF && code != kNoBytes) {
        do {
          out[0] = static_cast<std::uint8_t>(code >> 8);
          out[1] = static_cast<std::uint8_t>(code);
          out += 2;
          ++in;
        } while (in < end && (code = unitBytes_[*in]) > 0xFF && code != kNoBytes);
        continue;
      }
    }
    if (!hasLeadBytes_) {
      const auto progress =
          kernels.encodeSingleBytes(in, static_cast<std::size_t>(end - in), unitBytes_.data(),
                                    asciiIsItself_, highestMapped_, out);
      in += progress.read;
      out += progress.written;
      if (progress.read != 0) continue;
    }
    // No character past U+FFFF is in these code pages: a pair, like a lone surrogate, becomes one
    // "?"; but glibc drops the invisible tag characters U+E0000 to U+E007F altogether.
    if (IsSurrogate(*in)) {
      const bool isPair = IsHighSurrogate(*in) && in + 1 < end && IsLowSurrogate(in[1]);
      const bool isTag = isPair && IsTagCharacter(CodePointOfPair(in[0], in[1]));
      in += isPair ? 2 : 1;
      if (!isTag) *out++ = kQuestionMark;
      continue;
    }
    const std::uint16_t code = unitBytes_[*in++];
    if (code == kNoBytes) {
      *out++ = kQuestionMark;
    } else if (code > 0xFF) {
      out[0] = static_cast<std::uint8_t>(code >> 8);
      out[1] = static_cast<std::uint8_t>(code);
      out += 2;
    } else {
      *out++ = static_cast<std::uint8_t>(code);
    }
  }
  return static_cast<std::size_t>(out - bytes);
}

std::u16string CodePageTables::Decode(std::span<const std::uint8_t> bytes,
                                      std::size_t* consumed) const {
  std::u16string text;
  AppendDecoded(bytes, text, consumed);
  return text;
}

void CodePageTables::AppendDecoded(std::span<const std::uint8_t> bytes, std::u16string& text,
                                   std::size_t* consumed) const {
  const std::size_t start = text.size();
  text.resize(start + bytes.size());
  char16_t* out = text.data() + start;
  const std::uint8_t* end = bytes.data() + bytes.size();
  const KernelSet& kernels = Kernels();
  for (const std::uint8_t* in = bytes.data(); in < end;) {
    if (asciiIsItself_ && *in < 0x80) {
      TakeAsciiRun(in, end, out);
      continue;
    }
    const ByteKind kind = byteKind_[*in];
    if (kind == ByteKind::kSingle) {
      *out++ = singleUnit_[*in++];
      continue;
    }
    if (kind == ByteKind::kLead && in + 1 == end && consumed != nullptr) {
      end = in;
      break;
    }
    if (kind == ByteKind::kLead) {
      const std::size_t pairs = kernels.decodeDoubleBytePairs(
          in, static_cast<std::size_t>(end - in), pairUnit_.data(), out);
      in += 2 * pairs;
      out += pairs;
      if (pairs != 0) continue;
    }
    if (kind == ByteKind::kLead && in + 1 < end) {
      const char16_t unit = pairUnit_[in[0] << 8 | in[1]];
      if (unit != kNoUnit) {
        *out++ = unit == kBadPair ? kReplacementCharacter : unit;
        in += 2;
        continue;
      }
    }
    *out++ = kReplacementCharacter;
    ++in;
  }
  if (consumed != nullptr) *consumed = static_cast<std::size_t>(end - bytes.data());
  text.resize(static_cast<std::size_t>(out - text.data()));
}

}  // namespace platform
