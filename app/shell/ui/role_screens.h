#pragma once

#include "shell/range_type.h"
#include "shell/ui/shot_sound_player.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace tarvex::shell
{

class Navigator;

// Builders of the screens the entry screens open that belong to modules above
// the shell. A module puts its builder in when the application is composed; a
// screen without one opens a page that says it is not available yet.
struct RoleScreens {
    using Builder = std::function<QWidget*()>;

    // LaneDisplaySetupScreen in its normal start form.
    Builder laneDisplaySetup;
    Builder tvDisplay;
    Builder controllerSetup;
    // The entry of the athlete space.
    Builder playersHub;
    Builder competitionList;
    Builder accountHub;
    Builder rangeDashboard;
    Builder competitionRelayRun;
    Builder championshipSimulationChooser;
    // At a range-controller start, the offer to resume a competition from a drive, or none; leave is
    // what its skip and cancel open in its place.
    std::function<QCoro::Task<QWidget*>(std::function<void(Navigator&)> leave)> usbResumeOffer;
    // At the start of a machine whose controller set-up is stored (role, range type and PIN): the
    // range controller running on the stored range type and its first screen, without asking again.
    std::function<QWidget*(RangeType)> controllerHome;
    // Over the first screen of a start, the offer of a final the application stopped in (its finals
    // list, where it resumes), or none.
    std::function<QCoro::Task<QWidget*>()> interruptedFinalOffer;
    // Over the first screen of a start, the offer of a relay the application stopped in (the relay
    // run, whose opening asks to resume it), or none.
    std::function<QCoro::Task<QWidget*>()> interruptedRelayOffer;
    // The account chip of the entry screens and the player list, given the host's reload; without
    // a builder the screens keep their plain account button.
    std::function<QWidget*(std::function<void()>)> accountChip;
    // The shot the athlete door's launch plays, one player for each entry screen; without it the
    // launch runs silent.
    std::function<std::unique_ptr<ShotSoundPlayer>()> doorShotSound;
    // The pages behind the root's "/login" and "/account" routes.
    Builder signIn;
    Builder account;
};

QWidget* buildLaneDisplaySetupScreen(const RoleScreens& screens);
QWidget* buildTvDisplayScreen(const RoleScreens& screens);
QWidget* buildControllerSetupScreen(const RoleScreens& screens);
QWidget* buildPlayersHubScreen(const RoleScreens& screens);
QWidget* buildCompetitionListScreen(const RoleScreens& screens);
QWidget* buildAccountHubScreen(const RoleScreens& screens);
QWidget* buildRangeDashboard(const RoleScreens& screens);
QWidget* buildCompetitionRelayRunScreen(const RoleScreens& screens);
QWidget* buildChampionshipSimulationChooser(const RoleScreens& screens);

} // namespace tarvex::shell
