// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#include "window_decorations.h"

#include <QGuiApplication>

#include <wayland-client.h>

#include <cstdint>
#include <string_view>

namespace platform {
namespace {

void OnGlobal(void* data, wl_registry* /*registry*/, uint32_t /*name*/, const char* interface,
              uint32_t /*version*/) {
  if (std::string_view(interface) == "zxdg_decoration_manager_v1") *static_cast<bool*>(data) = true;
}

void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

// Qt keeps its own connection private, so the compositor's list of globals is read over a short
// connection of our own. Where none can be made, the window draws its title bar itself: it then
// has one whatever the compositor does.
bool CompositorOffersDecorations() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  bool offered = false;
  static const wl_registry_listener kListener{OnGlobal, OnGlobalRemove};
  wl_registry* registry = wl_display_get_registry(display);
  if (registry != nullptr) {
    wl_registry_add_listener(registry, &kListener, &offered);
    if (wl_display_roundtrip(display) < 0) offered = false;
    wl_registry_destroy(registry);
  }
  wl_display_disconnect(display);
  return offered;
}

}  // namespace

bool WindowSystemDrawsTitleBars() {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return true;
  static const bool offered = CompositorOffersDecorations();
  return offered;
}

}  // namespace platform
