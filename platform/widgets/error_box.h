// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace platform {

// The text a failure is shown with: its message, with a full stop added when the last character's
// code is above that of ".", so "...code page" ends in a sentence but "Done!" is left alone.
QString MessageWithFullStop(const QString& message);

// The default application title: the executable's file name without its folder and without all
// from its first ".", every character after the first in lower case.
QString TitleFromExecutable(const QString& executablePath);

// A modal box with the error icon and an OK button, owned by `owner`.
void ShowErrorBox(QWidget* owner, const QString& title, const QString& message);

}  // namespace platform
