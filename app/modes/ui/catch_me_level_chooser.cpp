/*
 * Feeds the shared level chooser with one player's ladder. With a database and a player id, the
 * constructor starts an asynchronous load and builds the chooser meanwhile; each later progress
 * change rebuilds it. Without either, an in-memory record takes the service's place, and
 * progress() hides the difference from ladder().
 */
#include "modes/ui/catch_me_level_chooser.h"

#include "modes/challenges/catch_me/catch_me_service.h"

namespace tarvex::modes
{

CatchMeLevelChooser::CatchMeLevelChooser(storage::DatabaseHelper* database, std::optional<QString> playerId,
    training::EventType event, QString displayName, QWidget* parent)
    : ChallengeLevelChooser(
        { QStringLiteral("Zirav Ov If You Can"), QStringLiteral("solo_catch_me"), shell::KitIcon::running,
            QStringLiteral("Could not load your Zirav Ov progress."), true, true, false },
        event, std::move(displayName), parent)
{
    setObjectName(QStringLiteral("catchMeLevelChooser"));
    // The base chooser speaks in positions; the cast relies on the numeric values of CatchMeStage
    // matching them, as choose() and stageLine() do.
    connect(this, &ChallengeLevelChooser::chosenAt, this,
        [this](int stage) { Q_EMIT chosen(static_cast<CatchMeStage>(stage)); });
    if (database != nullptr && playerId) {
        m_service = std::make_unique<CatchMeService>(*database, CatchMeServiceKind::lane);
        connect(m_service.get(), &CatchMeService::progressChanged, this, &CatchMeLevelChooser::rebuild);
        // The lambda captures nothing: a coroutine's parameters are copied into its frame, while
        // captures would die with the lambda object.
        auto load = [](CatchMeLevelChooser* self, std::shared_ptr<bool> alive, CatchMeService* service,
                        QString player, training::EventType loaded) -> QCoro::Task<> {
            const bool ok = co_await service->initializeForPlayer(player, loaded);
            // The chooser may be gone when the read ends, so self is touched only while the shared
            // flag still holds.
            if (*alive) {
                self->finishLoading(ok);
            }
        };
        load(this, m_alive, m_service.get(), *playerId, m_event);
        rebuild();
    } else {
        m_guestProgress = newCatchMeProgress(m_event, QString());
        finishLoading(true);
    }
}

// Clears the flag before disposing the service, so a load that resumes later leaves the chooser
// alone.
CatchMeLevelChooser::~CatchMeLevelChooser()
{
    *m_alive = false;
    if (m_service) {
        m_service->dispose();
    }
}

const std::optional<CatchMeProgress>& CatchMeLevelChooser::progress() const
{
    return m_service ? m_service->progress() : m_guestProgress;
}

void CatchMeLevelChooser::choose(CatchMeStage stage)
{
    chooseAt(static_cast<std::size_t>(stage));
}

std::optional<ChallengeChooserLadder> CatchMeLevelChooser::ladder() const
{
    const std::optional<CatchMeProgress>& record = progress();
    if (!record) {
        return std::nullopt;
    }
    return chooserLadderOf(*record);
}

QString CatchMeLevelChooser::stageLine(std::size_t position) const
{
    const auto stage = static_cast<CatchMeStage>(position);
    // Pro and champion read 3-7 ghost shots, the other stages 7-12.
    const bool short_ = stage == CatchMeStage::pro || stage == CatchMeStage::champion;
    return QStringLiteral("Catch a target of ~%1±5 with %2-%3 ghost shots against you")
        .arg(QString::number(catchMeBaseTarget(m_event, stage), 'f', 0))
        .arg(short_ ? 3 : 7)
        .arg(short_ ? 7 : 12);
}

} // namespace tarvex::modes

#include "moc_catch_me_level_chooser.cpp"
