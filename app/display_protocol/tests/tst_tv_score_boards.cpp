/*
 * Checks the two score boards, leaderboard and grid, whose text is put together from ready-made
 * row texts instead of being dumped from one JSON tree. Each case builds the same rows twice, as a
 * JSON list and as text pieces, and the assembled text must equal the dump of the tree byte for
 * byte. The text is then parsed and read as the TV reads it, and its rows, flags and clock are
 * compared with the input.
 */
#include "display_protocol/tv_score_boards.h"
#include "display_protocol/tv_view_data.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using tarvex::Json;

namespace
{

// A row's text in the three pieces the controller keeps it in: its head, its shots, its close.
ScoreRowParts rowParts(const Json& row)
{
    // The pieces are cut by length alone, wherever that falls: 100 bytes give 33, 33 and 34, the
    // last piece taking the remainder. They make a row again only if the writer joins them in
    // order with nothing in between.
    const QByteArray text = QByteArray::fromStdString(row.dump());
    const qsizetype third = text.size() / 3;
    return { text.left(third), text.mid(third, third), text.mid(2 * third) };
}

} // namespace

class tst_TvScoreBoards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first column picks the board, and isFinals matters only to the leaderboard. The rows
    // cover zero, one and several shooters, where the commas between rows differ.
    void aBoardIsTheTextOfItsTreeAndReadsBack_data()
    {
        QTest::addColumn<bool>("leaderboard");
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("isFinals");
        QTest::addColumn<bool>("withTimer");

        QTest::newRow("leaderboard") << true << "10m Air Rifle" << 3 << false << true;
        QTest::newRow("leaderboard of a final, no clock") << true << "Final" << 2 << true << false;
        QTest::newRow("empty leaderboard") << true << "" << 0 << false << false;
        // The quotes must be escaped and the accented letters written just as the tree's dump
        // does, since the event name is put into the text by the writer.
        QTest::newRow("an event's name with quotes and accents")
            << true << "Coupe \"Été\" — Relay" << 1 << false << true;
        QTest::newRow("grid") << false << "10m Air Rifle" << 3 << false << true;
        QTest::newRow("grid without a clock") << false << "Practice" << 1 << false << false;
    }

    // The board written from its rows' texts is what dumping the same message as one tree gives, and
    // the TV reads back every row and field.
    void aBoardIsTheTextOfItsTreeAndReadsBack()
    {
        QFETCH(bool, leaderboard);
        QFETCH(QString, event);
        QFETCH(int, rows);
        QFETCH(bool, isFinals);
        QFETCH(bool, withTimer);

        Json list = Json::array();
        std::vector<ScoreRowParts> parts;
        for (int i = 0; i < rows; ++i) {
            // The two boards name the shooter differently, "name" on the leaderboard and "shooter"
            // on the grid. Scores drop by one per row from 100.5, so rows in the wrong order would
            // be noticed.
            const Json row = leaderboard
                ? Json { { "lane", i + 1 }, { "name", "Shooter " + std::to_string(i + 1) },
                      { "score", 100.5 - i }, { "shots", Json::array({ Json { { "score", 10.1 } } }) } }
                : Json { { "lane", i + 1 }, { "shooter", "Shooter " + std::to_string(i + 1) },
                      { "score", 100.5 - i }, { "shots", Json::array({ Json { { "score", 10.1 } } }) } };
            list.push_back(row);
            parts.push_back(rowParts(row));
        }
        // Pointers are taken only once parts is complete, because a later push_back could move the
        // rows and leave them dangling. parts must also outlive the writer call.
        std::vector<const ScoreRowParts*> pointers;
        for (const ScoreRowParts& row : parts) {
            pointers.push_back(&row);
        }
        const std::optional<Json> timer = withTimer
            ? std::optional<Json>(
                Json { { "elapsed", 95 }, { "duration", 600 }, { "isPaused", false }, { "phase", "MATCH" } })
            : std::nullopt;

        // The buffer starts with old text to show that the writer replaces what it is given and
        // does not append to it.
        QByteArray text = "stale text from the last refresh";
        // Key order must match the writer's: type, event, relay and the list first, then isFinals
        // on a leaderboard, and the timer last if there is one.
        Json tree { { "type", leaderboard ? "leaderboard_data" : "grid_data" }, { "event", event },
            { "relay", 2 }, { leaderboard ? "rankings" : "lanes", list } };
        if (leaderboard) {
            writeTvLeaderboardText(text, event, 2, pointers, isFinals, tvBoardTimerTail(timer));
            tree["isFinals"] = isFinals;
        } else {
            // The grid has no isFinals, so the timer comes straight after its lanes.
            writeTvGridText(text, event, 2, pointers, tvBoardTimerTail(timer));
        }
        if (timer) {
            tree["timer"] = *timer;
        }
        QCOMPARE(text, QByteArray::fromStdString(tree.dump()));

        const Json message = Json::parse(text.toStdString());
        if (leaderboard) {
            const TvLeaderboardData read = tvLeaderboardDataFromJson(message);
            QCOMPARE(read.event, event);
            QCOMPARE(read.relay, 2);
            QCOMPARE(read.isFinals, isFinals);
            QCOMPARE(read.timer.has_value(), withTimer);
            // The row count is checked before the loop, since QCOMPARE leaves the function when it
            // fails and at(i) then stays within range.
            QCOMPARE(int(read.rankings.size()), rows);
            for (int i = 0; i < rows; ++i) {
                QCOMPARE(read.rankings.at(i).lane, i + 1);
                QCOMPARE(read.rankings.at(i).name, QStringLiteral("Shooter %1").arg(i + 1));
                QCOMPARE(read.rankings.at(i).score, 100.5 - i);
                QCOMPARE(int(read.rankings.at(i).shots.size()), 1);
            }
        } else {
            const TvGridData read = tvGridDataFromJson(message);
            QCOMPARE(read.event, event);
            QCOMPARE(read.relay, 2);
            QCOMPARE(read.timer.has_value(), withTimer);
            QCOMPARE(int(read.lanes.size()), rows);
            for (int i = 0; i < rows; ++i) {
                QCOMPARE(read.lanes.at(i).lane, i + 1);
                QCOMPARE(read.lanes.at(i).shooter, QStringLiteral("Shooter %1").arg(i + 1));
                QCOMPARE(read.lanes.at(i).score, 100.5 - i);
                QCOMPARE(int(read.lanes.at(i).shots.size()), 1);
            }
        }
        if (withTimer) {
            // The optional clock can be dereferenced here because has_value() was already compared
            // with withTimer for the same message.
            const std::optional<TvTimerUpdate> clock
                = leaderboard ? tvLeaderboardDataFromJson(message).timer : tvGridDataFromJson(message).timer;
            QCOMPARE(clock->elapsed, 95);
            QCOMPARE(clock->duration, std::optional<int>(600));
            QCOMPARE(clock->phase, QStringLiteral("MATCH"));
        }
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_TvScoreBoards)
#include "tst_tv_score_boards.moc"
