#pragma once

#include "range/controller/controller_enums.h"
#include "range/controller/lane_state.h"
#include "target/target_model.h"

#include <QList>
#include <QString>

namespace tarvex::range
{

// The range distances in metres a target model serves: model2 25 and 50, model3 50, the others 10.
QList<int> modelDistances(target::TargetModel model);
bool modelSupportsDistance(target::TargetModel model, int metres);

// 360 logical pixels from a screen 800 wide, else 45 % of the screen width.
double laneDetailPanelWidth(int screenWidth);

enum class LaneLinkState { noTarget, disconnected, connected };
enum class LaneHeaderButton { none, reconnect, connecting, disconnect };
enum class LaneClockTone { normal, warning, timeUp };

// What the lane detail panel shows for one lane at one moment, derived from
// the lane's state alone; the panel lays it out.
struct LaneDetailView {
    QString title;
    LaneLinkState link = LaneLinkState::noTarget;
    QString linkText;
    bool headerTinted = false;
    LaneHeaderButton headerButton = LaneHeaderButton::none;
    bool headerButtonEnabled = false;

    LaneStatus status = LaneStatus::empty;
    // SHOOTER, EVENT and SESSION TYPE outside a competition, the competitor card inside one.
    bool settingsSections = true;
    bool competitorCard = false;
    bool scoringSections = false;
    bool shotDetails = false;
    bool correctButton = false;

    bool phaseStrip = false;
    bool sighting = false;
    QString phaseName;
    QString phaseShots;
    QString clockText;
    bool timed = false;
    LaneClockTone clockTone = LaneClockTone::normal;

    // The status line: its title and, for a running lane, its count.
    QString statusTitle;
    QString statusCount;

    bool pause = false;
    bool resume = false;
    bool stop = false;
    bool clear = false;
    bool skipSighting = false;
    bool motorSettings = false;
    bool replaceMachine = false;
};

LaneDetailView laneDetailView(const LaneState& lane, bool competition, bool reconnecting, qint64 nowUs);

} // namespace tarvex::range
