/*
 * Declares the stage chooser that binds the shared ladder template to the trainer's service and
 * stage types, adding a typed chosen() signal and its own requirement line.
 */
#pragma once

#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "modes/ui/tx_ladder_level_chooser.h"

#include <optional>

namespace tarvex::storage
{
// A forward declaration is enough, as the header only passes a pointer.
class DatabaseHelper;
}

namespace tarvex::modes
{

// The lane's VE Divodavodo stage chooser.
class TxTrainerLevelChooser : public TxLadderLevelChooser<TXTrainerService, TXTrainerStage>
{
    Q_OBJECT

public:
    TxTrainerLevelChooser(storage::DatabaseHelper* database, std::optional<QString> playerId,
        training::EventType event, QString displayName, QWidget* parent = nullptr);
    ~TxTrainerLevelChooser() override;

Q_SIGNALS:
    void chosen(modes::TXTrainerStage stage);

protected:
    QString stageLine(std::size_t stage) const override;
};

} // namespace tarvex::modes
