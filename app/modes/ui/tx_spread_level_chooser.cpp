/*
 * Fills the generic ladder chooser with the spread challenge's texts, icon and fresh-progress
 * function, and turns the chosen card's position into a typed stage signal.
 */
#include "modes/ui/tx_spread_level_chooser.h"

namespace tarvex::modes
{

TxSpreadLevelChooser::TxSpreadLevelChooser(storage::DatabaseHelper* database, std::optional<QString> playerId,
    training::EventType event, QString displayName, QWidget* parent)
    : TxLadderLevelChooser(
        { QStringLiteral("DI Vedevu"), QStringLiteral("solo_tx_spread"), shell::KitIcon::targetCross,
            QStringLiteral("Could not load your DI Vedevu progress.") },
        event, std::move(displayName), parent)
{
    setObjectName(QStringLiteral("txSpreadLevelChooser"));
    connect(this, &ChallengeLevelChooser::chosenAt, this,
        [this](int stage) { Q_EMIT chosen(static_cast<TXSpreadStage>(stage)); });
    // Comes last because drawing the cards calls stageLine(), which reaches this class's override
    // only once the base constructors are done.
    loadLadder(database, playerId, newSpreadProgress);
}

TxSpreadLevelChooser::~TxSpreadLevelChooser() = default;

QString TxSpreadLevelChooser::stageLine(std::size_t stage) const
{
    // One decimal is kept even for whole limits, so 25 reads "≤25.0mm".
    return QStringLiteral("All 60 shots inside ≤%1mm")
        .arg(QString::number(spreadThresholdTable(m_event, static_cast<TXSpreadStage>(stage)), 'f', 1));
}

} // namespace tarvex::modes

#include "moc_tx_spread_level_chooser.cpp"
