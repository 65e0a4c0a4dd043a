#pragma once

#include "training/event_type.h"
#include "training/match_mode.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::training
{

// finals, txFinalsComp and shadowFinals: the 24-shot final.
inline bool isFinalsTypeMode(MatchMode mode)
{
    return isFinalsMode(mode);
}
// The historical-field modes score 10 m air pistol in whole rings, every other event in tenths.
inline bool fieldModeScoresWholeRings(EventType event)
{
    return event == EventType::airPistol10m;
}
// The finals-type modes and the two fixed matches: the desktop screen hides its bars for their match.
bool isMatchTypeMode(MatchMode mode);

// The phase times a stand-alone session of the mode offers when nothing is saved for it. Seconds;
// 0 means no such phase.
struct ModeDurations {
    int matchSeconds = 4500;
    int sightingSeconds = 900;
    int preparationSeconds = 0;

    bool operator==(const ModeDurations&) const = default;
};

ModeDurations standaloneFormatDefaults(MatchMode mode);

// What a lane solo session of a mode runs with. Seconds; 0 means no such phase.
struct LaneSessionDefaults {
    int totalShots = 60;
    int shotsPerSeries = 10;
    int matchSeconds = 4500;
    int sightingSeconds = 900;
    int preparationSeconds = 0;

    bool operator==(const LaneSessionDefaults&) const = default;
};

// Finals-type modes count in series of 5 whatever the event; the others take the event's series.
LaneSessionDefaults laneSessionDefaults(MatchMode mode, EventType event);

// The key a lane mode answers with, for the modes that run one; none for practice and the two matches.
std::optional<QString> soloModeKeyFor(MatchMode mode);
std::optional<MatchMode> matchModeForSoloModeKey(const QString& key);

// What the shooter picks before an Academy mode starts on a lane.
enum class LauncherChoice {
    stage,
    tierAndOpponent,
    tierAndGoldMedalOpponent,
    historicalCompetition,
    difficultyTier,
    historicalFinal
};

struct AcademyLauncherEntry {
    QString key;
    MatchMode mode = MatchMode::txAcademy;
    // The soloModeKey of the lane mode it starts.
    QString soloModeKey;
    LauncherChoice choice = LauncherChoice::stage;
};

// In the launcher's order.
const QList<AcademyLauncherEntry>& academyLauncherEntries();
std::optional<AcademyLauncherEntry> academyLauncherEntry(const QString& key);

} // namespace tarvex::training
