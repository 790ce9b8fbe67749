// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QWidget;

namespace platform {

// Whether the window system is to be asked for the title bars of the program's windows. An X11
// window manager draws them; a Wayland compositor may where it offers the decoration protocol
// (KDE, Sway), and leaves them to each program where it does not (Weston, GNOME). Asked once the
// application exists.
bool WindowSystemDrawsTitleBars();

// A compositor that offers the decoration protocol may still answer that the window decorates
// itself, at once or at any time later (Sway with `border csd`, Wayfire by default). Qt then draws
// a title bar of its own, with a maximize button; `drawOwn` is called, from the event loop, the
// first time that happens, so that the window can draw its own instead. For a window that is
// shown; the watch ends with it.
void WhenCompositorLeavesTheTitleBar(QWidget& window, std::function<void()> drawOwn);

}  // namespace platform
