#pragma once

#include "players/player.h"
#include "players/tablet_player.h"

#include <QHash>
#include <QString>

#include <variant>

namespace tarvex::players
{

// Whom a lane display's practice or mode setup is for: a local profile, the
// guest, or a player of the main database.
class AthleteChoice
{
public:
    struct Guest {
        bool operator==(const Guest&) const = default;
    };

    static AthleteChoice guest() { return AthleteChoice(Guest {}); }
    static AthleteChoice local(TabletPlayer profile) { return AthleteChoice(std::move(profile)); }
    static AthleteChoice player(Player player) { return AthleteChoice(std::move(player)); }

    bool isGuest() const { return std::holds_alternative<Guest>(m_choice); }
    const TabletPlayer* localProfile() const { return std::get_if<TabletPlayer>(&m_choice); }
    const Player* databasePlayer() const { return std::get_if<Player>(&m_choice); }

    // The profile's id, the guest id, or the player's id.
    QString id() const;

    bool operator==(const AthleteChoice& other) const { return id() == other.id(); }

private:
    explicit AthleteChoice(std::variant<TabletPlayer, Guest, Player> choice)
        : m_choice(std::move(choice))
    {
    }

    std::variant<TabletPlayer, Guest, Player> m_choice;
};

inline size_t qHash(const AthleteChoice& choice, size_t seed = 0)
{
    return qHash(choice.id(), seed);
}

} // namespace tarvex::players
