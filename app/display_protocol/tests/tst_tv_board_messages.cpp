/*
 * Pins the exact JSON bytes of the messages that drive a TV board, and what is read back from
 * them. One table compares each writer's output with literal bytes, then passes those bytes to
 * boardReadOf, which picks a reader by the message's "type" and dumps the result again. A second
 * table sends hand-written messages with missing, out-of-range or wrongly typed fields through
 * boardReadOrRefusal, which turns an exception into comparable text.
 */
#include "display_protocol/tv_board_messages.h"
#include "display_protocol/tv_finals_board.h"
#include "display_protocol/tv_view_data.h"

#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using tarvex::Json;

namespace
{

// Gives compact text without spaces, as the expected literals are written. The comparison is on
// bytes, so a changed key order fails a row just as a changed value does.
QByteArray boardBytes(const Json& value)
{
    return QByteArray::fromStdString(value.dump());
}

// The sample agrees with itself: shot number and shots fired are both 12, the countdown label
// names shot 13, and the one series shot, 10.4, is also the last shot.
TvFinalsState sampleFinal()
{
    TvFinalsState state;
    state.stage = QStringLiteral("match");
    state.shotNumber = 12;
    state.commandLine = QStringLiteral("Next competition shot");
    TvFinalsEntry first;
    first.name = QStringLiteral("Ada");
    first.lane = 4;
    first.cumulative = 124.6;
    first.shotsFired = 12;
    first.lastShot = 10.4;
    first.seriesShots = { FinalsLaneShot { 10.4, 1.5, -2.0, false } };
    state.ranking = { first };
    state.countdown = 45;
    state.countdownLabel = QStringLiteral("Shot 13");
    state.weapon = QStringLiteral("AR");
    state.competitionName = QStringLiteral("Club final");
    return state;
}

// What the TV reads of a board, every field of it that was written.
QByteArray boardReadOf(const QByteArray& wire);

// Lets a table row expect a refusal in the same column as a value: a reader that throws "relay is
// not a number" yields the bytes "threw: relay is not a number".
QByteArray boardReadOrRefusal(const QByteArray& wire)
{
    try {
        return boardReadOf(wire);
    } catch (const std::exception& e) {
        return QByteArrayLiteral("threw: ") + e.what();
    }
}

QByteArray boardReadOf(const QByteArray& wire)
{
    const Json message = Json::parse(wire.toStdString());
    // A message without a "type", or with one that is not text, throws here before any reader is
    // chosen.
    const std::string type = message.at("type").get<std::string>();
    if (type == "timer_update") {
        const TvTimerUpdate timer = tvTimerUpdateFromJson(message);
        // An absent duration is written as -1, so it cannot be mistaken for a duration of 0.
        return boardBytes(Json { { "elapsed", timer.elapsed }, { "duration", timer.duration.value_or(-1) },
            { "isPaused", timer.isPaused }, { "phase", timer.phase } });
    }
    if (type == "finals_data") {
        // The finals message is read into a TvFinalsState and the board is built again from it.
        // The result equals the first board only if the reader kept everything the builder uses.
        return boardBytes(buildFinalsTvState(tvFinalsStateFromJson(message)));
    }
    if (type == "lane_focus_data") {
        const TvLaneFocusData lane = tvLaneFocusDataFromJson(message);
        return boardBytes(Json { { "event", lane.event }, { "lane", lane.lane }, { "shooter", lane.shooter },
            { "score", lane.score }, { "rank", lane.rank }, { "totalShooters", lane.totalShooters } });
    }
    if (type == "config_update") {
        // This branch answers with its own writer, so the result still carries "type", unlike the
        // others.
        return boardBytes(tvConfigUpdateToJson(tvConfigUpdateFromJson(message)));
    }
    if (type == "relay_event") {
        const std::optional<TvRelayEvent> event = tvRelayEventFromJson(message);
        // The reader gives no event when it cannot use the message, and that shows as the text
        // "null".
        return event ? boardBytes(Json { { "event", event->event }, { "relay", event->relay } }) : "null";
    }
    // The operations monitor and the reset are taken as they came.
    Json fields = message;
    fields.erase("type");
    return boardBytes(fields);
}

} // namespace

// Qt Test runs each slot once for each row of its _data partner. Columns are fetched by name and
// type, so renaming one means changing both slots.
class tst_TvBoardMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "written" is the writer's output, "wire" the literal bytes it must equal, and "read" what
    // must come back when the wire bytes are read.
    void eachBoardReadsBackAsWritten_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QByteArray>("read");

        const Json timer { { "elapsed", 95 }, { "duration", 600 }, { "isPaused", false },
            { "phase", "MATCH" } };
        QTest::newRow("timer_update")
            << boardBytes(tvTimerUpdateToJson(timer))
            << QByteArray(
                   R"({"type":"timer_update","elapsed":95,"duration":600,"isPaused":false,"phase":"MATCH"})")
            << QByteArray(R"({"elapsed":95,"duration":600,"isPaused":false,"phase":"MATCH"})");
        const Json board = buildFinalsTvState(sampleFinal());
        // The expected bytes are spliced from the board's own text: mid(1) drops its opening
        // brace, so {"a":1} would become {"type":"finals_data","a":1}. This needs a board with at
        // least one key, and the type has to come first.
        QTest::newRow("finals_data") << boardBytes(tvFinalsDataToJson(board))
                                     << QByteArray(R"({"type":"finals_data",)") + boardBytes(board).mid(1)
                                     << boardBytes(board);
        const Json focus { { "event", "Air Rifle 10m" }, { "lane", 4 }, { "shooter", "Ada" },
            { "score", 104.5 }, { "rank", 2 }, { "totalShooters", 8 } };
        QTest::newRow("lane_focus_data")
            << boardBytes(tvLaneFocusDataToJson(focus))
            << QByteArray(R"({"type":"lane_focus_data","event":"Air Rifle 10m","lane":4,"shooter":"Ada",)"
                          R"("score":104.5,"rank":2,"totalShooters":8})")
            << QByteArray(
                   R"({"event":"Air Rifle 10m","lane":4,"shooter":"Ada","score":104.5,"rank":2,"totalShooters":8})");
        const Json monitor { { "targets", Json::array({ Json { { "lane", 1 }, { "state", "online" } } }) },
            { "tvCount", 2 } };
        QTest::newRow("ops_update")
            << boardBytes(tvOpsUpdateToJson(monitor))
            << QByteArray(R"({"type":"ops_update","targets":[{"lane":1,"state":"online"}],"tvCount":2})")
            << QByteArray(R"({"targets":[{"lane":1,"state":"online"}],"tvCount":2})");
        TvConfigUpdate config;
        config.event = QStringLiteral("10m Air Rifle");
        config.relay = 2;
        config.lanes = { TvConfigLane {
            1, QStringLiteral("Ada"), QStringLiteral("Air Rifle 10m"), QStringLiteral("Practice") } };
        config.isCompetition = true;
        config.competitionName = QStringLiteral("Club Open");
        // Serves as both the wire and the read column, because a configuration is read and then
        // written again with its type.
        const QByteArray configWire(
            R"({"type":"config_update","event":"10m Air Rifle","relay":2,"lanes":[{"lane":1,)"
            R"("shooter":"Ada","event":"Air Rifle 10m","session":"Practice"}],"isCompetition":true,)"
            R"("competitionName":"Club Open"})");
        QTest::newRow("config_update")
            << boardBytes(tvConfigUpdateToJson(config)) << configWire << configWire;
        QTest::newRow("relay_event") << boardBytes(tvRelayCompleteToJson(
            3)) << QByteArray(R"({"type":"relay_event","event":"relay_complete","relay":3})")
                                     << QByteArray(R"({"event":"relay_complete","relay":3})");
        // The reset holds nothing but its type, so an empty object is left once the type is taken
        // off.
        QTest::newRow("session_reset") << boardBytes(sessionResetToJson())
                                       << QByteArray(R"({"type":"session_reset"})") << QByteArray("{}");
    }

    // The bytes are those the TVs already read; what a TV reads of them is all that was written.
    void eachBoardReadsBackAsWritten()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, wire);
        QFETCH(QByteArray, read);

        QCOMPARE(written, wire);
        // Reads the literal bytes and calls boardReadOf directly, so an unexpected exception fails
        // the test instead of becoming text.
        QCOMPARE(boardReadOf(wire), read);
    }

    void aBoardIsReadAsTheTvReadsIt_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("read");

        // The relay of an event never refuses the message: a missing one is read as 0.
        QTest::newRow("no relay named") << QByteArray(R"({"type":"relay_event","event":"relay_start"})")
                                        << QByteArray(R"({"event":"relay_start","relay":0})");
        // Numbers are held between 0 and 1000000, so 2000000 comes back as 1000000 and, in the
        // next row, -4 as 0.
        QTest::newRow("a relay past a million")
            << QByteArray(R"({"type":"relay_event","event":"relay_complete","relay":2000000})")
            << QByteArray(R"({"event":"relay_complete","relay":1000000})");
        QTest::newRow("a negative relay")
            << QByteArray(R"({"type":"relay_event","event":"relay_complete","relay":-4})")
            << QByteArray(R"({"event":"relay_complete","relay":0})");
        // Text is not converted to a number: "3" gives 0, not 3. A configuration's relay sent as
        // text is refused instead, as a later row shows.
        QTest::newRow("the relay as text")
            << QByteArray(R"({"type":"relay_event","event":"relay_complete","relay":"3"})")
            << QByteArray(R"({"event":"relay_complete","relay":0})");
        // A session of the wrong kind is dropped and the lane is kept. The writer then leaves out
        // the session along with the other fields that were not given.
        QTest::newRow("a configuration's session that is not text")
            << QByteArray(R"({"type":"config_update","lanes":[{"lane":1,"session":5}]})")
            << QByteArray(R"({"type":"config_update","lanes":[{"lane":1}]})");
        QTest::newRow("a configuration's relay as text") << QByteArray(
            R"({"type":"config_update","relay":"2"})") << QByteArray("threw: relay is not a number");
        QTest::newRow("an event that is not text")
            << QByteArray(R"({"type":"relay_event","event":5})") << QByteArray("null");
    }

    void aBoardIsReadAsTheTvReadsIt()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, read);

        QCOMPARE(boardReadOrRefusal(message), read);
    }
};

// The class is declared in a source file, so the moc output has to be included after it.
TARVEX_TEST_GUILESS_MAIN(tst_TvBoardMessages)
#include "tst_tv_board_messages.moc"
