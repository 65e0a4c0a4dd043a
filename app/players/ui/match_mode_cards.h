#pragma once

#include "shell/ui/home_icon.h"
#include "training/event_type.h"
#include "training/match_mode.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::players
{
struct Player;
}

namespace tarvex::players::ui
{

// What a session card of the solo trainer home says; its mode dialog says the same.
struct MatchModeCardData {
    QString title;
    QString subtitle;
    shell::HomeIcon icon = shell::HomeIcon::target;

    bool operator==(const MatchModeCardData&) const = default;
};

inline const QColor kAcademyGold { 0xD2, 0x99, 0x22 };

// The kinds of session offered to a player, in card order: practice, the two
// matches, finals (not in 50 m free pistol and rifle prone), the Academy.
QList<training::MatchMode> matchModeCardsFor(const players::Player& player);

// Card title, subtitle and icon of a mode for the shooter's event.
MatchModeCardData matchModeCardData(training::MatchMode mode, training::EventType event);

// The subtitle of every finals card.
QString issfFinalsText();

// Stripe, tint and border colour of a mode's card.
QColor matchModeAccent(training::MatchMode mode);

// The Academy serves the 10 m air events only, judged by the event the player trains in.
bool isAcademyAvailable(const std::optional<players::Player>& player);

} // namespace tarvex::players::ui
