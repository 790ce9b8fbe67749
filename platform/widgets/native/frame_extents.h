// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QMarginsF>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform {

// The frame a window manager puts around a top-level window on an X11 desktop, in the window's
// device-independent pixels. Elsewhere, and under window managers that do not say, nothing is
// known.

// Asks the window manager for the frame the window will get, before the window is mapped, and waits
// a moment for the answer, so that the window can be placed once, frame and all.
std::optional<QMarginsF> RequestFrameExtents(const QWidget& window);

// Calls `arrived` once, from the event loop, when the window manager first states the window's
// frame; for window managers that only say so once they have framed it. The watch ends with the
// window.
void WhenFrameExtentsArrive(QWidget& window, std::function<void(const QMarginsF&)> arrived);

}  // namespace platform
