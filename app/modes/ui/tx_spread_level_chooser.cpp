#include "modes/ui/tx_spread_level_chooser.h"

namespace tarvex::modes
{

TxSpreadLevelChooser::TxSpreadLevelChooser(storage::DatabaseHelper* database, std::optional<QString> playerId,
    training::EventType event, QString displayName, QWidget* parent)
    : TxChallengeLevelChooser(
        { QStringLiteral("DI Vedevu"), QStringLiteral("solo_tx_spread"), QStringLiteral("🎯"),
            QStringLiteral("Could not load your DI Vedevu progress.") },
        event, std::move(displayName), parent)
{
    setObjectName(QStringLiteral("txSpreadLevelChooser"));
    connect(this, &TxChallengeLevelChooser::chosenAt, this,
        [this](int stage) { Q_EMIT chosen(static_cast<TXSpreadStage>(stage)); });
    if (database != nullptr && playerId) {
        m_service = std::make_unique<TXSpreadService>(*database, ChallengeServiceKind::lane);
        connect(m_service.get(), &TXSpreadService::progressChanged, this, &TxSpreadLevelChooser::rebuild);
        auto load = [](TxSpreadLevelChooser* self, std::shared_ptr<bool> alive, TXSpreadService* service,
                        QString player, training::EventType loaded) -> QCoro::Task<> {
            const bool ok = co_await service->initialize(player, loaded);
            if (*alive) {
                self->finishLoading(ok);
            }
        };
        load(this, m_alive, m_service.get(), *playerId, event);
        rebuild();
    } else {
        m_guestProgress = newSpreadProgress(event, QString());
        finishLoading(true);
    }
}

TxSpreadLevelChooser::~TxSpreadLevelChooser() = default;

const std::optional<TXSpreadProgress>& TxSpreadLevelChooser::progress() const
{
    return m_service ? m_service->progress() : m_guestProgress;
}

std::optional<ChallengeChooserLadder> TxSpreadLevelChooser::ladder() const
{
    const std::optional<TXSpreadProgress>& record = progress();
    if (!record) {
        return std::nullopt;
    }
    return chooserLadderOf(*record);
}

QString TxSpreadLevelChooser::stageLine(std::size_t stage) const
{
    return QStringLiteral("All 60 shots inside ≤%1mm")
        .arg(QString::number(spreadThresholdTable(m_event, static_cast<TXSpreadStage>(stage)), 'f', 1));
}

} // namespace tarvex::modes

#include "moc_tx_spread_level_chooser.cpp"
