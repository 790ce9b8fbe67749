// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "code_page_route.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "code_page_tables.h"
#include "iconv_conversion.h"
#include "replacements.h"
#include "utf8_transcoder.h"

namespace platform {
namespace {

// Room for `most` more bytes after `at`.
std::uint8_t* RoomAt(std::vector<std::uint8_t>& buffer, std::size_t at, std::size_t most) {
  if (buffer.size() < at + most) buffer.resize(at + most);
  return buffer.data() + at;
}

class Utf8Encoder final : public RouteEncoder {
 public:
  void Begin(std::size_t /*unitsBefore*/) override {}
  std::size_t Encode(std::u16string_view text, std::vector<std::uint8_t>& buffer,
                     std::size_t at) override {
    const std::size_t most = MostUtf8Bytes(text.size());
    return at + Utf16ToUtf8(text, RoomAt(buffer, at, most), most);
  }
  std::size_t Finish(std::vector<std::uint8_t>& /*buffer*/, std::size_t at) override { return at; }
  // UTF-8 holds every character the conversions can give.
  ReplacedUnits Missing(std::u16string_view /*text*/, std::span<const std::uint8_t> /*bytes*/,
                        bool /*locate*/) const override {
    return {};
  }
};

class Utf8Decoder final : public RouteDecoder {
 public:
  std::size_t Decode(std::span<const std::uint8_t> bytes, std::u16string& text,
                     bool final) override {
    std::size_t read = bytes.size();
    AppendUtf8AsUtf16(bytes, text, final ? nullptr : &read);
    return read;
  }
  ReplacedBytes Undefined(std::span<const std::uint8_t> bytes, std::u16string_view text,
                          bool /*locate*/) const override {
    return UndefinedUtf8Sequences(bytes, text);
  }
};

class Utf8Route final : public CodePageRoute {
 public:
  std::vector<std::uint8_t> Encode(std::u16string_view text) const override {
    return Utf16ToUtf8(text);
  }
  std::u16string Decode(std::span<const std::uint8_t> bytes) const override {
    return Utf8ToUtf16(bytes);
  }
  std::unique_ptr<RouteEncoder> NewEncoder() const override {
    return std::make_unique<Utf8Encoder>();
  }
  std::unique_ptr<RouteDecoder> NewDecoder() const override {
    return std::make_unique<Utf8Decoder>();
  }
  OneWayCharacters NewOneWayCharacters() const override { return {}; }
  bool ConvertsUnitByUnit() const override { return true; }
  bool IsUtf8() const override { return true; }
};

class TablesEncoder final : public RouteEncoder {
 public:
  TablesEncoder(const CodePageRoute& route, const CodePageTables& tables)
      : route_(route), tables_(tables) {}

  void Begin(std::size_t /*unitsBefore*/) override {}
  std::size_t Encode(std::u16string_view text, std::vector<std::uint8_t>& buffer,
                     std::size_t at) override {
    return at + tables_.Encode(text, RoomAt(buffer, at, tables_.MostBytes(text.size())));
  }
  std::size_t Finish(std::vector<std::uint8_t>& /*buffer*/, std::size_t at) override { return at; }
  ReplacedUnits Missing(std::u16string_view text, std::span<const std::uint8_t> bytes,
                        bool locate) const override {
    return MissingCharacters(route_, text, bytes, locate);
  }

 private:
  const CodePageRoute& route_;
  const CodePageTables& tables_;
};

class TablesDecoder final : public RouteDecoder {
 public:
  TablesDecoder(const CodePageRoute& route, const CodePageTables& tables)
      : route_(route), tables_(tables) {}

  std::size_t Decode(std::span<const std::uint8_t> bytes, std::u16string& text,
                     bool final) override {
    std::size_t read = bytes.size();
    tables_.AppendDecoded(bytes, text, final ? nullptr : &read);
    return read;
  }
  ReplacedBytes Undefined(std::span<const std::uint8_t> bytes, std::u16string_view text,
                          bool locate) const override {
    return UndefinedSequences(route_, bytes, text, locate);
  }

 private:
  const CodePageRoute& route_;
  const CodePageTables& tables_;
};

class TablesRoute final : public CodePageRoute {
 public:
  explicit TablesRoute(const CodePageTables& tables) : tables_(tables) {}

  std::vector<std::uint8_t> Encode(std::u16string_view text) const override {
    return tables_.Encode(text);
  }
  std::u16string Decode(std::span<const std::uint8_t> bytes) const override {
    return tables_.Decode(bytes);
  }
  std::unique_ptr<RouteEncoder> NewEncoder() const override {
    return std::make_unique<TablesEncoder>(*this, tables_);
  }
  std::unique_ptr<RouteDecoder> NewDecoder() const override {
    return std::make_unique<TablesDecoder>(*this, tables_);
  }
  OneWayCharacters NewOneWayCharacters() const override {
    return OneWayCharacters(tables_.OneWayUnits());
  }
  bool ConvertsUnitByUnit() const override { return true; }

 private:
  const CodePageTables& tables_;
};

// iconv's conversions, with its state carried from piece to piece. The encoder counts and places
// what it replaced as it converts: it holds a piece's last character back for the next, so the
// bytes of a piece are not those of its own text, and a "?" at its end cannot be told from the
// bytes. Where every character converts on its own (`unitByUnit`), what the decoder replaced is
// told afterwards from each piece, as for the tables; else iconv counts and places it too.
class IconvRouteEncoder final : public RouteEncoder {
 public:
  explicit IconvRouteEncoder(const CodePage& page) : iconv_(page) {}

  void Begin(std::size_t unitsBefore) override {
    iconv_.ForgetFirstReplacement();
    pieceStart_ = iconv_.UnitsGiven() + unitsBefore;
    replacedBefore_ = iconv_.Replacements();
  }
  std::size_t Encode(std::u16string_view text, std::vector<std::uint8_t>& buffer,
                     std::size_t at) override {
    return iconv_.Encode(text, buffer, at);
  }
  std::size_t Finish(std::vector<std::uint8_t>& buffer, std::size_t at) override {
    return iconv_.Finish(buffer, at);
  }
  ReplacedUnits Missing(std::u16string_view /*text*/, std::span<const std::uint8_t> /*bytes*/,
                        bool /*locate*/) const override {
    ReplacedUnits replaced{static_cast<std::size_t>(iconv_.Replacements() - replacedBefore_), 0};
    if (const std::optional<std::uint64_t> first = iconv_.FirstReplacement()) {
      replaced.first =
          static_cast<std::ptrdiff_t>(*first) - static_cast<std::ptrdiff_t>(pieceStart_);
    }
    return replaced;
  }

 private:
  IconvEncoder iconv_;
  std::uint64_t pieceStart_ = 0;  // where the latest piece starts among all units given
  std::uint64_t replacedBefore_ = 0;
};

class IconvRouteDecoder final : public RouteDecoder {
 public:
  IconvRouteDecoder(const CodePage& page, const CodePageRoute& route, bool unitByUnit)
      : iconv_(page), route_(route), unitByUnit_(unitByUnit) {}

  std::size_t Decode(std::span<const std::uint8_t> bytes, std::u16string& text,
                     bool final) override {
    replacedBefore_ = iconv_.Replacements();
    const std::size_t read = iconv_.Decode(bytes, text, final);
    if (final) iconv_.Finish(text);
    return read;
  }
  ReplacedBytes Undefined(std::span<const std::uint8_t> bytes, std::u16string_view text,
                          bool locate) const override {
    if (unitByUnit_) return UndefinedSequences(route_, bytes, text, locate);
    return {static_cast<std::size_t>(iconv_.Replacements() - replacedBefore_),
            static_cast<std::ptrdiff_t>(iconv_.FirstReplacement().value_or(0))};
  }
  std::size_t HeldBytes() override { return iconv_.HeldBytes(); }

 private:
  IconvDecoder iconv_;
  const CodePageRoute& route_;
  bool unitByUnit_;
  std::uint64_t replacedBefore_ = 0;
};

class IconvRoute final : public CodePageRoute {
 public:
  IconvRoute(CodePage page, bool unitByUnit) : page_(std::move(page)), unitByUnit_(unitByUnit) {}

  std::vector<std::uint8_t> Encode(std::u16string_view text) const override {
    return IconvWideCharToMultiByte(page_, text);
  }
  std::u16string Decode(std::span<const std::uint8_t> bytes) const override {
    return IconvMultiByteToWideChar(page_, bytes);
  }
  std::unique_ptr<RouteEncoder> NewEncoder() const override {
    return std::make_unique<IconvRouteEncoder>(page_);
  }
  std::unique_ptr<RouteDecoder> NewDecoder() const override {
    return std::make_unique<IconvRouteDecoder>(page_, *this, unitByUnit_);
  }
  OneWayCharacters NewOneWayCharacters() const override { return OneWayCharacters(page_); }
  bool ConvertsUnitByUnit() const override { return unitByUnit_; }

 private:
  CodePage page_;
  bool unitByUnit_;
};

// The one place that looks at which code page it is: tables serve the code pages known by number
// that fit them, UTF-8 aside.
std::unique_ptr<CodePageRoute> Choose(const CodePage& page) {
  const CodePageTables* tables = page.Number() != 0 ? CodePageTables::For(page) : nullptr;
  if (tables != nullptr) return std::make_unique<TablesRoute>(*tables);
  // GB18030 gives every character bytes of its own, one to four of them, with no shift state and
  // nothing combined with what comes before or after; every other code page that tables do not
  // serve may carry a state, or combine characters, from one piece to the next.
  return std::make_unique<IconvRoute>(page, page.IsGb18030());
}

}  // namespace

const CodePageRoute& CodePageRoute::For(const CodePage& page) {
  static const Utf8Route utf8;
  if (page.IsUtf8()) return utf8;
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<CodePageRoute>> chosen;
  const std::lock_guard lock(mutex);
  auto [entry, isNew] = chosen.try_emplace(page.IconvName());
  if (isNew) entry->second = Choose(page);
  return *entry->second;
}

}  // namespace platform
