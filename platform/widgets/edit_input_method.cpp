// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
// How TEdit works with an input method: its pre-edit text, its queries, clicks on what it composes.
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTextCharFormat>

#include <algorithm>
#include <limits>

#include "edit.h"

namespace platform {

namespace {

// How much text around the cursor an input method is shown.
constexpr qsizetype kSurroundingText = 512;

}  // namespace

void TEdit::CommitPreedit() {
  if (!ComposeMode()) return;
  QGuiApplication::inputMethod()->commit();
  if (!ComposeMode()) return;
  preedit_ = {};
  hideCursor_ = false;
  update();
}

bool TEdit::SendMouseToInputMethod(QMouseEvent* event) {
  if (!ComposeMode()) return false;
  const qsizetype inPreedit = XToPosition(event->position().toPoint().x()) - state_.Cursor();
  if (inPreedit < 0 || inPreedit > preedit_.text.size()) return false;
  if (event->type() == QEvent::MouseButtonRelease) {
    QGuiApplication::inputMethod()->invokeAction(QInputMethod::Click, static_cast<int>(inPreedit));
  }
  return true;
}

void TEdit::RequestInputPanel(Qt::MouseButton button, bool clickCausedFocus) const {
  if (button != Qt::LeftButton || !qApp->autoSipEnabled()) return;
  const auto behaviour = static_cast<QStyle::RequestSoftwareInputPanel>(
      style()->styleHint(QStyle::SH_RequestSoftwareInputPanel, nullptr, this));
  if (!clickCausedFocus || behaviour == QStyle::RSIP_OnMouseClick) {
    QGuiApplication::inputMethod()->show();
  }
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (readOnly_ || !isEnabled()) {
    event->ignore();
    return;
  }
  const bool gettingInput = !event->commitString().isEmpty() ||
                            event->preeditString() != preedit_.text ||
                            event->replacementLength() > 0;
  state_.ApplyInputMethod(gettingInput, event->commitString(), event->replacementStart(),
                          event->replacementLength());
  for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
    if (attribute.type != QInputMethodEvent::Selection) continue;
    const qsizetype length = state_.Length();
    const qsizetype cursor = std::clamp<qsizetype>(attribute.start + attribute.length, 0, length);
    if (attribute.length != 0) {
      const qsizetype start = std::clamp<qsizetype>(attribute.start, 0, length);
      state_.SetCursorAndSelection(cursor, std::min(start, cursor), std::max(start, cursor));
    } else {
      state_.SetCursorAndSelection(cursor, 0, 0);
    }
  }
  preedit_.text = event->preeditString();
  preedit_.cursor = preedit_.text.size();
  preedit_.formats.clear();
  hideCursor_ = false;
  for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
    if (attribute.type == QInputMethodEvent::Cursor) {
      preedit_.cursor = attribute.start;
      hideCursor_ = attribute.length == 0;
    } else if (attribute.type == QInputMethodEvent::TextFormat) {
      const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
      if (format.isValid()) preedit_.formats.append({attribute.start, attribute.length, format});
    }
  }
  if (preedit_.text.isEmpty()) preedit_.cursor = 0;
  Finish();
}

QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
  return inputMethodQuery(query, QVariant());
}

QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query, const QVariant& argument) const {
  auto* self = const_cast<TEdit*>(this);
  const qsizetype cursor = state_.Cursor();
  const qsizetype surroundingStart = std::max<qsizetype>(0, cursor - kSurroundingText);
  const qsizetype surroundingEnd = std::min(state_.Length(), cursor + kSurroundingText);
  const auto positionFor = [&](const QVariant& point) {
    const QPointF at = point.toPointF();
    return at.isNull() ? cursor : self->XToPosition(qRound(at.x()));
  };
  switch (query) {
    case Qt::ImEnabled:
      return isEnabled() && !readOnly_;
    case Qt::ImCursorRectangle:
      return self->cursorRect();
    case Qt::ImAnchorRectangle:
      return self->RectForPosition(state_.Anchor());
    case Qt::ImFont:
      return font();
    case Qt::ImAbsolutePosition:
      return QVariant::fromValue(positionFor(argument));
    // An input method is shown the text around the cursor, and positions within it.
    case Qt::ImCursorPosition:
      return QVariant::fromValue(positionFor(argument) - surroundingStart);
    case Qt::ImSurroundingText:
      return state_.Text().Mid(surroundingStart, surroundingEnd - surroundingStart);
    case Qt::ImCurrentSelection:
      return selectedText();
    case Qt::ImMaximumTextLength:
      return QVariant::fromValue(std::numeric_limits<int>::max());
    case Qt::ImAnchorPosition:
      return QVariant::fromValue(std::clamp(state_.Anchor(), surroundingStart, surroundingEnd) -
                                 surroundingStart);
    case Qt::ImReadOnly:
      return readOnly_;
    case Qt::ImTextBeforeCursor: {
      const qsizetype at = positionFor(argument);
      const qsizetype from = std::max<qsizetype>(0, at - kSurroundingText);
      return state_.Text().Mid(from, at - from);
    }
    case Qt::ImTextAfterCursor: {
      const qsizetype at = positionFor(argument);
      return state_.Text().Mid(at, std::min(state_.Length(), at + kSurroundingText) - at);
    }
    default:
      return QWidget::inputMethodQuery(query);
  }
}

}  // namespace platform
