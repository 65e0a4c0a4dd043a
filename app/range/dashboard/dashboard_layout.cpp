/*
 * Holds the dashboard's layout and visibility rules as plain functions of sizes and facts, apart
 * from the widgets that use them. The window width picks a width class and the lane grid's
 * columns, while AppBarFacts decides which controls appear, which are enabled and what their
 * tooltips say. appBarControls and moreMenuItems belong together: controls dropped from a bar
 * below full width are offered in the menu. The enable functions and the tooltip functions test
 * the same facts and have to change together, or a control would give the wrong reason for being
 * disabled.
 */
#include "range/dashboard/dashboard_layout.h"

#include "competition/competition_labels.h"
#include "range/controller/competition_context.h"

#include <algorithm>
#include <cmath>

namespace tarvex::range
{

QString relayHeaderLabel(const CompetitionContext& context)
{
    // Both values are dereferenced below, so either one missing has to end the function here.
    if (!context.relay || !context.event) {
        return {};
    }
    return QStringLiteral("Relay %1 — %2")
        .arg(context.relay->relayNumber)
        .arg(competition::compEventTitle(*context.event));
}

WidthClass widthClassFor(int width)
{
    // The wider bound is tested first; widths of exactly 1500 and 900 belong to the larger class.
    if (width >= 1500) {
        return WidthClass::full;
    }
    return width >= 900 ? WidthClass::wide : WidthClass::narrow;
}

int laneCardWidth(int width)
{
    // The bound of 900 matches the one in widthClassFor. Moving only one of them would pair large
    // cards with the narrow class, or small cards with the wide one.
    return width >= 900 ? 220 : 160;
}

int laneGridColumns(int width, int laneCount)
{
    const int card = laneCardWidth(width);
    // A row of n cards has only n - 1 gaps, so one spacing is added to the width before dividing
    // by card plus gap. For width 1500 that is (1500 - 32 + 12) / 232, which gives 6.
    const int byWidth = (width - 2 * kLaneGridMargin + kLaneGridSpacing) / (card + kLaneGridSpacing);
    // At least two columns are kept even when only one fits: width 300 gives 280 / 172 = 1, raised
    // to 2.
    int columns = std::clamp(byWidth, 2, 8);
    // When two rows can hold all lanes, the columns shrink to half the lane count, rounded up.
    // With 6 columns available, 8 lanes use 4 and 5 lanes use 3, but 13 lanes keep all 6 and need
    // a third row. The earlier minimum of two keeps this clamp's upper bound from falling below
    // its lower one.
    if (2 * columns >= laneCount) {
        columns = std::clamp((laneCount + 1) / 2, 2, columns);
    }
    return columns;
}

QList<AppBarControl> appBarControls(const AppBarFacts& facts)
{
    const bool practice = !facts.competition;
    const bool full = facts.width == WidthClass::full;
    const bool wide = isWide(facts.width);
    QList<AppBarControl> controls { AppBarControl::identityChip, AppBarControl::players };
    // Controls are appended in call order, and that order is the one on the bar, so a new control
    // must be added at its place in the sequence.
    const auto addIf = [&controls](bool shown, AppBarControl control) {
        if (shown) {
            controls.append(control);
        }
    };
    // Controls that need full width here have a counterpart in moreMenuItems. One added under this
    // condition needs an entry there, or it cannot be reached from a smaller window.
    addIf(practice && full, AppBarControl::squads);
    addIf(practice, AppBarControl::practiceFinals);
    addIf(practice, AppBarControl::academyHistory);
    addIf(practice && full, AppBarControl::pastSessions);
    controls.append(AppBarControl::scan);
    addIf(wide, AppBarControl::laneCounters);
    controls.append(AppBarControl::laneDisplays);
    controls.append(AppBarControl::tvDisplays);
    // Both conditions are needed: a ready display link with no lane display connected leaves
    // nothing to sync.
    addIf(facts.displaySyncReady && facts.laneDisplayCount > 0, AppBarControl::syncAllDisplays);
    addIf(wide, AppBarControl::loadGauge);
    controls.append(AppBarControl::opsButton);
    addIf(full, AppBarControl::opsBrowser);
    addIf(practice && full, AppBarControl::settings);
    addIf(full, AppBarControl::firmwareUpdate);
    addIf(practice && full, AppBarControl::stressTest);
    controls.append(AppBarControl::zeroReviews);
    addIf(!full, AppBarControl::more);
    addIf(facts.competition, AppBarControl::exitCompetition);
    return controls;
}

QString appBarControlName(AppBarControl control)
{
    // The switch has no default, so a compiler that checks enum switches can report a new control
    // without a name. The empty result after it covers values outside the enum.
    switch (control) {
    case AppBarControl::identityChip:
        return QStringLiteral("identityChip");
    case AppBarControl::players:
        return QStringLiteral("playersButton");
    case AppBarControl::squads:
        return QStringLiteral("squadsButton");
    case AppBarControl::practiceFinals:
        return QStringLiteral("practiceFinalsButton");
    case AppBarControl::academyHistory:
        return QStringLiteral("academyHistoryButton");
    case AppBarControl::pastSessions:
        return QStringLiteral("pastSessionsButton");
    case AppBarControl::scan:
        return QStringLiteral("scanButton");
    case AppBarControl::laneCounters:
        return QStringLiteral("laneCounters");
    case AppBarControl::laneDisplays:
        return QStringLiteral("laneDisplaysButton");
    case AppBarControl::tvDisplays:
        return QStringLiteral("tvDisplaysButton");
    case AppBarControl::syncAllDisplays:
        return QStringLiteral("syncAllDisplaysButton");
    case AppBarControl::loadGauge:
        return QStringLiteral("loadGauge");
    case AppBarControl::opsButton:
        return QStringLiteral("opsButton");
    case AppBarControl::opsBrowser:
        return QStringLiteral("opsBrowserButton");
    case AppBarControl::settings:
        return QStringLiteral("settingsButton");
    case AppBarControl::firmwareUpdate:
        return QStringLiteral("firmwareButton");
    case AppBarControl::stressTest:
        return QStringLiteral("stressTestButton");
    case AppBarControl::zeroReviews:
        return QStringLiteral("zeroReviewsButton");
    case AppBarControl::more:
        return QStringLiteral("moreButton");
    case AppBarControl::exitCompetition:
        return QStringLiteral("exitCompetitionButton");
    }
    return {};
}

bool firmwareEnabled(const AppBarFacts& facts)
{
    return !facts.anySessionActive && facts.anyTargetConnected;
}

bool stressTestEnabled(const AppBarFacts& facts)
{
    // A running test keeps the control enabled even if a session starts or the targets drop out,
    // so its panel can still be opened.
    return facts.stressTestRunning || (!facts.anySessionActive && facts.anyTargetConnected);
}

QString settingsTooltip(const AppBarFacts& facts)
{
    return facts.anySessionActive ? QStringLiteral("Stop all sessions to access settings")
                                  : QStringLiteral("Settings");
}

QString firmwareTooltip(const AppBarFacts& facts)
{
    // An active session is reported before a missing target; when both apply, the user is told to
    // stop the sessions first.
    if (facts.anySessionActive) {
        return QStringLiteral("Stop sessions to update firmware");
    }
    return facts.anyTargetConnected ? QStringLiteral("Firmware Update")
                                    : QStringLiteral("Connect targets first");
}

QString stressTestTooltip(const AppBarFacts& facts)
{
    // The running state is checked first, as in stressTestEnabled; otherwise an enabled control
    // could show a reason for being blocked.
    if (facts.stressTestRunning) {
        return QStringLiteral("Stress test running — open panel");
    }
    if (facts.anySessionActive) {
        return QStringLiteral("Stop sessions to run stress test");
    }
    return facts.anyTargetConnected ? QStringLiteral("Stress Test") : QStringLiteral("Connect targets first");
}

QList<MoreMenuItem> moreMenuItems(const AppBarFacts& facts)
{
    const bool practice = !facts.competition;
    QList<MoreMenuItem> items;
    if (practice) {
        items.append({ QStringLiteral("squads"), QStringLiteral("Squads"), true, {} });
        items.append({ QStringLiteral("past_sessions"), QStringLiteral("Past Sessions"), true, {} });
    }
    // This entry and the firmware update are the two that remain in competition mode.
    items.append({ QStringLiteral("ops_browser"), QStringLiteral("Open Ops in browser"), true, {} });
    if (practice) {
        items.append({ QStringLiteral("settings"), QStringLiteral("Settings"), !facts.anySessionActive,
            facts.anySessionActive ? QStringLiteral("Stop all sessions to access") : QString() });
    }
    // One result drives both the enabled flag and the second line, so the line is empty exactly
    // when the item is enabled.
    const bool ota = firmwareEnabled(facts);
    items.append({ QStringLiteral("ota"), QStringLiteral("Firmware Update"), ota,
        ota ? QString()
            : (facts.anySessionActive ? QStringLiteral("Stop sessions to update firmware")
                                      : QStringLiteral("Connect targets first")) });
    if (practice) {
        items.append({ QStringLiteral("stress"),
            facts.stressTestRunning ? QStringLiteral("Stress test (running)") : QStringLiteral("Stress Test"),
            stressTestEnabled(facts), {} });
    }
    return items;
}

QString dashboardTitle(bool competition, shell::RangeType range)
{
    if (competition) {
        return QStringLiteral("COMPETITION DASHBOARD");
    }
    return QStringLiteral("%1M RANGE DASHBOARD").arg(rangeDistanceMetres(range));
}

bool exitConfirmationMatches(const QString& typed)
{
    // Only the outer blanks are removed: " exit " matches, while "ex it" and an empty input do
    // not.
    return typed.trimmed().toUpper() == QStringLiteral("EXIT");
}

} // namespace tarvex::range
