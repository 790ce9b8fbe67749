#pragma once

#include <QObject>

#include <functional>

namespace platform {

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* sender)>;

}  // namespace platform
