#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

namespace tarvex::range
{

// The targets heard from, read together in one round: every target with data in one pass of the
// loop (or within the wait) is read in the round, so their shots share one commit. Until the round
// a target's bytes wait in its socket, so nothing of them reaches the loop's other work first.
// A round follows the one before by at least the wait: on a busy range the targets heard meanwhile
// share it, and with it one commit and one hand-on, where one round per wake of the loop cost
// each shot its own commit; a target heard after a quiet spell is read at once. A target heard
// within the wait is read when the wait since the last round is over, not a whole wait after it
// was heard: that would hold a shot up to twice the wait.
class TargetReadRound : public QObject
{
public:
    // `read` takes one target's waiting data; `after` runs once at the end of every round.
    TargetReadRound(std::chrono::milliseconds wait, std::function<void(const QString& targetKey)> read,
        std::function<void()> after, QObject* parent = nullptr);

    // The target has data: it is read in the next round, once however often it is heard.
    void heard(const QString& targetKey);
    // The target's waiting data, read now (before its socket goes away): in a round under way its
    // own is read at once; outside one the whole round runs.
    void readNowFor(const QString& targetKey);
    // Every waiting target read now, unless a round is already under way.
    void flush();
    bool inRound() const { return m_inRound; }

private:
    void run();
    void runNow();
    // The last round began at least the wait ago (or there was none).
    bool waitedOut() const;
    // What is left of the wait since the last round began.
    std::chrono::milliseconds restOfWait() const;

    std::function<void(const QString&)> m_read;
    std::function<void()> m_after;
    // Targets with unread data, in the order they had it.
    QList<QString> m_waiting;
    QSet<QString> m_waitingSet;
    bool m_inRound = false;
    std::chrono::milliseconds m_wait;
    // Since the last round began; invalid before the first.
    QElapsedTimer m_sinceRound;
    // Runs the round when the rest of the wait is over.
    QTimer m_due;
};

} // namespace tarvex::range
