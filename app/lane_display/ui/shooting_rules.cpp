/*
 * Derives the shooting screen's colours, texts and counts from display state, shots and event. The
 * functions keep no state between calls, so the same input gives the same output and they can be
 * called in any order. Several of them lean on one series layout: seriesRowCount and seriesRowSize
 * define the rows, currentSeriesRow walks them, and shootOffTileOf maps a shot count onto the
 * finals rows. Missing values mostly come back as an empty optional or a default, which leaves the
 * caller to decide what to draw.
 */
#include "lane_display/ui/shooting_rules.h"

#include "shell/shared_formatters.h"
#include "training/event_rules.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tarvex::lane_display
{

using training::EventType;
using training::MatchMode;
using training::MatchPhase;
using training::Shot;

// Checks run from narrow to wide, and a square window counts as portrait. Portrait gives phone
// until the shorter side reaches 1200, and desktop from there. Landscape gives tablet below a
// width of 1100, so a phone held sideways at 800 x 400 gets the tablet body, while 1280 x 720 gets
// desktop.
LayoutTier layoutTierFor(double width, double height)
{
    const double shorter = std::min(width, height);
    const bool landscape = width > height;
    if (shorter < 600 && !landscape) {
        return LayoutTier::phone;
    }
    if (width < 600 && landscape) {
        return LayoutTier::tablet;
    }
    if (shorter >= 600 && shorter < 1200 && !landscape) {
        return LayoutTier::phone;
    }
    if (width >= 1100) {
        return LayoutTier::desktop;
    }
    return LayoutTier::tablet;
}

QColor phaseColour(MatchPhase phase)
{
    switch (phase) {
    case MatchPhase::preparation:
        return laneColours::grey;
    case MatchPhase::sighting:
        return laneColours::blue;
    case MatchPhase::match:
        return laneColours::green;
    case MatchPhase::complete:
        return laneColours::gold;
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return laneColours::grey;
}

QString phaseName(MatchPhase phase)
{
    switch (phase) {
    case MatchPhase::preparation:
        return QStringLiteral("Preparation");
    case MatchPhase::sighting:
        return QStringLiteral("Sighting");
    case MatchPhase::match:
        return QStringLiteral("Match");
    case MatchPhase::complete:
        return QStringLiteral("Complete");
    }
    return {};
}

bool displayUsesDecimal(const DisplayState& state)
{
    // National rules come first and force whole scores, even in a final or with the air rifle
    // setting on.
    if (state.isNationalRules) {
        return false;
    }
    const MatchMode mode = state.displayMatchMode();
    if (mode == MatchMode::finals || mode == MatchMode::txFinalsComp || mode == MatchMode::shadowFinals) {
        return true;
    }
    // Outside finals the setting matters for 10 m air rifle alone; other events show whole scores
    // whatever it says.
    return state.displayEventType() == EventType::airRifle10m && state.useDecimalScoringForAR;
}

int sessionTotalShots(const DisplayState& state)
{
    return state.session ? state.session->totalShots : 60;
}

namespace
{

// Red below 7, orange below 9, blue below 10; a ten is gold when it counts as inner.
QColor scoreBandColour(const Shot& shot, bool innerTen)
{
    if (shot.score < 7) {
        return laneColours::red;
    }
    if (shot.score < 9) {
        return laneColours::orange;
    }
    if (shot.score < 10) {
        return laneColours::blue;
    }
    return innerTen ? laneColours::gold : laneColours::green;
}

} // namespace

QColor seriesTileColour(const Shot& shot)
{
    // A ten of 10.5 or more is gold here even without the inner ten flag. The same shot is green
    // in tableScoreColour, which looks at the flag alone. Below a score of 10 the argument has no
    // effect.
    return scoreBandColour(shot, shot.isInnerTen || shot.decimalScore >= 10.5);
}

QColor tableScoreColour(const Shot& shot)
{
    return scoreBandColour(shot, shot.isInnerTen);
}

QColor lastShotColour(const Shot& shot, std::optional<double> minimum, bool bannerBands)
{
    // With a minimum the whole-number bands are skipped and the decimal score is compared: against
    // 9.5, a 9.5 is green and a 9.4 is red.
    if (minimum) {
        return shot.decimalScore >= *minimum ? laneColours::green : laneColours::red;
    }
    if (shot.score >= 10) {
        return shot.isInnerTen ? laneColours::gold : laneColours::green;
    }
    if (shot.score == 9) {
        return laneColours::blue;
    }
    // The banner has no red band, so a 6 is orange there and red on the card.
    if (bannerBands || shot.score >= 7) {
        return laneColours::orange;
    }
    return laneColours::red;
}

QString summedScoreText(const QList<Shot>& shots, bool decimal)
{
    // Both sums are built in one pass and handed over together; the decimal flag goes to the
    // formatter with them.
    int integer = 0;
    double sum = 0.0;
    for (const Shot& shot : shots) {
        integer += shot.score;
        sum += shot.decimalScore;
    }
    return shell::formatScoreLabel(integer, decimal, sum);
}

namespace
{

bool finiteShot(const Shot& shot)
{
    return std::isfinite(shot.x) && std::isfinite(shot.y);
}

} // namespace

// Count, totals and average cover every shot, while the position figures use only shots with
// finite coordinates. For shots at (0, 0) and (3, 4), windage is 1.5, elevation 2, max spread 5
// and mean radius 2.5.
ShotStatistics shotStatistics(const QList<Shot>& shots)
{
    ShotStatistics stats;
    stats.count = static_cast<int>(shots.size());
    // Returning here keeps the average below from dividing by zero.
    if (shots.isEmpty()) {
        return stats;
    }
    QList<Shot> placed;
    for (const Shot& shot : shots) {
        stats.integerTotal += shot.score;
        stats.decimalTotal += shot.decimalScore;
        // One NaN or infinite coordinate would spoil the means and every distance taken from them,
        // so such a shot counts for the score only.
        if (finiteShot(shot)) {
            placed.append(shot);
        }
    }
    stats.average = stats.decimalTotal / stats.count;
    if (placed.isEmpty()) {
        return stats;
    }
    double sumX = 0.0;
    double sumY = 0.0;
    for (const Shot& shot : placed) {
        sumX += shot.x;
        sumY += shot.y;
    }
    const double n = static_cast<double>(placed.size());
    // The mean point has to be known before the loop below, which measures each radius from it.
    stats.windage = sumX / n;
    stats.elevation = sumY / n;
    double radii = 0.0;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const Shot& a = placed.at(i);
        radii += std::hypot(a.x - stats.windage, a.y - stats.elevation);
        // Starting at i + 1 visits each pair once. With a single placed shot there is no pair, and
        // the spread stays 0.
        for (qsizetype j = i + 1; j < placed.size(); ++j) {
            const Shot& b = placed.at(j);
            stats.maxSpread = std::max(stats.maxSpread, std::hypot(a.x - b.x, a.y - b.y));
        }
    }
    stats.meanRadius = radii / n;
    return stats;
}

QString signedMillimetres(double value)
{
    // A mean that rounds to zero reads "+0.00", never "-0.00".
    const QString text = QString::number(value, 'f', 2);
    if (text == QLatin1String("-0.00")) {
        return QStringLiteral("+0.00");
    }
    return value >= 0.0 ? QLatin1Char('+') + text : text;
}

MatchTotals matchTotals(const QList<Shot>& matchShots)
{
    MatchTotals totals;
    totals.count = static_cast<int>(matchShots.size());
    for (const Shot& shot : matchShots) {
        totals.integerTotal += shot.score;
        totals.decimalTotal += shot.decimalScore;
        totals.innerTens += shot.isInnerTen ? 1 : 0;
        // Tens include the inner ones; the two counts overlap and must not be added together.
        totals.tens += shot.score > 9 ? 1 : 0;
    }
    return totals;
}

std::optional<Shot> lastShotOf(const DisplayState& state)
{
    // Only the sighting phase puts the sighting list first. Just after the change to match, the
    // match list is still empty, so the last sighting shot stays on show until the first match
    // shot arrives.
    const bool sighting = state.phase == MatchPhase::sighting;
    const QList<Shot>& current = sighting ? state.sightingShots : state.matchShots;
    const QList<Shot>& other = sighting ? state.matchShots : state.sightingShots;
    if (!current.isEmpty()) {
        return current.last();
    }
    if (!other.isEmpty()) {
        return other.last();
    }
    return std::nullopt;
}

namespace
{

// The same three modes are spelled out in displayUsesDecimal and seriesRowCount; the lists have to
// agree, or a final gets the wrong row sizes or score format.
bool finalsRows(MatchMode mode)
{
    return mode == MatchMode::finals || mode == MatchMode::txFinalsComp || mode == MatchMode::shadowFinals;
}

} // namespace

int seriesRowCount(MatchMode mode, EventType event, int matchShots)
{
    const bool pistol25 = training::is25mEvent(event);
    switch (mode) {
    case MatchMode::practice: {
        // Must equal the row size seriesRowSize gives for practice, or the rows would not hold the
        // shots.
        const int per = pistol25 ? 5 : 10;
        // Rounds up, with at least six rows: 61 shots at 10 per row give (61 + 9) / 10 = 7.
        return std::max(6, (matchShots + per - 1) / per);
    }
    case MatchMode::match40:
        return pistol25 ? 6 : 4;
    case MatchMode::finals:
    case MatchMode::txFinalsComp:
    case MatchMode::shadowFinals:
        return event == EventType::rapidFire25m ? 12 : 9;
    default:
        return pistol25 ? 12 : 6;
    }
}

int seriesRowSize(MatchMode mode, EventType event, int row)
{
    if (training::is25mEvent(event)) {
        return 5;
    }
    if (finalsRows(mode)) {
        // Two rows of five, then pairs: over nine rows that makes 2 x 5 + 7 x 2 = 24 shots.
        return row < 2 ? 5 : 2;
    }
    return 10;
}

// Adds up row sizes until the sum passes the shots fired. In a nine-row final after 12 shots the
// sums run 5, 10, 12, 14, so the result is row 3, counted from zero.
std::optional<int> currentSeriesRow(MatchMode mode, EventType event, int matchShots)
{
    const int rows = seriesRowCount(mode, event, matchShots);
    int cumulative = 0;
    for (int row = 0; row < rows; ++row) {
        cumulative += seriesRowSize(mode, event, row);
        if (cumulative > matchShots) {
            return row;
        }
    }
    return std::nullopt;
}

namespace
{

// Accepts a whole value stored as a floating-point number too, such as 14.0. Anything that is
// absent, not a number or fractional gives no value instead of an exception.
std::optional<int> wholeNumberOf(const Json& entry, const char* key)
{
    if (!entry.is_object()) {
        return std::nullopt;
    }
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number()) {
        return std::nullopt;
    }
    const double value = it->get<double>();
    // The limit of 1e9 keeps the cast below within the range of a 32-bit int.
    if (!std::isfinite(value) || value != std::floor(value) || std::abs(value) > 1e9) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace

ShootOffTile shootOffTileOf(const Json& entry)
{
    ShootOffTile tile;
    const std::optional<int> after = wholeNumberOf(entry, "afterShot");
    // Only even counts from 12 to 24 close a pair row in the finals layout of seriesRowSize. 12
    // gives row 2, 14 gives row 3 and 24 gives row 8; anything else keeps -1.
    if (after && *after >= 12 && *after <= 24 && *after % 2 == 0) {
        tile.rowKey = (*after - 12) / 2 + 2;
    }
    tile.round = wholeNumberOf(entry, "round");
    if (entry.is_object()) {
        const auto it = entry.find("score");
        // Read apart from wholeNumberOf because a score may have a fraction.
        if (it != entry.end() && it->is_number() && std::isfinite(it->get<double>())) {
            tile.score = it->get<double>();
        }
    }
    return tile;
}

QList<ShootOffTile> shootOffsForRow(const QList<Json>& entries, int rowKey)
{
    QList<ShootOffTile> tiles;
    for (const Json& entry : entries) {
        const ShootOffTile tile = shootOffTileOf(entry);
        // Passing -1 collects the entries that fit no finals row.
        if (tile.rowKey == rowKey) {
            tiles.append(tile);
        }
    }
    std::stable_sort(tiles.begin(), tiles.end(), [](const ShootOffTile& a, const ShootOffTile& b) {
        return a.round && b.round && *a.round < *b.round;
    });
    return tiles;
}

bool hasRealShooterName(const std::optional<ShooterConfig>& shooter)
{
    if (!shooter || shooter->name.isEmpty() || shooter->name == QLatin1String("Unknown")) {
        return false;
    }
    // Compiled once and reused. "Lane 4" and "lane12" match as placeholders, while "Lane Smith"
    // does not, since only digits may follow.
    static const QRegularExpression placeholder(
        QStringLiteral("^Lane\\s*\\d+$"), QRegularExpression::CaseInsensitiveOption);
    return !placeholder.match(shooter->name).hasMatch();
}

std::optional<QString> positionText(int rank, int totalShooters)
{
    // Both numbers must be positive, so an unset rank or an empty field shows no position: 3 of 24
    // reads "3 / 24".
    if (rank > 0 && totalShooters > 0) {
        return QString::number(rank) + QStringLiteral(" / ") + QString::number(totalShooters);
    }
    return std::nullopt;
}

std::optional<QString> positionGapText(double gapNext, double gapLeader)
{
    // The small threshold treats rounding noise as no gap, so a leader or a tie gets no text. Gaps
    // of 0.4 and 1.2 read "-0.4 (-1.2)".
    if (gapNext > 0.0001) {
        return QStringLiteral("-") + QString::number(gapNext, 'f', 1) + QStringLiteral(" (-")
            + QString::number(gapLeader, 'f', 1) + QLatin1Char(')');
    }
    return std::nullopt;
}

std::optional<QString> finalsClockText(int remainingSeconds, const QString& label)
{
    if (remainingSeconds < 0) {
        return std::nullopt;
    }
    // Seconds are padded to two digits and minutes are not: 65 gives "1:05".
    QString text = QString::number(remainingSeconds / 60) + QLatin1Char(':')
        + QStringLiteral("%1").arg(remainingSeconds % 60, 2, 10, QLatin1Char('0'));
    if (!label.isEmpty()) {
        text += QStringLiteral(" \u00B7 ") + label.toUpper();
    }
    return text;
}

bool finalsClockUrgent(int remainingSeconds)
{
    return remainingSeconds >= 1 && remainingSeconds <= 10;
}

QString matchCompleteText(const DisplayState& state)
{
    const bool decimal = displayUsesDecimal(state);
    const MatchTotals totals = matchTotals(state.matchShots);
    QString text = QStringLiteral("MATCH COMPLETE \u2014 ")
        + (decimal ? QString::number(totals.decimalTotal, 'f', 1) : QString::number(totals.integerTotal));
    // The suffix is dropped at zero inner tens, so no "-0x" appears.
    if (totals.innerTens > 0) {
        text += QLatin1Char('-') + QString::number(totals.innerTens) + QLatin1Char('x');
    }
    return text;
}

QString blackBoxSyncText(const target::ReconcileResult& result)
{
    // A negative count stands for no answer and must be caught first, or it would be printed as a
    // count further down.
    if (result.espMatch < 0) {
        return QStringLiteral("Black Box: target not responding");
    }
    // Checked before synced, so recovered shots are reported even when the result is also in sync.
    if (result.sent >= 1) {
        return QStringLiteral("Black Box: ") + QString::number(result.sent)
            + QStringLiteral(" shots recovered");
    }
    if (result.synced) {
        return QStringLiteral("Black Box: in sync \u2014 target archive matches this session");
    }
    // The pair is match shots, then sighting shots.
    return QStringLiteral("Black Box: counts differ \u2014 target has ") + QString::number(result.espMatch)
        + QLatin1Char('/') + QString::number(result.espSight);
}

TargetViewShots targetViewShots(const DisplayState& state)
{
    TargetViewShots view;
    // False without a session, and also when the session's type is not a known mode name.
    const bool configuredMode
        = state.session.has_value() && training::tryFromValueName<MatchMode>(state.session->type).has_value();
    view.sighting = state.phase == MatchPhase::sighting || !configuredMode
        || state.displayMatchMode() == MatchMode::practice;
    const bool frozen = state.endStage == EndStage::frozenLive;
    if (state.phase == MatchPhase::sighting) {
        view.shots = state.sightingShots;
        return view;
    }
    // During the match the option swaps in the sighting shots; with none fired, the match shots
    // are drawn after all.
    if (state.phase == MatchPhase::match && state.options.showSightingShots
        && !state.sightingShots.isEmpty()) {
        view.shots = state.sightingShots;
        return view;
    }
    if (state.phase != MatchPhase::complete || frozen) {
        view.shots = state.displayFinalsShots();
        // If 24 match shots exist and the last 2 are shown, the offset is 22, so numbering carries
        // on from the whole match. The clamp keeps it from going negative when the shown list is
        // longer.
        view.shotNumberOffset = std::max(0, static_cast<int>(state.matchShots.size() - view.shots.size()));
        return view;
    }
    // A finished match that is not frozen shows every match shot, so the offset stays 0.
    view.shots = state.matchShots;
    return view;
}

} // namespace tarvex::lane_display
