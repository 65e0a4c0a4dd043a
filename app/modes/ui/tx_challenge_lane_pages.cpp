/*
 * Connects two stage-based challenges, spread and trainer, to the lane display. Opening a page
 * shows a level chooser and suspends until a stage is picked or the chooser is destroyed; on a
 * standalone lane the picked stage then becomes a solo session with its own adapter. The install
 * function registers, under one string key per challenge, the status panel shown for that adapter
 * and the presenter that turns the result JSON into a dialog. Both challenges share one chooser
 * coroutine and differ only in their types, match mode and metadata key.
 */
#include "modes/ui/tx_challenge_lane_pages.h"

#include "lane_display/display_state_service.h"
#include "lane_display/lane_solo_session.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/mode_result_presenters.h"
#include "lane_display/ui/mode_status_panel_mount.h"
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
#include "shell/system_actions.h"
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

// The chooser on the navigator until a stage is chosen or it closes; then, on a standalone lane,
// the solo session with the adapter made for the stage.
template <typename Chooser, typename Stage, typename MakeStart>
QCoro::Task<bool> openStageChooserPage(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, std::shared_ptr<storage::DatabaseHelper> database,
    training::MatchMode mode, MakeStart makeStart)
{
    // The coroutine outlives the caller's references once it suspends, so the navigator is held
    // through a QPointer that turns null on deletion, and the context is copied into the frame.
    // The by-value shared database pointer also keeps the raw pointer given to the chooser valid
    // during the wait.
    QPointer<shell::Navigator> nav(&navigator);
    lane_display::DisplayStateService* service = context.host;
    const lane_display::AcademySessionContext kept = context;
    QPointer<Chooser> chooser(new Chooser(database.get(), kept.playerId, kept.event, kept.athleteName));
    // Shared ownership lets the slot write the stage safely whatever the coroutine's lifetime, and
    // the value survives the chooser's destruction. An empty optional means nothing was chosen.
    auto stage = std::make_shared<std::optional<Stage>>();
    // Connected before the wait below listens to the same signal, so the stage is already stored
    // when the coroutine resumes.
    QObject::connect(
        chooser.data(), &Chooser::chosen, chooser.data(), [stage](Stage chosen) { *stage = chosen; });
    QObject::connect(chooser.data(), &Chooser::backRequested, chooser.data(), [nav, chooser] {
        // Pops only while the chooser is on top; otherwise a late back request would remove some
        // other page.
        if (nav && chooser && nav->top() == chooser) {
            nav->pop();
        }
    });
    navigator.push(chooser);
    // The push may already have destroyed the chooser, in which case there is no signal left to
    // wait for. Destruction also ends the wait, so going back cannot leave the coroutine
    // suspended.
    if (chooser) {
        SignalWait closing = SignalWait::withoutLimit()
                                 .on(chooser.data(), &Chooser::chosen)
                                 .on(chooser.data(), &QObject::destroyed);
        co_await closing;
    }
    if (!*stage) {
        co_return false;
    }
    // Reached only with a stage chosen. The chooser may have been removed during the wait, so both
    // pointers and the top page are checked again.
    if (nav && chooser && nav->top() == chooser) {
        nav->pop();
    }
    // A stage picked on a lane that is not standalone closes the chooser but starts nothing and
    // yields false. The null tests come first because the service and database are dereferenced
    // afterwards.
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
    // Runs after the metadata has been reset to an empty object, since the callback adds its stage
    // key there; it also supplies the adapter before the start is moved into the session.
    makeStart(start, *database, **stage);
    lane_display::startSoloSession(*service, std::move(start));
    co_return true;
}

QCoro::Task<> presentTxSpreadResult(
    QWidget* screen, Json result, std::shared_ptr<shell::SystemActions> actions)
{
    const SoloTxSpreadOutcome outcome = SoloTxSpreadOutcome::fromJson(result);
    // The certificate is tested before its type is read. For example, a win with a different
    // certificate type passes no earned certificate on, yet the dialog factory still gets the full
    // outcome.
    const bool olympic = outcome.kind == SoloTxSpreadOutcomeKind::win && outcome.certificate
        && outcome.certificate->certificateType == TXTrainerCertificateType::txSpreadOlympicCompletion;
    const std::optional<TXTrainerCertificate> earned = olympic ? outcome.certificate : std::nullopt;
    // The factory captures the outcome by reference, which holds because this frame stays alive
    // until the awaited presentation finishes.
    co_await presentChallengeResult(
        screen, earned, [&outcome](QWidget* parent) { return new TxSpreadResultDialog(outcome, parent); },
        std::nullopt, std::move(actions));
}

QCoro::Task<> presentTxTrainerResult(
    QWidget* screen, Json result, std::shared_ptr<shell::SystemActions> actions)
{
    const SoloTxTrainerOutcome outcome = SoloTxTrainerOutcome::fromJson(result);
    // Same rule as for spread, but matched against the trainer's own completion type, so a spread
    // certificate would not count here.
    const bool olympic = outcome.kind == SoloTxTrainerOutcomeKind::win && outcome.certificate
        && outcome.certificate->certificateType == TXTrainerCertificateType::olympicCompletion;
    const std::optional<TXTrainerCertificate> earned = olympic ? outcome.certificate : std::nullopt;
    co_await presentChallengeResult(
        screen, earned, [&outcome](QWidget* parent) { return new TxTrainerResultDialog(outcome, parent); },
        std::nullopt, std::move(actions));
}

} // namespace

QCoro::Task<bool> openTxSpreadLanePage(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, std::shared_ptr<storage::DatabaseHelper> database,
    ModeTimerSource& timers)
{
    return openStageChooserPage<TxSpreadLevelChooser, TXSpreadStage>(navigator, context, std::move(database),
        training::MatchMode::txSpread,
        [source = &timers](
            lane_display::SoloSessionStart& start, storage::DatabaseHelper& database, TXSpreadStage stage) {
            start.metadata["txSpreadStage"] = training::valueName(stage);
            start.adapter = std::make_unique<SoloTxSpread>(database, *source);
        });
}

QCoro::Task<bool> openTxTrainerLanePage(shell::Navigator& navigator,
    const lane_display::AcademySessionContext& context, std::shared_ptr<storage::DatabaseHelper> database,
    ModeTimerSource& timers)
{
    return openStageChooserPage<TxTrainerLevelChooser, TXTrainerStage>(navigator, context,
        std::move(database), training::MatchMode::txAcademy,
        [source = &timers](
            lane_display::SoloSessionStart& start, storage::DatabaseHelper& database, TXTrainerStage stage) {
            start.metadata["txTrainerStage"] = training::valueName(stage);
            start.adapter = std::make_unique<SoloTxTrainer>(database, *source);
        });
}

void installTxChallengeLaneViews(shell::ServiceLocator& locator, lane_display::LaneModeViews& views)
{
    views.setStatusPanel(QStringLiteral("txSpread"),
        [](lane_display::DisplayStateService&, lane_display::LaneModeAdapter& adapter,
            QWidget* parent) -> QWidget* {
            // Panels are registered by key, so the adapter's real type is checked here; a mismatch
            // gives no panel instead of a bad cast.
            auto* run = dynamic_cast<SoloTxSpread*>(&adapter);
            return run != nullptr ? new TxSpreadStatusPanel(*run, parent) : nullptr;
        });
    views.setStatusPanel(QStringLiteral("txTrainer"),
        [](lane_display::DisplayStateService&, lane_display::LaneModeAdapter& adapter,
            QWidget* parent) -> QWidget* {
            auto* run = dynamic_cast<SoloTxTrainer*>(&adapter);
            return run != nullptr ? new TxTrainerStatusPanel(*run, parent) : nullptr;
        });
    // The locator is captured by reference and must outlive the registered views. System actions
    // are looked up at each presentation, not at installation, and the result is rebuilt from JSON
    // alone, without the adapter.
    views.setPresenter(QStringLiteral("txSpread"),
        [&locator](QWidget* screen, lane_display::LaneModeAdapter*, int, Json result) {
            return presentTxSpreadResult(screen, std::move(result), shell::registeredSystemActions(locator));
        });
    views.setPresenter(QStringLiteral("txTrainer"),
        [&locator](QWidget* screen, lane_display::LaneModeAdapter*, int, Json result) {
            return presentTxTrainerResult(screen, std::move(result), shell::registeredSystemActions(locator));
        });
    installTxSpreadLaneTargetView(views);
}

} // namespace tarvex::modes
