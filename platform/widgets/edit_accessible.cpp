// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "edit_accessible.h"

#include <QTextBoundaryFinder>

#include <algorithm>

#include "edit.h"

namespace platform {

namespace {

// How much text either side of an offset is read to find the character or word around it.
constexpr int kBoundaryContext = 256;

QAccessibleInterface* EditAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(TEdit::staticMetaObject.className()) && object->isWidgetType()) {
    return new TEditAccessible(static_cast<QWidget*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallEditAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(EditAccessibleFactory);
    return true;
  }();
  (void)installed;
}

TEditAccessible::TEditAccessible(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::EditableText) {
  addControllingSignal(QStringLiteral("textChanged()"));
}

TEdit* TEditAccessible::Edit() const { return static_cast<TEdit*>(widget()); }

QString TEditAccessible::text(QAccessible::Text type) const {
  if (type == QAccessible::Value) return Edit()->text();
  return QAccessibleWidget::text(type);
}

void TEditAccessible::setText(QAccessible::Text type, const QString& text) {
  if (type != QAccessible::Value) {
    QAccessibleWidget::setText(type, text);
    return;
  }
  if (!Edit()->isReadOnly()) Edit()->setText(text);
}

QAccessible::State TEditAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = !Edit()->isReadOnly();
  state.readOnly = Edit()->isReadOnly();
  state.selectableText = true;
  return state;
}

void* TEditAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(type);
}

void TEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
  *startOffset = static_cast<int>(Edit()->selectionStart());
  *endOffset = static_cast<int>(Edit()->selectionEnd());
}

int TEditAccessible::selectionCount() const { return Edit()->hasSelectedText() ? 1 : 0; }

void TEditAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void TEditAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) Edit()->deselect();
}

void TEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  Edit()->setSelection(startOffset, endOffset - startOffset);
}

int TEditAccessible::cursorPosition() const { return static_cast<int>(Edit()->cursorPosition()); }

void TEditAccessible::setCursorPosition(int position) { Edit()->setCursorPosition(position); }

QString TEditAccessible::text(int startOffset, int endOffset) const {
  if (startOffset > endOffset) return {};
  return Edit()->textRange(startOffset, endOffset - startOffset);
}

QString TEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                      int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = -1;
  const int length = characterCount();
  if (offset == -2) offset = cursorPosition();
  if (offset < 0 || offset > length) return {};
  if (boundaryType != QAccessible::CharBoundary && boundaryType != QAccessible::WordBoundary) {
    *startOffset = 0;
    *endOffset = length;
    return text(0, length);
  }
  const int from = std::max(0, offset - kBoundaryContext);
  const int to = std::min(length, offset + kBoundaryContext);
  const QString around = text(from, to);
  QTextBoundaryFinder finder(boundaryType == QAccessible::CharBoundary
                                 ? QTextBoundaryFinder::Grapheme
                                 : QTextBoundaryFinder::Word,
                             around);
  finder.setPosition(offset - from);
  if (offset == length && offset > 0) finder.toPreviousBoundary();
  const qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
  const qsizetype end = finder.toNextBoundary();
  if (start < 0 || end < 0) return {};
  *startOffset = from + static_cast<int>(start);
  *endOffset = from + static_cast<int>(end);
  return around.mid(start, end - start);
}

QString TEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
  if (offset == -2) offset = cursorPosition();
  int start = 0;
  int end = 0;
  textAtOffset(offset, boundaryType, &start, &end);
  if (start <= 0) {
    *startOffset = *endOffset = -1;
    return {};
  }
  return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString TEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  if (offset == -2) offset = cursorPosition();
  int start = 0;
  int end = 0;
  textAtOffset(offset, boundaryType, &start, &end);
  if (end < 0 || end >= characterCount()) {
    *startOffset = *endOffset = -1;
    return {};
  }
  return textAtOffset(end, boundaryType, startOffset, endOffset);
}

int TEditAccessible::characterCount() const { return static_cast<int>(Edit()->textLength()); }

QRect TEditAccessible::characterRect(int offset) const {
  TEdit* edit = Edit();
  const QRect cursor = edit->cursorRectAt(offset);
  const QRect next = edit->cursorRectAt(offset + 1);
  const int left = cursor.center().x();
  const int right = std::max(left, next.center().x());
  const QRect local(left, cursor.top(), right - left, cursor.height());
  return {edit->mapToGlobal(local.topLeft()), local.size()};
}

int TEditAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = Edit()->mapFromGlobal(point);
  return static_cast<int>(Edit()->positionAt(local));
}

void TEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
  Edit()->setCursorPosition(endIndex);
  Edit()->setCursorPosition(startIndex);
}

QString TEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return {};
}

void TEditAccessible::deleteText(int startOffset, int endOffset) {
  replaceText(startOffset, endOffset, QString());
}

void TEditAccessible::insertText(int offset, const QString& text) {
  replaceText(offset, offset, text);
}

void TEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  TEdit* edit = Edit();
  if (edit->isReadOnly()) return;
  edit->setSelection(startOffset, endOffset - startOffset);
  edit->insert(text);
}

}  // namespace platform
