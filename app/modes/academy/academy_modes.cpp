/*
 * Answers every question about the Academy modes from one constant table: the hub's list, the
 * lookup of a single entry and the training check. The event decides only whether an entry is
 * enabled, and the host only which description it carries; neither hides a mode. Entries are built
 * afresh on each call, so callers own what they get.
 */
#include "modes/academy/academy_modes.h"

namespace tarvex::academy
{

namespace
{

// One mode as plain literals. The text is read as Latin-1, so a character outside ASCII saved as
// UTF-8 would show up garbled.
struct ModeRow {
    const char* key;
    const char* title;
    const char* group;
    const char* desktop;
    const char* lane;
};

// Row order is the order in which the hub lists the modes. Keys must stay unique, because lookups
// stop at the first match. The last two strings are the desktop and the lane description, and both
// need editing when the wording changes.
const ModeRow kModeRows[] = {
    { "challenger", "VE Divodavodo", "TRAINING", "Performance development through progressive skill mastery",
        "Performance development through progressive skill mastery" },
    { "spread", "DI Vedevu", "TRAINING", "Precision consistency development through grouping challenges",
        "Precision consistency development through grouping challenges" },
    { "catchMe", "Zirav Ov", "TRAINING",
        "Score recovery training - overcome a virtual deficit to hit your target",
        "Score recovery training  -  overcome a virtual deficit to hit your target" },
    { "shadowMatch", "Vidovu Rizod", "COMPETITION",
        "Race shot-by-shot against real ISSF athletes - feel the pressure",
        "Race shot-by-shot against real ISSF athletes  -  feel the pressure" },
    { "shadowFinals", "Rizuro Vorize", "COMPETITION",
        "Race real ISSF gold medalists under the exact finals timer - 24 shots, decimal scoring",
        "Race real ISSF gold medalists under the exact finals timer  -  24 shots, decimal scoring" },
    { "championshipSim", "Championship Sim", "COMPETITION",
        "Fire qualification and rank against real Olympic & World Cup fields",
        "Fire qualification and rank against real Olympic & World Cup fields" },
    { "rankMe", "Zive Da", "COMPETITION", "Shoot qualification and rank against real athletes in your tier",
        "Shoot qualification and rank against real athletes in your tier" },
    { "txFinals", "TX Finals", "COMPETITION", "ISSF elimination finals - survive 1v7 against real finalists",
        "ISSF elimination finals  -  survive 1v7 against real finalists" },
};

AcademyModeEntry entryOf(const ModeRow& row, bool enabled, AcademyHost host)
{
    return AcademyModeEntry { QString::fromLatin1(row.key), QString::fromLatin1(row.title),
        QString::fromLatin1(host == AcademyHost::desktop ? row.desktop : row.lane),
        QString::fromLatin1(row.group), enabled };
}

} // namespace

QString academyUnavailableText()
{
    return QStringLiteral("Currently available for 10m Air Rifle & Air Pistol only");
}

bool isAcademyEvent(training::EventType event)
{
    return event == training::EventType::airPistol10m || event == training::EventType::airRifle10m;
}

// For an event outside the Academy the list keeps its full length, with every entry disabled.
QList<AcademyModeEntry> academyModeEntries(training::EventType event, AcademyHost host)
{
    QList<AcademyModeEntry> entries;
    for (const ModeRow& row : kModeRows) {
        entries << entryOf(row, isAcademyEvent(event), host);
    }
    return entries;
}

// A known key yields an entry even when the event does not allow it, so callers must check enabled
// as well as presence. Keys match exactly, including case: "rankMe" is found, "rankme" is not.
std::optional<AcademyModeEntry> academyModeEntry(
    const QString& key, training::EventType event, AcademyHost host)
{
    for (const ModeRow& row : kModeRows) {
        if (key == QLatin1String(row.key)) {
            return entryOf(row, isAcademyEvent(event), host);
        }
    }
    return std::nullopt;
}

// The group text in the table decides, so moving a mode to another group changes this answer too:
// "spread" gives true, "rankMe" false. An unknown key also gives false, just like a competition
// mode.
bool isTrainingModule(const QString& key)
{
    for (const ModeRow& row : kModeRows) {
        if (key == QLatin1String(row.key)) {
            return QLatin1String(row.group) == QLatin1String("TRAINING");
        }
    }
    return false;
}

} // namespace tarvex::academy
