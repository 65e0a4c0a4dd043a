/*
 * Turns the state of a final into what the board shows: texts, tile zoom, the choice of screen,
 * ordered lists of finalists and the champion hold. The functions are free and keep nothing
 * between calls but a constant label table, so results follow from the arguments, except that
 * drawable shots are stamped with the current time. The lists are copies, so sorting or filtering
 * them leaves the state's own ranking as it was. For a champion, decideFinalsHold judges the
 * arriving state, finalsHoldFor gathers the name, lane and shot, and finalsScreenFor picks the
 * reveal while its holding flag is set.
 */
#include "tv/ui/tv_finals_rules.h"

#include "training/stored_names.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace tarvex::tv
{

namespace
{

// Wraps a bare position and score in the Shot type. The whole-number score is rounded down, never
// up: 10.9 gives 10, with 10.9 kept in decimalScore. The timestamp is the moment of conversion, so
// converting the same shot twice gives two Shots that differ in it.
training::Shot finalsDrawable(double x, double y, double score)
{
    training::Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = static_cast<int>(std::floor(score));
    shot.decimalScore = score;
    shot.isInnerTen = false;
    shot.type = training::ShotType::match;
    shot.timestamp = QDateTime::currentDateTime();
    return shot;
}

// The radius finalsTileZoom scales against, so it must be in the same unit as the shot positions.
// Events without a case of their own share the default.
double finalsFaceRadius(training::EventType event)
{
    switch (event) {
    case training::EventType::airPistol10m:
        return 77.75;
    case training::EventType::airRifle10m:
        return 22.75;
    case training::EventType::rifleProne50m:
    case training::EventType::rifle3P50m:
        return 77.2;
    default:
        return 250.0;
    }
}

QString finalsEventName(training::EventType event)
{
    switch (event) {
    case training::EventType::airPistol10m:
        return QStringLiteral("10m Air Pistol");
    case training::EventType::airRifle10m:
        return QStringLiteral("10m Air Rifle");
    case training::EventType::sportsPistol25m:
        return QStringLiteral("25m Sports Pistol");
    case training::EventType::standardPistol25m:
        return QStringLiteral("25m Standard Pistol");
    case training::EventType::centreFire25m:
        return QStringLiteral("25m Centre Fire Pistol");
    case training::EventType::rapidFire25m:
        return QStringLiteral("25m Rapid Fire Pistol");
    case training::EventType::rifleProne50m:
        return QStringLiteral("50m Rifle Prone");
    case training::EventType::rifle3P50m:
        return QStringLiteral("50m Rifle 3P");
    case training::EventType::freePistol50m:
        return QStringLiteral("50m Free Pistol");
    }
    // Reached only by a value outside the listed cases. With no default label in the switch, a
    // compiler that warns about unhandled enumerators can point at an event added later.
    return QStringLiteral("10m Air Rifle");
}

} // namespace

QString finalsStageLabel(const QString& stage)
{
    static const QList<std::pair<QString, QString>> labels {
        { QStringLiteral("setup"), QStringLiteral("Setup") },
        { QStringLiteral("presentation"), QStringLiteral("Sighting") },
        { QStringLiteral("series1"), QStringLiteral("Series 1") },
        { QStringLiteral("series2"), QStringLiteral("Series 2") },
        { QStringLiteral("singles"), QStringLiteral("Single Shots") },
        { QStringLiteral("shootOff"), QStringLiteral("Shoot-Off") },
        { QStringLiteral("medalMatch"), QStringLiteral("Medal Match") },
        { QStringLiteral("complete"), QStringLiteral("Complete") },
        { QStringLiteral("aborted"), QStringLiteral("Aborted") },
    };
    // A linear search is enough for a table this short. The match is exact and case-sensitive, so
    // "Setup" is not found and comes back unchanged through the last return.
    for (const auto& [name, label] : labels) {
        if (name == stage) {
            return label;
        }
    }
    return stage;
}

training::EventType finalsEventType(const QString& weapon)
{
    // An unknown name yields an empty optional, which value_or turns into the air rifle, so
    // callers need no error path.
    return training::tryFromStoredName<training::EventType>(weapon).value_or(
        training::EventType::airRifle10m);
}

QString finalsEventTitle(const QString& weapon)
{
    // Must come before the lookup: finalsEventType would turn an empty weapon into the air rifle
    // and the title would name an event nobody chose.
    if (weapon.isEmpty()) {
        return QStringLiteral("Final");
    }
    return finalsEventName(finalsEventType(weapon)) + QStringLiteral(" Final");
}

QString formatCountdown(int seconds)
{
    const int minutes = static_cast<int>(std::floor(seconds / 60.0));
    // Adding 60 before the second remainder keeps the result within 0 to 59, because % in C++
    // takes the sign of its left operand. For 75 the minutes are 1 and the rest is 15, which gives
    // 1:15.
    const int rest = ((seconds % 60) + 60) % 60;
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

bool countdownIsUrgent(int seconds)
{
    // Zero is left out, so the urgent look ends when the countdown reaches 0.
    return seconds >= 1 && seconds <= 10;
}

int finalsPipCount(const QString& stage)
{
    if (stage == QLatin1String("series1") || stage == QLatin1String("series2")) {
        return 5;
    }
    if (stage == QLatin1String("singles") || stage == QLatin1String("medalMatch")
        || stage == QLatin1String("shootOff")) {
        return 1;
    }
    return 0;
}

QString shootOffBannerText(const QList<int>& lanes)
{
    QStringList parts;
    for (int lane : lanes) {
        parts.append(QStringLiteral("Lane %1").arg(lane));
    }
    // One lane gives no " vs ", and an empty list leaves just the prefix.
    return QStringLiteral("SHOOT-OFF — ") + parts.join(QStringLiteral(" vs "));
}

// The farthest point from the centre decides the zoom. Without the clamp, that point times the
// zoom would equal the face radius divided by 2.5, which leaves room around the group. Air rifle
// with a farthest point at 5: 22.75 / 12.5 gives 1.82. At 20 the quotient is 0.455 and the clamp
// raises it to 1, so the face is never shrunk.
double finalsTileZoom(const QList<QPointF>& points, training::EventType event)
{
    if (points.isEmpty()) {
        return 1.0;
    }
    double r = 0.0;
    for (const QPointF& p : points) {
        r = std::max(r, std::hypot(p.x(), p.y()));
    }
    // Catches a tiny or zero radius before the division below. A group just outside this limit can
    // reach 3.5, so the fixed 3 is not the largest zoom.
    if (r < 0.5) {
        return 3.0;
    }
    return std::clamp(finalsFaceRadius(event) / (r * 2.5), 1.0, 3.5);
}

QList<QPointF> finalsPointsOf(const QList<display_protocol::FinalsLaneShot>& shots)
{
    QList<QPointF> points;
    points.reserve(shots.size());
    for (const display_protocol::FinalsLaneShot& shot : shots) {
        points.append(QPointF(shot.x, shot.y));
    }
    return points;
}

QList<training::Shot> finalsDrawableShots(const QList<display_protocol::FinalsLaneShot>& shots)
{
    QList<training::Shot> drawable;
    drawable.reserve(shots.size());
    for (const display_protocol::FinalsLaneShot& shot : shots) {
        drawable.append(finalsDrawable(shot.x, shot.y, shot.s));
    }
    return drawable;
}

QList<training::Shot> finalsDrawableShots(const std::optional<FinalsShootOffShot>& shot)
{
    // Both coordinates are needed; a missing score alone does not hide the shot, it is drawn with
    // 0.
    if (!shot || !shot->x || !shot->y) {
        return {};
    }
    return { finalsDrawable(*shot->x, *shot->y, shot->score.value_or(0.0)) };
}

// The order of the checks is the priority. Holding comes before the champion test, otherwise the
// results would replace the reveal at once. The champion comes before windowOpen, so a window
// still open does not bring the tiles back.
FinalsScreen finalsScreenFor(const std::optional<display_protocol::TvFinalsState>& state, bool holding)
{
    if (!state) {
        return FinalsScreen::waiting;
    }
    if (holding) {
        return FinalsScreen::reveal;
    }
    if (state->champion) {
        return FinalsScreen::results;
    }
    if (state->windowOpen) {
        // The duel screen needs exactly two lanes; any other count falls back to tiles.
        return state->medalDuel && state->medalDuel->size() == 2 ? FinalsScreen::duel : FinalsScreen::tiles;
    }
    return FinalsScreen::standings;
}

bool finalsRunning(const std::optional<display_protocol::TvFinalsState>& state)
{
    return state && state->stage != QLatin1String("complete") && state->stage != QLatin1String("aborted");
}

QList<display_protocol::TvFinalsEntry> finalsActiveByLane(const display_protocol::TvFinalsState& state)
{
    QList<display_protocol::TvFinalsEntry> entries;
    for (const display_protocol::TvFinalsEntry& entry : state.ranking) {
        if (!entry.eliminated) {
            entries.append(entry);
        }
    }
    // Stable, so entries with the same lane number keep their ranking order.
    std::stable_sort(entries.begin(), entries.end(),
        [](const display_protocol::TvFinalsEntry& a, const display_protocol::TvFinalsEntry& b) {
            return a.lane < b.lane;
        });
    return entries;
}

QList<display_protocol::TvFinalsEntry> finalsTileEntries(const display_protocol::TvFinalsState& state)
{
    QList<display_protocol::TvFinalsEntry> entries = finalsActiveByLane(state);
    if (!state.shootOffLanes.isEmpty()) {
        // Removing from the list that is already sorted keeps the lane order, so no second sort is
        // needed.
        entries.removeIf([&state](const display_protocol::TvFinalsEntry& entry) {
            return !state.shootOffLanes.contains(entry.lane);
        });
    }
    return entries;
}

QList<display_protocol::TvFinalsEntry> finalsResultOrder(const display_protocol::TvFinalsState& state)
{
    QList<display_protocol::TvFinalsEntry> entries = state.ranking;
    std::stable_sort(entries.begin(), entries.end(),
        [](const display_protocol::TvFinalsEntry& a, const display_protocol::TvFinalsEntry& b) {
            // A missing rank counts as 99, which puts it behind the placed finalists as long as
            // real ranks stay below 99. Ranks 2, none, 1 come out as 1, 2, none.
            return a.finalRank.value_or(99) < b.finalRank.value_or(99);
        });
    return entries;
}

QList<display_protocol::TvFinalsEntry> finalsDuelPair(const display_protocol::TvFinalsState& state)
{
    QList<display_protocol::TvFinalsEntry> pair;
    if (!state.medalDuel) {
        return pair;
    }
    // Looks each duel lane up in the ranking and takes the first entry that matches. A lane with
    // no entry is skipped, so the result can hold fewer than two finalists and callers must check
    // its size.
    for (int lane : *state.medalDuel) {
        for (const display_protocol::TvFinalsEntry& entry : state.ranking) {
            if (entry.lane == lane) {
                pair.append(entry);
                break;
            }
        }
    }
    // With equal totals the stable sort keeps the order of medalDuel.
    std::stable_sort(pair.begin(), pair.end(),
        [](const display_protocol::TvFinalsEntry& a, const display_protocol::TvFinalsEntry& b) {
            return a.cumulative > b.cumulative;
        });
    return pair;
}

FinalsGridShape finalsGridShape(int tiles)
{
    FinalsGridShape shape;
    shape.columns = std::clamp(tiles, 1, 4);
    // Rounds the division up: 5 tiles give 4 columns and (5 + 3) / 4 = 2 rows. For 0 tiles the
    // columns are already 1 and the clamp lifts the rows to 1, so neither is ever zero.
    shape.rows = std::clamp((tiles + shape.columns - 1) / shape.columns, 1, 4);
    return shape;
}

QString medalBadgeText(int place)
{
    switch (place) {
    case 1:
        return QStringLiteral("GOLD");
    case 2:
        return QStringLiteral("SILVER");
    case 3:
        return QStringLiteral("BRONZE");
    default:
        return QStringLiteral("%1 PLACE").arg(place);
    }
}

FinalsHoldDecision decideFinalsHold(const display_protocol::TvFinalsState& incoming, bool holdRunning,
    bool championTakenBefore, bool stateShown)
{
    // Tested first so that an aborted final never starts a hold, even if its state carries a
    // champion.
    if (incoming.stage == QLatin1String("aborted")) {
        return FinalsHoldDecision::apply;
    }
    // A hold starts once per champion: none may be running, none taken before, the state must ask
    // for a positive time, and a board must already be on show to be held.
    if (!holdRunning && !championTakenBefore && incoming.champion && incoming.holdSeconds > 0 && stateShown) {
        return FinalsHoldDecision::hold;
    }
    if (!holdRunning) {
        return FinalsHoldDecision::showNow;
    }
    // Reached only while a hold is running.
    return FinalsHoldDecision::apply;
}

FinalsHold finalsHoldFor(
    const display_protocol::TvFinalsState& held, const display_protocol::TvFinalsState& incoming)
{
    FinalsHold hold;
    hold.name = incoming.champion ? incoming.champion->goldName : QString();
    // The held board is searched first, so the score is the last shot shown there, even if the new
    // state has a later one. The search goes by name, and the first match wins. Without a match,
    // lane stays 0 and score empty.
    for (const display_protocol::TvFinalsState* state : { &held, &incoming }) {
        for (const display_protocol::TvFinalsEntry& entry : state->ranking) {
            if (entry.name == hold.name) {
                hold.lane = entry.lane;
                hold.score = entry.lastShot;
                return hold;
            }
        }
    }
    return hold;
}

} // namespace tarvex::tv
