/*
 * Translates a lane's state, and the figures for clock, server load and displays, into the words,
 * colours and bar counts on the dashboard cards. Status and signal work in two steps: a function
 * first reduces the lane to a CardStatus or a number of bars, and a second one maps that to a text
 * or colour. Progress text and score both branch on the sighting phase, so the two halves of a
 * card's row describe the same shots. All functions compute from their arguments alone and can be
 * called in any order.
 */
#include "range/dashboard/lane_card_model.h"

#include "range/controller/lane_labels.h"
#include "shell/shared_formatters.h"
#include "training/event_type.h"

#include <QStringList>

namespace tarvex::range
{

CardStatus cardStatus(const LaneState& lane)
{
    // A lost link hides the lane's own status, even a live or paused one. A lane with no known
    // address has no link to lose and falls through to the switch.
    if (!lane.connected && lane.targetIp) {
        return CardStatus::disconnected;
    }
    switch (laneStatus(lane)) {
    case LaneStatus::empty:
        return CardStatus::empty;
    case LaneStatus::ready:
        return CardStatus::ready;
    case LaneStatus::live:
        return CardStatus::live;
    case LaneStatus::paused:
        return CardStatus::paused;
    case LaneStatus::completed:
        return CardStatus::done;
    }
    return CardStatus::empty;
}

QString cardStatusText(CardStatus status)
{
    switch (status) {
    case CardStatus::disconnected:
        return QStringLiteral("DISCONNECTED");
    case CardStatus::empty:
        return QStringLiteral("EMPTY");
    case CardStatus::ready:
        return QStringLiteral("READY");
    case CardStatus::live:
        return QStringLiteral("LIVE");
    case CardStatus::paused:
        return QStringLiteral("PAUSED");
    case CardStatus::done:
        return QStringLiteral("DONE");
    }
    return {};
}

QColor cardStatusColour(CardStatus status)
{
    switch (status) {
    case CardStatus::disconnected:
        return QColor(0xF8, 0x51, 0x49);
    case CardStatus::empty:
        return QColor(0x6E, 0x76, 0x81);
    case CardStatus::ready:
        return QColor(0x58, 0xA6, 0xFF);
    case CardStatus::live:
        return QColor(0x3F, 0xB9, 0x50);
    case CardStatus::paused:
        return QColor(0xFF, 0x6B, 0x35);
    case CardStatus::done:
        return QColor(0x8B, 0x94, 0x9E);
    }
    return {};
}

int signalBars(const LaneState& lane)
{
    // A signal value of zero or above is treated as no reading, just like an absent one.
    if (!lane.connected || !lane.rssi || *lane.rssi >= 0) {
        return 0;
    }
    const qint64 dbm = *lane.rssi;
    // Each bound belongs to the better step: -50 gives 4 bars, -51 gives 3, -70 gives 2 and -71
    // gives 1.
    if (dbm >= -50) {
        return 4;
    }
    if (dbm >= -60) {
        return 3;
    }
    return dbm >= -70 ? 2 : 1;
}

QColor signalBarsColour(int bars)
{
    if (bars >= 3) {
        return QColor(0x3F, 0xB9, 0x50);
    }
    return bars == 2 ? QColor(0xD2, 0x99, 0x22) : QColor(0xF8, 0x51, 0x49);
}

QString bibLabel(const QString& bib)
{
    // Padding never shortens: "7" becomes "#007", while "1234" stays whole as "#1234".
    return QLatin1Char('#') + bib.rightJustified(3, QLatin1Char('0'));
}

QString laneSubtitle(const LaneState& lane, const std::optional<QString>& club)
{
    QStringList parts;
    // A missing club and an empty one differ. An empty club adds nothing here but still suppresses
    // the session type below; only a missing one lets it appear.
    if (club && !club->isEmpty()) {
        parts.append(*club);
    }
    if (lane.eventType) {
        parts.append(training::eventShortName(*lane.eventType));
    }
    if (!club && lane.sessionType) {
        parts.append(sessionTypeShortLabel(*lane.sessionType));
    }
    return parts.join(QStringLiteral(" • "));
}

QString laneProgressText(const LaneState& lane)
{
    // Sighting shots are counted from their own list, and the note about uncounted shots is left
    // out in this phase.
    if (lane.phase == training::MatchPhase::sighting) {
        return QStringLiteral("%1 shots").arg(lane.sightingShots.size());
    }
    const QString uncounted = laneUncountedText(lane);
    return uncounted.isEmpty() ? shotCountLabel(lane) : shotCountLabel(lane) + QLatin1Char(' ') + uncounted;
}

QString laneUncountedText(const LaneState& lane)
{
    return lane.uncountedShots > 0 ? QStringLiteral("+%1 not counted").arg(lane.uncountedShots) : QString();
}

QString laneProgressScore(const LaneState& lane)
{
    if (lane.phase == training::MatchPhase::sighting) {
        // Whole and decimal scores are summed separately, because the decimal total cannot be
        // turned back into the sum of whole scores. The formatter receives both along with the
        // lane's useDecimal flag.
        qint64 integer = 0;
        double decimal = 0.0;
        for (const training::Shot& shot : lane.sightingShots) {
            integer += shot.score;
            decimal += shot.decimalScore;
        }
        return shell::formatScoreLabel(static_cast<int>(integer), lane.useDecimal, decimal);
    }
    return shell::formatScoreLabel(static_cast<int>(lane.totalScoreInt), lane.useDecimal, lane.totalScore);
}

QString syncChipTooltip(LaneSyncStatus status)
{
    switch (status) {
    case LaneSyncStatus::none:
        return {};
    case LaneSyncStatus::pending:
        return QStringLiteral("Waiting for Lane Display ack — tap to recheck");
    case LaneSyncStatus::synced:
        return QStringLiteral("Lane Display in sync — tap to recheck");
    case LaneSyncStatus::behind:
        return QStringLiteral("Lane Display behind — tap to resync");
    }
    return {};
}

QString relayClockText(qint64 remainingMs)
{
    // Negative time shows as "00:00" and part seconds are cut off, so 59,999 ms reads "00:59". The
    // two digits are a minimum width: 6,000,000 ms reads "100:00".
    const qint64 seconds = std::max<qint64>(remainingMs, 0) / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QColor relayClockColour(qint64 remainingMs, bool expired)
{
    const qint64 seconds = std::max<qint64>(remainingMs, 0) / 1000;
    // With less than one whole second left the clock is red only once expired is set; until then
    // it falls through to white.
    if (expired || (seconds >= 1 && seconds < 60)) {
        return QColor(0xF8, 0x51, 0x49);
    }
    // Seconds 1 to 59 have already returned red, so orange covers 60 to 299.
    if (seconds >= 1 && seconds < 300) {
        return QColor(0xFF, 0x6B, 0x35);
    }
    return QColor(Qt::white);
}

LoadLevel loadLevel(int total, int capacity)
{
    // A capacity of zero or less counts as full load, which avoids a division by zero and shows as
    // critical. With a capacity of 200, high starts at 160 and critical at 190.
    const double load = capacity > 0 ? static_cast<double>(total) / capacity : 1.0;
    if (load >= 0.95) {
        return LoadLevel::critical;
    }
    return load >= 0.80 ? LoadLevel::high : LoadLevel::normal;
}

QString loadGaugeText(int total, int capacity)
{
    return QStringLiteral("Server Load: %1 / %2").arg(total).arg(capacity);
}

QString loadGaugeTooltip(int targets, int tvs, int laneDisplays)
{
    return QStringLiteral("Targets: %1 · TVs: %2 · Lane Displays: %3")
        .arg(targets)
        .arg(tvs)
        .arg(laneDisplays);
}

QString missingPrimaryTitle(int count)
{
    // Only a count of one takes the singular, so zero reads "0 lanes have".
    return QStringLiteral("%1 %2 no Primary Lane Display")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("lane has") : QStringLiteral("lanes have"));
}

} // namespace tarvex::range
