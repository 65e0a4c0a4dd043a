#include "players/player_pin.h"

#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "players/player_form_rules.h"
#include "shell/controller_pin.h"
#include "storage/database.h"
#include "storage/database_exception.h"

#include <QDateTime>

#include <stdexcept>

namespace tarvex::players
{

namespace
{

constexpr char kPlayerPinTag[] = "PlayerPin";

} // namespace

bool playerHasPin(const QString& stored)
{
    return !stored.trimmed().isEmpty() && !stored.trimmed().startsWith(kTempPinPrefix);
}

QString playerPinStorageForm(const QString& pin)
{
    if (!playerHasPin(pin) || shell::isSaltedPin(pin)) {
        return pin;
    }
    return shell::saltPin(pin);
}

bool playerPinMatches(const QString& stored, const QString& typed)
{
    if (shell::isSaltedPin(stored)) {
        return shell::saltedPinMatches(stored, typed);
    }
    return shell::samePinText(stored, typed);
}

QString newPlaceholderPin()
{
    return kTempPinPrefix + QString::number(QDateTime::currentMSecsSinceEpoch());
}

QCoro::Task<bool> verifyPlayerPin(storage::DatabaseHelper& helper, QString playerId, QString entered)
{
    try {
        storage::Database* db = co_await helper.database();
        const QList<Json> rows = db->query(QStringLiteral("players"), QStringLiteral("id = ?"), { playerId },
            {}, 1, { QStringLiteral("pin") });
        if (rows.isEmpty()) {
            debugLog(kPlayerPinTag, QStringLiteral("Player not found: ") + playerId);
            co_return false;
        }
        const QString stored = jsonString(rows.first(), "pin");
        if (!playerHasPin(stored)) {
            debugLog(kPlayerPinTag, QStringLiteral("No PIN set for player"));
            co_return true;
        }
        const bool ok = playerPinMatches(stored, entered);
        debugLog(kPlayerPinTag,
            QStringLiteral("PIN verification: ")
                + (ok ? QStringLiteral("success") : QStringLiteral("failed")));
        if (ok && shell::pinNeedsRehash(stored)) {
            try {
                db->update(QStringLiteral("players"), Json { { "pin", shell::saltPin(entered) } },
                    QStringLiteral("id = ? AND pin = ?"), { playerId, stored });
            } catch (const std::exception& e) {
                // The check stands; the row is salted at the next one.
                debugLog(kPlayerPinTag, QStringLiteral("Could not store the PIN salted: ") + errorText(e));
            }
        }
        co_return ok;
    } catch (const std::exception& e) {
        debugLog(kPlayerPinTag, QStringLiteral("Error verifying PIN: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<> updatePlayerPin(storage::DatabaseHelper& helper, QString playerId, QString pin)
{
    try {
        if (!pin.isEmpty()) {
            if (const std::optional<QString> message = validatePlayerPin(pin)) {
                throw storage::DatabaseException(*message);
            }
        }
        storage::Database* db = co_await helper.database();
        // An empty PIN column would make the row unreadable; a placeholder is no PIN as well.
        const QString stored = pin.isEmpty() ? newPlaceholderPin() : shell::saltPin(pin);
        if (db->update(
                QStringLiteral("players"), Json { { "pin", stored } }, QStringLiteral("id = ?"), { playerId })
            == 0) {
            throw std::runtime_error("No player found with ID: " + playerId.toStdString());
        }
        debugLog(kPlayerPinTag, QStringLiteral("PIN updated for player: ") + playerId);
    } catch (const storage::DatabaseException& e) {
        debugLog(kPlayerPinTag, QStringLiteral("Error updating PIN: ") + e.toString());
        throw storage::DatabaseException(QStringLiteral("Failed to update PIN"), e.toString());
    } catch (const std::exception& e) {
        debugLog(kPlayerPinTag, QStringLiteral("Error updating PIN: ") + errorText(e));
        throw storage::DatabaseException(QStringLiteral("Failed to update PIN"), errorText(e));
    }
}

} // namespace tarvex::players
