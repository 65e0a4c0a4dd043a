/*
 * Counts wrong entries per key and, from the last free one on, stores the time until which that
 * key is refused. Nothing here blocks a try: callers ask check() before they verify an entry and
 * report the result afterwards.
 */
#include "shell/attempt_guard.h"

#include <QElapsedTimer>

#include <algorithm>

namespace tarvex::shell
{

namespace
{

qint64 steadyMs()
{
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace

AttemptGuard::AttemptGuard(Clock clock)
    : m_clock(std::move(clock))
{
}

qint64 AttemptGuard::now() const
{
    return m_clock ? m_clock() : steadyMs();
}

qint64 AttemptGuard::remainingWaitMs(const QString& key) const
{
    const auto it = m_counts.constFind(key);
    if (it == m_counts.constEnd()) {
        return 0;
    }
    return std::max<qint64>(0, it->refusedUntilMs - now());
}

std::optional<QString> AttemptGuard::check(const QString& key) const
{
    const qint64 remaining = remainingWaitMs(key);
    if (remaining <= 0) {
        return std::nullopt;
    }
    return waitText(remaining);
}

void AttemptGuard::recordFailure(const QString& key, int freeTries)
{
    Count& count = m_counts[key];
    ++count.failuresInRow;
    if (count.failuresInRow < freeTries) {
        return;
    }
    // The last free wrong entry waits 30 s, each one after it twice as long as the one before.
    const int doublings = std::min(count.failuresInRow - freeTries, 4);
    // With five free tries the fifth failure waits 30 s, the next ones 60, 120 and 240 s; the
    // shift by 4 would give 480 s and is cut to 300. Capping the shift keeps a long run of
    // failures from overflowing.
    const qint64 wait = std::min(kFirstWaitMs << doublings, kLongestWaitMs);
    count.refusedUntilMs = now() + wait;
}

void AttemptGuard::recordSuccess(const QString& key)
{
    m_counts.remove(key);
}

QString AttemptGuard::waitText(qint64 remainingMs)
{
    const qint64 seconds = std::max<qint64>(1, (remainingMs + 999) / 1000);
    return QStringLiteral("Too many attempts — try again in %1 s").arg(seconds);
}

AttemptGuard& attemptGuard()
{
    static AttemptGuard guard;
    return guard;
}

} // namespace tarvex::shell
