#pragma once

#include <QString>

#include <functional>

namespace tarvex::training
{

// Ids that read as the creation time in milliseconds since the epoch, as
// decimal text, but are never handed out twice: when the clock has not moved
// on (or went back) since the last id, the next id is the last one plus one.
class MillisecondIdSource
{
public:
    using Clock = std::function<qint64()>;

    explicit MillisecondIdSource(Clock clock = {});

    QString next();
    qint64 nextValue();

    // The source behind new series and players, for the whole process.
    static MillisecondIdSource& shared();

    // Tests freeze or move the clock; an empty clock is the system clock.
    void setClock(Clock clock);

private:
    Clock m_clock;
    qint64 m_last = 0;
};

} // namespace tarvex::training
