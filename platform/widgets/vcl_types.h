// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>

namespace platform {

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* sender)>;

}  // namespace platform
