#include "target/target_message_log.h"

#include <QRegularExpression>

namespace tarvex::target
{

TargetMessageLog::TargetMessageLog(QObject* parent)
    : QObject(parent)
{
}

QString TargetMessageLog::maskAddresses(const QString& text)
{
    static const QRegularExpression address(
        QStringLiteral("\\b\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\b"));
    QString masked = text;
    masked.replace(address, QStringLiteral("*.*.*.*"));
    return masked;
}

void TargetMessageLog::append(const QString& text)
{
    const QString line = maskAddresses(text);
    m_lines.append(line);
    while (m_lines.size() > kMaxLines) {
        m_lines.removeFirst();
    }
    if (!m_streamClosed) {
        Q_EMIT lineAppended(line);
    }
}

} // namespace tarvex::target
