#include "players/new_player_draft.h"

#include "platform/error_text.h"
#include "players/player_form_rules.h"
#include "players/player_labels.h"

#include <algorithm>

namespace tarvex::players
{

namespace
{

std::optional<QString> noneWhenEmpty(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

void NewPlayerDraft::resetForOpening(qint64 nowMs)
{
    *this = NewPlayerDraft {};
    provisionalId = QString::number(nowMs);
}

void NewPlayerDraft::resetAfterSave()
{
    for (QString* text : { &name, &pin, &mobile, &email, &club, &coachName, &state, &country }) {
        text->clear();
    }
    photoPath.reset();
    dateOfBirth.reset();
    additionalEvents.clear();
    primaryEvent = training::EventType::airPistol10m;
    isRightHanded.reset();
}

void NewPlayerDraft::setPrimaryEvent(training::EventType event)
{
    primaryEvent = event;
    isAirPistol = event == training::EventType::airPistol10m;
}

void NewPlayerDraft::toggleAdditionalEvent(training::EventType event)
{
    if (additionalEvents.removeAll(event) > 0) {
        return;
    }
    additionalEvents.append(event);
    std::sort(additionalEvents.begin(), additionalEvents.end());
}

std::optional<QString> newPlayerCheck(const NewPlayerDraft& draft)
{
    const QString pin = draft.pin.trimmed();
    if (pin.isEmpty()) {
        return QStringLiteral("PIN is required for all players");
    }
    if (std::optional<QString> message = validatePlayerPin(pin)) {
        return message;
    }
    if (!draft.isRightHanded) {
        return QStringLiteral("Please select the dominant hand (Right or Left)");
    }
    return std::nullopt;
}

Player newPlayerFromDraft(const NewPlayerDraft& draft, const QDateTime& now)
{
    Player player;
    player.id = draft.provisionalId.isEmpty() ? QString::number(now.toMSecsSinceEpoch()) : draft.provisionalId;
    player.name = draft.name.trimmed();
    player.pin = draft.pin.trimmed();
    player.age = ageFromDateOfBirth(draft.dateOfBirth, now.date());
    player.isAirPistol = draft.isAirPistol;
    player.isMale = draft.isMale;
    player.eventType = draft.primaryEvent;
    player.isRightHanded = draft.isRightHanded.value_or(true);
    player.dob = draft.dateOfBirth;
    player.mobile = noneWhenEmpty(draft.mobile);
    player.email = noneWhenEmpty(draft.email);
    player.club = noneWhenEmpty(draft.club);
    player.coachName = noneWhenEmpty(draft.coachName);
    player.state = noneWhenEmpty(draft.state);
    player.country = noneWhenEmpty(draft.country);
    player.photoPath = draft.photoPath;
    player.avatarId = draft.avatarId;
    player.createdAt = now;
    player.lastActive = now;
    player.profileVersion = 1;
    player.hardwarePreferences = jsonText(newPlayerHardwarePreferences(draft.primaryEvent));

    PlayerEvent primary;
    primary.eventType = draft.primaryEvent;
    primary.addedAt = now;
    primary.lastUsedAt = now;
    player.events.append(primary);
    for (const training::EventType event : draft.additionalEvents) {
        if (event == draft.primaryEvent) {
            continue;
        }
        PlayerEvent extra;
        extra.eventType = event;
        extra.addedAt = now;
        player.events.append(extra);
        player.additionalEventTypes.append(event);
    }
    return player;
}

QStringList newPlayerLogLines(const Player& player, int additionalEvents)
{
    return {
        QStringLiteral("Attempting to create player:"),
        QStringLiteral("- Name: ") + player.name,
        QStringLiteral("- DOB: ") + (player.dob ? player.dob->toString(Qt::ISODate) : QStringLiteral("null"))
            + QStringLiteral(" (Age: ") + QString::number(player.age) + QLatin1Char(')'),
        QStringLiteral("- PIN: Set (") + QString::number(player.pin.size()) + QStringLiteral(" characters)"),
        QStringLiteral("- Photo: ") + player.photoPath.value_or(QStringLiteral("No photo")),
        QStringLiteral("- Primary Event: ")
            + eventTypeDisplayName(player.eventType.value_or(training::EventType::airPistol10m)),
        QStringLiteral("- Additional Events: ") + QString::number(additionalEvents),
    };
}

QString addPlayerErrorText(const std::exception& error)
{
    QString text = errorText(error);
    if (text.contains(QLatin1String("DatabaseException"))) {
        text.remove(QStringLiteral("DatabaseException: "));
    }
    return text;
}

} // namespace tarvex::players
