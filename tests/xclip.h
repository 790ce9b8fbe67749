// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace testing_support {

// Runs xclip, the other program of the clipboard tests, with `input` on its standard input;
// gives back what it wrote.
inline QByteArray Xclip(const QStringList& arguments, const QByteArray& input = {}) {
  QProcess xclip;
  // `xclip -i` stays behind to serve the text; its output must not hold a pipe of ours open.
  if (arguments.contains(QStringLiteral("-i"))) xclip.setStandardOutputFile(QProcess::nullDevice());
  xclip.start(QStringLiteral("xclip"), arguments);
  if (!xclip.waitForStarted()) return "(xclip did not start)";
  xclip.write(input);
  xclip.closeWriteChannel();
  xclip.waitForFinished(60000);
  return xclip.readAllStandardOutput();
}

}  // namespace testing_support
