#include "form1.h"

#include "codec/text_codec.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : platform::TForm(parent) {
  setupUi(this);
  Loaded();
}

void TForm1::btnEncodeClick(QObject* /*Sender*/) {
  edtDest->setText(
      QString::fromStdU16String(scramble64::EncodeText(edtSrc->text().toStdU16String())));
}

void TForm1::btnDecodeClick(QObject* /*Sender*/) {
  edtDest->setText(
      QString::fromStdU16String(scramble64::DecodeText(edtSrc->text().toStdU16String())));
}
