/*
 * Prints debug lines through Qt's default logging category, testing its debug switch first so a
 * disabled log builds no line here.
 */
#include "platform/debug_log.h"
#include "platform/debug_log_switch.h"

#include <QDebug>
#include <QLoggingCategory>

namespace tarvex
{

void debugLog(const char* tag, const QString& text)
{
    if (!debugLogEnabled()) {
        return;
    }
    const QString line = QLatin1Char('[') + QLatin1String(tag) + QStringLiteral("] ") + text;
    // noquote keeps the text from being wrapped in quotes and escaped.
    qDebug().noquote() << line;
}

void debugPrint(const QString& line)
{
    if (!debugLogEnabled()) {
        return;
    }
    qDebug().noquote() << line;
}

bool debugLogEnabled()
{
    return QLoggingCategory::defaultCategory()->isDebugEnabled();
}

} // namespace tarvex
