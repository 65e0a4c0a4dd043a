/*
 * Puts together the leaderboard and grid messages from rows that are already JSON text. Both
 * writers go through writeBoard and differ in the type, the key of the list and what follows it.
 * The timer tail is made beforehand and passed in, so one tail can serve several boards.
 */
#include "display_protocol/tv_score_boards.h"

#include "display_protocol/message_types.h"

namespace tarvex::display_protocol
{

namespace
{

// {"type":…,"event":…,"relay":…,"<list>":[rows…] then what follows the list}.
void writeBoard(QByteArray& text, const char* type, const QString& event, int relay, const char* listKey,
    const std::vector<const ScoreRowParts*>& rows, const QByteArray& tail)
{
    QByteArray head = "{\"type\":\"";
    head += type;
    head += "\",\"event\":";
    // The event is free text, so dump adds its quotes and escapes; the type and the list key are
    // written as they are.
    head += QByteArray::fromStdString(Json(event).dump());
    head += ",\"relay\":";
    head += QByteArray::number(relay);
    head += ",\"";
    head += listKey;
    head += "\":[";
    // The 2 stands for the closing ']' and '}', and the 1 added for each row below covers its
    // comma.
    qsizetype size = head.size() + tail.size() + 2;
    for (const ScoreRowParts* row : rows) {
        for (const QByteArray& part : *row) {
            size += part.size();
        }
        size += 1;
    }
    // resize(0) keeps the allocated buffer, which the reserve after it then enlarges only when the
    // new board needs more.
    text.resize(0);
    text.reserve(size);
    text.append(head);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            text.append(',');
        }
        for (const QByteArray& part : *rows[i]) {
            text.append(part);
        }
    }
    text.append(']');
    text.append(tail);
    text.append('}');
}

} // namespace

QByteArray tvBoardTimerTail(const std::optional<Json>& timer)
{
    // The tail brings its own leading comma, so an empty one leaves the message well formed.
    return timer ? QByteArrayLiteral(",\"timer\":") + QByteArray::fromStdString(timer->dump()) : QByteArray();
}

void writeTvLeaderboardText(QByteArray& text, const QString& event, int relay,
    const std::vector<const ScoreRowParts*>& rows, bool isFinals, const QByteArray& timerTail)
{
    writeBoard(text, kLeaderboardData, event, relay, "rankings", rows,
        (isFinals ? QByteArrayLiteral(",\"isFinals\":true") : QByteArrayLiteral(",\"isFinals\":false"))
            + timerTail);
}

void writeTvGridText(QByteArray& text, const QString& event, int relay,
    const std::vector<const ScoreRowParts*>& rows, const QByteArray& timerTail)
{
    writeBoard(text, kGridData, event, relay, "lanes", rows, timerTail);
}

} // namespace tarvex::display_protocol
