/*
 * Turns one lane's state into the texts, flags and enum values of the detail panel, changing
 * nothing and keeping nothing between calls. laneDetailView settles the link block first, then
 * takes the lane's status and derives the phase strip, the status line and the buttons from it.
 * The time comes in as an argument, so the caller decides when the clock moves on. The model
 * distance functions stand apart and also help decide which events a lane may take.
 */
#include "range/lane_tools/lane_detail_view.h"

#include "range/controller/lane_labels.h"

namespace tarvex::range
{

namespace
{

// A timed clock turns orange below five whole minutes.
constexpr qint64 kClockWarningSeconds = 5 * 60;

// The phase counts only while live: a lane paused in sighting reads PAUSED. Completed leaves the
// switch, so the last return also serves a value outside the enumerators.
QString statusTitleFor(const LaneState& lane, LaneStatus status)
{
    switch (status) {
    case LaneStatus::empty:
        return QStringLiteral("ASSIGN SHOOTER TO START");
    case LaneStatus::ready:
        return QStringLiteral("START SESSION");
    case LaneStatus::live:
        return lane.phase == training::MatchPhase::sighting ? QStringLiteral("SIGHTING")
                                                            : QStringLiteral("SESSION IN PROGRESS");
    case LaneStatus::paused:
        return QStringLiteral("PAUSED");
    case LaneStatus::completed:
        break;
    }
    return QStringLiteral("NEW SESSION");
}

} // namespace

QList<int> modelDistances(target::TargetModel model)
{
    switch (model) {
    case target::TargetModel::model2:
        return { 25, 50 };
    case target::TargetModel::model3:
        return { 50 };
    case target::TargetModel::legacy:
    case target::TargetModel::model1:
    case target::TargetModel::score:
        break;
    }
    return { 10 };
}

bool modelSupportsDistance(target::TargetModel model, int metres)
{
    return modelDistances(model).contains(metres);
}

// Both branches give 360 at 800, so the width does not jump there: 600 gives 270, and anything
// wider than 800 stays at 360.
double laneDetailPanelWidth(int screenWidth)
{
    return screenWidth >= 800 ? 360.0 : screenWidth * 0.45;
}

LaneDetailView laneDetailView(const LaneState& lane, bool competition, bool reconnecting, qint64 nowUs)
{
    LaneDetailView view;
    view.title = QStringLiteral("LANE %1").arg(lane.lane);
    // Tested before connected, so a lane without an address shows no target whatever its connected
    // flag says, and keeps the default of no header button.
    if (!lane.targetIp) {
        view.link = LaneLinkState::noTarget;
        view.linkText = QStringLiteral("No target assigned");
    } else if (lane.connected) {
        view.link = LaneLinkState::connected;
        view.linkText = QStringLiteral("Connected");
        view.headerButton = LaneHeaderButton::disconnect;
        view.headerButtonEnabled = !lane.isSessionActive;
    } else {
        view.link = LaneLinkState::disconnected;
        view.linkText = QStringLiteral("Disconnected");
        view.headerTinted = true;
        view.headerButton = reconnecting ? LaneHeaderButton::connecting : LaneHeaderButton::reconnect;
        view.headerButtonEnabled = !reconnecting;
    }

    const LaneStatus status = laneStatus(lane);
    view.status = status;
    view.settingsSections = !competition;
    view.competitorCard = competition;
    const bool hasMatchShots = !lane.matchShots.empty();
    const bool hasSightingShots = !lane.sightingShots.empty();
    // Match shots keep the scoring sections open after the session ends; sighters alone do not.
    view.scoringSections = lane.isSessionActive || hasMatchShots;
    view.shotDetails = hasMatchShots || hasSightingShots;
    view.correctButton = competition && hasMatchShots;

    const bool running = status == LaneStatus::live || status == LaneStatus::paused;
    view.sighting = lane.phase == training::MatchPhase::sighting;
    if (running) {
        view.phaseStrip = true;
        view.phaseName = view.sighting ? QStringLiteral("SIGHTING") : QStringLiteral("MATCH");
        view.phaseShots = QStringLiteral("%1 shots")
                              .arg(view.sighting ? lane.sightingShots.size() : lane.matchShots.size());
        view.timed = lane.isTimedSession();
        view.clockText = clockLabel(lane, nowUs);
        // Time up goes first, since a spent clock would also be under the warning limit. Whole
        // seconds are compared: 300,000,000 µs gives 300 and stays normal, 299,999,999 gives 299
        // and warns.
        if (view.timed && lane.isTimeUp(nowUs)) {
            view.clockTone = LaneClockTone::timeUp;
        } else if (view.timed && lane.remainingTime(nowUs) / 1000000 < kClockWarningSeconds) {
            view.clockTone = LaneClockTone::warning;
        }
    }

    view.statusTitle = statusTitleFor(lane, status);
    if (status == LaneStatus::live && view.sighting) {
        view.statusCount = QStringLiteral("%1 sighting").arg(lane.sightingShots.size());
    } else if (running) {
        view.statusCount = shotCountLabel(lane);
    }

    // An empty lane keeps every button below off, motor settings included, even with its target
    // connected.
    if (status != LaneStatus::empty) {
        view.pause = status == LaneStatus::live;
        view.resume = status == LaneStatus::paused;
        view.stop = running;
        view.clear = !competition && (status == LaneStatus::ready || status == LaneStatus::completed);
        view.skipSighting = running && view.sighting;
        view.motorSettings = lane.connected;
        view.replaceMachine = lane.matchShotCount > 0 || hasSightingShots;
    }
    return view;
}

} // namespace tarvex::range
