#pragma once

#include "solo/screen/solo_catch_me_steps.h"
#include "solo/screen/solo_field_mode_steps.h"
#include "solo/screen/solo_finals_controller.h"
#include "solo/screen/solo_rifle3p_controller.h"
#include "solo/screen/solo_rifle3p_finals_controller.h"
#include "solo/screen/solo_shadow_finals_steps.h"
#include "solo/screen/solo_shadow_match_steps.h"
#include "solo/screen/solo_tx_challenge_steps.h"

#include "training/event_type.h"

#include <functional>
#include <memory>

class QAbstractButton;
class QWidget;

namespace tarvex::shell
{
class AdvancedFeaturesService;
}

namespace tarvex::solo
{

class HomeScreenController;

// A mode's card under the score panel, made once with the side column; it follows the screen
// itself and shows only while its mode runs.
using SoloModeCardFactory = std::function<QWidget*(HomeScreenController& screen, QWidget* parent)>;

// The title bar's lightbulb button, whose long press holds towards the advanced features' unlock.
// size: the bar's icon edge; unlocked: what a long press does once the features are unlocked;
// service: the screen's unlock service (null: never unlocked, and a finished hold opens nothing).
using AdvancedFeaturesGaugeFactory = std::function<QAbstractButton*(QWidget* screen, int size,
    std::function<void()> unlocked, shell::AdvancedFeaturesService* service, QWidget* parent)>;

// The engines and steps of the solo screen's modes. The application owns one, the modes fill it
// when it starts and the solo screen is handed it; the solo module never links the modes. A
// session whose entry is unset runs without it.
struct SoloModeEngines {
    std::function<std::unique_ptr<SoloFinalsController>(HomeScreenController&)> createFinalsController;
    std::function<std::unique_ptr<SoloRifle3PController>(HomeScreenController&, int shotsPerPosition)>
        createRifle3PController;
    std::function<std::unique_ptr<SoloRifle3PFinalsController>(HomeScreenController&)>
        createRifle3PFinalsController;
    // A Zirav Ov run's steps for the screen, parented to its controller.
    std::function<SoloCatchMeSteps*(HomeScreenController&)> createCatchMeSteps;
    // A DI Vedevu or VE Divodavodo run's steps for the screen, parented to its controller.
    std::function<SoloTxChallengeSteps*(HomeScreenController&)> createTxSpreadSteps;
    std::function<SoloTxChallengeSteps*(HomeScreenController&)> createTxTrainerSteps;
    // GREEN (true) or RED of a shot's score at a VE Divodavodo stage, for the series grid.
    std::function<bool(const QString& stage, training::EventType event, double score)> scoreTrainerShot;
    // A Vidovu Rizod or Rizuro Vorize race's steps; unset, the race does not run.
    ShadowMatchStepsFactory createShadowMatchSteps;
    ShadowFinalsStepsFactory createShadowFinalsSteps;
    // The field-ranking modes' steps; unset, the three modes run as plain sessions.
    FieldModeStepsFactory createFieldModeSteps;

    // The cards the modes put on the screen; an unset one shows nothing.
    SoloModeCardFactory catchMeTrackerCard;
    // The VE Divodavodo progress badge under the header's mode title.
    SoloModeCardFactory txChallengerBadge;
    // The shadow races' gap bars, below the mode cards while a shadow race runs.
    SoloModeCardFactory shadowRaceCard;
    // The Academy's lightbulb gauge; unset, the title bar has none.
    AdvancedFeaturesGaugeFactory advancedFeaturesGauge;
};

} // namespace tarvex::solo
