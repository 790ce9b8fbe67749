// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// Whether the window system draws the title bars of the program's windows. An X11 window manager
// does; a Wayland compositor does where it offers the decoration protocol (KDE, Sway), and leaves
// them to each program where it does not (Weston, GNOME). Asked once the application exists.
bool WindowSystemDrawsTitleBars();

}  // namespace platform
