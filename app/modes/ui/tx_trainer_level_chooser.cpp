#include "modes/ui/tx_trainer_level_chooser.h"

namespace tarvex::modes
{

TxTrainerLevelChooser::TxTrainerLevelChooser(storage::DatabaseHelper* database,
    std::optional<QString> playerId, training::EventType event, QString displayName, QWidget* parent)
    : TxChallengeLevelChooser(
        { QStringLiteral("VE Divodavodo"), QStringLiteral("solo_tx_trainer"), QStringLiteral("🚩"),
            QStringLiteral("Could not load your VE Divodavodo progress.") },
        event, std::move(displayName), parent)
{
    setObjectName(QStringLiteral("txTrainerLevelChooser"));
    connect(this, &TxChallengeLevelChooser::chosenAt, this,
        [this](int stage) { Q_EMIT chosen(static_cast<TXTrainerStage>(stage)); });
    if (database != nullptr && playerId) {
        m_service = std::make_unique<TXTrainerService>(*database, ChallengeServiceKind::lane);
        connect(m_service.get(), &TXTrainerService::progressChanged, this, &TxTrainerLevelChooser::rebuild);
        auto load = [](TxTrainerLevelChooser* self, std::shared_ptr<bool> alive, TXTrainerService* service,
                        QString player, training::EventType loaded) -> QCoro::Task<> {
            const bool ok = co_await service->initialize(player, loaded);
            if (*alive) {
                self->finishLoading(ok);
            }
        };
        load(this, m_alive, m_service.get(), *playerId, event);
        rebuild();
    } else {
        m_guestProgress = newTrainerProgress(event, QString());
        finishLoading(true);
    }
}

TxTrainerLevelChooser::~TxTrainerLevelChooser() = default;

const std::optional<TXTrainerProgress>& TxTrainerLevelChooser::progress() const
{
    return m_service ? m_service->progress() : m_guestProgress;
}

std::optional<ChallengeChooserLadder> TxTrainerLevelChooser::ladder() const
{
    const std::optional<TXTrainerProgress>& record = progress();
    if (!record) {
        return std::nullopt;
    }
    return chooserLadderOf(*record);
}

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
