// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "display_server.h"

#include <QGuiApplication>

namespace platform {

DisplayServer DisplayServerOfPlatform(QStringView platformName) {
  if (platformName == u"xcb") return DisplayServer::X11;
  if (platformName.startsWith(u"wayland")) return DisplayServer::Wayland;
  return DisplayServer::Other;
}

DisplayServer CurrentDisplayServer() {
  if (QGuiApplication::instance() == nullptr) return DisplayServer::Other;
  return DisplayServerOfPlatform(QGuiApplication::platformName());
}

bool ServesX11ClipboardItself() { return CurrentDisplayServer() == DisplayServer::X11; }

}  // namespace platform
