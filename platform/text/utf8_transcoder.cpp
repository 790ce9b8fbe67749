// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "utf8_transcoder.h"

#include <cstring>

#include "ascii_runs.h"
#include "kernels/kernel_set.h"
#include "utf16.h"

namespace platform {
namespace {

// The length a lead byte announces, as glibc reads it: 0 for a byte that leads nothing. glibc still
// knows the old five- and six-byte forms, so a cut-off one counts as cut off, though no complete
// one is valid.
constexpr int SequenceLength(std::uint8_t lead) {
  if (lead >= 0xC2 && lead < 0xE0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  if ((lead & 0xFC) == 0xF8) return 5;
  if ((lead & 0xFE) == 0xFC) return 6;
  return 0;
}

constexpr bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// What glibc makes of the sequence at `in`, whose lead byte is not ASCII.
struct Sequence {
  enum class Kind { kValid, kInvalid, kCutOff };
  Kind kind;
  int length;  // bytes, for a valid sequence
  std::uint32_t codePoint;
};

inline Sequence ReadSequence(const std::uint8_t* in, const std::uint8_t* end) {
  const std::uint8_t lead = *in;
  if (lead >= 0xC2 && lead < 0xE0 && end - in >= 2 && IsContinuation(in[1])) {
    return {Sequence::Kind::kValid, 2, (lead & 0x1Fu) << 6 | (in[1] & 0x3Fu)};
  }
  // Then the common case of CJK text: a well-formed three-byte sequence outside the surrogates.
  if ((lead & 0xF0) == 0xE0 && end - in >= 3 && IsContinuation(in[1]) && IsContinuation(in[2])) {
    const std::uint32_t codePoint = (lead & 0x0Fu) << 12 | (in[1] & 0x3Fu) << 6 | (in[2] & 0x3Fu);
    if (codePoint >= 0x800 && !IsSurrogateCodePoint(codePoint)) {
      return {Sequence::Kind::kValid, 3, codePoint};
    }
  }
  const int length = SequenceLength(lead);
  if (length == 0) return {Sequence::Kind::kInvalid, 0, 0};
  const auto available = static_cast<std::size_t>(end - in);
  int read = 1;
  while (read < length && static_cast<std::size_t>(read) < available && IsContinuation(in[read])) {
    ++read;
  }
  if (read < length) {
    const bool cutOff = static_cast<std::size_t>(read) == available;
    return {cutOff ? Sequence::Kind::kCutOff : Sequence::Kind::kInvalid, 0, 0};
  }
  std::uint32_t codePoint = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) codePoint = (codePoint << 6) | (in[i] & 0x3Fu);
  const bool overlong = length > 2 && (codePoint >> (5 * length - 4)) == 0;
  if (overlong || IsSurrogateCodePoint(codePoint) || codePoint > kLastCodePoint) {
    return {Sequence::Kind::kInvalid, 0, 0};
  }
  return {Sequence::Kind::kValid, length, codePoint};
}

// The exact UTF-8 length, so the output is allocated once and never touched beyond what is written.
std::size_t Utf8Length(std::u16string_view text) {
  const Utf8Count counted = Kernels().countUtf8(text.data(), text.size());
  std::size_t length = counted.length;
  std::size_t surrogates = counted.surrogates;
  const std::u16string_view rest = text.substr(counted.units);
  for (const char16_t unit : rest) {
    length += 1 + static_cast<std::size_t>(unit >= 0x80) + static_cast<std::size_t>(unit >= 0x800);
    surrogates += static_cast<std::size_t>(IsSurrogate(unit));
  }
  // A pair takes four bytes, not the six its two units were counted at.
  for (std::size_t i = 0; surrogates > 1 && i + 1 < text.size(); ++i) {
    if (IsPairAt(text, i)) {
      length -= 2;
      ++i;
    }
  }
  return length;
}

// Writes the units from `in` up to `stop`, and the second half of a surrogate pair that `stop`
// splits.
void WriteUtf8(const char16_t*& in, const char16_t* stop, const char16_t* end, std::uint8_t*& out) {
  while (in < stop) {
    if (*in < 0x80) {
      TakeAsciiRun(in, stop, out);
      continue;
    }
    // Stay here while the text is not ASCII, as in CJK text.
    for (; in < stop && *in >= 0x80; ++in) {
      std::uint32_t codePoint = *in;
      if (codePoint < 0x800) {
        out[0] = static_cast<std::uint8_t>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<std::uint8_t>(0x80 | (codePoint & 0x3F));
        out += 2;
        continue;
      }
      if (IsSurrogate(static_cast<char16_t>(codePoint))) {
        if (IsHighSurrogate(static_cast<char16_t>(codePoint)) && in + 1 < end &&
            IsLowSurrogate(in[1])) {
          codePoint = CodePointOfPair(in[0], in[1]);
          ++in;
          out[0] = static_cast<std::uint8_t>(0xF0 | (codePoint >> 18));
          out[1] = static_cast<std::uint8_t>(0x80 | ((codePoint >> 12) & 0x3F));
          out[2] = static_cast<std::uint8_t>(0x80 | ((codePoint >> 6) & 0x3F));
          out[3] = static_cast<std::uint8_t>(0x80 | (codePoint & 0x3F));
          out += 4;
          continue;
        }
        codePoint = kReplacementCharacter;
      }
      out[0] = static_cast<std::uint8_t>(0xE0 | (codePoint >> 12));
      out[1] = static_cast<std::uint8_t>(0x80 | ((codePoint >> 6) & 0x3F));
      out[2] = static_cast<std::uint8_t>(0x80 | (codePoint & 0x3F));
      out += 3;
    }
  }
}

// Reads the sequences that start before `stop`. Returns false where, with `keepCutOff`, it leaves
// a sequence cut off by the end of the input for a later call.
bool ReadUtf8(const std::uint8_t*& in, const std::uint8_t* stop, const std::uint8_t* end,
              char16_t*& out, bool keepCutOff) {
  while (in < stop) {
    if (*in < 0x80) {
      TakeAsciiRun(in, stop, out);
      continue;
    }
    const Sequence sequence = ReadSequence(in, end);
    if (sequence.kind == Sequence::Kind::kCutOff && keepCutOff) return false;
    if (sequence.kind != Sequence::Kind::kValid) {
      // A sequence cut off by the end: one replacement for all that is left. Else skip the lead.
      *out++ = kReplacementCharacter;
      in = sequence.kind == Sequence::Kind::kCutOff ? end : in + 1;
      continue;
    }
    if (sequence.codePoint >= kFirstPairedCodePoint) {
      const SurrogatePair pair = PairOf(sequence.codePoint);
      *out++ = pair.high;
      *out++ = pair.low;
    } else {
      *out++ = static_cast<char16_t>(sequence.codePoint);
    }
    in += sequence.length;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> Utf16ToUtf8(std::u16string_view text) {
  std::vector<std::uint8_t> bytes(Utf8Length(text));
  Utf16ToUtf8(text, bytes.data(), bytes.size());
  return bytes;
}

std::size_t Utf16ToUtf8(std::u16string_view text, std::uint8_t* bytes, std::size_t room) {
  std::uint8_t* out = bytes;
  const char16_t* in = text.data();
  const char16_t* const end = in + text.size();
  const KernelSet& kernels = Kernels();
  // The kernel stops at surrogates and near the end of the room; the plain loop takes the next
  // 16 units from there, and then the kernel again.
  constexpr std::ptrdiff_t kBlock = 16;
  while (in < end) {
    const auto progress = kernels.utf16ToUtf8(in, static_cast<std::size_t>(end - in), out,
                                              room - static_cast<std::size_t>(out - bytes));
    in += progress.read;
    out += progress.written;
    WriteUtf8(in, end - in > kBlock ? in + kBlock : end, end, out);
  }
  return static_cast<std::size_t>(out - bytes);
}

std::u16string Utf8ToUtf16(std::span<const std::uint8_t> bytes, std::size_t* consumed) {
  std::u16string text;
  AppendUtf8AsUtf16(bytes, text, consumed);
  return text;
}

void AppendUtf8AsUtf16(std::span<const std::uint8_t> bytes, std::u16string& text,
                       std::size_t* consumed) {
  const std::size_t start = text.size();
  text.resize(start + bytes.size());
  char16_t* out = text.data() + start;
  const std::uint8_t* in = bytes.data();
  const std::uint8_t* end = in + bytes.size();
  const KernelSet& kernels = Kernels();
  // The kernel takes what the kernel's check finds valid, up to a little before a fault; the
  // plain loop reads the next 64 bytes from there, fault and all, and then the kernel again.
  // What the check found valid stays so: it is checked again only once the loops are past it,
  // since a kernel that leaves much to the plain loop would otherwise have the rest of the text
  // checked again after every 64 bytes.
  constexpr std::ptrdiff_t kBlock = 64;
  const std::uint8_t* valid = in;
  while (in < end) {
    if (in >= valid) valid = in + kernels.validUtf8(in, static_cast<std::size_t>(end - in));
    const auto progress = kernels.utf8ToUtf16(in, static_cast<std::size_t>(valid - in), out);
    in += progress.read;
    out += progress.written;
    const std::uint8_t* const stop = end - in > kBlock ? in + kBlock : end;
    if (!ReadUtf8(in, stop, end, out, consumed != nullptr)) {
      end = in;
      break;
    }
  }
  if (consumed != nullptr) *consumed = static_cast<std::size_t>(end - bytes.data());
  text.resize(static_cast<std::size_t>(out - text.data()));
}

std::size_t ValidUtf8Prefix(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* in = bytes.data();
  const std::uint8_t* const end = in + bytes.size();
  in += Kernels().validUtf8(in, bytes.size());
  constexpr std::ptrdiff_t kBlock = 16;
  while (in < end) {
    if (end - in >= kBlock && IsAsciiBlock(in)) {
      in += kBlock;
      continue;
    }
    // A block with something else in it goes byte by byte, to its end or a little past it.
    const std::uint8_t* const blockEnd = end - in >= kBlock ? in + kBlock : end;
    while (in < blockEnd) {
      if (*in < 0x80) {
        ++in;
        continue;
      }
      const Sequence sequence = ReadSequence(in, end);
      if (sequence.kind != Sequence::Kind::kValid) {
        return static_cast<std::size_t>(in - bytes.data());
      }
      in += sequence.length;
    }
  }
  return static_cast<std::size_t>(in - bytes.data());
}

}  // namespace platform
