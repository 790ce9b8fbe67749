// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "title_bar_button.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "title_bar.h"

namespace platform {

TTitleBarButton::TTitleBarButton(Kind kind, TTitleBar& bar)
    : QAbstractButton(&bar), kind_(kind), bar_(bar) {
  // Qt's words for its own title bar's boxes, which its translations carry.
  const QString name = kind == Kind::Minimize
                           ? QCoreApplication::translate("QMdiSubWindow", "Minimize")
                           : QCoreApplication::translate("QMdiSubWindow", "Close");
  setObjectName(kind == Kind::Minimize ? QStringLiteral("MinimizeButton")
                                       : QStringLiteral("CloseButton"));
  setAccessibleName(name);
  setToolTip(name);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
}

void TTitleBarButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const TTitleBarColours colours = bar_.Colours();
  if (isDown() || underMouse()) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? colours.pressed : colours.hovered);
    const qreal inset = height() / 8.0;
    const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.drawRoundedRect(area, inset, inset);
  }
  PaintSymbol(painter);
}

void TTitleBarButton::PaintSymbol(QPainter& painter) const {
  const TTitleBarColours colours = bar_.Colours();
  // A stroke of two pixels keeps its full colour whatever the anti-aliasing does at its edges.
  const qreal stroke = std::max(2.0, height() / 12.0);
  const qreal half = std::max(3.0, height() / 6.0);
  const QPointF centre = QRectF(rect()).center();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colours.text, stroke, Qt::SolidLine, Qt::FlatCap));
  if (kind_ == Kind::Minimize) {
    const qreal y = std::round(centre.y() + half * 0.6);
    painter.drawLine(QPointF(centre.x() - half, y), QPointF(centre.x() + half, y));
    return;
  }
  painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
  painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

}  // namespace platform
