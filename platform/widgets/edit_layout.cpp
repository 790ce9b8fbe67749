// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "edit_layout.h"

#include <QFontMetrics>
#include <QTextOption>

#include <algorithm>

namespace platform {

namespace {

// Characters laid out either side of the cursor and of the view's first character; many more than
// a view shows even of narrow characters, so shaping at the layout's ends never reaches the view.
constexpr qsizetype kMargin = 1024;
// When the cursor is farther than this from the view, the view jumps to it.
constexpr qsizetype kNear = 2048;
// A text up to this long is laid out whole, as Qt's line edit lays it out: a part starting
// elsewhere places its characters a fraction of a pixel differently. Shaping this much stays far
// below a frame's time.
constexpr qsizetype kWhole = 4 * kMargin;

}  // namespace

void TEditLayout::Reset() {
  valid_ = false;
  anchor_ = 0;
  anchorOffset_ = 0;
  scrollInPixels_ = false;
}

void TEditLayout::TextEdited(qsizetype position, qsizetype removed, qsizetype inserted) {
  valid_ = false;
  // Left-to-right text grows rightwards from an edit, right-to-left text leftwards: in the latter,
  // the line's left end is the text after the edit.
  if (scrollDirection_ == Qt::LeftToRight) {
    if (position < leftEnd_) scrollInPixels_ = false;
  } else if (!leftEndIsTextEnd_) {
    if (position + removed <= leftEnd_) {
      leftEnd_ += inserted - removed;
    } else {
      scrollInPixels_ = false;
    }
  }
  if (position < anchor_) {
    anchor_ =
        std::max(position, anchor_ - removed) + (anchor_ - removed >= position ? inserted : 0);
  }
}

void TEditLayout::Build(const TEditState& state, const Preedit& preedit, const Frame& frame,
                        qsizetype start, qsizetype end) {
  const qsizetype cursor = state.Cursor();
  if (valid_ && start == start_ && end == end_ && builtPreedit_ == preedit.text &&
      (preedit.text.isEmpty() || builtCursor_ == cursor) && builtFont_ == frame.font &&
      builtDirection_ == frame.direction) {
    return;
  }
  start_ = start;
  end_ = end;
  builtPreedit_ = preedit.text;
  builtCursor_ = cursor;
  builtFont_ = frame.font;
  builtDirection_ = frame.direction;
  valid_ = true;

  const QString raw = state.Text().Mid(start, end - start);
  QString shown = raw;
  TEditState::ToDisplay(shown);
  layout_.setCacheEnabled(true);
  layout_.setFont(frame.font);
  layout_.setText(shown);
  QTextOption option = layout_.textOption();
  option.setTextDirection(frame.direction);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout_.setTextOption(option);
  layout_.setPreeditArea(preedit.text.isEmpty() ? -1 : static_cast<int>(cursor - start),
                         preedit.text);
  QList<QTextLayout::FormatRange> formats = preedit.formats;
  for (QTextLayout::FormatRange& range : formats) range.start += static_cast<int>(cursor - start);
  layout_.setFormats(formats);
  layout_.beginLayout();
  const QTextLine line = layout_.createLine();
  layout_.endLayout();
  ascent_ = qRound(line.ascent());
  const QFontMetrics metrics(frame.font);
  textHeight_ = std::max(metrics.boundingRect(raw + preedit.text).height(), metrics.height());
}

void TEditLayout::Update(const TEditState& state, const Preedit& preedit, const Frame& frame,
                         bool follow) {
  const qsizetype length = state.Length();
  const qsizetype cursor = state.Cursor();
  anchor_ = std::clamp<qsizetype>(anchor_, 0, length);
  const bool near = length <= kWhole || std::abs(cursor - anchor_) <= kNear;
  // Away from the cursor the view stays where it is until it is painted.
  const qsizetype around = near || !follow ? anchor_ : cursor;
  qsizetype start = std::min(near ? cursor : around, around) - kMargin;
  qsizetype end = std::max(near ? cursor : around, around) + kMargin;
  start = length <= kWhole ? 0 : std::max<qsizetype>(0, start);
  end = length <= kWhole ? length : std::min(length, end);
  const TPieceText& text = state.Text();
  if (start > 0 && QChar::isLowSurrogate(text.at(start))) --start;
  if (end < length && end > 0 && QChar::isHighSurrogate(text.at(end - 1))) ++end;
  Build(state, preedit, frame, start, end);

  const QTextLine line = layout_.lineAt(0);
  const auto local = [&](qsizetype position) { return static_cast<int>(position - start); };
  const bool rightToLeft = frame.direction == Qt::RightToLeft;
  const bool sameLeftEnd =
      scrollInPixels_ && scrollDirection_ == frame.direction &&
      (rightToLeft ? (leftEndIsTextEnd_ ? end == length : end == leftEnd_) : start == leftEnd_);
  const int kept = sameLeftEnd ? scroll_ : qRound(line.cursorToX(local(anchor_))) + anchorOffset_;
  leftEnd_ = rightToLeft ? end : start;
  leftEndIsTextEnd_ = rightToLeft && end == length;
  scrollInPixels_ = true;
  scrollDirection_ = frame.direction;
  if (!follow) {
    scroll_ = kept;
    anchor_ = start + line.xToCursor(kept, QTextLine::CursorBetweenCharacters);
    anchorOffset_ = kept - qRound(line.cursorToX(local(anchor_)));
    return;
  }
  const int cix = qRound(line.cursorToX(local(cursor) + static_cast<int>(preedit.cursor)));
  const int widthUsed = qRound(line.naturalTextWidth()) + 1;
  const int width = frame.lineWidth;
  const bool wholeText = start == 0 && end == length;
  int scroll = near ? kept : 0;
  if (wholeText && widthUsed <= width) {
    // A text that fits stands at the start of the box: its right end for right-to-left text.
    scroll = frame.direction == Qt::RightToLeft ? widthUsed - width + 1 : 0;
  } else if (near ? cix - scroll >= width : cursor > anchor_) {
    scroll = cix - width + 1;
  } else if (near ? cix - scroll < 0 && (scroll < widthUsed || end < length) : true) {
    scroll = cix;
  } else if (end == length && widthUsed - scroll < width) {
    scroll = widthUsed - width + 1;
  } else if (start == 0) {
    scroll = std::max(0, scroll);
  }
  // Some input methods put their cursor at the pre-edit's start; the rest of a pre-edit that fits
  // is kept in view all the same, so that the user sees what is being composed.
  if (!preedit.text.isEmpty()) {
    const int preeditStart = qRound(line.cursorToX(local(cursor)));
    const int preeditEnd =
        qRound(line.cursorToX(local(cursor) + static_cast<int>(preedit.text.size())));
    const int left = std::min(preeditStart, preeditEnd);
    const int right = std::max(preeditStart, preeditEnd);
    if (right - left < width) {
      if (right - scroll >= width) scroll = right - width + 1;
      if (left - scroll < 0) scroll = left;
    }
  }
  scroll_ = scroll;
  anchor_ = start + line.xToCursor(scroll, QTextLine::CursorBetweenCharacters);
  anchorOffset_ = scroll - qRound(line.cursorToX(local(anchor_)));
}

qsizetype TEditLayout::PositionAt(int x, QTextLine::CursorPosition mode) const {
  return start_ + layout_.lineAt(0).xToCursor(x + scroll_, mode);
}

qreal TEditLayout::XOf(qsizetype position) const {
  const qsizetype clamped = std::clamp(position, start_, end_);
  return layout_.lineAt(0).cursorToX(static_cast<int>(clamped - start_)) - scroll_;
}

}  // namespace platform
