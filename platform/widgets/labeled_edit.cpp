#include "labeled_edit.h"

#include <QEvent>

#include <limits>

namespace platform {

TLabeledEdit::TLabeledEdit(QWidget* parent) : QLineEdit(parent), label_(new QLabel(parent)) {
  // Qt cuts a line edit's text at 32767 characters unless told otherwise, which would lose text.
  setMaxLength(std::numeric_limits<int>::max());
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
  QLineEdit::moveEvent(event);
  PlaceLabel();
}

void TLabeledEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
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
