#pragma once

#include "players/player.h"
#include "players/player_event.h"
#include "players/ui/merge_profiles_screen.h"
#include "training/event_type.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::players
{

// What the event sheet closes with.
struct EventChoice {
    std::optional<training::EventType> event {};
    bool mergeRequested = false;
};

// The number with exactly one decimal; "-" when it is exactly 0.
QString formatStatOrDash(double value);
// "12 sessions | PB: 571.3 | Avg: -".
QString eventStatsLine(const PlayerEvent& event);

// "Select Event for <name>": one row per event of the player, then "Merge Another Profile". A tap
// closes the sheet with its EventChoice.
class EventSelectionSheet : public QWidget
{
    Q_OBJECT

public:
    EventSelectionSheet(shell::ModalOverlay* overlay, const Player& player, QWidget* parent = nullptr);
};

// Shows the sheet (at most 75 % of the window high) and gives the chosen event. The merge row pushes
// the merge screen for the player, waits until it closes and gives none; so does a dismissed sheet.
// The merge screen works with what merge gives (nothing without it).
QCoro::Task<std::optional<training::EventType>> showEventSelection(
    QWidget* caller, Player player, std::function<MergeProfilesScreen::Services()> merge);

} // namespace tarvex::players
