#pragma once

#include "players/player.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::accounts
{

// Whether to ask which shooter the account is, and whom to suggest.
struct ShooterPrompt {
    std::optional<QString> suggestedPlayerId;
    bool show = false;
};

// Only without a tied player and with local players; the suggestion is the e-mail match.
ShooterPrompt decideShooterPrompt(const std::optional<QString>& accountEmail,
    const std::optional<QString>& tiedPlayerId, const QList<players::Player>& players);
// The one player whose e-mail equals the account's (case and surrounding spaces ignored); two
// matches give none.
std::optional<QString> matchPlayerByEmail(
    const std::optional<QString>& accountEmail, const QList<players::Player>& players);

} // namespace tarvex::accounts
