// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "edit.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextCharFormat>

#include <algorithm>

#include "edit_accessible.h"
#include "text_mime_data.h"

namespace platform {

namespace {

// The pixels Qt's line edit leaves between its contents rectangle and its text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;
// How much text around the cursor an input method is shown.
constexpr qsizetype kSurroundingText = 512;
// Texts up to this length go into accessibility events whether or not anything listens.
constexpr qsizetype kCheapAccessibleText = 4096;
// How far into the text its direction is looked for.
constexpr qsizetype kDirectionPrefix = 4096;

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

QString ShortcutText(QKeySequence::StandardKey key) {
  if (QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus)) return {};
  return u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
}

void SetThemeIcon(QAction* action, const QString& name) {
  if (QIcon::hasThemeIcon(name)) action->setIcon(QIcon::fromTheme(name));
}

}  // namespace

TEdit::TEdit(QWidget* parent) : QWidget(parent) {
  InstallEditAccessibleFactory();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
  setBackgroundRole(QPalette::Base);
  setAttribute(Qt::WA_KeyCompression);
  setMouseTracking(true);
  setAcceptDrops(true);
  setAttribute(Qt::WA_MacShowFocusRect);
#ifndef QT_NO_CURSOR
  setCursor(Qt::IBeamCursor);
#endif
  state_.OnEdit = [this](qsizetype position, const TPieceText& removed, qsizetype inserted) {
    TextEdited(position, removed, inserted);
  };
}

TEdit::~TEdit() = default;

QString TEdit::text() const { return state_.Text().ToQString(); }

QString TEdit::textRange(qsizetype start, qsizetype length) const {
  start = std::clamp<qsizetype>(start, 0, state_.Length());
  length = std::clamp<qsizetype>(length, 0, state_.Length() - start);
  return state_.Text().Mid(start, length);
}

void TEdit::setText(const QString& text) {
  if (ComposeMode()) QGuiApplication::inputMethod()->reset();
  state_.SetText(TPieceText(text));
  layout_.Reset();
  Finish();
}

void TEdit::setText(std::u16string&& text) {
  if (ComposeMode()) QGuiApplication::inputMethod()->reset();
  state_.SetText(TPieceText(std::move(text)));
  layout_.Reset();
  Finish();
}

void TEdit::setReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
  ResetBlink();
  update();
}

void TEdit::setCursorPosition(qsizetype position) {
  if (position > state_.Length()) return;
  MoveCursor(std::max<qsizetype>(0, position), false);
}

QString TEdit::selectedText() const { return state_.SelectedPieces().ToQString(); }

qsizetype TEdit::selectionStart() const {
  return state_.HasSelectedText() ? state_.SelectionStart() : -1;
}

qsizetype TEdit::selectionEnd() const {
  return state_.HasSelectedText() ? state_.SelectionEnd() : -1;
}

qsizetype TEdit::selectionLength() const {
  return state_.HasSelectedText() ? state_.SelectionEnd() - state_.SelectionStart() : -1;
}

void TEdit::setSelection(qsizetype start, qsizetype length) {
  CommitPreedit();
  if (start < 0 || start > state_.Length()) return;
  state_.SetSelection(start, length);
  Finish();
}

void TEdit::deselect() {
  state_.Deselect();
  Finish();
}

void TEdit::clear() {
  state_.SetSelection(0, state_.Length());
  state_.RemoveSelection();
  state_.Separate();
  Finish();
}

void TEdit::selectAll() {
  CommitPreedit();
  state_.SelectAll();
  Finish();
}

void TEdit::undo() {
  if (readOnly_) return;
  state_.Undo();
  Finish();
}

void TEdit::redo() {
  if (readOnly_) return;
  state_.Redo();
  Finish();
}

void TEdit::cut() {
  if (readOnly_ || !state_.HasSelectedText()) return;
  copy();
  state_.Delete();
  Finish();
}

void TEdit::copy() const { CopyTo(QClipboard::Clipboard); }

void TEdit::paste() { PasteFrom(QClipboard::Clipboard); }

void TEdit::insert(const QString& text) {
  state_.Insert(text);
  Finish();
}

void TEdit::CopyTo(QClipboard::Mode mode) const {
  if (!state_.HasSelectedText()) return;
  QGuiApplication::clipboard()->setMimeData(new TTextMimeData(state_.SelectedPieces()), mode);
}

void TEdit::PasteFrom(QClipboard::Mode mode) {
  if (readOnly_) return;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
  // Text copied from a box of this program is taken over without copying it.
  if (const auto* ours = qobject_cast<const TTextMimeData*>(data); ours != nullptr) {
    if (ours->Pieces().isEmpty() && !state_.HasSelectedText()) return;
    state_.Separate();
    state_.Insert(ours->Pieces());
    state_.Separate();
    Finish();
    return;
  }
  const QString text = QGuiApplication::clipboard()->text(mode);
  if (text.isEmpty() && !state_.HasSelectedText()) return;
  state_.Separate();
  state_.Insert(text);
  state_.Separate();
  Finish();
}

void TEdit::MoveCursor(qsizetype position, bool mark) {
  CommitPreedit();
  // A position taken with a pre-edit text in view may lie past the end once the input method has
  // dropped that text.
  state_.MoveCursor(std::clamp<qsizetype>(position, 0, state_.Length()), mark);
  Finish();
}

void TEdit::SelectWordAt(qsizetype position) {
  CommitPreedit();
  state_.SelectWordAt(position);
  Finish();
}

void TEdit::DeleteSelected() {
  if (!state_.HasSelectedText()) return;
  // Only a box with the keyboard has an input method to reset; asking one without could need an
  // input device the session does not have.
  if (hasFocus()) QGuiApplication::inputMethod()->reset();
  state_.RemoveSelection();
  state_.Separate();
  Finish();
}

void TEdit::TextEdited(qsizetype position, const TPieceText& removed, qsizetype inserted) {
  layout_.TextEdited(position, removed.size(), inserted);
  // The events carry the text that came and went; a long one is copied out only for a screen
  // reader that listens.
  if (removed.size() + inserted > kCheapAccessibleText && !QAccessible::isActive()) return;
  if (!removed.isEmpty() && inserted > 0) {
    QAccessibleTextUpdateEvent event(this, static_cast<int>(position), removed.ToQString(),
                                     state_.Text().Mid(position, inserted));
    QAccessible::updateAccessibility(&event);
  } else if (!removed.isEmpty()) {
    QAccessibleTextRemoveEvent event(this, static_cast<int>(position), removed.ToQString());
    QAccessible::updateAccessibility(&event);
  } else if (inserted > 0) {
    QAccessibleTextInsertEvent event(this, static_cast<int>(position),
                                     state_.Text().Mid(position, inserted));
    QAccessible::updateAccessibility(&event);
  }
}

void TEdit::Finish() {
  const bool textChanged = state_.TakeTextChanged();
  const bool selectionChanged = state_.TakeSelectionChanged();
  if (textChanged) emit this->textChanged();
  if (selectionChanged) {
    emit this->selectionChanged();
    QAccessibleTextSelectionEvent event(this, static_cast<int>(selectionStart()),
                                        static_cast<int>(selectionEnd()));
    event.setCursorPosition(static_cast<int>(state_.Cursor()));
    QAccessible::updateAccessibility(&event);
  }
  if (state_.Cursor() != lastCursor_) {
    const qsizetype old = lastCursor_;
    lastCursor_ = state_.Cursor();
    emit cursorPositionChanged(old, lastCursor_);
    if (!state_.HasSelectedText()) {
      QAccessibleTextCursorEvent event(this, static_cast<int>(lastCursor_));
      QAccessible::updateAccessibility(&event);
    }
  }
  updateMicroFocus();
  update();
}

void TEdit::CommitPreedit() {
  if (!ComposeMode()) return;
  QGuiApplication::inputMethod()->commit();
  if (!ComposeMode()) return;
  preedit_ = {};
  hideCursor_ = false;
  update();
}

void TEdit::ResetBlink() {
  blinkTimer_.stop();
  const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
  if (cursorVisible_ && !readOnly_ && flashTime >= 2) blinkTimer_.start(flashTime / 2, this);
  blinkOn_ = true;
  update();
}

void TEdit::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  ResetBlink();
}

void TEdit::initStyleOption(QStyleOptionFrame* option) const {
  option->initFrom(this);
  option->rect = contentsRect();
  option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
  option->midLineWidth = 0;
  option->state |= QStyle::State_Sunken;
  if (readOnly_) option->state |= QStyle::State_ReadOnly;
  option->features = QStyleOptionFrame::None;
}

QRect TEdit::ContentsRect() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

const TEditLayout& TEdit::UpdatedLayout(bool follow) const {
  TEditLayout::Frame frame;
  frame.font = font();
  frame.direction = TextDirection();
  frame.lineWidth = ContentsRect().width() - 2 * kHorizontalMargin;
  layout_.Update(state_, preedit_, frame, follow);
  return layout_;
}

int TEdit::LineLeft() const { return ContentsRect().x() + kHorizontalMargin; }

int TEdit::LineTop() const {
  const QRect contents = ContentsRect();
  return contents.y() + (contents.height() - layout_.TextHeight() + 1) / 2;
}

qsizetype TEdit::XToPosition(int x, QTextLine::CursorPosition mode) {
  return UpdatedLayout(false).PositionAt(x - LineLeft(), mode);
}

qsizetype TEdit::positionAt(QPoint point, QTextLine::CursorPosition mode) {
  return XToPosition(point.x(), mode);
}

bool TEdit::InSelection(int x) {
  if (state_.SelectionStart() >= state_.SelectionEnd()) return false;
  const qsizetype position = XToPosition(x, QTextLine::CursorOnCharacter);
  return position >= state_.SelectionStart() && position < state_.SelectionEnd();
}

QRect TEdit::RectForPosition(qsizetype position) const {
  const TEditLayout& layout = UpdatedLayout(false);
  const QTextLine line = layout.Layout().lineAt(0);
  const qreal x = layout.XOf(position);
  QStyleOptionFrame option;
  initStyleOption(&option);
  const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);
  const int cix = qRound(x);
  const int top = LineTop() - layout.Ascent() + fontMetrics().ascent();
  return {LineLeft() + cix - 5, top, cursorWidth + 9, qRound(line.height()) + 1};
}

QRect TEdit::cursorRectAt(qsizetype position) { return RectForPosition(position); }

QRect TEdit::cursorRect() {
  const TEditLayout& layout = UpdatedLayout(false);
  const QTextLine line = layout.Layout().lineAt(0);
  const qsizetype local = state_.Cursor() - layout.Start() + preedit_.cursor;
  const int cix = qRound(line.cursorToX(static_cast<int>(local))) - layout.Scroll();
  QStyleOptionFrame option;
  initStyleOption(&option);
  const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);
  const int top = LineTop() - layout.Ascent() + fontMetrics().ascent();
  return {LineLeft() + cix - 5, top, cursorWidth + 9, qRound(line.height()) + 1};
}

void TEdit::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
  painter.setClipRect(contents);

  const TEditLayout& layout = UpdatedLayout(true);
  const QPoint topLeft(LineLeft() - layout.Scroll(),
                       LineTop() - (layout.Ascent() - fontMetrics().ascent()));
  painter.setPen(palette().text().color());
  QList<QTextLayout::FormatRange> selections;
  if (state_.HasSelectedText()) {
    const qsizetype start = std::clamp(state_.SelectionStart(), layout.Start(), layout.End());
    const qsizetype end = std::clamp(state_.SelectionEnd(), layout.Start(), layout.End());
    QTextLayout::FormatRange range;
    range.start = static_cast<int>(start - layout.Start());
    range.length = static_cast<int>(end - start);
    range.format.setBackground(palette().brush(QPalette::Highlight));
    range.format.setForeground(palette().brush(QPalette::HighlightedText));
    selections.append(range);
  }
  layout.Layout().draw(&painter, topLeft, selections, contents);
  // Some styles hide the cursor while there is a selection.
  const bool cursorWithSelection =
      !state_.HasSelectedText() || !preedit_.text.isEmpty() ||
      style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &panel, this) != 0;
  if (cursorVisible_ && !readOnly_ && blinkOn_ && !hideCursor_ && cursorWithSelection) {
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this);
    const qsizetype local = state_.Cursor() - layout.Start() + preedit_.cursor;
    layout.Layout().drawCursor(&painter, topLeft, static_cast<int>(local), cursorWidth);
  }
}

QSize TEdit::sizeHint() const {
  ensurePolished();
  const QFontMetrics metrics(font());
  const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  const int height = std::max(metrics.height(), std::max(14, iconSize - 2)) + 2 * kVerticalMargin;
  const int width = metrics.horizontalAdvance(u'x') * 17 + 2 * kHorizontalMargin;
  QStyleOptionFrame option;
  initStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize TEdit::minimumSizeHint() const {
  ensurePolished();
  const QFontMetrics metrics = fontMetrics();
  const int height = metrics.height() + std::max(2 * kVerticalMargin, metrics.leading());
  const int width = metrics.maxWidth();
  QStyleOptionFrame option;
  initStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

bool TEdit::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    ProcessShortcutOverride(static_cast<QKeyEvent*>(event));
  }
  return QWidget::event(event);
}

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

Qt::LayoutDirection TEdit::TextDirection() const {
  // An empty box keeps its own direction, as Qt's line edit does; the input method's direction
  // would need an input device, which a session need not have.
  if (state_.Text().isEmpty()) return layoutDirection();
  const QString start = state_.Text().Mid(0, std::min(state_.Length(), kDirectionPrefix));
  return start.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  ProcessKey(event);
  if (!event->isAccepted()) return;
  // As Qt's line edit does, the box turns to the direction of what was typed into it.
  if (layoutDirection() != TextDirection()) setLayoutDirection(TextDirection());
  ResetBlink();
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

bool TEdit::SendMouseToInputMethod(QMouseEvent* event) {
  if (!ComposeMode()) return false;
  const qsizetype inPreedit = XToPosition(event->position().toPoint().x()) - state_.Cursor();
  if (inPreedit < 0 || inPreedit > preedit_.text.size()) return false;
  if (event->type() == QEvent::MouseButtonRelease) {
    QGuiApplication::inputMethod()->invokeAction(QInputMethod::Click, static_cast<int>(inPreedit));
  }
  return true;
}

void TEdit::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  mousePressPoint_ = point;
  if (SendMouseToInputMethod(event)) return;
  if (event->button() == Qt::RightButton) return;
  if (tripleClickTimer_.isActive() &&
      (point - tripleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
    selectAll();
    return;
  }
  const bool mark = (event->modifiers() & Qt::ShiftModifier) != 0;
  const qsizetype position = XToPosition(point.x());
  if (!mark && dragEnabled_ && event->button() == Qt::LeftButton && InSelection(point.x())) {
    if (!dragTimer_.isActive()) dragTimer_.start(QApplication::startDragTime(), this);
  } else {
    MoveCursor(position, mark);
  }
  ResetBlink();
}

void TEdit::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if ((event->buttons() & Qt::LeftButton) != 0) {
    if (dragTimer_.isActive()) {
      if ((mousePressPoint_ - point).manhattanLength() > QApplication::startDragDistance()) Drag();
    } else {
      SelectByDragTo(point);
    }
  }
  SendMouseToInputMethod(event);
}

void TEdit::SelectByDragTo(QPoint point) {
  // Dragging well above or below the box selects to the start or the end at once.
  const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
  const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
  if (threshold > 0 && point.y() > mousePressPoint_.y() + threshold) {
    MoveCursor(rightToLeft ? 0 : state_.Length(), true);
  } else if (threshold > 0 && point.y() + threshold < mousePressPoint_.y()) {
    MoveCursor(rightToLeft ? state_.Length() : 0, true);
  } else if (ComposeMode()) {
    // The press went to the input method, so the selection starts where it was.
    const qsizetype from = XToPosition(mousePressPoint_.x());
    const qsizetype to = XToPosition(point.x());
    if (from != to) setSelection(from, to - from);
  } else {
    MoveCursor(XToPosition(point.x()), true);
  }
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (SendMouseToInputMethod(event)) return;
  if (event->button() == Qt::LeftButton && dragTimer_.isActive()) {
    dragTimer_.stop();
    deselect();
    return;
  }
  if (QGuiApplication::clipboard()->supportsSelection()) {
    if (event->button() == Qt::LeftButton) {
      CopyTo(QClipboard::Selection);
    } else if (!readOnly_ && event->button() == Qt::MiddleButton) {
      state_.Deselect();
      PasteFrom(QClipboard::Selection);
    }
  }
  if (!readOnly_ && rect().contains(event->position().toPoint())) {
    RequestInputPanel(event->button(), clickCausedFocus_);
  }
  clickCausedFocus_ = false;
}

void TEdit::keyReleaseEvent(QKeyEvent* event) {
  if (!readOnly_) RequestInputPanel(Qt::LeftButton, false);
  QWidget::keyReleaseEvent(event);
}

void TEdit::RequestInputPanel(Qt::MouseButton button, bool clickCausedFocus) const {
  if (button != Qt::LeftButton || !qApp->autoSipEnabled()) return;
  const auto behaviour = static_cast<QStyle::RequestSoftwareInputPanel>(
      style()->styleHint(QStyle::SH_RequestSoftwareInputPanel, nullptr, this));
  if (!clickCausedFocus || behaviour == QStyle::RSIP_OnMouseClick) {
    QGuiApplication::inputMethod()->show();
  }
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    SendMouseToInputMethod(event);
    return;
  }
  const QPoint point = event->position().toPoint();
  qsizetype position = XToPosition(point.x());
  if (ComposeMode()) {
    // The pre-edit text is committed first; the word is picked in what the input method made of it.
    const qsizetype preeditAt = state_.Cursor();
    const qsizetype preeditLength = preedit_.text.size();
    const bool onPreedit = position >= preeditAt && position <= preeditAt + preeditLength;
    const qsizetype lengthBefore = state_.Length();
    CommitPreedit();
    const qsizetype committed = state_.Length() - lengthBefore;
    if (onPreedit) {
      position = committed == 0 ? -1 : std::clamp(position, preeditAt, preeditAt + committed);
    } else if (position > preeditAt) {
      position += committed - preeditLength;
    }
  }
  if (position >= 0) SelectWordAt(position);
  tripleClickTimer_.start(QApplication::doubleClickInterval(), this);
  tripleClickPoint_ = point;
}

void TEdit::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::MouseFocusReason) clickCausedFocus_ = true;
  if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
       reason == Qt::ShortcutFocusReason) &&
      !state_.HasSelectedText()) {
    selectAll();
  }
  SetCursorVisible(true);
  QWidget::focusInEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) deselect();
  SetCursorVisible(false);
  QWidget::focusOutEvent(event);
}

void TEdit::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blinkTimer_.timerId()) {
    blinkOn_ = !blinkOn_;
    update(cursorRect());
  } else if (event->timerId() == tripleClickTimer_.timerId()) {
    tripleClickTimer_.stop();
  } else if (event->timerId() == dragTimer_.timerId()) {
    Drag();
  } else {
    QWidget::timerEvent(event);
  }
}

void TEdit::Drag() {
  dragTimer_.stop();
  auto* drag = new QDrag(this);
  drag->setMimeData(new TTextMimeData(state_.SelectedPieces()));
  // Qt's line edit offers its text to copy only, so a drag leaves the box as it was, and one that
  // ends in the box itself inserts a copy; a target that moves the text all the same takes it away.
  const Qt::DropAction action = drag->exec(Qt::CopyAction);
  if (action == Qt::MoveAction && !readOnly_ && drag->target() != this) {
    state_.RemoveSelection();
    Finish();
  }
}

void TEdit::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TEdit::dragMoveEvent(QDragMoveEvent* event) {
  if (readOnly_ || !event->mimeData()->hasFormat(QStringLiteral("text/plain"))) return;
  event->acceptProposedAction();
  // The drop point shows as the cursor, without moving the selection.
  MoveCursor(XToPosition(event->position().toPoint().x()), false);
  cursorVisible_ = true;
  update();
}

void TEdit::dragLeaveEvent(QDragLeaveEvent* /*event*/) {
  if (cursorVisible_ && !hasFocus()) {
    cursorVisible_ = false;
    update();
  }
}

void TEdit::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  const auto* ours = qobject_cast<const TTextMimeData*>(data);
  const QString text = ours != nullptr ? QString() : data->text();
  const qsizetype length = ours != nullptr ? ours->Pieces().size() : text.size();
  if ((ours == nullptr && text.isNull()) || readOnly_) {
    event->ignore();
    update();
    return;
  }
  if (event->source() == this && event->dropAction() == Qt::CopyAction) state_.Deselect();
  const qsizetype position = XToPosition(event->position().toPoint().x());
  const qsizetype oldStart = selectionStart();
  const qsizetype oldEnd = selectionEnd();
  state_.MoveCursor(position, false);
  cursorVisible_ = false;
  event->acceptProposedAction();
  if (ours != nullptr) {
    state_.Insert(ours->Pieces());
  } else {
    state_.Insert(text);
  }
  if (event->source() == this) {
    if (event->dropAction() == Qt::MoveAction) {
      if (position > oldStart && position <= oldEnd) {
        state_.SetSelection(oldStart, length);
      } else if (position > oldEnd) {
        state_.SetSelection(position - length, length);
      } else {
        state_.SetSelection(position, length);
      }
    } else {
      state_.SetSelection(position, length);
    }
  }
  Finish();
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

QMenu* TEdit::createStandardContextMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("qt_edit_menu"));
  const auto tr = [](const char* text) { return QCoreApplication::translate("QLineEdit", text); };
  QAction* action = nullptr;
  if (!readOnly_) {
    action = menu->addAction(tr("&Undo") + ShortcutText(QKeySequence::Undo));
    action->setEnabled(isUndoAvailable());
    SetThemeIcon(action, QStringLiteral("edit-undo"));
    connect(action, &QAction::triggered, this, &TEdit::undo);
    action = menu->addAction(tr("&Redo") + ShortcutText(QKeySequence::Redo));
    action->setEnabled(isRedoAvailable());
    SetThemeIcon(action, QStringLiteral("edit-redo"));
    connect(action, &QAction::triggered, this, &TEdit::redo);
    menu->addSeparator();
    action = menu->addAction(tr("Cu&t") + ShortcutText(QKeySequence::Cut));
    action->setEnabled(hasSelectedText());
    SetThemeIcon(action, QStringLiteral("edit-cut"));
    connect(action, &QAction::triggered, this, &TEdit::cut);
  }
  action = menu->addAction(tr("&Copy") + ShortcutText(QKeySequence::Copy));
  action->setEnabled(hasSelectedText());
  SetThemeIcon(action, QStringLiteral("edit-copy"));
  connect(action, &QAction::triggered, this, &TEdit::copy);
  if (!readOnly_) {
    action = menu->addAction(tr("&Paste") + ShortcutText(QKeySequence::Paste));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    action->setEnabled(
        data != nullptr && data->hasText() &&
        (qobject_cast<const TTextMimeData*>(data) != nullptr || !data->text().isEmpty()));
    SetThemeIcon(action, QStringLiteral("edit-paste"));
    connect(action, &QAction::triggered, this, &TEdit::paste);
    action = menu->addAction(tr("Delete"));
    action->setEnabled(hasSelectedText());
    SetThemeIcon(action, QStringLiteral("edit-delete"));
    connect(action, &QAction::triggered, this, &TEdit::DeleteSelected);
  }
  menu->addSeparator();
  action = menu->addAction(tr("Select All") + ShortcutText(QKeySequence::SelectAll));
  action->setEnabled(!state_.Text().isEmpty() && !state_.AllSelected());
  connect(action, &QAction::triggered, this, &TEdit::selectAll);
  return menu;
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TEdit::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
      layout_.Reset();
      update();
      break;
    // The text is laid out in its own direction, not the box's; as in Qt's line edit, the box
    // turning to what was typed into it keeps the view where it was.
    case QEvent::LayoutDirectionChange:
    case QEvent::ReadOnlyChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
    case QEvent::PaletteChange:
      update();
      break;
    default:
      break;
  }
  QWidget::changeEvent(event);
}

}  // namespace platform
