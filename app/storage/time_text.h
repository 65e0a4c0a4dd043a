#pragma once

#include <QDateTime>
#include <QString>

namespace tarvex::storage
{

// The current local date-time as ISO-8601 text with milliseconds, as date columns store it.
inline QString localIsoNow()
{
    return QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
}

inline qint64 epochMsNow()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace tarvex::storage
