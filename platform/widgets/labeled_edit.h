// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QPointer>

#include "edit.h"

namespace platform {

// A single-line edit with a caption label directly above it, left-aligned, 3 pixels between the
// label's bottom and the box's top; the label follows the box and names it for accessibility.
class TLabeledEdit : public TEdit {
  Q_OBJECT
  Q_PROPERTY(QString labelCaption READ labelCaption WRITE setLabelCaption)

 public:
  static constexpr int kLabelSpacing = 3;
  static constexpr int kLabelHeight = 13;

  explicit TLabeledEdit(QWidget* parent = nullptr);
  ~TLabeledEdit() override;

  QLabel* EditLabel() const { return label_; }
  QString labelCaption() const;
  void setLabelCaption(const QString& caption);

 protected:
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void PlaceLabel();

  QPointer<QLabel> label_;
};

}  // namespace platform
