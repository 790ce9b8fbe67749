// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "error_box.h"

#include <QFileInfo>
#include <QMessageBox>

namespace platform {

QString MessageWithFullStop(const QString& message) {
  if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
  return message;
}

QString TitleFromExecutable(const QString& executablePath) {
  QString name = QFileInfo(executablePath).fileName();
  name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
  if (name.isEmpty()) return name;
  return name.front() + name.mid(1).toLower();
}

void ShowErrorBox(QWidget* owner, const QString& title, const QString& message) {
  QMessageBox box(QMessageBox::Critical, title, MessageWithFullStop(message), QMessageBox::Ok,
                  owner);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.exec();
}

}  // namespace platform
