#include "modes/ui/tx_challenge_lane_pages.h"

#include "lane_display/display_state_service.h"
#include "lane_display/lane_solo_session.h"
#include "lane_display/ui/mode_status_panel_mount.h"
#include "lane_display/ui/mode_result_presenters.h"
#include "modes/challenges/spread_trainer/solo_tx_spread.h"
#include "modes/challenges/spread_trainer/solo_tx_trainer.h"
#include "modes/ui/tx_spread_lane_target.h"
#include "modes/ui/tx_spread_level_chooser.h"
#include "modes/ui/tx_spread_result_dialog.h"
#include "modes/ui/tx_spread_status_panel.h"
#include "modes/ui/tx_trainer_level_chooser.h"
#include "modes/ui/tx_trainer_result_dialog.h"
#include "modes/ui/tx_trainer_status_panel.h"
#include "platform/signal_wait.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "storage/database_helper.h"
#include "training/stored_names.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace tarvex::modes
{

namespace
{

ModeTimerSource* txLaneRunTimers = nullptr;

ModeTimerSource& txLaneTimers()
{
    return txLaneRunTimers != nullptr ? *txLaneRunTimers : loopTimerSource();
}

// The chooser on the navigator until a stage is chosen or it closes; then, on a standalone lane,
// the solo session with the adapter made for the stage.
template <typename Chooser, typename Stage, typename MakeStart>
QCoro::Task<bool> openStageChooserPage(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, training::MatchMode mode, MakeStart makeStart)
{
    const std::shared_ptr<storage::DatabaseHelper> database
        = shell::lookupIfRegistered<storage::DatabaseHelper>(shell::ServiceLocator::instance());
    QPointer<shell::Navigator> nav(&navigator);
    lane_display::DisplayStateService* service = context.host;
    const lane_display::AcademySessionContext kept = context;
    QPointer<Chooser> chooser(new Chooser(database.get(), kept.playerId, kept.event, kept.athleteName));
    auto stage = std::make_shared<std::optional<Stage>>();
    QObject::connect(
        chooser.data(), &Chooser::chosen, chooser.data(), [stage](Stage chosen) { *stage = chosen; });
    QObject::connect(chooser.data(), &Chooser::backRequested, chooser.data(), [nav, chooser] {
        if (nav && chooser && nav->top() == chooser) {
            nav->pop();
        }
    });
    navigator.push(chooser);
    if (chooser) {
        SignalWait closing = SignalWait::withoutLimit()
                                 .on(chooser.data(), &Chooser::chosen)
                                 .on(chooser.data(), &QObject::destroyed);
        co_await closing;
    }
    if (!*stage) {
        co_return false;
    }
    if (nav && chooser && nav->top() == chooser) {
        nav->pop();
    }
    if (service == nullptr || !database || !service->standaloneMode()) {
        co_return false;
    }
    lane_display::SoloSessionStart start;
    start.event = kept.event;
    start.mode = mode;
    start.withSighting = true;
    start.playerId = kept.playerId;
    start.shooterId = kept.athleteId;
    start.shooterName = kept.athleteName;
    start.metadata = Json::object();
    makeStart(start, *database, **stage);
    lane_display::startSoloSession(*service, std::move(start));
    co_return true;
}

} // namespace

void setTxChallengeLaneTimers(ModeTimerSource* timers)
{
    txLaneRunTimers = timers;
}

QCoro::Task<bool> openTxSpreadLanePage(
    shell::Navigator& navigator, const lane_display::AcademySessionContext& context)
{
    return openStageChooserPage<TxSpreadLevelChooser, TXSpreadStage>(navigator, context,
        training::MatchMode::txSpread,
        [](lane_display::SoloSessionStart& start, storage::DatabaseHelper& database, TXSpreadStage stage) {
            start.metadata["txSpreadStage"] = training::valueName(stage);
            start.adapter = std::make_unique<SoloTxSpread>(database, txLaneTimers());
        });
}

QCoro::Task<bool> openTxTrainerLanePage(
    shell::Navigator& navigator, const lane_display::AcademySessionContext& context)
{
    return openStageChooserPage<TxTrainerLevelChooser, TXTrainerStage>(navigator, context,
        training::MatchMode::txAcademy,
        [](lane_display::SoloSessionStart& start, storage::DatabaseHelper& database, TXTrainerStage stage) {
            start.metadata["txTrainerStage"] = training::valueName(stage);
            start.adapter = std::make_unique<SoloTxTrainer>(database, txLaneTimers());
        });
}

void installTxChallengeLaneViews()
{
    lane_display::setModeStatusPanelFactory(QStringLiteral("txSpread"),
        [](lane_display::DisplayStateService&, lane_display::LaneModeAdapter& adapter,
            QWidget* parent) -> QWidget* {
            auto* run = dynamic_cast<SoloTxSpread*>(&adapter);
            return run != nullptr ? new TxSpreadStatusPanel(*run, parent) : nullptr;
        });
    lane_display::setModeStatusPanelFactory(QStringLiteral("txTrainer"),
        [](lane_display::DisplayStateService&, lane_display::LaneModeAdapter& adapter,
            QWidget* parent) -> QWidget* {
            auto* run = dynamic_cast<SoloTxTrainer*>(&adapter);
            return run != nullptr ? new TxTrainerStatusPanel(*run, parent) : nullptr;
        });
    lane_display::setModeKindPresenter(QStringLiteral("txSpread"),
        [](QWidget* screen, lane_display::LaneModeAdapter*, int, Json result) -> QCoro::Task<> {
            const SoloTxSpreadOutcome outcome = SoloTxSpreadOutcome::fromJson(result);
            const bool olympic = outcome.kind == SoloTxSpreadOutcomeKind::win && outcome.certificate
                && outcome.certificate->certificateType
                    == TXTrainerCertificateType::txSpreadOlympicCompletion;
            const std::optional<TXTrainerCertificate> earned = olympic ? outcome.certificate : std::nullopt;
            co_await presentChallengeResult(screen, earned,
                [&outcome](QWidget* parent) { return new TxSpreadResultDialog(outcome, parent); });
        });
    lane_display::setModeKindPresenter(QStringLiteral("txTrainer"),
        [](QWidget* screen, lane_display::LaneModeAdapter*, int, Json result) -> QCoro::Task<> {
            const SoloTxTrainerOutcome outcome = SoloTxTrainerOutcome::fromJson(result);
            const bool olympic = outcome.kind == SoloTxTrainerOutcomeKind::win && outcome.certificate
                && outcome.certificate->certificateType == TXTrainerCertificateType::olympicCompletion;
            const std::optional<TXTrainerCertificate> earned = olympic ? outcome.certificate : std::nullopt;
            co_await presentChallengeResult(screen, earned,
                [&outcome](QWidget* parent) { return new TxTrainerResultDialog(outcome, parent); });
        });
    installTxSpreadLaneTargetView();
}

void uninstallTxChallengeLaneViews()
{
    lane_display::setModeStatusPanelFactory(QStringLiteral("txSpread"), {});
    lane_display::setModeStatusPanelFactory(QStringLiteral("txTrainer"), {});
    lane_display::setModeKindPresenter(QStringLiteral("txSpread"), {});
    lane_display::setModeKindPresenter(QStringLiteral("txTrainer"), {});
    uninstallTxSpreadLaneTargetView();
}

} // namespace tarvex::modes
