/*
 * Hands out strictly rising numbers read from a replaceable clock, either raw or as decimal text.
 */
#include "training/millisecond_id_source.h"

#include <QDateTime>

namespace tarvex::training
{

MillisecondIdSource::MillisecondIdSource(Clock clock)
{
    setClock(std::move(clock));
}

void MillisecondIdSource::setClock(Clock clock)
{
    if (clock) {
        m_clock = std::move(clock);
    } else {
        m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    }
}

qint64 MillisecondIdSource::nextValue()
{
    const qint64 now = m_clock();
    // With m_last at 1000, a clock reading of 1000 or 990 gives 1001, and a reading of 1005 gives
    // 1005.
    m_last = now > m_last ? now : m_last + 1;
    return m_last;
}

QString MillisecondIdSource::next()
{
    return QString::number(nextValue());
}

MillisecondIdSource& MillisecondIdSource::shared()
{
    static MillisecondIdSource source;
    return source;
}

} // namespace tarvex::training
