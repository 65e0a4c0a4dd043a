#pragma once

#include "training/event_type.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::academy
{

// Which host shows the entries: the lane display spaces the hyphen of four descriptions wider.
enum class AcademyHost { desktop, laneDisplay };

// One of the eight Academy modes as a hub lists it. The hub supplies the action.
struct AcademyModeEntry {
    QString key;
    QString title;
    QString description;
    // "TRAINING" or "COMPETITION".
    QString group;
    bool enabled = false;
};

// The text a disabled entry shows in place of its description.
QString academyUnavailableText();

// The Academy runs for 10 m air pistol and 10 m air rifle only.
bool isAcademyEvent(training::EventType event);
// The eight entries in hub order, enabled for an Academy event.
QList<AcademyModeEntry> academyModeEntries(training::EventType event, AcademyHost host);
// The entry of a key, none outside the eight.
std::optional<AcademyModeEntry> academyModeEntry(
    const QString& key, training::EventType event, AcademyHost host = AcademyHost::desktop);
// The three training modules keep their progress per player.
bool isTrainingModule(const QString& key);

} // namespace tarvex::academy
