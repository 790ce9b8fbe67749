// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

#include "vcl_types.h"

namespace platform {

// A push button whose click runs OnClick through the application object, which shows whatever
// the handler lets through instead of letting it reach Qt.
class TButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent = nullptr);

  TNotifyEvent OnClick;
};

}  // namespace platform
