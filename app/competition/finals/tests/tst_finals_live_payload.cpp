/*
 * Checks the JSON payload that describes a final to live viewers, from its weapon label and
 * entries to the "live" block. Small builders make finalists, finals and shoot-off shots with
 * fixed values that reappear in the expected text. The tests cover the three sources of the live
 * block: ranked entries once a final is over, the stored snapshot while it runs, and no block at
 * all when there is nothing usable to show. Many comparisons use the dumped text, which also pins
 * key order and the way numbers are written.
 */
#include "competition/finals/finals_command_line.h"
#include "competition/finals/finals_live_payload.h"
#include "competition/finals/finals_snapshot.h"
#include "competition/finals/finals_tv_board.h"
#include "display_protocol/tv_finals_board.h"

#include <QTest>

#include "engine_driver.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::finals;

namespace
{

// The lane doubles as the start rank. Club, bib, final rank and final total stay unset, so a test
// sets just those it is about.
FinalsEntry payloadFinalist(const QString& id, int lane, double qual)
{
    FinalsEntry entry;
    entry.id = id;
    entry.finalsId = QStringLiteral("f1");
    entry.name = QStringLiteral("Shooter ") + id;
    entry.lane = lane;
    entry.startRank = lane;
    entry.qualScore = qual;
    return entry;
}

// Fields not set here, the snapshot among them, keep their defaults.
Final payloadFinal(const QString& weapon, FinalsStatus status)
{
    Final final;
    final.id = QStringLiteral("f1");
    final.competitionId = QStringLiteral("c1");
    final.weapon = weapon;
    final.status = status;
    return final;
}

// The position 1.5 / -2.0 and the shot count 24 are the same for every shot, and the expected text
// of the finished final repeats them.
FinalsShot payloadShootOff(const QString& entryId, double score, int round, bool flagged = false)
{
    FinalsShot shot;
    shot.finalsId = QStringLiteral("f1");
    shot.entryId = entryId;
    shot.isShootOff = true;
    shot.decimalScore = score;
    shot.afterShot = 24;
    shot.soRound = round;
    shot.x = 1.5;
    shot.y = -2.0;
    shot.flagged = flagged;
    return shot;
}

// An eight-finalist engine two shots into Series 1.
FinalsEngineState runningState()
{
    // The order matters: start opens the presentation, the expired time closes sighting, and
    // beginShooting arms the lanes that fireArmed then shoots for.
    FinalsEngine engine = finals::test::engineWith(8);
    engine.dispatchFinalsCommand(FinalsCommand::start);
    engine.dispatchFinalsCommand(FinalsCommand::timeExpired);
    engine.dispatchFinalsCommand(FinalsCommand::beginShooting);
    // Scores grow with the lane number, so no two lanes tie: lane 3 shoots 10.3 and then 9.3, 19.6
    // in total.
    finals::test::fireArmed(engine, [](int lane) { return 10.0 + lane / 10.0; });
    finals::test::fireArmed(engine, [](int lane) { return 9.0 + lane / 10.0; });
    return engine.state();
}

QString payloadText(const Json& value)
{
    // Comparing text is stricter than comparing values, since 600 and 600.0 are equal as numbers
    // but differ here.
    return QString::fromStdString(value.dump());
}

} // namespace

class tst_FinalsLivePayload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void weaponLabels_data()
    {
        QTest::addColumn<QString>("weapon");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("labelled");
        QTest::newRow("air pistol") << "airPistol10m"
                                    << "AP_10m"
                                    << "AP 10m -- Champion of Champions" << true;
        QTest::newRow("prone") << "rifleProne50m"
                               << "R_50m_Prone"
                               << "R 50m Prone -- Champion of Champions" << true;
        // A weapon without a label is still published: its own text goes into the title, and the
        // key is that text with underscores for spaces.
        QTest::newRow("unknown text") << "Air Bow 5m"
                                      << "Air_Bow_5m"
                                      << "Air Bow 5m -- Champion of Champions" << false;
    }
    void weaponLabels()
    {
        QFETCH(QString, weapon);
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(bool, labelled);
        QCOMPARE(finalsWeaponLabel(weapon).has_value(), labelled);
        const Json payload = buildFinalsLivePayload({}, payloadFinal(weapon, FinalsStatus::setup), {}, 5);
        QCOMPARE(QString::fromStdString(payload.at("weaponKey").get<std::string>()), key);
        QCOMPARE(QString::fromStdString(payload.at("title").get<std::string>()), title);
        // The stored weapon text is passed on unchanged next to the derived key.
        QCOMPARE(QString::fromStdString(payload.at("weapon").get<std::string>()), weapon);
    }

    void qualificationScores_data()
    {
        QTest::addColumn<QString>("weapon");
        QTest::addColumn<bool>("decimalAr");
        QTest::addColumn<double>("qual");
        QTest::addColumn<bool>("useDecimal");
        QTest::addColumn<QString>("written");
        // Decimals need both the competition's setting and the air rifle. The second row keeps the
        // setting but changes the weapon, the third does the reverse, and both expect whole
        // numbers: 578.6 becomes 579 and 631.5 becomes 632.
        QTest::newRow("decimal air rifle") << "airRifle10m" << true << 631.4 << true << "631.4";
        QTest::newRow("air pistol of the same competition")
            << "airPistol10m" << true << 578.6 << false << "579";
        QTest::newRow("air rifle without decimals") << "airRifle10m" << false << 631.5 << false << "632";
    }
    void qualificationScores()
    {
        QFETCH(QString, weapon);
        QFETCH(bool, decimalAr);
        QFETCH(double, qual);
        QFETCH(bool, useDecimal);
        QFETCH(QString, written);
        const Json payload = buildFinalsLivePayload(
            LivePayloadCompetition { QStringLiteral("Cup"), decimalAr },
            payloadFinal(weapon, FinalsStatus::setup), { payloadFinalist(QStringLiteral("a"), 1, qual) }, 7);
        QCOMPARE(payload.at("useDecimal").get<bool>(), useDecimal);
        // Dumped rather than read as a number, so that a rounded score written as 579.0 would
        // fail.
        QCOMPARE(QString::fromStdString(payload.at("entries").at("a").at("qualScore").dump()), written);
    }

    void payloadKeysAndAbsentOptionals()
    {
        FinalsEntry plain = payloadFinalist(QStringLiteral("a"), 1, 600.0);
        // For this finalist neither "club" nor "bib" may appear, not even as null or an empty
        // text; the second finalist shows where the keys belong.
        plain.club = QString();
        FinalsEntry full = payloadFinalist(QStringLiteral("b"), 2, 601.0);
        full.club = QStringLiteral("SG Nord");
        full.bib = 112;
        // The time stamp does not fit in 32 bits, so a narrowing on its way into the payload would
        // show up in the text.
        const Json payload = buildFinalsLivePayload({},
            payloadFinal(QStringLiteral("airRifle10m"), FinalsStatus::setup), { plain, full }, 1700000000123);
        // Entries form an object keyed by entry id, not a list. A final in setup has no "live"
        // key, and without the decimal setting the air rifle's 600.0 is written as 600.
        QCOMPARE(QString::fromStdString(payload.dump()),
            QStringLiteral(
                R"({"finalId":"f1","weapon":"airRifle10m","weaponKey":"AR_10m",)"
                R"("title":"AR 10m -- Champion of Champions","mode":"roAssist","status":"setup",)"
                R"("useDecimal":false,"updatedAt":1700000000123,"entries":{)"
                R"("a":{"startRank":1,"lane":1,"name":"Shooter a","qualScore":600,"qualSource":"issfElectronic"},)"
                R"("b":{"startRank":2,"lane":2,"name":"Shooter b","bib":112,"club":"SG Nord","qualScore":601,)"
                R"("qualSource":"issfElectronic"}}})"));
    }

    // A finished final is rebuilt from its entries and shoot-off shots alone, with the order taken
    // from the final ranks.
    void finishedFinalRanksFromEntriesWithShootOffs()
    {
        QList<FinalsEntry> finalists;
        for (int lane = 1; lane <= 3; ++lane) {
            FinalsEntry entry = payloadFinalist(QStringLiteral("e%1").arg(lane), lane, 600.0);
            entry.finalRank = 4 - lane;
            // Totals are 241.0, 242.0 and 243.0, so lane 3 has the highest total yet must be
            // listed second. Sorting by total would fail the test.
            entry.finalTotal = 240.0 + lane;
            finalists.append(entry);
        }
        finalists[1].finalRank = 1; // lane 2 gold after the shoot-off, lane 3 silver
        finalists[2].finalRank = 2;
        finalists[0].finalRank = 3;
        finalists.append(payloadFinalist(QStringLiteral("e4"), 4, 590.0)); // no rank: left out
        // Just the first two shots may appear: the third is flagged and the fourth belongs to no
        // finalist.
        const QList<FinalsShot> shots { payloadShootOff(QStringLiteral("e2"), 10.5, 1),
            payloadShootOff(QStringLiteral("e3"), 10.1, 1),
            payloadShootOff(QStringLiteral("e3"), 9.0, 1, true),
            payloadShootOff(QStringLiteral("stranger"), 10.9, 1) };
        Final final = payloadFinal(QStringLiteral("airRifle10m"), FinalsStatus::complete);
        final.snapshot = QStringLiteral("{broken"); // a finished final never reads it
        const Json live = buildFinalsLivePayload({}, final, finalists, 1, shots).at("live");
        // Everyone but the winner counts as eliminated, and a finalist without shoot-off shots
        // gets no "shootOffs" key rather than an empty list.
        QCOMPARE(QString::fromStdString(live.dump()),
            QStringLiteral(
                R"({"stage":"complete","shotNumber":24,"commandLine":"","ranking":[)"
                R"({"name":"Shooter e2","lane":2,"cumulative":242.0,"eliminated":false,"finalRank":1,)"
                R"("shootOffs":[{"afterShot":24,"round":1,"score":10.5,"x":1.5,"y":-2.0}]},)"
                R"({"name":"Shooter e3","lane":3,"cumulative":243.0,"eliminated":true,"finalRank":2,)"
                R"("shootOffs":[{"afterShot":24,"round":1,"score":10.1,"x":1.5,"y":-2.0}]},)"
                R"({"name":"Shooter e1","lane":1,"cumulative":241.0,"eliminated":true,"finalRank":3}],)"
                R"("shootOffLanes":[],"champion":{"goldName":"Shooter e2","silverName":"Shooter e3"}})"));
    }

    // An aborted final also reports the stage "complete". Its unranked finalist is left out, and
    // the champion block stays, with empty names, so that its keys are present either way.
    void abortedFinalWithoutRanks()
    {
        const Json live
            = buildFinalsLivePayload({}, payloadFinal(QStringLiteral("airPistol10m"), FinalsStatus::aborted),
                { payloadFinalist(QStringLiteral("a"), 1, 570.0) }, 1)
                  .at("live");
        QCOMPARE(QString::fromStdString(live.dump()),
            QStringLiteral(
                R"({"stage":"complete","shotNumber":24,"commandLine":"","ranking":[],"shootOffLanes":[],)"
                R"("champion":{"goldName":"","silverName":""}})"));
    }

    // The snapshot column may hold the engine state by itself or a session that wraps it, and both
    // must give the same live block.
    void runningFinalLiveFromEitherSnapshotForm()
    {
        const FinalsEngineState state = runningState();
        Final bare = payloadFinal(QStringLiteral("airRifle10m"), FinalsStatus::running);
        bare.snapshot = QString::fromStdString(engineStateToJson(state).dump());
        Final wrapped = bare;
        FinalsSessionSnapshot session;
        session.engine = state;
        // Differs from the bare form on purpose: the live block must not take up this countdown,
        // which is why -1 is expected below.
        session.countdownRemaining = 30;
        wrapped.snapshot = sessionSnapshotText(session);
        const LivePayloadCompetition competition { QStringLiteral("Winter Cup"), true };
        // The finalists are passed as an empty list, so names and scores of a running final have
        // to come from the snapshot.
        const Json fromBare = buildFinalsLivePayload(competition, bare, {}, 1).at("live");
        QCOMPARE(payloadText(buildFinalsLivePayload(competition, wrapped, {}, 1).at("live")),
            payloadText(fromBare));
        // The expected value is built with the same functions that feed the TV board, so viewers
        // and board cannot drift apart. The literal checks that follow pin a few values
        // independently of those functions.
        const Json expected = display_protocol::buildFinalsTvState(tvFinalsStateFromEngine(state,
            finalsCommandLine(state), QStringLiteral("Winter Cup"), 6, {}, QStringLiteral("airRifle10m")));
        QCOMPARE(payloadText(fromBare), payloadText(expected));
        QCOMPARE(fromBare.at("holdSeconds").get<int>(), 6);
        QCOMPARE(fromBare.at("countdown").get<int>(), -1);
        QCOMPARE(fromBare.at("stage").get<std::string>(), std::string("series1"));
    }

    void noLiveBlock_data()
    {
        // The status travels as an int and is cast back in the test, so the enum needs no
        // registration with the test table.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snapshot");
        QTest::addColumn<bool>("logged");
        // The word "state" is a marker that the test replaces with a real snapshot. The row shows
        // that a readable snapshot is not enough while the status is still setup.
        QTest::newRow("setup with a snapshot") << int(FinalsStatus::setup) << "state" << false;
        QTest::newRow("running without snapshot") << int(FinalsStatus::running) << "" << false;
        // Valid JSON that cannot be read as an engine state: the failure is logged and the rest of
        // the payload is still built.
        QTest::newRow("unreadable snapshot")
            << int(FinalsStatus::paused) << R"({"engine":{"stage":7}})" << true;
    }
    void noLiveBlock()
    {
        QFETCH(int, status);
        QFETCH(QString, snapshot);
        QFETCH(bool, logged);
        // Must exist before the payload is built, or the message would be missed.
        tarvex::test::LogCapture log;
        Final final = payloadFinal(QStringLiteral("airRifle10m"), FinalsStatus(status));
        if (snapshot == QLatin1String("state")) {
            final.snapshot = QString::fromStdString(engineStateToJson(runningState()).dump());
        } else if (!snapshot.isEmpty()) {
            final.snapshot = snapshot;
        }
        const Json payload = buildFinalsLivePayload({}, final, {}, 1);
        QVERIFY(!payload.contains("live"));
        QVERIFY(payload.contains("entries"));
        // Compared with the flag in both directions, so the two ordinary cases must also stay
        // silent.
        QCOMPARE(log.contains(QStringLiteral("[FinalsSync] snapshot->live failed for f1: ")), logged);
    }
};

TARVEX_TEST_GUILESS_MAIN(tst_FinalsLivePayload)
#include "tst_finals_live_payload.moc"
