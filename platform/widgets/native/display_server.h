// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>

namespace platform {

// The kind of display the program's windows are on, as Qt's platform plugin tells it. Every part of
// the program that behaves differently by display asks here.
enum class DisplayServer { X11, Wayland, Other };

// Qt names its Wayland plugins "wayland", "wayland-egl" and so on, after the way they draw; each
// is the same display server.
DisplayServer DisplayServerOfPlatform(QStringView platformName);

// The display of the running application; Other before the application exists.
DisplayServer CurrentDisplayServer();

// Whether the program serves X11's clipboard and primary selection itself, rather than through
// Qt's own clipboard: only where it talks to an X server directly.
bool ServesX11ClipboardItself();

}  // namespace platform
