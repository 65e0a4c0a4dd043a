#pragma once

#include "training/match_mode.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tarvex::solo
{
class HomeScreenController;
} // namespace tarvex::solo

namespace tarvex::historical
{
class ModeHistoryHooks;
} // namespace tarvex::historical

namespace tarvex::field
{

// The history action of a result page: the player's session history of the mode the history hooks
// hold, pushed as a new page; none without a player.
std::function<void()> fieldHistoryAction(solo::HomeScreenController& screen, training::MatchMode mode,
    const std::optional<QString>& playerId, const historical::ModeHistoryHooks* history);

// Leaves a field mode: pushes its result page (the not-available page with the title when there is
// none) over the shooting screen; when that page closes, the engine is reset and the shooting
// screen closes if it is still shown.
void openFieldResultPage(solo::HomeScreenController& screen, QWidget* page, const QString& missingTitle,
    std::function<void()> resetEngine);

} // namespace tarvex::field
