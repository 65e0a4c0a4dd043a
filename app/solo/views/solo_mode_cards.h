#pragma once

#include <functional>

class QWidget;

namespace tarvex::solo
{

class HomeScreenController;

// A mode's card under the score panel, made once with the side column; it follows the screen
// itself and shows only while its mode runs. The modes' screens put theirs in at start.
using SoloModeCardFactory = std::function<QWidget*(HomeScreenController& screen, QWidget* parent)>;

void setCatchMeTrackerCardFactory(SoloModeCardFactory factory);
const SoloModeCardFactory& catchMeTrackerCardFactory();
// The VE Divodavodo progress badge under the header's mode title.
void setTxChallengerBadgeFactory(SoloModeCardFactory factory);
const SoloModeCardFactory& txChallengerBadgeFactory();
// The shadow races' gap bars, below the mode cards while a shadow race runs.
void setShadowRaceCardFactory(SoloModeCardFactory factory);
const SoloModeCardFactory& shadowRaceCardFactory();

} // namespace tarvex::solo
