/*
 * Decides whether to ask which local player an account belongs to, and suggests one when a single
 * e-mail matches.
 */
#include "accounts/shooter_prompt.h"

namespace tarvex::accounts
{

ShooterPrompt decideShooterPrompt(const std::optional<QString>& accountEmail,
    const std::optional<QString>& tiedPlayerId, const QList<players::Player>& players)
{
    if (tiedPlayerId || players.isEmpty()) {
        return {};
    }
    return ShooterPrompt { matchPlayerByEmail(accountEmail, players), true };
}

std::optional<QString> matchPlayerByEmail(
    const std::optional<QString>& accountEmail, const QList<players::Player>& players)
{
    if (!accountEmail) {
        return std::nullopt;
    }
    // Both sides are trimmed and lowercased, so " A@x" equals "a@x".
    const QString wanted = accountEmail->trimmed().toLower();
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    std::optional<QString> found;
    for (const players::Player& player : players) {
        const QString email = player.email.value_or(QString()).trimmed().toLower();
        // Players without an e-mail are passed over.
        if (email.isEmpty() || email != wanted) {
            continue;
        }
        // A second match makes the suggestion ambiguous, so the search ends with none.
        if (found) {
            return std::nullopt;
        }
        found = player.id;
    }
    return found;
}

} // namespace tarvex::accounts
