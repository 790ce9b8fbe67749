// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>

namespace platform {

// Hands Factory to accessibility the first time it is asked for, so that every widget that needs
// it may ask as it is made.
template <QAccessible::InterfaceFactory Factory>
void InstallFactoryOnce() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace platform
