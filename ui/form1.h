// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include "platform/widgets/form.h"
#include "ui_form1.h"

// The main window. Its controls (btnEncode, btnDecode, edtSrc, edtDest) come from form1.ui.
class TForm1 : public platform::TForm, public Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  Q_INVOKABLE void btnEncodeClick(QObject* Sender);
  Q_INVOKABLE void btnDecodeClick(QObject* Sender);
};

extern TForm1* Form1;
