#pragma once

#include "lane_display/academy_session_context.h"
#include "modes/historical/historical_choices.h"

#include <QCoroTask>

#include <functional>

namespace tarvex::shell
{
class Navigator;
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::historical
{

// A lane Academy page: opens on the navigator and completes when it closed, true when a mode ran.
using LaneChooserPage = std::function<QCoro::Task<bool>(
    shell::Navigator& navigator, const lane_display::AcademySessionContext& context)>;

// What a chosen mode runs on the lane: true when its session started.
template <typename Choice>
using LaneModeStart = std::function<QCoro::Task<bool>(
    shell::Navigator& navigator, const lane_display::AcademySessionContext& context, Choice choice)>;

// The lane modes' session starts. The application owns one, the lane modes fill it when they are
// installed and the chooser pages read it when a choice is made; an empty one opens
// "<mode> is not available yet." and starts nothing.
class ModeHistoryHooks;

struct LaneHistoricalStarts {
    LaneModeStart<TxFinalsChoice> txFinals;
    LaneModeStart<RankMeChoice> rankMe;
    LaneModeStart<ChampSimChoice> championshipSim;
    LaneModeStart<ShadowMatchChoice> shadowMatch;
    LaneModeStart<ShadowFinalsChoice> shadowFinals;
    // A player's Rizuro Vorize history over the chooser.
    std::function<void(shell::Navigator& navigator, QString playerId, QString shooterName)>
        shadowFinalsHistory;
};

// Who a lane run's results are kept for: the saved player, or the tablet's local profile by its
// id; none for the guest, whose runs keep nothing.
std::optional<QString> laneHistoryAthlete(const lane_display::AcademySessionContext& context);

// The five choosers as lane Academy pages, over the lane display's data of the services the locator
// holds when a page opens; a choice runs the start the starts hold then, and a chooser's track record
// the page the history hooks hold then. The starts and the hooks stay with their owner.
LaneChooserPage championshipSimChooserPage(
    shell::ServiceLocator& locator, const LaneHistoricalStarts& starts, const ModeHistoryHooks& history);
LaneChooserPage txFinalsChooserPage(shell::ServiceLocator& locator, const LaneHistoricalStarts& starts);
LaneChooserPage rankMeChooserPage(
    shell::ServiceLocator& locator, const LaneHistoricalStarts& starts, const ModeHistoryHooks& history);
LaneChooserPage shadowFinalsChooserPage(shell::ServiceLocator& locator, const LaneHistoricalStarts& starts);
LaneChooserPage shadowMatchChooserPage(shell::ServiceLocator& locator, const LaneHistoricalStarts& starts);

} // namespace tarvex::historical
