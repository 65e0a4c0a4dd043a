#pragma once

#include "modes/catch_me_rules.h"
#include "modes/challenges/catch_me/catch_me_progress.h"
#include "modes/ui/challenge_level_chooser.h"
#include "training/event_type.h"

#include <QString>

#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

class CatchMeService;

// The lane's Zirav Ov stage chooser: the player's ladder on the event and one card per stage; only
// an unlocked stage can be chosen. It reads the ladder through its own lane service, so that a
// failed read shows as such and never starts a run over a ladder it could not see. A guest (no
// player id, or no database) sees a fresh ladder that nothing stores.
class CatchMeLevelChooser : public ChallengeLevelChooser
{
    Q_OBJECT

public:
    CatchMeLevelChooser(storage::DatabaseHelper* database, std::optional<QString> playerId,
        training::EventType event, QString displayName, QWidget* parent = nullptr);
    ~CatchMeLevelChooser() override;

    const std::optional<CatchMeProgress>& progress() const;
    void choose(CatchMeStage stage);

Q_SIGNALS:
    void chosen(modes::CatchMeStage stage);

protected:
    std::optional<ChallengeChooserLadder> ladder() const override;
    QString stageLine(std::size_t stage) const override;

private:
    std::unique_ptr<CatchMeService> m_service;
    std::optional<CatchMeProgress> m_guestProgress;
};

} // namespace tarvex::modes
