/*
 * Adapts the shared ladder chooser to trainer stages: the constructor supplies the titles and
 * object names, turns the base's integer choice into a typed signal and loads the player's ladder,
 * while stageLine() words the requirement of each stage.
 */
#include "modes/ui/tx_trainer_level_chooser.h"

namespace tarvex::modes
{

TxTrainerLevelChooser::TxTrainerLevelChooser(storage::DatabaseHelper* database,
    std::optional<QString> playerId, training::EventType event, QString displayName, QWidget* parent)
    : TxLadderLevelChooser(
        { QStringLiteral("VE Divodavodo"), QStringLiteral("solo_tx_trainer"), shell::KitIcon::flag,
            QStringLiteral("Could not load your VE Divodavodo progress.") },
        event, std::move(displayName), parent)
{
    setObjectName(QStringLiteral("txTrainerLevelChooser"));
    // The base signal carries a plain int, so the stage is cast back before chosen() is emitted.
    connect(this, &ChallengeLevelChooser::chosenAt, this,
        [this](int stage) { Q_EMIT chosen(static_cast<TXTrainerStage>(stage)); });
    // Called from this body, where virtual calls already reach this class's stageLine(); inside a
    // base constructor they would not.
    loadLadder(database, playerId, newTrainerProgress);
}

TxTrainerLevelChooser::~TxTrainerLevelChooser() = default;

QString TxTrainerLevelChooser::stageLine(std::size_t stage) const
{
    const auto trainerStage = static_cast<TXTrainerStage>(stage);
    if (const std::optional<ChampionCriteria> criteria = championCriteriaFor(trainerStage, m_event)) {
        return QStringLiteral("Every shot ≥%1 AND total ≥%2")
            .arg(criteria->formatValue(criteria->minPerShot), criteria->formatValue(criteria->minTotal));
    }
    return QStringLiteral("Every shot ≥%1")
        .arg(QString::number(shotMinimumFor(m_event, trainerStage), 'f', 1));
}

} // namespace tarvex::modes

#include "moc_tx_trainer_level_chooser.cpp"
