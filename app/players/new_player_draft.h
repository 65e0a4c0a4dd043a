#pragma once

#include "players/player.h"
#include "training/event_type.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// The unsaved entries of the "Add New Player" dialog and what its save makes of them.
namespace tarvex::players
{

struct NewPlayerDraft {
    QString name {};
    QString pin {};
    QString mobile {};
    QString email {};
    QString club {};
    QString coachName {};
    QString state {};
    QString country {};
    // The new player's id; also the seed of the avatar shown before a choice.
    QString provisionalId {};
    std::optional<QString> photoPath {};
    std::optional<QString> avatarId {};
    std::optional<QDate> dateOfBirth {};
    // Kept in the order of EventType.
    QList<training::EventType> additionalEvents {};
    bool isAirPistol = true;
    bool isMale = true;
    std::optional<bool> isRightHanded {};
    training::EventType primaryEvent = training::EventType::airPistol10m;

    // Everything back to its start, with a fresh id from the clock.
    void resetForOpening(qint64 nowMs = QDateTime::currentMSecsSinceEpoch());
    // After a successful save: the texts, photo, date, additional events, event and hand; the
    // avatar, id and the two flags stay until the next opening.
    void resetAfterSave();
    void setPrimaryEvent(training::EventType event);
    void toggleAdditionalEvent(training::EventType event);
};

// The PIN and hand checks of the save; none when the player may be stored.
std::optional<QString> newPlayerCheck(const NewPlayerDraft& draft);
// The player the save stores: trimmed texts (empty as none), the age from the date of birth, the
// primary event followed by the additional ones, profile version 1.
Player newPlayerFromDraft(const NewPlayerDraft& draft, const QDateTime& now = QDateTime::currentDateTime());
// What the save logs before it stores; the PIN only by its length.
QStringList newPlayerLogLines(const Player& player, int additionalEvents);
// A failed store as the user sees it: without "DatabaseException: ".
QString addPlayerErrorText(const std::exception& error);

} // namespace tarvex::players
