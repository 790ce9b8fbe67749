// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "screen_centre.h"

#include <QScreen>

#include "platform/widgets/native/display_server.h"
#include "platform/widgets/native/frame_extents.h"

namespace platform {
namespace {

bool CompositorPlacesWindows() { return CurrentDisplayServer() == DisplayServer::Wayland; }

void CentreWithFrame(QWidget& window, const QMarginsF& frame) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  const QRectF area(screen->availableGeometry());
  const QSizeF frameSize = QSizeF(window.size()).grownBy(frame);
  const QPointF frameTopLeft =
      area.center() - QPointF(frameSize.width() / 2, frameSize.height() / 2);
  const QPointF clientTopLeft = frameTopLeft + QPointF(frame.left(), frame.top());
  // The client area's own position: the window manager keeps it where it is asked to be and
  // draws the frame around it.
  window.setGeometry(QRect(clientTopLeft.toPoint(), window.size()));
}

}  // namespace

void CentreOnScreen(QWidget& window) {
  if (CompositorPlacesWindows()) return;
  if (const auto frame = RequestFrameExtents(window)) {
    CentreWithFrame(window, *frame);
    return;
  }
  // Until the window manager says otherwise, the window has no frame; when it states one, the
  // window moves once to take it into account.
  CentreWithFrame(window, {});
  WhenFrameExtentsArrive(window,
                         [&window](const QMarginsF& frame) { CentreWithFrame(window, frame); });
}

}  // namespace platform
