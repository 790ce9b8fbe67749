// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "form1.h"

#include "codec/text_codec.h"

TForm1* Form1 = nullptr;

namespace {

// The source box's text as the codec reads it, without a copy.
std::u16string_view SourceView(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size())};
}

}  // namespace

TForm1::TForm1(QWidget* parent) : platform::TForm(parent) {
  setupUi(this);
  Loaded();
}

void TForm1::btnEncodeClick(QObject* /*Sender*/) {
  const QString source = edtSrc->text();
  edtDest->setText(scramble64::EncodeText(SourceView(source)));
}

void TForm1::btnDecodeClick(QObject* /*Sender*/) {
  const QString source = edtSrc->text();
  edtDest->setText(scramble64::DecodeText(SourceView(source)));
}
