/*
 * Connects field results and standings to the widgets that show them. installFieldModePages fills
 * the training presenter with factories and registers a lane presenter for each of three kinds. A
 * lane presenter reads the result, opens a page or dialog on the lane's screen and finishes when
 * that widget is destroyed. The kind strings have to match those the lane starts give their
 * stopped sinks, or a stopped run's result will not reach its page.
 */
#include "modes/field_hosts/field_mode_pages.h"

#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/mode_result_presenters.h"
#include "modes/field/field_details.h"
#include "modes/field/tx_finals_results.h"
#include "modes/field/ui/champ_sim_result_screen.h"
#include "modes/field/ui/rank_me_result_screen.h"
#include "modes/field/ui/tx_finals_result_screen.h"
#include "modes/field/ui/tx_finals_standings_dialog.h"
#include "modes/field_hosts/field_mode_presenter.h"
#include "modes/field_hosts/solo_tx_finals.h"
#include "platform/signal_wait.h"
#include "shell/service_locator.h"
#include "shell/system_actions.h"
#include "shell/ui/navigator.h"

#include <QPointer>

namespace tarvex::field
{

namespace
{

// The lane-flow page of a published field result, over the lane's screen until it closes.
template <typename Result, typename Page>
QCoro::Task<> presentLaneFieldResult(QWidget* screen, Json published, std::optional<Result> (*read)(const Json&),
    std::shared_ptr<shell::SystemActions> actions)
{
    // A missing "result" key hands the reader a null Json. If the reader makes no result of what
    // it gets, no page is opened.
    const std::optional<Result> result = read(published.value("result", Json()));
    shell::Navigator* navigator = screen ? shell::Navigator::of(screen) : nullptr;
    if (!result || navigator == nullptr) {
        co_return;
    }
    QPointer<QWidget> page(new Page(*result, FieldResultFlow::lane, {}, std::move(actions)));
    navigator->push(page);
    // The page may already be gone after the push. Its destroyed signal would then have passed,
    // and a wait without limit would not end.
    if (page) {
        SignalWait closing = SignalWait::withoutLimit().on(page.data(), &QObject::destroyed);
        co_await closing;
    }
}

// Reads the detail into the general result first, then converts that to the lane's form. An
// unreadable detail comes out as nullopt.
std::optional<SoloTxFinalsResult> laneTxFinalsResultFromDetail(const Json& detail)
{
    const std::optional<TXFinalsResult> result = txFinalsResultFromDetail(detail);
    return result ? std::optional(laneTxFinalsResultOf(*result)) : std::nullopt;
}

// The lane's TX Finals: the standings of a break as a modal dialog over the screen, the mode told
// when it has closed; the result as the lane-flow page. A stopped session's result comes without
// its mode, in the detail form.
QCoro::Task<> presentLaneTxFinals(QWidget* screen, lane_display::LaneModeAdapter* adapter, int notifier,
    Json published, std::shared_ptr<shell::SystemActions> actions)
{
    // The cast gives null both for no adapter and for an adapter of another mode. The test below
    // tells them apart: no adapter means a stopped session and goes on, another mode ends here.
    auto* mode = dynamic_cast<SoloTxFinals*>(adapter);
    shell::Navigator* navigator = screen ? shell::Navigator::of(screen) : nullptr;
    if ((adapter != nullptr && mode == nullptr) || navigator == nullptr) {
        co_return;
    }
    // Notifier 1 asks for the standings; with another value, or without a mode, the result is
    // shown.
    if (mode != nullptr && notifier == 1) {
        if (!mode->snapshot()) {
            co_return;
        }
        QPointer<QDialog> dialog(new TxFinalsStandingsDialog(*mode->snapshot(), FieldResultFlow::lane, screen));
        // The wait below depends on this: a closed dialog would otherwise just be hidden,
        // destroyed would not come, and the mode would not be told.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setModal(true);
        dialog->show();
        // The lane destroys the mode when its session ends, which may come while the dialog is open.
        const std::weak_ptr<const void> life = mode->lifetime();
        SignalWait closing = SignalWait::withoutLimit().on(dialog.data(), &QObject::destroyed);
        co_await closing;
        // The lifetime is tested first because mode may dangle by now, and isDisposed() may be
        // called only on a live object.
        if (!life.expired() && !mode->isDisposed()) {
            mode->dismissTxFinalsStandings();
        }
        co_return;
    }
    // A live mode is asked for its own result; the published Json is read just for a stopped
    // session.
    const std::optional<SoloTxFinalsResult> result
        = mode != nullptr ? mode->result() : laneTxFinalsResultFromDetail(published.value("result", Json()));
    if (!result) {
        co_return;
    }
    QPointer<QWidget> page(new TxFinalsResultScreen(*result, std::move(actions)));
    navigator->push(page);
    if (page) {
        SignalWait closing = SignalWait::withoutLimit().on(page.data(), &QObject::destroyed);
        co_await closing;
    }
}

} // namespace

// The lane presenters keep a reference to the locator, which has to outlive them. FieldModeDesktop
// takes its presenter by value, so the factories have to be filled in before one is built from it.
void installFieldModePages(
    shell::ServiceLocator& locator, lane_display::LaneModeViews& views, FieldModePresenter& presenter)
{
    // The lane pages' factories read the registry when a result is shown.
    presenter.txFinalsResult = [](const TXFinalsResult& result, std::function<void()> history) -> QWidget* {
        return new TxFinalsResultScreen(result, std::move(history));
    };
    // The same page class serves both flows: training here, lane in the presenter registered
    // below.
    presenter.rankMeResult = [](const RankMeResult& result, std::function<void()> history) -> QWidget* {
        return new RankMeResultScreen(result, FieldResultFlow::training, std::move(history));
    };
    presenter.champSimResult = [](const ChampSimResult& result, std::function<void()> history) -> QWidget* {
        return new ChampSimResultScreen(result, FieldResultFlow::training, std::move(history));
    };
    // The factory just builds the dialog. FieldModeDesktop makes it modal, opens it and deletes it
    // once it has finished.
    presenter.txFinalsStandings = [](const TXFinalsStandingsSnapshot& snapshot, QWidget* parent) -> QDialog* {
        return new TxFinalsStandingsDialog(snapshot, FieldResultFlow::training, parent);
    };
    // Adapter and notifier go unused, as the result is read from the published Json alone. That
    // works with or without a live mode.
    views.setPresenter(QStringLiteral("rankMe"),
        [&locator](QWidget* screen, lane_display::LaneModeAdapter*, int, Json published) -> QCoro::Task<> {
            // The lambda is not a coroutine itself. It passes the Json and the actions by value
            // into one, so its captures are not needed after the first suspension.
            return presentLaneFieldResult<RankMeResult, RankMeResultScreen>(
                screen, std::move(published), &rankMeResultFromDetail, shell::registeredSystemActions(locator));
        });
    views.setPresenter(QStringLiteral("championshipSim"),
        [&locator](QWidget* screen, lane_display::LaneModeAdapter*, int, Json published) -> QCoro::Task<> {
            return presentLaneFieldResult<ChampSimResult, ChampSimResultScreen>(
                screen, std::move(published), &champSimResultFromDetail, shell::registeredSystemActions(locator));
        });
    views.setPresenter(QStringLiteral("txFinals"),
        [&locator](QWidget* screen, lane_display::LaneModeAdapter* adapter, int notifier,
            Json published) -> QCoro::Task<> {
            // Unlike the two above, this one passes on the adapter and the notifier, since the
            // mode also has standings to show and has to hear when they close.
            return presentLaneTxFinals(
                screen, adapter, notifier, std::move(published), shell::registeredSystemActions(locator));
        });
}

} // namespace tarvex::field
