// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QStyle>
#include <QWidget>

class QStyleOptionTitleBar;

namespace platform {

// The title bar a window draws itself where the window system leaves that to each program: the
// window's icon and caption, and the buttons its flags ask for, in the style's look. A press on the
// bar moves the window; a double click does nothing, since a window of ours that offers no
// maximize button has nothing to maximise.
class TTitleBar : public QWidget {
  Q_OBJECT

 public:
  // Placed along the top of the window; `buttons` are the window's flags for its title bar.
  TTitleBar(QWidget* window, Qt::WindowFlags buttons);

  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int BarHeight() const;
  QStyleOptionTitleBar Option() const;
  QStyle::SubControl ControlAt(QPoint point) const;

  Qt::WindowFlags buttons_;
  QStyle::SubControl pressed_ = QStyle::SC_None;
};

}  // namespace platform
