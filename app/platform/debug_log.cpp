#include "platform/debug_log.h"

#include <QDebug>

namespace tarvex
{

void debugLog(const char* tag, const QString& text)
{
    qDebug().noquote() << QStringLiteral("[%1] %2").arg(QLatin1String(tag), text);
}

void debugPrint(const QString& line)
{
    qDebug().noquote() << line;
}

} // namespace tarvex
