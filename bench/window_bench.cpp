// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <QApplication>

#include "codec/text_codec.h"
#include "platform/widgets/application.h"
#include "ui/form1.h"

namespace {

QString SourceText(qsizetype characters) {
  QString text;
  while (text.size() < characters) text += QStringLiteral("Scramble 六十四 Base64, café. ");
  text.truncate(characters);
  return text;
}

// From the click to the result box painted: the handler, the codec and the box's own layout.
void ClickToRepaint(benchmark::State& state, platform::TButton* TForm1::*button,
                    bool encodedSource) {
  const QString text = SourceText(state.range(0));
  Form1->edtSrc->setText(
      encodedSource ? QString::fromStdU16String(scramble64::EncodeText(text.toStdU16String()))
                    : text);
  for (auto _ : state) {
    Form1->edtDest->clear();
    Form1->edtDest->repaint();
    (Form1->*button)->click();
    Form1->edtDest->repaint();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

void EncodeClick(benchmark::State& state) { ClickToRepaint(state, &TForm1::btnEncode, false); }
void DecodeClick(benchmark::State& state) { ClickToRepaint(state, &TForm1::btnDecode, true); }

BENCHMARK(EncodeClick)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeClick)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[]) {
  platform::TApplication application(argv[0],
                                     {QStringLiteral("window_bench"), QString(), QString()});
  platform::Application->CreateForm(Form1);
  Form1->show();
  QApplication::processEvents();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
