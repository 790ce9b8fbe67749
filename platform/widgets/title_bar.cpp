// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "title_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTitleBar>
#include <QWindow>

namespace platform {

TTitleBar::TTitleBar(QWidget* window, Qt::WindowFlags buttons)
    : QWidget(window), buttons_(buttons | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("TitleBar"));
  window->installEventFilter(this);
  setGeometry(0, 0, window->width(), BarHeight());
}

QSize TTitleBar::sizeHint() const { return {window()->width(), BarHeight()}; }

int TTitleBar::BarHeight() const {
  const QStyleOptionTitleBar option = Option();
  return style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
}

QStyleOptionTitleBar TTitleBar::Option() const {
  QStyleOptionTitleBar option;
  option.initFrom(this);
  option.rect = QRect(0, 0, width(), height());
  option.text = window()->windowTitle();
  option.icon = window()->windowIcon();
  option.titleBarFlags = buttons_;
  option.titleBarState = static_cast<int>(window()->windowState());
  option.subControls = QStyle::SC_All;
  option.activeSubControls = pressed_;
  if (window()->isActiveWindow()) {
    option.state |= QStyle::State_Active;
    option.titleBarState |= QStyle::State_Active;
  } else {
    option.state &= ~QStyle::State_Active;
    option.palette.setCurrentColorGroup(QPalette::Inactive);
  }
  if (pressed_ != QStyle::SC_None) option.state |= QStyle::State_Sunken;
  return option;
}

QStyle::SubControl TTitleBar::ControlAt(QPoint point) const {
  const QStyleOptionTitleBar option = Option();
  return style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, point, this);
}

bool TTitleBar::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::WindowStateChange:
      update();
      break;
    case QEvent::Resize:
      resize(window()->width(), height());
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TTitleBar::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange || event->type() == QEvent::PaletteChange ||
      event->type() == QEvent::StyleChange) {
    update();
  }
  QWidget::changeEvent(event);
}

void TTitleBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QStyleOptionTitleBar option = Option();
  style()->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, this);
}

void TTitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QStyle::SubControl control = ControlAt(event->position().toPoint());
  if (control == QStyle::SC_TitleBarMinButton || control == QStyle::SC_TitleBarCloseButton) {
    pressed_ = control;
    update();
    return;
  }
  // The compositor moves the window as the pointer drags; it needs the press that starts it.
  if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
}

void TTitleBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || pressed_ == QStyle::SC_None) return;
  const QStyle::SubControl pressed = pressed_;
  pressed_ = QStyle::SC_None;
  update();
  // As with any button, a press taken off the button before the release does nothing.
  if (ControlAt(event->position().toPoint()) != pressed) return;
  if (pressed == QStyle::SC_TitleBarMinButton) window()->showMinimized();
  if (pressed == QStyle::SC_TitleBarCloseButton) window()->close();
}

void TTitleBar::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}  // namespace platform
