/*
 * Binds the shared ladder chooser to the spread service and stage types, and reports the user's
 * choice as a stage instead of a bare position.
 */
#pragma once

#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/ui/tx_ladder_level_chooser.h"

#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

// The lane's DI Vedevu stage chooser.
class TxSpreadLevelChooser : public TxLadderLevelChooser<TXSpreadService, TXSpreadStage>
{
    Q_OBJECT

public:
    TxSpreadLevelChooser(storage::DatabaseHelper* database, std::optional<QString> playerId,
        training::EventType event, QString displayName, QWidget* parent = nullptr);
    ~TxSpreadLevelChooser() override;

Q_SIGNALS:
    void chosen(modes::TXSpreadStage stage);

protected:
    // The position is cast straight to TXSpreadStage, so it must follow the enum's order.
    QString stageLine(std::size_t stage) const override;
};

} // namespace tarvex::modes
