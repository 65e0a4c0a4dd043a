#pragma once

#include "modes/challenges/spread_trainer/tx_ladder_service.h"

#include <optional>

namespace tarvex::modes
{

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
