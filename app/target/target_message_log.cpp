/*
 * Holds the newest log lines in a deque and gives them out masked, all at once through lines() or
 * singly through lineAppended. The stored lines stay unmasked, so a new way of reading them has to
 * mask them as well. append() builds text only while the stream is open and the connect notices
 * have reported a listener.
 */
#include "target/target_message_log.h"

#include <QMetaMethod>
#include <QRegularExpression>

namespace tarvex::target
{

TargetMessageLog::TargetMessageLog(QObject* parent)
    : QObject(parent)
{
}

QString TargetMessageLog::maskAddresses(const QString& text)
{
    // Most lines hold no dotted address at all: no pattern run for them.
    int dots = 0;
    for (const QChar c : text) {
        dots += c == QLatin1Char('.') ? 1 : 0;
    }
    // Four number groups need three dots: "1.2.3" has two and comes back unchanged.
    if (dots < 3) {
        return text;
    }
    static const QRegularExpression address(
        QStringLiteral("\\b\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\b"));
    QString masked = text;
    masked.replace(address, QStringLiteral("*.*.*.*"));
    return masked;
}

void TargetMessageLog::append(const TargetLogLine& line)
{
    m_lines.push_back(line);
    while (m_lines.size() > std::size_t(kMaxLines)) {
        m_lines.pop_front();
    }
    if (!m_streamClosed && m_streamListened) {
        Q_EMIT lineAppended(maskAddresses(line.text()));
    }
}

void TargetMessageLog::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&TargetMessageLog::lineAppended)) {
        m_streamListened = true;
    }
}

void TargetMessageLog::disconnectNotify(const QMetaMethod& signal)
{
    // Also told with an invalid method when every connection goes at once.
    if (!signal.isValid() || signal == QMetaMethod::fromSignal(&TargetMessageLog::lineAppended)) {
        // Asks again instead of clearing the flag, since other listeners may still be connected.
        m_streamListened = isSignalConnected(QMetaMethod::fromSignal(&TargetMessageLog::lineAppended));
    }
}

QStringList TargetMessageLog::lines() const
{
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(m_lines.size()));
    for (const TargetLogLine& line : m_lines) {
        shown.append(maskAddresses(line.text()));
    }
    return shown;
}

} // namespace tarvex::target

#include "moc_target_message_log.cpp"
