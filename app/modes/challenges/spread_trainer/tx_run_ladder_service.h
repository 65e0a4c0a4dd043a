#pragma once

#include "modes/challenges/spread_trainer/tx_ladder_service.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <stdexcept>

namespace tarvex::modes
{

// How a service starts a run: the run it makes, where the run row goes, what else starts with it
// and the line that tells of it.
template <typename Session, typename Stage> struct LadderRunStart {
    Session (*make)(training::EventType event, const QString& playerId, const QString& trainingSessionId, Stage stage);
    QCoro::Task<> (storage::DatabaseHelper::*insertRun)(Json row);
    std::function<void()> begun;
    std::function<QString(const Session&)> line;
};

// A stage challenge's service state over the shared ladder base: the player's ladder and the active
// run, each announced when it changes.
template <typename Session, typename Stage> class TxRunLadderService : public TxLadderService
{
public:
    using Progress = ChallengeProgress<Stage>;

    const std::optional<Progress>& progress() const { return m_progress; }
    const std::optional<Session>& activeSession() const { return m_activeSession; }

protected:
    using TxLadderService::TxLadderService;

    // The ladder loaded (see loadLadder) and published.
    QCoro::Task<bool> loadProgress(QString playerId, training::EventType event, QString eventText,
        Progress (*make)(training::EventType, const QString&))
    {
        return loadLadder<Stage>(playerId, event, std::move(eventText), make,
            [this](Progress record) { setProgress(std::move(record)); });
    }

    // A run of the training session at `stage`, stored and made active; false (and logged) when the
    // stage is not open, the row could not be written or the service went.
    QCoro::Task<bool> startLadderRun(QString trainingSessionId, Stage stage, LadderRunStart<Session, Stage> start)
    {
        QPointer<TxLadderService> self(this);
        try {
            requireUnlocked(m_progress, stage);
            const Session run = start.make(m_progress->eventType, m_progress->playerId, trainingSessionId, stage);
            co_await (m_database.*start.insertRun)(run.toMap());
            if (!self) {
                co_return false;
            }
            setActiveSession(run);
            setSessionActive(true);
            if (start.begun) {
                start.begun();
            }
            Q_EMIT statusChanged();
            log(start.line(run));
            co_return true;
        } catch (const std::exception& e) {
            if (self) {
                log(QStringLiteral("Failed to start %1 session: ").arg(challenge()) + errorText(e));
            }
            co_return false;
        }
    }

    // A run whose time ran out, as a loss on the ladder; a failed write is logged and the ladder
    // stays.
    QCoro::Task<> recordLadderTimeout()
    {
        if (!m_progress) {
            co_return;
        }
        QPointer<TxLadderService> self(this);
        const Progress next = ladderAfterTimeout(*m_progress);
        try {
            co_await updateLadder(next.toMap());
            if (!self) {
                co_return;
            }
            setProgress(next);
            log(QStringLiteral("TIMER EXPIRY: streak reset, loss recorded"));
        } catch (const std::exception& e) {
            if (self) {
                log(QStringLiteral("Failed to record timer expiry failure: ") + errorText(e));
            }
        }
    }

    void setProgress(std::optional<Progress> progress)
    {
        m_progress = std::move(progress);
        Q_EMIT progressChanged();
    }

    void setActiveSession(std::optional<Session> run)
    {
        m_activeSession = std::move(run);
        Q_EMIT activeSessionChanged();
    }

    std::optional<Progress> m_progress;
    std::optional<Session> m_activeSession;
};

} // namespace tarvex::modes
