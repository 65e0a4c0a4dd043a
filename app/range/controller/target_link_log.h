#pragma once

#include "platform/debug_log.h"
#include "platform/json.h"

#include <QDateTime>
#include <QString>

namespace tarvex::range
{

// The target links' debug lines carry the controller's tag, as they did when the controller held them.
inline void targetLinkLog(const QString& text)
{
    debugLog("ControllerService", text);
}

inline QString targetCommandText(const Json& command)
{
    return QString::fromStdString(command.dump());
}

inline qint64 targetLinkMillis()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace tarvex::range
