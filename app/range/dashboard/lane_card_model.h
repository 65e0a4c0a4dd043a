#pragma once

#include "range/controller/lane_state.h"
#include "range/display_link/lane_sync_checker.h"

#include <QColor>
#include <QString>

#include <optional>

namespace tarvex::range
{

// The six statuses of a lane card; DISCONNECTED when the lane's address is
// known and its link is down, else the lane's own status.
enum class CardStatus { disconnected, empty, ready, live, paused, done };
CardStatus cardStatus(const LaneState& lane);
QString cardStatusText(CardStatus status);
QColor cardStatusColour(CardStatus status);

// Wi-Fi bars 1 to 4 of a connected lane with a negative signal value; 0 when
// the card shows a dot instead.
int signalBars(const LaneState& lane);
QColor signalBarsColour(int bars);

// "#007": the bib left-padded with zeros to three characters.
QString bibLabel(const QString& bib);
// Club, event short name and (without a club value) the session-type label, joined with " • ".
QString laneSubtitle(const LaneState& lane, const std::optional<QString>& club);
// The progress row: "SIGHT"-phase shot count or the shot progress, and the score.
QString laneProgressText(const LaneState& lane);
QString laneProgressScore(const LaneState& lane);
// "+2 not counted": the lane's shots stored aside (past its match's shots, or after its end); empty
// when there are none.
QString laneUncountedText(const LaneState& lane);

// Empty text for none; the tooltips of the other three.
QString syncChipTooltip(LaneSyncStatus status);

// The relay clock: whole minutes (not capped) and seconds, both two digits.
QString relayClockText(qint64 remainingMs);
// White, orange below five minutes, red below a minute (and when expired).
QColor relayClockColour(qint64 remainingMs, bool expired);

// The server load gauge's dot: red from 95 %, amber from 80 %, else green.
enum class LoadLevel { normal, high, critical };
constexpr int kServerCapacity = 200;
LoadLevel loadLevel(int total, int capacity = kServerCapacity);
QString loadGaugeText(int total, int capacity = kServerCapacity);
QString loadGaugeTooltip(int targets, int tvs, int laneDisplays);

// "1 lane has no Primary Lane Display", "3 lanes have no Primary Lane Display".
QString missingPrimaryTitle(int count);

} // namespace tarvex::range
