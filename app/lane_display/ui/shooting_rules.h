#pragma once

#include "lane_display/display_state.h"
#include "platform/json.h"
#include "shell/ui/dark_theme.h"
#include "target/comp_reconcile.h"
#include "training/event_type.h"
#include "training/match_mode.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace tarvex::lane_display
{

// The body class of the shooting screen, by window size.
enum class LayoutTier { phone, tablet, desktop };
// The view the shooting screen shows.
enum class FocusMode { normal, focus, full };

LayoutTier layoutTierFor(double width, double height);

namespace laneColours
{
inline const QColor& green = shell::palette::success;
inline const QColor gold { 0xD2, 0x99, 0x22 };
inline const QColor& blue = shell::palette::secondary;
inline const QColor& orange = shell::palette::primary;
inline const QColor& red = shell::palette::error;
inline const QColor steelBlue { 0x46, 0x82, 0xB4 };
inline const QColor& grey = shell::palette::textFaint;
inline const QColor& backGrey = shell::palette::textMuted;
inline const QColor warningRed { 0xB7, 0x1C, 0x1C };
inline const QColor indigo { 0x53, 0x6D, 0xFE };
} // namespace laneColours

QColor phaseColour(training::MatchPhase phase);
// "Preparation", "Sighting", "Match" or "Complete".
QString phaseName(training::MatchPhase phase);

// Scores as the state decides to show them.
bool displayUsesDecimal(const DisplayState& state);
// Shots per session: the session's own count, 60 without one.
int sessionTotalShots(const DisplayState& state);

// Colour of a shot tile in the series list.
QColor seriesTileColour(const training::Shot& shot);
// Colour of a shot row in the shot table.
QColor tableScoreColour(const training::Shot& shot);
// Colour of the last-shot banner (bannerBands) or card; a minimum per shot decides alone.
QColor lastShotColour(const training::Shot& shot, std::optional<double> minimum, bool bannerBands);

// The summed scores of a list, as one score text.
QString summedScoreText(const QList<training::Shot>& shots, bool decimal);

// The numbers of the statistics block of the shot table; millimetres.
struct ShotStatistics {
    int count = 0;
    int integerTotal = 0;
    double decimalTotal = 0.0;
    double average = 0.0;
    double windage = 0.0;
    double elevation = 0.0;
    double maxSpread = 0.0;
    double meanRadius = 0.0;
};
ShotStatistics shotStatistics(const QList<training::Shot>& shots);
// "+0.50" or "-1.23".
QString signedMillimetres(double value);

// Totals over the match shots only.
struct MatchTotals {
    int count = 0;
    int integerTotal = 0;
    double decimalTotal = 0.0;
    int innerTens = 0;
    int tens = 0;
};
MatchTotals matchTotals(const QList<training::Shot>& matchShots);

// The last shot of the current phase's list, else of the other one.
std::optional<training::Shot> lastShotOf(const DisplayState& state);

// The series rows of the list.
int seriesRowCount(training::MatchMode mode, training::EventType event, int matchShots);
int seriesRowSize(training::MatchMode mode, training::EventType event, int row);
// The row that takes the next shot; none when every row is full.
std::optional<int> currentSeriesRow(training::MatchMode mode, training::EventType event, int matchShots);

// A shoot-off shot as the state keeps it, with its row: -1 for the separate row.
struct ShootOffTile {
    int rowKey = -1;
    std::optional<int> round;
    std::optional<double> score;
};
ShootOffTile shootOffTileOf(const Json& entry);
// Per row key, in the order of their rounds (entries without a round keep their place).
QList<ShootOffTile> shootOffsForRow(const QList<Json>& entries, int rowKey);

// Header texts.
bool hasRealShooterName(const std::optional<ShooterConfig>& shooter);
std::optional<QString> positionText(int rank, int totalShooters);
std::optional<QString> positionGapText(double gapNext, double gapLeader);
std::optional<QString> finalsClockText(int remainingSeconds, const QString& label);
// Red while 1 to 10 seconds remain.
bool finalsClockUrgent(int remainingSeconds);

// "MATCH COMPLETE — 582" or "MATCH COMPLETE — 104.6-3x".
QString matchCompleteText(const DisplayState& state);
// The snack bar of a Black Box check.
QString blackBoxSyncText(const target::ReconcileResult& result);

// Shots the target view draws, and the number of match shots before the first of them.
struct TargetViewShots {
    QList<training::Shot> shots;
    bool sighting = false;
    int shotNumberOffset = 0;
};
TargetViewShots targetViewShots(const DisplayState& state);

} // namespace tarvex::lane_display
