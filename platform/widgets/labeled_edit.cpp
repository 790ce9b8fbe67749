// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "labeled_edit.h"

#include <QEvent>

namespace platform {

TLabeledEdit::TLabeledEdit(QWidget* parent) : TEdit(parent), label_(new QLabel(parent)) {
  label_->setBuddy(this);
  PlaceLabel();
}

TLabeledEdit::~TLabeledEdit() { delete label_; }

QString TLabeledEdit::labelCaption() const { return label_->text(); }

void TLabeledEdit::setLabelCaption(const QString& caption) {
  label_->setText(caption);
  setAccessibleName(caption);
  PlaceLabel();
}

void TLabeledEdit::moveEvent(QMoveEvent* event) {
  TEdit::moveEvent(event);
  PlaceLabel();
}

void TLabeledEdit::changeEvent(QEvent* event) {
  TEdit::changeEvent(event);
  if (event->type() == QEvent::ParentChange) {
    label_->setParent(parentWidget());
    label_->setVisible(isVisibleTo(parentWidget()));
  }
  if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) PlaceLabel();
}

void TLabeledEdit::PlaceLabel() {
  if (label_ == nullptr) return;
  const int width = label_->sizeHint().width();
  label_->setGeometry(x(), y() - kLabelSpacing - kLabelHeight, width, kLabelHeight);
}

}  // namespace platform
