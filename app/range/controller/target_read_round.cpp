#include "range/controller/target_read_round.h"

#include <QAbstractEventDispatcher>

#include <algorithm>

namespace tarvex::range
{

TargetReadRound::TargetReadRound(std::chrono::milliseconds wait,
    std::function<void(const QString& targetKey)> read, std::function<void()> after, QObject* parent)
    : QObject(parent)
    , m_read(std::move(read))
    , m_after(std::move(after))
    , m_wait(wait)
{
    m_due.setSingleShot(true);
    // A coarse timer may come early, and the wait is the least time between two rounds.
    m_due.setTimerType(Qt::PreciseTimer);
    connect(&m_due, &QTimer::timeout, this, [this] { run(); });
    // The round is read as soon as the loop has dispatched what woke it, before it polls again: its
    // timer alone would cost every wake a second pass over all the sockets. The timer stays for a
    // loop that never sleeps (one spun by hand).
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (!m_inRound && m_due.isActive() && waitedOut()) {
                runNow();
            }
        });
    }
}

void TargetReadRound::heard(const QString& targetKey)
{
    if (!m_waitingSet.contains(targetKey)) {
        m_waitingSet.insert(targetKey);
        m_waiting.append(targetKey);
    }
    if (!m_due.isActive()) {
        m_due.start(restOfWait());
    }
}

void TargetReadRound::readNowFor(const QString& targetKey)
{
    if (!m_waitingSet.contains(targetKey)) {
        return;
    }
    if (!m_inRound) {
        runNow();
        return;
    }
    // A link going while the round hands on another's objects: its own are read first, in the round.
    m_waiting.removeOne(targetKey);
    m_waitingSet.remove(targetKey);
    m_read(targetKey);
}

void TargetReadRound::flush()
{
    if (!m_inRound && !m_waiting.isEmpty()) {
        runNow();
    }
}

bool TargetReadRound::waitedOut() const
{
    return restOfWait().count() <= 0;
}

std::chrono::milliseconds TargetReadRound::restOfWait() const
{
    if (m_wait.count() <= 0 || !m_sinceRound.isValid()) {
        return std::chrono::milliseconds(0);
    }
    return std::max(std::chrono::milliseconds(0), m_wait - std::chrono::milliseconds(m_sinceRound.elapsed()));
}

void TargetReadRound::runNow()
{
    m_due.stop();
    run();
}

void TargetReadRound::run()
{
    if (m_inRound) {
        return;
    }
    m_inRound = true;
    m_sinceRound.start();
    while (!m_waiting.isEmpty()) {
        const QString key = m_waiting.takeFirst();
        m_waitingSet.remove(key);
        m_read(key);
    }
    m_inRound = false;
    if (m_after) {
        m_after();
    }
}

} // namespace tarvex::range
