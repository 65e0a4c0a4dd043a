/*
 * Stamps each target line with a time and builds its "HH:mm:ss: text" form only on reading. The
 * whole-log readers all go through lines(), which writes out every entry anew on each call.
 */
#include "solo/screen/solo_target_log.h"

#include <QDateTime>

namespace tarvex::solo
{

QString SoloTargetLog::written(qint64 msecsSinceEpoch, const QString& text)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).toString(QStringLiteral("HH:mm:ss"))
        + QStringLiteral(": ") + text;
}

void SoloTargetLog::append(const target::TargetLogLine& line)
{
    append(QDateTime::currentMSecsSinceEpoch(), line);
}

void SoloTargetLog::append(qint64 msecsSinceEpoch, const target::TargetLogLine& line)
{
    m_entries.append(Entry { msecsSinceEpoch, line });
}

// The index must lie between 0 and size() - 1, so an empty log has no valid one.
QString SoloTargetLog::at(qsizetype index) const
{
    const Entry& entry = m_entries.at(index);
    return written(entry.msecsSinceEpoch, entry.line.text());
}

QStringList SoloTargetLog::lines() const
{
    QStringList all;
    all.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        all.append(at(i));
    }
    return all;
}

QStringList SoloTargetLog::filter(const QString& text, Qt::CaseSensitivity cs) const
{
    return lines().filter(text, cs);
}

// Matches a whole written line with its time prefix; the bare message text does not match.
bool SoloTargetLog::contains(const QString& line, Qt::CaseSensitivity cs) const
{
    return lines().contains(line, cs);
}

QString SoloTargetLog::join(QChar separator) const
{
    return lines().join(separator);
}

QString SoloTargetLog::join(const QString& separator) const
{
    return lines().join(separator);
}

} // namespace tarvex::solo
