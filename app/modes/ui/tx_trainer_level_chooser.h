#pragma once

#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "modes/ui/tx_challenge_level_chooser.h"

#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

// The lane's VE Divodavodo stage chooser. It reads the ladder through its own lane service, so that a
// failed read shows as such and never starts a run over a ladder it could not see. A guest (no
// player id, or no database) sees a fresh ladder that nothing stores.
class TxTrainerLevelChooser : public TxChallengeLevelChooser
{
    Q_OBJECT

public:
    TxTrainerLevelChooser(storage::DatabaseHelper* database, std::optional<QString> playerId,
        training::EventType event, QString displayName, QWidget* parent = nullptr);
    ~TxTrainerLevelChooser() override;

    const std::optional<TXTrainerProgress>& progress() const;

Q_SIGNALS:
    void chosen(modes::TXTrainerStage stage);

protected:
    std::optional<ChallengeChooserLadder> ladder() const override;
    QString stageLine(std::size_t stage) const override;

private:
    std::unique_ptr<TXTrainerService> m_service;
    std::optional<TXTrainerProgress> m_guestProgress;
};

} // namespace tarvex::modes
