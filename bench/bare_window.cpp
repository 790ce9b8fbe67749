// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// The yardstick for start-up: a plain Qt window with the same controls and texts, and nothing else.
int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Base64 和解密解密"));
  window.setFixedSize(402, 156);
  (new QLabel(QStringLiteral("要进行编码或解码的字符"), &window))->setGeometry(28, 16, 132, 13);
  (new QLineEdit(QStringLiteral("你好，世界！Hello, world!"), &window))
      ->setGeometry(28, 32, 348, 21);
  (new QLabel(QStringLiteral("Base64编码或解码结果"), &window))->setGeometry(27, 64, 119, 13);
  (new QLineEdit(&window))->setGeometry(27, 80, 349, 21);
  (new QPushButton(QStringLiteral("Encode"), &window))->setGeometry(114, 119, 75, 25);
  (new QPushButton(QStringLiteral("Decode"), &window))->setGeometry(213, 119, 75, 25);
  window.show();
  return QApplication::exec();
}
