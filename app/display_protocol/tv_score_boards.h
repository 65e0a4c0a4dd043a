#pragma once

#include "platform/json.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The score boards a TV shows, the leaderboard and the lanes' grid, written straight as text: the
// controller keeps each row's JSON text (in up to three pieces, joined as they are) and changes only
// the rows whose lanes changed, so a board of a full range is put together, not dumped anew, at each
// refresh. The text is what nlohmann's dump gives the same message built as one tree; the TV reads it
// with tvLeaderboardDataFromJson and tvGridDataFromJson.
namespace tarvex::display_protocol
{

using ScoreRowParts = std::array<QByteArray, 3>;

// What follows the rows of every board of a refresh: ',"timer":…' with the relay's clock, or nothing.
QByteArray tvBoardTimerTail(const std::optional<Json>& timer);

// {"type":"leaderboard_data","event","relay","rankings":[rows],"isFinals", then the timer tail},
// written into text, whose memory is reused.
void writeTvLeaderboardText(QByteArray& text, const QString& event, int relay,
    const std::vector<const ScoreRowParts*>& rows, bool isFinals, const QByteArray& timerTail);
// {"type":"grid_data","event","relay","lanes":[rows], then the timer tail}.
void writeTvGridText(QByteArray& text, const QString& event, int relay,
    const std::vector<const ScoreRowParts*>& rows, const QByteArray& timerTail);

} // namespace tarvex::display_protocol
