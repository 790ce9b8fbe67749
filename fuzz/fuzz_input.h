// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/text/code_page.h"

namespace fuzzing {

// Every code page the program accepts: those known by number, and every name glibc's iconv lists
// that CodePage::FromName accepts, aliases included.
inline const std::vector<platform::CodePage>& AcceptedCodePages() {
  static const std::vector<platform::CodePage> pages = [] {
    std::vector<platform::CodePage> accepted(platform::CodePage::Known().begin(),
                                             platform::CodePage::Known().end());
    FILE* list = popen("iconv --list", "r");
    if (list == nullptr) return accepted;
    std::string name;
    for (int c = std::fgetc(list);; c = std::fgetc(list)) {
      if (c != EOF && c != ',' && c != ' ' && c != '\n') {
        name += static_cast<char>(c);
        continue;
      }
      // iconv lists each name with the "//" that ends a name without suffixes.
      if (name.ends_with("//")) name.resize(name.size() - 2);
      if (const auto page = platform::CodePage::FromName(name); page && page->Number() == 0) {
        accepted.push_back(*page);
      }
      name.clear();
      if (c == EOF) break;
    }
    pclose(list);
    return accepted;
  }();
  return pages;
}

// The first two bytes pick one of the accepted code pages; the rest is the payload.
struct FuzzInput {
  const platform::CodePage* codePage = nullptr;
  std::span<const std::uint8_t> payload;
};

inline FuzzInput SplitInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return {};
  const auto& pages = AcceptedCodePages();
  return {&pages[(data[0] << 8 | data[1]) % pages.size()], std::span(data + 2, size - 2)};
}

// A piece size the first byte picks: mostly small, to cut characters and sequences everywhere,
// now and then large, to cross the codec's own buffers.
inline std::size_t PieceSize(std::uint8_t choice) {
  constexpr std::size_t kLarge[] = {100, 1000, 1024, 4096};
  return choice < 240 ? choice % 64 + 1 : kLarge[choice % 4];
}

// What each fuzzer checks of one input; it stops the run where a check fails.
int CheckOneInput(const std::uint8_t* data, std::size_t size);

inline std::u16string AsUtf16(std::span<const std::uint8_t> bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
  return text;
}

}  // namespace fuzzing
