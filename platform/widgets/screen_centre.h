// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace platform {

// Centres a top-level window, frame and all, on its screen's work area; for a window about to be
// shown for the first time. Where the compositor places windows itself (Wayland) it leaves the
// window to it.
void CentreOnScreen(QWidget& window);

}  // namespace platform
