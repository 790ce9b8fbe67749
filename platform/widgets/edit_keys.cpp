// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
// TEdit's key map, kept apart from the widget as Qt keeps key processing in its line control.
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QKeySequence>

#include "edit.h"

namespace platform {

namespace {

// Qt's line edit follows the X11 conventions (Left on a selection goes to its start, Ctrl+Shift+
// Insert pastes the primary selection) unless the platform keys are Windows ones; only the X11 and
// macOS keys bind Ctrl+K.
bool X11KeyboardScheme() {
  return !QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty();
}

bool IsAcceptableInput(const QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty()) return false;
  const QChar c = text.at(0);
  if (c.category() == QChar::Other_Format) return true;
  if (event->modifiers() == Qt::ControlModifier ||
      event->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier)) {
    return false;
  }
  if (c.isPrint() || c.category() == QChar::Other_PrivateUse) return true;
  return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

}  // namespace

void TEdit::ProcessShortcutOverride(QKeyEvent* event) const {
  using K = QKeySequence;
  for (const K::StandardKey key :
       {K::Copy, K::MoveToNextWord, K::MoveToPreviousWord, K::MoveToStartOfLine, K::MoveToEndOfLine,
        K::MoveToStartOfDocument, K::MoveToEndOfDocument, K::SelectNextWord, K::SelectPreviousWord,
        K::SelectStartOfLine, K::SelectEndOfLine, K::SelectStartOfBlock, K::SelectEndOfBlock,
        K::SelectStartOfDocument, K::SelectAll, K::SelectEndOfDocument}) {
    if (event->matches(key)) {
      event->accept();
      return;
    }
  }
  for (const K::StandardKey key : {K::Paste, K::Cut, K::Redo, K::Undo, K::DeleteCompleteLine}) {
    if (event->matches(key)) {
      if (!readOnly_) event->accept();
      return;
    }
  }
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier ||
      modifiers == Qt::KeypadModifier) {
    if (event->key() < Qt::Key_Escape) {
      if (!readOnly_) event->accept();
      return;
    }
    switch (event->key()) {
      case Qt::Key_Delete:
      case Qt::Key_Backspace:
        if (!readOnly_) event->accept();
        break;
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_Left:
      case Qt::Key_Right:
        event->accept();
        break;
      default:
        break;
    }
  }
}

void TEdit::ProcessKey(QKeyEvent* event) {
  if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
    QGuiApplication::inputMethod()->commit();
    event->ignore();
    return;
  }
  using K = QKeySequence;
  const bool leftToRight = TextDirection() == Qt::LeftToRight;
  const qsizetype cursor = state_.Cursor();
  bool unknown = false;
  if (event->matches(K::Undo)) {
    undo();
  } else if (event->matches(K::Redo)) {
    redo();
  } else if (event->matches(K::SelectAll)) {
    selectAll();
  } else if (event->matches(K::Copy)) {
    copy();
  } else if (event->matches(K::Paste)) {
    const bool selection = X11KeyboardScheme() && event->modifiers() == (Qt::CTRL | Qt::SHIFT) &&
                           event->key() == Qt::Key_Insert;
    PasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
  } else if (event->matches(K::Cut)) {
    cut();
  } else if (event->matches(K::DeleteEndOfLine)) {
    if (!readOnly_) {
      setSelection(cursor, state_.Length());
      copy();
      state_.Delete();
      Finish();
    }
  } else if (event->matches(K::MoveToStartOfLine) || event->matches(K::MoveToStartOfBlock)) {
    MoveCursor(0, false);
  } else if (event->matches(K::MoveToEndOfLine) || event->matches(K::MoveToEndOfBlock)) {
    MoveCursor(state_.Length(), false);
  } else if (event->matches(K::SelectStartOfLine) || event->matches(K::SelectStartOfBlock)) {
    MoveCursor(0, true);
  } else if (event->matches(K::SelectEndOfLine) || event->matches(K::SelectEndOfBlock)) {
    MoveCursor(state_.Length(), true);
  } else if (event->matches(K::MoveToNextChar)) {
    if (state_.HasSelectedText() && X11KeyboardScheme()) {
      MoveCursor(state_.SelectionEnd(), false);
    } else {
      MoveCursor(leftToRight ? state_.NextCharacter(cursor) : state_.PreviousCharacter(cursor),
                 false);
    }
  } else if (event->matches(K::SelectNextChar)) {
    MoveCursor(leftToRight ? state_.NextCharacter(cursor) : state_.PreviousCharacter(cursor), true);
  } else if (event->matches(K::MoveToPreviousChar)) {
    if (state_.HasSelectedText() && X11KeyboardScheme()) {
      MoveCursor(state_.SelectionStart(), false);
    } else {
      MoveCursor(leftToRight ? state_.PreviousCharacter(cursor) : state_.NextCharacter(cursor),
                 false);
    }
  } else if (event->matches(K::SelectPreviousChar)) {
    MoveCursor(leftToRight ? state_.PreviousCharacter(cursor) : state_.NextCharacter(cursor), true);
  } else if (event->matches(K::MoveToNextWord)) {
    MoveCursor(leftToRight ? state_.NextWord(cursor) : state_.PreviousWord(cursor), false);
  } else if (event->matches(K::MoveToPreviousWord)) {
    MoveCursor(leftToRight ? state_.PreviousWord(cursor) : state_.NextWord(cursor), false);
  } else if (event->matches(K::SelectNextWord)) {
    MoveCursor(leftToRight ? state_.NextWord(cursor) : state_.PreviousWord(cursor), true);
  } else if (event->matches(K::SelectPreviousWord)) {
    MoveCursor(leftToRight ? state_.PreviousWord(cursor) : state_.NextWord(cursor), true);
  } else if (event->matches(K::Delete)) {
    if (!readOnly_) {
      state_.Delete();
      Finish();
    }
  } else if (event->matches(K::DeleteEndOfWord)) {
    if (!readOnly_) {
      MoveCursor(state_.NextWord(cursor), true);
      if (state_.HasSelectedText()) {
        state_.Delete();
        Finish();
      }
    }
  } else if (event->matches(K::DeleteStartOfWord)) {
    if (!readOnly_) {
      MoveCursor(state_.PreviousWord(cursor), true);
      if (state_.HasSelectedText()) {
        state_.Delete();
        Finish();
      }
    }
  } else if (event->matches(K::DeleteCompleteLine)) {
    if (!readOnly_) {
      setSelection(0, state_.Length());
      copy();
      state_.Delete();
      Finish();
    }
  } else if ((event->modifiers() & Qt::ControlModifier) != 0) {
    if (event->key() == Qt::Key_Backspace) {
      if (!readOnly_) {
        MoveCursor(state_.PreviousWord(cursor), true);
        state_.Delete();
        Finish();
      }
    } else {
      unknown = true;
    }
  } else if (event->key() == Qt::Key_Backspace) {
    if (!readOnly_) {
      state_.Backspace();
      Finish();
    }
  } else {
    unknown = true;
  }

  if (event->key() == Qt::Key_Direction_L || event->key() == Qt::Key_Direction_R) {
    setLayoutDirection(event->key() == Qt::Key_Direction_L ? Qt::LeftToRight : Qt::RightToLeft);
    unknown = false;
  }
  if (unknown && !readOnly_ && IsAcceptableInput(event)) {
    insert(event->text());
    event->accept();
    return;
  }
  if (unknown) {
    event->ignore();
    return;
  }
  if (QGuiApplication::clipboard()->supportsSelection()) CopyTo(QClipboard::Selection);
  event->accept();
}

}  // namespace platform
