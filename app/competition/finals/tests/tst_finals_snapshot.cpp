/*
 * Checks the JSON text form of a finals session, from writing through reading to storage. One
 * densely filled engine state is written and compared with a golden file, read back for equality,
 * and saved and loaded through the repository. Hand-written texts then show what the reader
 * refuses with RecordError and which looser forms it accepts with defaults. A last group covers
 * the limit on members per object, which the text-level readers apply as well as the full one.
 */
#include "competition/finals/finals_repository.h"
#include "competition/finals/finals_snapshot.h"
#include "training/record_error.h"

#include <QFile>
#include <QTest>

#include "finals_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

using namespace tarvex::finals;
using tarvex::Json;
using tarvex::training::RecordError;

namespace
{

// Every field in use: a DNF filler, a shoot-off shot with and one without a position, a pause.
FinalsEngineState fullSnapshotState()
{
    FinalsEngineState state;
    state.stage = FinalsStage::shootOff;
    state.pausedFrom = FinalsStage::shootOff;
    state.isPaused = true;
    state.shotNumber = 12;
    state.pendingEliminationAfter = 12;
    // The name has a non-ASCII letter and the next one has quotes, so text encoding and JSON
    // escaping are both exercised. The totals agree with the shots: 10.4 + 10.0 = 20.4 here, and
    // 10.4 plus a filler of 0.0 for lane 7.
    FinalsLaneState first { 3, QStringLiteral("Ana Líder"), 1, 20.4,
        { { 10.4, 1.25, -2.5, false }, { 10.0, 0, 0, false } }, false, std::nullopt };
    FinalsLaneState second { 7, QStringLiteral("Bo \"Quick\" Berg"), 2, 10.4,
        { { 10.4, 0.5, 0.5, false }, { 0.0, 0.0, 0.0, true } }, false, std::nullopt };
    FinalsLaneState out { 1, QStringLiteral("Cy"), 3, 9.0, { { 9.0, 3.0, 3.0, false } }, true, 8 };
    state.entries = { first, second, out };
    ShootOffState shootOff;
    shootOff.tiedLanes = { 3, 7 };
    // Lane 7 stands before lane 3 on purpose of order: the shots are a list of pairs, and
    // dnfKeyOnlyOnFillers expects the written object to start with key 7. Sorting by lane would
    // break both that and the golden text.
    shootOff.shots = { { 7, ShootOffShot { 10.2, 0.75, -1.0 } },
        { 3, ShootOffShot { 0.0, std::nullopt, std::nullopt } } };
    shootOff.round = 2;
    state.shootOff = shootOff;
    state.armedLanes = {};
    state.mode = FinalsMode::fullAuto;
    state.sightingClosed = true;
    // While paused, the armed lanes are held here and armedLanes stays empty, so the two lists
    // must survive as separate values.
    state.pausedArmedLanes = QList<int> { 3, 7 };
    return state;
}

// The smallest text the reader accepts. The extra text lands just before the closing brace, so it
// must be empty or begin with a comma.
QString bareMinimum(const QString& extra)
{
    return QStringLiteral(
               R"({"stage":"series1","isPaused":false,"shotNumber":0,"entries":[],"armedLanes":[])")
        + extra + QLatin1Char('}');
}

} // namespace

class tst_FinalsSnapshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writerMatchesTheGoldenText()
    {
        FinalsSessionSnapshot snapshot { fullSnapshotState(), 37, QStringLiteral("Shoot-off"), false, true };
        QFile golden(tarvex::test::testDataPath(QStringLiteral("session_snapshot_golden.json")));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        // The text is compared as a whole, so a change in key order, number format or escaping
        // fails too. Trimming drops a final line break from the file only; the written text must
        // have none.
        QCOMPARE(sessionSnapshotText(snapshot), QString::fromUtf8(golden.readAll()).trimmed());
    }

    void writtenStateReadsBackEqual()
    {
        // An absent countdown and an empty label are the cases the golden snapshot lacks, and both
        // flags are the reverse of its values.
        const FinalsSessionSnapshot snapshot { fullSnapshotState(), std::nullopt, QString(), true, false };
        QCOMPARE(readSessionSnapshot(sessionSnapshotText(snapshot)), snapshot);
        // Apart from one entry without shots, this state keeps its defaults, so the optional parts
        // have to come back unset rather than as zeros.
        FinalsEngineState bare;
        bare.entries.append(FinalsLaneState { 4, QStringLiteral("D"), 1, 0.0, {}, false, std::nullopt });
        QCOMPARE(engineStateFromJson(engineStateToJson(bare)), bare);
    }

    void dnfKeyOnlyOnFillers()
    {
        const Json json = engineStateToJson(fullSnapshotState());
        const Json& shots = json.at("entries").at(1).at("shots");
        QVERIFY(!shots.at(0).contains("d"));
        QVERIFY(shots.at(1).at("d") == Json(true));
        const Json& shootOff = json.at("shootOff").at("shots");
        QVERIFY(shootOff.at("7").contains("x"));
        QVERIFY(!shootOff.at("3").contains("x") && !shootOff.at("3").contains("y"));
        QCOMPARE(shootOff.begin().key(), std::string("7"));
    }

    // Each refused row spoils one thing in a text that is otherwise readable: a missing key, a
    // wrong type or an unknown value. A replacement that matched nothing would leave the text
    // readable and fail the row.
    void readerFixtures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::newRow("bare minimum") << bareMinimum({}) << true;
        QTest::newRow("stage medal")
            << QString(bareMinimum({})).replace(QStringLiteral("series1"), QStringLiteral("medal")) << false;
        QTest::newRow("stage missing")
            << QStringLiteral(R"({"isPaused":false,"shotNumber":0,"entries":[],"armedLanes":[]})") << false;
        QTest::newRow("isPaused text")
            << QString(bareMinimum({})).replace(QStringLiteral("false"), QStringLiteral("\"no\"")) << false;
        QTest::newRow("shotNumber real")
            << QString(bareMinimum({}))
                   .replace(QStringLiteral("\"shotNumber\":0"), QStringLiteral("\"shotNumber\":1.5"))
            << false;
        QTest::newRow("armedLanes missing")
            << QStringLiteral(R"({"stage":"setup","isPaused":false,"shotNumber":0,"entries":[]})") << false;
        QTest::newRow("pausedFrom unknown")
            << bareMinimum(QStringLiteral(R"(,"pausedFrom":"break")")) << false;
        // This row and the next differ only in the lane key: "7" converts to a number, "L7" does
        // not. The bare 10.2 is an accepted short form of a shot.
        QTest::newRow("shoot-off key 7")
            << bareMinimum(QStringLiteral(R"(,"shootOff":{"tiedLanes":[3,7],"shots":{"7":10.2},"round":1})"))
            << true;
        QTest::newRow("shoot-off key L7")
            << bareMinimum(QStringLiteral(R"(,"shootOff":{"tiedLanes":[3,7],"shots":{"L7":10.2},"round":1})"))
            << false;
        QTest::newRow("shoot-off round missing")
            << bareMinimum(QStringLiteral(R"(,"shootOff":{"tiedLanes":[3,7],"shots":{}})")) << false;
        QTest::newRow("entry without name")
            << QString(bareMinimum({}))
                   .replace(QStringLiteral("\"entries\":[]"),
                       QStringLiteral(
                           R"("entries":[{"lane":1,"startRank":1,"cumulative":0,"shots":[],"eliminated":false}])"))
            << false;
        QTest::newRow("not json") << QStringLiteral("stage=series1") << false;
        QTest::newRow("session wrapping junk") << QStringLiteral(R"({"engine":"series1"})") << false;
    }

    void readerFixtures()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        if (readable) {
            // A readable row passes when nothing is thrown; the values read are compared in
            // looseFormsReadAsSpecified.
            readSessionSnapshot(text);
        } else {
            QVERIFY_THROWS_EXCEPTION(RecordError, readSessionSnapshot(text));
        }
    }

    void looseFormsReadAsSpecified()
    {
        // Three shot forms stand side by side: a bare number, an object with a score only, and a
        // filler marked by d. The whole number 97 must read as the double 97.0, and a null
        // finalRank is accepted.
        const QString entry = QStringLiteral(
            R"("entries":[{"lane":2,"name":"E","startRank":1,"cumulative":97,"shots":[9.7,{"s":10},{"s":0,"d":true}],"eliminated":false,"finalRank":null}])");
        const FinalsSessionSnapshot read
            = readSessionSnapshot(QString(
                bareMinimum(QStringLiteral(
                    R"(,"shootOff":{"tiedLanes":[2,5],"shots":{"5":10.2,"2":{"s":9.1,"x":1}},"round":3})")))
                                      .replace(QStringLiteral("\"entries\":[]"), entry));
        const FinalsEngineState& state = read.engine;
        QCOMPARE(state.mode, FinalsMode::roAssist);
        QVERIFY(!state.sightingClosed);
        QVERIFY(!state.pausedArmedLanes && !state.pausedFrom && !state.pendingEliminationAfter);
        QCOMPARE(state.entries.first().cumulative, 97.0);
        // A lane shot without a position reads as 0.0, 0.0, whereas a shoot-off shot without one
        // keeps its coordinates unset, as checked below.
        QCOMPARE(state.entries.first().shots.at(0), (FinalsLaneShot { 9.7, 0.0, 0.0, false }));
        QCOMPARE(state.entries.first().shots.at(1).s, 10.0);
        QVERIFY(state.entries.first().shots.at(2).d);
        // The text has lane 5 before lane 2, and the list keeps that order.
        QCOMPARE(state.shootOff->shots.at(0).first, 5);
        QCOMPARE(state.shootOff->shots.at(0).second, (ShootOffShot { 10.2, std::nullopt, std::nullopt }));
        // The coordinates are read independently: x is given as 1 and becomes 1.0, while the
        // missing y stays unset.
        QCOMPARE(state.shootOff->shots.at(1).second, (ShootOffShot { 9.1, 1.0, std::nullopt }));
        // The bare form carries no resume values.
        QVERIFY(!read.countdownRemaining);
        QVERIFY(read.countdownLabel.isEmpty());
        QVERIFY(!read.awaitingConfirm && !read.awaitingExpiryDecision);
    }

    void resumeValuesOfTheSessionForm()
    {
        // QString decodes the char pointer as UTF-8, which the accented name needs to compare
        // equal at the end.
        const QString engine = engineStateToJson(fullSnapshotState()).dump().c_str();
        const FinalsSessionSnapshot read = readSessionSnapshot(QStringLiteral(
            R"({"engine":%1,"countdownRemaining":37.9,"countdownLabel":null,"awaitingExpiryDecision":1,"awaitingConfirm":true})")
                                                                   .arg(engine));
        // The fraction is cut off, not rounded: 37.9 gives 37.
        QCOMPARE(read.countdownRemaining, std::optional<int>(37));
        QVERIFY(read.countdownLabel.isEmpty());
        // The number 1 does not count as true; the flag beside it is set by a JSON true.
        QVERIFY(!read.awaitingExpiryDecision);
        QVERIFY(read.awaitingConfirm);
        QCOMPARE(read.engine, fullSnapshotState());
    }

    // A snapshot that came with a competition file holding one object of many distinct keys (a
    // shoot-off's shots here) is refused before its tree is built, by each of its readers.
    void aStateOfTooManyMembersIsRefusedBeforeItIsBuilt_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<bool>("read");
        // The bound itself is still accepted, so the limit is inclusive and the first refused size
        // is one more.
        QTest::newRow("at the bound") << int(kFinalsStateMaxMembers) << true;
        QTest::newRow("one over") << int(kFinalsStateMaxMembers) + 1 << false;
        // About 2.9 MB, within a competition file's longest text even escaped: built, it took ten
        // minutes on a busy machine.
        QTest::newRow("two hundred thousand") << 200000 << false;
    }
    void aStateOfTooManyMembersIsRefusedBeforeItIsBuilt()
    {
        QFETCH(int, members);
        QFETCH(bool, read);
        Json engine = engineStateToJson(fullSnapshotState());
        QString shots;
        for (int lane = 1; lane <= members; ++lane) {
            // Keys of the form L1, L2 are distinct, so the parsed size equals the loop count. The
            // full state reader does not take such keys, as the fixture with key L7 shows, so the
            // accepted row goes through engineStateText and parseFinalsStateText alone.
            shots += QStringLiteral("%1\"L%2\":10.0").arg(lane > 1 ? QStringLiteral(",") : QString()).arg(lane);
        }
        QString text = QString::fromStdString(engine.dump());
        const QString written = QString::fromStdString(engine["shootOff"]["shots"].dump());
        // Without a match the replacement below would do nothing, and the small original object
        // would be tested instead.
        QVERIFY(text.contains(written));
        text.replace(written, QLatin1Char('{') + shots + QLatin1Char('}'));
        const QString stored = QStringLiteral(R"({"engine":%1,"countdownRemaining":null})").arg(text);
        const QString refusal
            = QStringLiteral("finals state holds an object of more than %1 members").arg(kFinalsStateMaxMembers);
        // The message is compared, not just the type, because these lane keys would be refused
        // with a RecordError anyway. Only the exact text shows that the size check came first.
        const auto refusedWith = [&refusal](const auto& readIt) {
            try {
                readIt();
            } catch (const RecordError& e) {
                return e.message() == refusal;
            }
            return false;
        };
        if (read) {
            // The engine part must come out of the session text character for character, not
            // merely as an equal value.
            QCOMPARE(engineStateText(stored), text);
            QCOMPARE(parseFinalsStateText(stored)["engine"]["shootOff"]["shots"].size(), std::size_t(members));
        } else {
            QVERIFY(refusedWith([&] { (void)engineStateText(stored); }));
            QVERIFY(refusedWith([&] { (void)readSessionSnapshot(stored); }));
            // This reader takes the bare engine text, so it gets text rather than the session
            // wrapped around it.
            QVERIFY(refusedWith([&] { (void)engineStateFromText(text); }));
        }
    }

    void storedSnapshotReadsBackThroughTheRepository()
    {
        tarvex::finals::test::FinalsFixture fx;
        fx.final(FinalsStatus::running, 2);
        const FinalsSessionSnapshot snapshot { fullSnapshotState(), 12, QStringLiteral("Series 2"), true,
            false };
        fx.await(fx.repo->saveSnapshot(QStringLiteral("f1"), sessionSnapshotText(snapshot)));
        const std::optional<QString> stored = fx.await(fx.repo->loadSnapshot(QStringLiteral("f1")));
        QVERIFY(stored);
        QCOMPARE(readSessionSnapshot(*stored), snapshot);
        // The engine can also be cut out of the stored text and read by itself, giving the same
        // state as reading the whole session.
        QCOMPARE(engineStateFromText(engineStateText(*stored)), snapshot.engine);
        QCOMPARE(engineStateText(*stored), QString::fromStdString(engineStateToJson(snapshot.engine).dump()));
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FinalsSnapshot)
#include "tst_finals_snapshot.moc"
