// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
// How much the plain UTF-8 decoding loop asks of a kernel set's check, whatever set it runs on.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/kernels/kernel_set.h"
#include "platform/text/utf8_transcoder.h"

namespace {

std::size_t bytesChecked = 0;

// A check such as a vector set's: it reads all it is given and, the text being valid, finds it
// valid up to the last character, which may go on past the end.
std::size_t CheckEverything(const std::uint8_t* in, std::size_t size) {
  bytesChecked += size;
  while (size > 0 && (in[size - 1] & 0xC0) == 0x80) --size;
  return size > 0 ? size - 1 : 0;
}

class Utf8DecodingWork : public testing::Test {
 protected:
  void TearDown() override { platform::UseKernelSet(platform::ChosenKernelSet()); }
};

// With a transcoding kernel that leaves every character to the plain loop, as one that takes
// only ASCII does on CJK text, the loop goes 64 bytes a step; the check must still read the text
// about once, not the rest of it again after every step.
TEST_F(Utf8DecodingWork, ChecksAMixedTextAboutOnce) {
  platform::KernelSet set = *platform::KernelSetsHere().front();
  set.name = "check everything, transcode nothing";
  set.validUtf8 = CheckEverything;
  std::u16string text;
  for (int i = 0; text.size() < 200'000; ++i) {
    text += u"line " + std::u16string(static_cast<std::size_t>(i % 7), u'x') + u" \u4E2D\u6587 ";
    if (i % 5 == 0) text += u"caf\u00E9 \U0001F600";
  }
  const std::vector<std::uint8_t> bytes = platform::Utf16ToUtf8(text);
  platform::UseKernelSet(set);
  bytesChecked = 0;
  EXPECT_EQ(platform::Utf8ToUtf16(bytes), text);
  EXPECT_LE(bytesChecked, 2 * bytes.size());
}

}  // namespace
