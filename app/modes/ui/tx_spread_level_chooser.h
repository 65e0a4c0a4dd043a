#pragma once

#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/ui/tx_challenge_level_chooser.h"

#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

// The lane's DI Vedevu stage chooser. It reads the ladder through its own lane service, so that a
// failed read shows as such and never starts a run over a ladder it could not see. A guest (no
// player id, or no database) sees a fresh ladder that nothing stores.
class TxSpreadLevelChooser : public TxChallengeLevelChooser
{
    Q_OBJECT

public:
    TxSpreadLevelChooser(storage::DatabaseHelper* database, std::optional<QString> playerId,
        training::EventType event, QString displayName, QWidget* parent = nullptr);
    ~TxSpreadLevelChooser() override;

    const std::optional<TXSpreadProgress>& progress() const;

Q_SIGNALS:
    void chosen(modes::TXSpreadStage stage);

protected:
    std::optional<ChallengeChooserLadder> ladder() const override;
    QString stageLine(std::size_t stage) const override;

private:
    std::unique_ptr<TXSpreadService> m_service;
    std::optional<TXSpreadProgress> m_guestProgress;
};

} // namespace tarvex::modes
