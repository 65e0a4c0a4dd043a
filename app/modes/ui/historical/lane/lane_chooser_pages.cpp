/*
 * Turns a session's context into chooser pages and links what was chosen to the mode that plays
 * it. The functions at the end return callables; calling one gathers the chooser's inputs from the
 * service locator and starts a coroutine that pushes the chooser, waits until it leaves and then
 * runs the mode's start, or shows a "not available" page when none is set. The callables hold the
 * locator, the starts and the history hooks by reference or pointer, so these must outlive them.
 */
#include "modes/ui/historical/lane/lane_chooser_pages.h"

#include "modes/academy/academy_modes.h"
#include "modes/historical/favorite_opponent_store.h"
#include "modes/historical/historical_data_services.h"
#include "modes/ui/historical/lane/champ_sim_chooser.h"
#include "modes/ui/historical/lane/rank_me_chooser.h"
#include "modes/ui/historical/lane/shadow_finals_chooser.h"
#include "modes/ui/historical/lane/shadow_match_chooser.h"
#include "modes/ui/historical/lane/tx_finals_chooser.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "platform/signal_wait.h"
#include "players/built_in_players.h"
#include "players/player_repository.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "storage/database_helper.h"

#include <QPointer>

namespace tarvex::historical
{

namespace
{

// A chooser's track record, when the hooks are given the mode whose page it opens.
struct ChooserHistory {
    // Null for the modes that pass no hooks; inputsFor() then leaves the history action unset and
    // the frame adds no History button.
    const ModeHistoryHooks* hooks = nullptr;
    training::MatchMode mode = training::MatchMode::practice;
};

LaneChooserInputs inputsFor(const lane_display::AcademySessionContext& context,
    shell::ServiceLocator& locator, ChooserHistory history = {})
{
    // A service that fails to build fails the page's opening: lookupIfRegistered would hide it.
    LaneChooserInputs inputs;
    inputs.shooterId = context.athleteId;
    inputs.shooterName = context.athleteName;
    inputs.event = context.event;
    inputs.isMale = context.isMale;
    inputs.playerId = context.playerId;
    // With no such service registered, data stays null and the choosers show their empty states.
    if (auto services = shell::registeredOrNull<HistoricalDataServices>(locator)) {
        inputs.data = &services->laneDisplay();
    }
    inputs.players = shell::registeredOrNull<players::PlayerRepository>(locator);
    if (auto helper = shell::registeredOrNull<storage::DatabaseHelper>(locator)) {
        // The store lives as long as the chooser that holds it, and keeps its database with it.
        inputs.favorites = std::shared_ptr<FavoriteOpponentStore>(
            new FavoriteOpponentStore(*helper), [helper](FavoriteOpponentStore* store) { delete store; });
    }
    const std::optional<QString> kept = laneHistoryAthlete(context);
    if (history.hooks != nullptr && kept) {
        // The athlete's id is copied, as the button may be tapped long after the context reference
        // has ended. The hooks are kept only as a pointer.
        inputs.history = [hooks = history.hooks, mode = history.mode, athlete = *kept](shell::Navigator& navigator) {
            navigator.push(hooks->lobbyHistoryPageFor(mode, athlete));
        };
    }
    return inputs;
}

// The pointer is guarded because the page may already be gone when the wait begins; there is then
// nothing to wait for and it returns at once.
QCoro::Task<> waitUntilClosed(QPointer<QWidget> page)
{
    if (page) {
        SignalWait closing = SignalWait::withoutLimit().on(page.data(), &QObject::destroyed);
        co_await closing;
    }
}

// Falls back to the bare key when the lane display has no entry for the mode and event, so the
// page still has a title.
QString modeLabel(const QString& key, training::EventType event)
{
    const std::optional<academy::AcademyModeEntry> entry
        = academy::academyModeEntry(key, event, academy::AcademyHost::laneDisplay);
    return entry ? entry->title : key;
}

// The result is false when the chooser was left without a choice, the navigator is gone or the
// mode has no start; otherwise it is whatever the start returns. The context and the choice are
// taken by value because they must last while the coroutine is suspended.
template <typename Choice>
QCoro::Task<bool> afterChoice(QPointer<shell::Navigator> navigator,
    lane_display::AcademySessionContext context, QString key, std::optional<Choice> chosen,
    LaneModeStart<Choice> start)
{
    if (!chosen || !navigator) {
        co_return false;
    }
    if (start) {
        co_return co_await start(*navigator, context, *chosen);
    }
    QPointer<QWidget> notAvailable(new shell::NotAvailablePage(modeLabel(key, context.event)));
    navigator->push(notAvailable);
    co_await waitUntilClosed(notAvailable);
    co_return false;
}

// Opens the chooser made by build, waits until it closed, then runs the chosen mode.
template <typename Choice, typename Build>
QCoro::Task<bool> runChooser(QPointer<shell::Navigator> navigator,
    lane_display::AcademySessionContext context, LaneChooserInputs inputs, QString key,
    LaneModeStart<Choice> start, Build build)
{
    // Shared by the callback inside the chooser and by this coroutine, so the choice survives the
    // page that made it. It stays empty when the shooter leaves by the back arrow.
    auto chosen = std::make_shared<std::optional<Choice>>();
    QPointer<LaneChooserFrame> chooser(
        build(std::move(inputs), [chosen](Choice choice) { *chosen = std::move(choice); }));
    navigator->push(chooser);
    // Checked after the push, since only the QPointer can tell whether the page still exists.
    if (chooser) {
        SignalWait leaving = SignalWait::withoutLimit().on(chooser.data(), &LaneChooserFrame::left);
        co_await leaving;
    }
    co_return co_await afterChoice<Choice>(navigator, context, key, *chosen, start);
}

// The start is named by a pointer to member and read through starts when the page opens, so one
// set after this call is still found. The key is kept as a bare pointer and has to be a string
// literal or live as long.
template <typename Chooser, typename Choice>
LaneChooserPage chooserPage(const char* key, LaneModeStart<Choice> LaneHistoricalStarts::*start,
    shell::ServiceLocator& locator, const LaneHistoricalStarts& starts, ChooserHistory history = {})
{
    return [key, start, &locator, &starts, history](
               shell::Navigator& navigator, const lane_display::AcademySessionContext& context) {
        // The lambda is no coroutine itself; it passes everything to runChooser() by value. Its
        // captures therefore need not outlive the call, while the coroutine goes on with its own
        // copies.
        return runChooser<Choice>(QPointer<shell::Navigator>(&navigator), context,
            inputsFor(context, locator, history), QLatin1String(key), starts.*start,
            [](LaneChooserInputs inputs, std::function<void(Choice)> onChosen) -> LaneChooserFrame* {
                return new Chooser(std::move(inputs), std::move(onChosen));
            });
    };
}

} // namespace

// A player record's id wins over the profile's. An empty playerId counts as none: with playerId ""
// and athleteId "a1" the result is "a1", unless athleteFlag is set or the id is a built-in one.
std::optional<QString> laneHistoryAthlete(const lane_display::AcademySessionContext& context)
{
    if (context.playerId && !context.playerId->isEmpty()) {
        return context.playerId;
    }
    // A local profile has no player record: its runs are kept under its own id, on this tablet.
    if (context.athleteId.isEmpty() || context.athleteFlag || players::isBuiltInPlayerId(context.athleteId)) {
        return std::nullopt;
    }
    return context.athleteId;
}

LaneChooserPage championshipSimChooserPage(
    shell::ServiceLocator& locator, const LaneHistoricalStarts& starts, const ModeHistoryHooks& history)
{
    return chooserPage<ChampSimChooser, ChampSimChoice>("championshipSim",
        &LaneHistoricalStarts::championshipSim, locator, starts,
        ChooserHistory { &history, training::MatchMode::championshipSim });
}

// Passes no history hooks, so this chooser's title bar comes without the frame's History button.
LaneChooserPage txFinalsChooserPage(shell::ServiceLocator& locator, const LaneHistoricalStarts& starts)
{
    return chooserPage<TxFinalsChooser, TxFinalsChoice>(
        "txFinals", &LaneHistoricalStarts::txFinals, locator, starts);
}

LaneChooserPage rankMeChooserPage(
    shell::ServiceLocator& locator, const LaneHistoricalStarts& starts, const ModeHistoryHooks& history)
{
    return chooserPage<RankMeChooser, RankMeChoice>("rankMe", &LaneHistoricalStarts::rankMe, locator, starts,
        ChooserHistory { &history, training::MatchMode::rankMe });
}

LaneChooserPage shadowMatchChooserPage(shell::ServiceLocator& locator, const LaneHistoricalStarts& starts)
{
    return chooserPage<ShadowMatchChooser, ShadowMatchChoice>(
        "shadowMatch", &LaneHistoricalStarts::shadowMatch, locator, starts);
}

// Written out instead of using chooserPage(), because this chooser takes a track record action as
// a third argument.
LaneChooserPage shadowFinalsChooserPage(shell::ServiceLocator& locator, const LaneHistoricalStarts& starts)
{
    return [&locator, &starts](
               shell::Navigator& navigator, const lane_display::AcademySessionContext& context) {
        QPointer<shell::Navigator> guarded(&navigator);
        std::function<void()> trackRecord;
        // Asks for playerId alone and not laneHistoryAthlete(), so a local profile without a
        // player record gets an empty action here.
        if (context.playerId) {
            // Copies the id and the name for a tap that comes after the context has ended, and
            // looks up the history page in starts only then.
            trackRecord = [guarded, &starts, playerId = *context.playerId, name = context.athleteName] {
                if (!guarded) {
                    return;
                }
                if (const auto& history = starts.shadowFinalsHistory) {
                    history(*guarded, playerId, name);
                } else {
                    guarded->push(
                        new shell::NotAvailablePage(QStringLiteral("Rizuro Vorize · Track Record")));
                }
            };
        }
        return runChooser<ShadowFinalsChoice>(guarded, context, inputsFor(context, locator),
            QStringLiteral("shadowFinals"), starts.shadowFinals,
            [trackRecord](LaneChooserInputs inputs,
                std::function<void(ShadowFinalsChoice)> onChosen) -> LaneChooserFrame* {
                return new ShadowFinalsChooser(std::move(inputs), std::move(onChosen), trackRecord);
            });
    };
}

} // namespace tarvex::historical
