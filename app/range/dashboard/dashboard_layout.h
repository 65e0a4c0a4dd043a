#pragma once

#include "shell/range_type.h"

#include <QList>
#include <QString>

namespace tarvex::range
{

struct CompetitionContext;

// The relay clock header's "Relay <n> — <event title>"; empty without a relay or its event.
QString relayHeaderLabel(const CompetitionContext& context);

// The dashboard's width classes: wide from 900 logical pixels, full from 1500.
enum class WidthClass { narrow, wide, full };
WidthClass widthClassFor(int width);
inline bool isWide(WidthClass width)
{
    return width != WidthClass::narrow;
}

// Lane cards are 220 wide on a wide screen, else 160.
int laneCardWidth(int width);
// Columns of the lane grid for the available width and the number of lanes;
// a short list fills two rows.
int laneGridColumns(int width, int laneCount);
constexpr int kLaneGridMargin = 16;
constexpr int kLaneGridSpacing = 12;
constexpr double kLaneCardAspect = 1.1;

// The app bar's controls, left to right.
enum class AppBarControl {
    identityChip,
    players,
    squads,
    practiceFinals,
    academyHistory,
    pastSessions,
    scan,
    laneCounters,
    laneDisplays,
    tvDisplays,
    syncAllDisplays,
    loadGauge,
    opsButton,
    opsBrowser,
    settings,
    firmwareUpdate,
    stressTest,
    zeroReviews,
    more,
    exitCompetition,
};

// What the show and enable rules of the app bar read.
struct AppBarFacts {
    bool competition = false;
    WidthClass width = WidthClass::narrow;
    bool anySessionActive = false;
    bool anyTargetConnected = false;
    bool stressTestRunning = false;
    // The display link has a registry and a sync checker.
    bool displaySyncReady = false;
    int laneDisplayCount = 0;
};

QList<AppBarControl> appBarControls(const AppBarFacts& facts);
// The object name the screen gives a control.
QString appBarControlName(AppBarControl control);

struct MoreMenuItem {
    QString value;
    QString label;
    bool enabled = true;
    // Shown under the label while the item is disabled.
    QString secondLine;
};
QList<MoreMenuItem> moreMenuItems(const AppBarFacts& facts);

// Tooltips of the guarded controls.
QString settingsTooltip(const AppBarFacts& facts);
QString firmwareTooltip(const AppBarFacts& facts);
QString stressTestTooltip(const AppBarFacts& facts);
bool firmwareEnabled(const AppBarFacts& facts);
bool stressTestEnabled(const AppBarFacts& facts);

// "10M RANGE DASHBOARD", or "COMPETITION DASHBOARD".
QString dashboardTitle(bool competition, shell::RangeType range);
// The Exit Competition confirmation: blanks around it are ignored, any case.
bool exitConfirmationMatches(const QString& typed);
using shell::rangeDistanceMetres;

} // namespace tarvex::range
