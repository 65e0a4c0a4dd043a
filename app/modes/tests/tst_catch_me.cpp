/*
 * Checks the catch-me ladder from its pure score rules up to what the service leaves in SQLite. A
 * run follows a fixed path: add a player, initialise the service for that player and event, start
 * a session, feed the ghost shots it returns, feed shooter shots until the result says the run is
 * over, then complete it. Completion moves the stored ladder, and a win may then earn
 * certificates. Several tests read the database file back through a separate sqlite3 call, so a
 * value that lives only in the service's memory cannot pass there.
 */
#include "modes/catch_me_rules.h"
#include "modes/challenges/catch_me/catch_me_service.h"
#include "modes/challenges/stage_maps.h"
#include "modes/challenges/trainer_certificate.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "training/target_geometry.h"

#include <QCoroTask>
#include <QRegularExpression>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex::modes;
using tarvex::training::EventType;

namespace
{

// Seeded: every draw sequence gets the next seed, so a run is the same on every machine.
CatchMeRandomSource seededRandom()
{
    // The counter sits behind a shared pointer so that copies of the returned callable go on with
    // one sequence instead of each starting again at 7. The first draw is seeded with 7, the next
    // with 8.
    auto seed = std::make_shared<std::uint64_t>(7);
    return [seed] { return std::mt19937_64((*seed)++); };
}

tarvex::training::Shot shotScoring(double value)
{
    tarvex::training::Shot shot;
    shot.score = static_cast<int>(value);
    shot.decimalScore = value;
    return shot;
}

// A database with a service on top, built in member order: the helper needs the home's path and
// the service needs the helper. Reordering the members would break construction, and also the
// teardown that runs in reverse.
struct LadderHome {
    tarvex::test::TestHome home;
    tarvex::storage::DatabaseHelper helper { tarvex::storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) } };
    CatchMeService service { helper, CatchMeServiceKind::lane, seededRandom() };
    int runs = 0;

    QString dbFile() const { return home.filePath(QStringLiteral("tarvex.db")); }
    // Blocks until the coroutine delivers the database. The result is dereferenced at once, so the
    // file must be able to open.
    tarvex::storage::Database& db() { return *QCoro::waitFor(helper.database()); }

    void addPlayer(const QString& id)
    {
        db().insert(QStringLiteral("players"),
            tarvex::Json { { "id", id }, { "name", id }, { "createdAt", "t" }, { "updatedAt", "t" }, { "pin", "1" } });
    }

    // The counter makes the ids distinct within one home (s1, s2 and so on), so a test can play
    // many runs for the same player.
    QString addTrainingSession(const QString& player)
    {
        const QString id = QStringLiteral("s%1").arg(++runs);
        db().insert(QStringLiteral("sessions"),
            tarvex::Json { { "id", id }, { "playerId", player }, { "matchType", "MatchMode.catchMe" },
                { "targetType", "TargetType.airPistol" }, { "status", "in_progress" }, { "totalScore", 0 },
                { "totalDecimalScore", 0.0 }, { "startTime", "t" }, { "currentPhase", "MatchPhase.match" },
                { "lastUpdated", "t" }, { "createdAt", "t" }, { "updatedAt", "t" } });
        return id;
    }

    // One run at the stage: a win fires tens, a loss fires zeros until elimination.
    CatchMeCompletion play(CatchMeStage stage, bool win, std::optional<TXTrainerCertificate>* certificate = nullptr)
    {
        // The player is fixed, so the caller must have added p7 and initialised the service for it
        // before playing.
        const auto ghosts = QCoro::waitFor(service.startSession(addTrainingSession(QStringLiteral("p7")), stage));
        // A refused start comes back as notRecorded, which matches neither the success nor the
        // failure a ladder test expects, so a locked stage shows up as a failed comparison.
        if (!ghosts) {
            return CatchMeCompletion::notRecorded;
        }
        // Ghost shots go in before the shooter's and carry the flag that marks them as virtual.
        // They count towards the sixty shots of the run.
        for (const tarvex::training::Shot& ghost : *ghosts) {
            QCoro::waitFor(service.processShot(ghost, true));
        }
        // The loop needs no shot limit: tens run on to the sixtieth shot, zeros soon put the
        // target out of reach, and the result for a missing session also reports itself as over.
        for (;;) {
            const CatchMeShotResult result = QCoro::waitFor(service.processShot(shotScoring(win ? 10.0 : 0.0)));
            if (result.isOver) {
                break;
            }
        }
        const CatchMeCompletion completion = QCoro::waitFor(service.completeSession());
        // Certificates are a separate step after a recorded win, and they are judged on the
        // progress that already includes that win. After a loss the caller's certificate is left
        // untouched.
        if (completion == CatchMeCompletion::success && service.lastCompletedSession()) {
            auto issued = QCoro::waitFor(
                service.issueCatchMeCertificate(*service.lastCompletedSession(), *service.progress()));
            if (certificate) {
                *certificate = issued;
            }
        }
        return completion;
    }
};

// Writes the counts in ladder order, beginner, amateur, pro, champion, so one string compares all
// four: "1,3,5,0" is one beginner, three amateur and five pro wins.
QString countsText(const StageCounts& counts)
{
    return QStringLiteral("%1,%2,%3,%4").arg(counts[0]).arg(counts[1]).arg(counts[2]).arg(counts[3]);
}

} // namespace

// Most slots that touch the database build their own home, so no ladder carries over from one data
// row to the next.
class tst_CatchMe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The target falls as ghosts are added. In the beginner rows it drops two points per extra
    // ghost: 475 at 7, 471 at 9 and 465 at 12.
    void targetsFollowTheVirtualShotCount_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<CatchMeStage>("stage");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("target");
        QTest::newRow("air pistol beginner, 7") << EventType::airPistol10m << CatchMeStage::beginner << 7 << 475.0;
        QTest::newRow("air pistol beginner, 9") << EventType::airPistol10m << CatchMeStage::beginner << 9 << 471.0;
        QTest::newRow("air pistol beginner, 12") << EventType::airPistol10m << CatchMeStage::beginner << 12 << 465.0;
        QTest::newRow("air rifle champion, 3") << EventType::airRifle10m << CatchMeStage::champion << 3 << 632.0;
        QTest::newRow("air pistol pro, 7") << EventType::airPistol10m << CatchMeStage::pro << 7 << 555.0;
        QTest::newRow("sports pistol amateur, 7") << EventType::sportsPistol25m << CatchMeStage::amateur << 7 << 475.0;
    }
    void targetsFollowTheVirtualShotCount()
    {
        QFETCH(EventType, event);
        QFETCH(CatchMeStage, stage);
        QFETCH(int, count);
        QTEST(catchMeTargetScoreFor(stage, event, count), "target");
    }

    // The lowest score allowed depends on the row: the champion rifle's ghosts must stay at 9.2 or
    // better, while the two pistol rows accept anything from 1.
    void ghostShotsScoreWhatTheFaceCounts_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<CatchMeStage>("stage");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("lowest");
        QTest::newRow("air pistol beginner") << EventType::airPistol10m << CatchMeStage::beginner << 12 << 1.0;
        QTest::newRow("air pistol pro") << EventType::airPistol10m << CatchMeStage::pro << 7 << 1.0;
        QTest::newRow("air rifle champion") << EventType::airRifle10m << CatchMeStage::champion << 3 << 9.2;
    }
    void ghostShotsScoreWhatTheFaceCounts()
    {
        QFETCH(EventType, event);
        QFETCH(CatchMeStage, stage);
        QFETCH(int, count);
        QFETCH(double, lowest);
        tarvex::test::TestHome home;
        tarvex::storage::DatabaseHelper helper { tarvex::storage::StorageSettings { home.filePath(QStringLiteral("x.db")) } };
        CatchMeService service(helper, CatchMeServiceKind::lane, seededRandom());
        const auto geometry = tarvex::training::targetGeometryFor(event);
        // The random source moves to a new seed with each draw sequence, so the repeats test
        // different shot sets rather than one set twenty times.
        for (int round = 0; round < 20; ++round) {
            const double target = catchMeTargetScoreFor(stage, event, count);
            const VirtualShotSet set = service.generateVirtualShots(event, stage, count, target);
            QCOMPARE(set.scores.size(), count);
            const QList<tarvex::training::Shot> shots
                = CatchMeService::buildVirtualShotRecords(set.scores, set.coordinates, event);
            for (int i = 0; i < count; ++i) {
                // Scores the coordinates again from the face's geometry. A ghost is drawn at its
                // position and counted by its score, so the two must agree, or the shooter would
                // see a hit that differs from the points added.
                const tarvex::training::PositionScore scored
                    = tarvex::training::scorePosition(*geometry, set.coordinates[i].x(), set.coordinates[i].y());
                // The rifle counts tenths and the pistol whole rings, so a pistol position worth
                // 9.7 has to be stored as 9.
                const double counted = event == EventType::airRifle10m ? scored.decimalScore : scored.score;
                QCOMPARE(set.scores[i], counted);
                // The shot record must hold the same value in the field its event counts by, not
                // just in the generated list.
                QCOMPARE(event == EventType::airRifle10m ? shots[i].decimalScore : shots[i].score, counted);
                QVERIFY2(set.scores[i] >= lowest && set.scores[i] <= 10.9, qPrintable(QString::number(set.scores[i])));
                // Comparing with the floor catches a pistol ghost that kept its tenths even if it
                // lies within the range.
                if (event != EventType::airRifle10m) {
                    QCOMPARE(set.scores[i], std::floor(set.scores[i]));
                }
            }
        }
    }

    // The limit is the best possible shot times the shots left: 10 x 10 = 100 for the pistol and
    // 10.9 x 10 = 109.0 for the rifle. A deficit equal to the limit can still be made up, so
    // elimination starts just above it.
    void eliminationNeedsMoreThanTheBestShots_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<double>("deficit");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<bool>("eliminated");
        QTest::newRow("air pistol 100 over 10") << EventType::airPistol10m << 100.0 << 10 << false;
        QTest::newRow("air pistol 101 over 10") << EventType::airPistol10m << 101.0 << 10 << true;
        QTest::newRow("air rifle 109.0 over 10") << EventType::airRifle10m << 109.0 << 10 << false;
        QTest::newRow("air rifle 109.1 over 10") << EventType::airRifle10m << 109.1 << 10 << true;
        // Fifty decimal shots whose sum lands a hair below 480.0 leave a deficit of 109.0, not more.
        const QList<double> fifty { 9.0, 10.9, 9.1, 9.4, 9.0, 10.8, 8.9, 10.5, 9.7, 9.8, 10.0, 9.6, 10.7, 10.9,
            8.6, 10.2, 8.7, 8.5, 9.6, 9.2, 8.9, 9.1, 9.7, 9.9, 10.1, 10.3, 9.3, 9.8, 10.4, 9.5, 10.0, 9.5, 8.7,
            10.3, 10.4, 8.6, 10.9, 8.9, 10.2, 10.8, 10.0, 9.0, 8.7, 8.5, 8.7, 8.5, 9.0, 9.3, 9.1, 10.8 };
        // Summed as plain doubles in list order, because the rounding error is the point of the
        // row. Another order, or rounding the sum, could lose the hair that a bare greater-than
        // would take for elimination.
        double summed = 0.0;
        for (double score : fifty) {
            summed += score;
        }
        // 589.0 less a sum of about 480.0 gives the deficit of about 109.0.
        QTest::newRow("air rifle summed 109.0") << EventType::airRifle10m << 589.0 - summed << 10 << false;
        // With no shots left, a run that misses its target is an ordinary loss and not an
        // elimination, even 50 points short.
        QTest::newRow("the last shot") << EventType::airPistol10m << 50.0 << 0 << false;
    }
    void eliminationNeedsMoreThanTheBestShots()
    {
        QFETCH(EventType, event);
        QFETCH(double, deficit);
        QFETCH(int, remaining);
        QTEST(catchMeIsEliminated(event, deficit, remaining), "eliminated");
    }

    // Through the service: ghost shots never end a run, the 60th shot ends it without elimination,
    // and an air pistol run with 10 left is out exactly when the deficit passes 100.
    void aRunEndsOnItsSixtiethShotOrWhenOutOfReach_data()
    {
        QTest::addColumn<double>("deficitWithTenLeft");
        QTest::addColumn<bool>("eliminated");
        QTest::newRow("deficit 100 goes on") << 100.0 << false;
        QTest::newRow("deficit 101 ends") << 101.0 << true;
    }
    // Steers the run to an exact deficit at shot 50, then checks both outcomes: out on the spot,
    // or ten more shots to the end.
    void aRunEndsOnItsSixtiethShotOrWhenOutOfReach()
    {
        QFETCH(double, deficitWithTenLeft);
        QFETCH(bool, eliminated);
        LadderHome h;
        h.addPlayer(QStringLiteral("p7"));
        QVERIFY(QCoro::waitFor(h.service.initializeForPlayer(QStringLiteral("p7"), EventType::airPistol10m)));
        const auto ghosts
            = QCoro::waitFor(h.service.startSession(h.addTrainingSession(QStringLiteral("p7")), CatchMeStage::beginner));
        QVERIFY(ghosts);
        // The run keeps its virtual shots after handing them out.
        QCOMPARE(h.service.virtualShots().size(), ghosts->size());
        for (const tarvex::training::Shot& ghost : *ghosts) {
            const CatchMeShotResult result = QCoro::waitFor(h.service.processShot(ghost, true));
            // A ghost must not end the run or count as reaching the target, though it moves the
            // totals.
            QVERIFY(!result.gameOver && !result.isOver && !result.reached);
            QVERIFY(result.needAvg > 0);
        }
        // A copy taken once the ghosts are in, so the plan below rests on fixed figures while the
        // service's own session keeps changing.
        const CatchMeSession run = *h.service.activeSession();
        // Ghosts belong to the fifty: with 12 of them the shooter fires 38 before ten shots are
        // left.
        const int shooterShotsToFifty = 50 - run.virtualShotCount;
        // Points the shooter must score to leave the wanted deficit. With a target of 465, ghosts
        // worth 90 and a deficit of 100 that is 275: 27 tens, one 5, then zeros for the other 10
        // of 38 shots.
        const double needed = run.targetScore - run.allVirtualTotal() - deficitWithTenLeft;
        // Tens first, then the remainder, then zeros: whole numbers keep the totals exact.
        const int tens = static_cast<int>(needed) / 10;
        const int rest = static_cast<int>(needed) % 10;
        for (int i = 0; i < shooterShotsToFifty; ++i) {
            // The zeros have to come last. With 11 shots left a deficit of 101 is still within
            // 110, but if the fiftieth shot were a ten the deficit before it would be 111, and the
            // run would end one shot early.
            const double value = i < tens ? 10.0 : (i == tens ? rest : 0.0);
            const CatchMeShotResult result = QCoro::waitFor(h.service.processShot(shotScoring(value)));
            if (i + 1 < shooterShotsToFifty) {
                QVERIFY2(!result.isOver, qPrintable(result.toString()));
            } else {
                QCOMPARE(result.remaining, 10);
                // The reported total includes the ghosts, so it can be taken straight from the
                // target.
                QCOMPARE(run.targetScore - result.total, deficitWithTenLeft);
                QCOMPARE(result.gameOver, eliminated);
                QCOMPARE(result.isOver, eliminated);
            }
        }
        // Elimination leaves the session active with its reason filled in until it is completed.
        // The 50 in the text counts ghosts and shooter shots together.
        if (eliminated) {
            QCOMPARE(h.service.activeSession()->failureReason.value_or(QString()),
                QStringLiteral("Mathematically eliminated after 50 shots"));
            return;
        }
        // Ten tens make up the deficit of 100 exactly, so this branch also shows that a total
        // equal to the target wins.
        CatchMeShotResult last;
        for (int i = 0; i < 10; ++i) {
            last = QCoro::waitFor(h.service.processShot(shotScoring(10.0)));
        }
        QVERIFY(last.isOver);
        QVERIFY(!last.gameOver);
        // With nothing left to shoot the needed average is 0 rather than a division by zero.
        QCOMPARE(last.needAvg, 0.0);
        QCOMPARE(last.remaining, 0);
        QCOMPARE(QCoro::waitFor(h.service.completeSession()), CatchMeCompletion::success);
    }

    // A shot without a session yields a result that is over and lost instead of throwing, so a
    // caller looping until the run is over still stops.
    void noActiveRunGivesTheFailureValue()
    {
        LadderHome h;
        tarvex::test::LogCapture captured;
        const CatchMeShotResult result = QCoro::waitFor(h.service.processShot(shotScoring(9.0)));
        QVERIFY(result.isFailure());
        QVERIFY(result.gameOver && result.isOver && !result.reached);
        QVERIFY(captured.contains(QStringLiteral("[CatchMeService] Failed to process shot: No active Zirav Ov session")));
    }

    // A new player has not reached pro. The start gives back nothing, logs the stage by name and
    // leaves no session behind.
    void aLockedStageDoesNotStart()
    {
        LadderHome h;
        h.addPlayer(QStringLiteral("p7"));
        QVERIFY(QCoro::waitFor(h.service.initializeForPlayer(QStringLiteral("p7"), EventType::airPistol10m)));
        tarvex::test::LogCapture captured;
        QVERIFY(!QCoro::waitFor(h.service.startSession(h.addTrainingSession(QStringLiteral("p7")), CatchMeStage::pro)));
        QVERIFY(captured.contains(QStringLiteral("Failed to start Zirav Ov session: Stage Pro is not unlocked")));
        QVERIFY(!h.service.isSessionActive());
    }

    // Runs as "<stage letter><+ or ->" tokens.
    void theLadderFollowsWinsAndLosses_data()
    {
        // The columns describe the ladder after the last token: current stage, current streak,
        // wins and best streaks per stage, and the certificates with the newest first.
        QTest::addColumn<QString>("runs");
        QTest::addColumn<CatchMeStage>("stage");
        QTest::addColumn<int>("streak");
        QTest::addColumn<QString>("stageWins");
        QTest::addColumn<QString>("bestStreaks");
        QTest::addColumn<QStringList>("certificates");
        const QString toPro = QStringLiteral("B+ A+ A+ A+");
        const QString toChampion = toPro + QStringLiteral(" P+ P+ P+ P+ P+");
        // The first beginner win is enough to advance, and advancing sets the streak back to 0.
        QTest::newRow("first beginner win") << "B+" << CatchMeStage::amateur << 0 << "1,0,0,0" << "1,0,0,0"
                                            << QStringList { "catchMeStageCompletion/beginner" };
        // The certificate and the promotion follow different counts. The third amateur win earns
        // the certificate although a loss came between, but the stage holds because the streak is
        // just 1.
        QTest::newRow("amateur with a loss between") << "B+ A+ A+ A- A+" << CatchMeStage::amateur << 1 << "1,3,0,0"
                                                     << "1,2,0,0"
                                                     << QStringList { "catchMeStageCompletion/amateur",
                                                            "catchMeStageCompletion/beginner" };
        // Three amateur wins in a row now bring promotion. The total is five wins, yet no second
        // amateur certificate is issued.
        QTest::newRow("three more after the loss")
            << "B+ A+ A+ A- A+ A+ A+" << CatchMeStage::pro << 0 << "1,5,0,0" << "1,3,0,0"
            << QStringList { "catchMeStageCompletion/amateur", "catchMeStageCompletion/beginner" };
        // A win in a lower stage still adds to the current streak, hence 1, and to beginner's
        // wins. It brings neither a promotion nor another beginner certificate.
        QTest::newRow("replaying beginner counts but never advances")
            << toPro + " B+" << CatchMeStage::pro << 1 << "2,3,0,0" << "1,3,0,0"
            << QStringList { "catchMeStageCompletion/amateur", "catchMeStageCompletion/beginner" };
        // Five pro wins earn the pro certificate, but the loss split them into 2 and 3, so
        // champion stays locked with a best streak of 3.
        QTest::newRow("fifth pro win below a streak of five")
            << toPro + " P+ P+ P- P+ P+ P+" << CatchMeStage::pro << 3 << "1,3,5,0" << "1,3,3,0"
            << QStringList { "catchMeStageCompletion/pro", "catchMeStageCompletion/amateur",
                   "catchMeStageCompletion/beginner" };
        // The fifth win in a row does two things at once: it completes pro and unlocks champion,
        // which gives two certificates from one run.
        QTest::newRow("five consecutive pro wins unlock champion")
            << toChampion << CatchMeStage::champion << 0 << "1,3,5,0" << "1,3,5,0"
            << QStringList { "catchMeChampionUnlock/champion", "catchMeStageCompletion/pro",
                   "catchMeStageCompletion/amateur", "catchMeStageCompletion/beginner" };
        QStringList champion10(10, QStringLiteral("C+"));
        QStringList champion11(11, QStringLiteral("C+"));
        QStringList champion20(20, QStringLiteral("C+"));
        const QStringList earlier { "catchMeChampionUnlock/champion", "catchMeStageCompletion/pro",
            "catchMeStageCompletion/amateur", "catchMeStageCompletion/beginner" };
        // Champion has no stage above it, so the streak is not reset and runs on. The tenth win in
        // a row brings the Olympic certificate.
        QTest::newRow("champion streak 10") << toChampion + " " + champion10.join(' ') << CatchMeStage::champion << 10
                                            << "1,3,5,10" << "1,3,5,10"
                                            << QStringList { "catchMeOlympicCompletion/champion" } + earlier;
        // The eleventh win adds none: the certificate depends on reaching a multiple of ten, not
        // on being past ten.
        QTest::newRow("champion streak 11") << toChampion + " " + champion11.join(' ') << CatchMeStage::champion << 11
                                            << "1,3,5,11" << "1,3,5,11"
                                            << QStringList { "catchMeOlympicCompletion/champion" } + earlier;
        // The twentieth win earns the certificate a second time, so it can repeat, unlike those
        // for completing a stage.
        QTest::newRow("champion streak 20")
            << toChampion + " " + champion20.join(' ') << CatchMeStage::champion << 20 << "1,3,5,20" << "1,3,5,20"
            << QStringList { "catchMeOlympicCompletion/champion", "catchMeOlympicCompletion/champion" } + earlier;
        QTest::newRow("a loss keeps the best streaks") << "B+ A+ A-" << CatchMeStage::amateur << 0 << "1,1,0,0"
                                                       << "1,1,0,0"
                                                       << QStringList { "catchMeStageCompletion/beginner" };
    }
    void theLadderFollowsWinsAndLosses()
    {
        QFETCH(QString, runs);
        LadderHome h;
        h.addPlayer(QStringLiteral("p7"));
        QVERIFY(QCoro::waitFor(h.service.initializeForPlayer(QStringLiteral("p7"), EventType::airPistol10m)));
        const QHash<QString, CatchMeStage> stages { { QStringLiteral("B"), CatchMeStage::beginner },
            { QStringLiteral("A"), CatchMeStage::amateur }, { QStringLiteral("P"), CatchMeStage::pro },
            { QStringLiteral("C"), CatchMeStage::champion } };
        // Tokens are played in order on one service, because each result depends on the stage and
        // streak left by the runs before it.
        for (const QString& token : runs.split(' ')) {
            const bool win = token.at(1) == QLatin1Char('+');
            const CatchMeCompletion completion = h.play(stages.value(token.left(1)), win);
            // Checked per run, so a start refused by a wrong promotion fails here and not later in
            // the totals.
            QCOMPARE(completion, win ? CatchMeCompletion::success : CatchMeCompletion::failure);
        }
        const CatchMeProgress progress = *h.service.progress();
        QTEST(progress.currentStage, "stage");
        QTEST(progress.currentStreak, "streak");
        QTEST(countsText(progress.stageWins), "stageWins");
        QTEST(countsText(progress.bestStreakPerStage), "bestStreaks");

        const QList<tarvex::Json> rows = QCoro::waitFor(h.helper.getTrainerCertificates(QStringLiteral("p7"),
            QStringLiteral("airPistol10m")));
        QStringList certificates;
        for (const tarvex::Json& row : rows) {
            const TXTrainerCertificate certificate = certificateFromMap(row);
            certificates.append(tarvex::training::valueName(certificate.certificateType) + QLatin1Char('/')
                + tarvex::training::valueName(certificate.stage));
            // The Olympic certificate covers the whole streak: ten runs of 60 shots make 600. Its
            // journey must also hold the date for index 3, the champion stage.
            if (certificate.certificateType == TXTrainerCertificateType::catchMeOlympicCompletion) {
                QCOMPARE(certificate.threshold, 580.0);
                QCOMPARE(certificate.totalShots, 600);
                QVERIFY(certificate.journeyDates && (*certificate.journeyDates)[3]);
            }
        }
        QTEST(certificates, "certificates");
        // The stored row is what the ladder says, read back by sqlite3 itself.
        QCOMPARE(tarvex::test::sqliteRead(h.dbFile(), QStringLiteral("SELECT currentStreak FROM catch_me_progress")),
            QString::number(progress.currentStreak));
    }

    // Pins the text written to the database, since stored rows outlive the code that wrote them.
    void storedFormsReadBackInTheirFixedOrder()
    {
        LadderHome h;
        h.addPlayer(QStringLiteral("p7"));
        QVERIFY(QCoro::waitFor(h.service.initializeForPlayer(QStringLiteral("p7"), EventType::airPistol10m)));
        // The id joins player and event, so a player's ladders in different events do not collide.
        QCOMPARE(h.service.progress()->id, QStringLiteral("p7_airPistol10m_catchme"));
        QCOMPARE(h.play(CatchMeStage::beginner, true), CatchMeCompletion::success);
        const QString file = h.dbFile();
        // Compared as text, so the keys must stay in ladder order; a map that sorts its keys would
        // put amateur first.
        QCOMPARE(tarvex::test::sqliteRead(file, QStringLiteral("SELECT stageWins FROM catch_me_progress")),
            QStringLiteral("{\"beginner\":1,\"amateur\":0,\"pro\":0,\"champion\":0}"));
        // The beginner win unlocks amateur, so that date is set, while pro has no streak yet and
        // its date stays null. sqlite3 prints the two truths as 1|1.
        QCOMPARE(tarvex::test::sqliteRead(file,
                     QStringLiteral("SELECT json_extract(bestStreakDates, '$.pro') IS NULL, "
                                    "json_extract(stageUnlockDates, '$.amateur') IS NOT NULL FROM catch_me_progress")),
            QStringLiteral("1|1"));
        // The 60 shots include the ghosts, whereas the score list starts with the shooter's tens.
        // Three scores with one decimal and two commas fill exactly the 14 characters taken.
        QCOMPARE(tarvex::test::sqliteRead(file, QStringLiteral("SELECT totalShots, isSuccess, substr(shotScores, 1, 14), "
                                                       "endTime IS NOT NULL FROM catch_me_sessions")),
            QStringLiteral("60|1|10.0,10.0,10.0|1"));
        // The anchors demand milliseconds and rule out a trailing zone mark.
        QVERIFY(tarvex::test::sqliteRead(file, QStringLiteral("SELECT startTime FROM catch_me_sessions"))
                    .contains(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))));
        // The player goes, and with it the ladder, the runs and the certificates.
        h.db().execute(QStringLiteral("DELETE FROM players WHERE id = 'p7'"));
        // The three counts are added up, so 0 proves that each table is empty.
        QCOMPARE(tarvex::test::sqliteRead(file,
                     QStringLiteral("SELECT (SELECT COUNT(*) FROM catch_me_progress) + (SELECT COUNT(*) FROM "
                                    "catch_me_sessions) + (SELECT COUNT(*) FROM tx_trainer_certificates)")),
            QStringLiteral("0"));
    }

    // Damaged or odd stored text must read as zeros and not throw. A real such as 2.0 is not
    // accepted as a count, while one missing or null key leaves its neighbours intact, as pro's 4
    // shows.
    void tolerantMapsReadAsTheirDefaults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("counts");
        QTest::newRow("empty") << "" << "0,0,0,0";
        QTest::newRow("malformed") << "{\"beginner\":" << "0,0,0,0";
        QTest::newRow("a real") << "{\"beginner\":2.0}" << "0,0,0,0";
        QTest::newRow("an array") << "[1,2]" << "0,0,0,0";
        QTest::newRow("missing and null keys") << "{\"pro\":4,\"amateur\":null}" << "0,0,4,0";
    }
    void tolerantMapsReadAsTheirDefaults()
    {
        QFETCH(QString, text);
        // Empty text is passed as a JSON null here, the form of a column without a value.
        QTEST(countsText(parseStageCountMap(text.isEmpty() ? tarvex::Json(nullptr) : tarvex::Json(text))), "counts");
        // With the flag set, beginner gets a date even though none of these texts holds one. The
        // other stages stay without.
        const StageDates dates = parseStageDateMap(tarvex::Json(text), true);
        QVERIFY(dates[0]);
        QVERIFY(!dates[1] && !dates[2] && !dates[3]);
    }

    // An empty string, a null and a missing key all mean no date, and text that is not an object
    // gives no dates at all.
    void journeyDatesDecodeLeniently()
    {
        const JourneyDates dates = decodeJourneyDates(
            QStringLiteral("{\"beginner\":\"2026-03-01T10:00:00.000\",\"amateur\":\"\",\"pro\":null}"));
        QCOMPARE(dates[0]->date(), QDate(2026, 3, 1));
        QVERIFY(!dates[1] && !dates[2] && !dates[3]);
        const JourneyDates fromArray = decodeJourneyDates(QStringLiteral("[1]"));
        QVERIFY(!fromArray[0] && !fromArray[3]);
        // Unknown names fall back to a stage completion at beginner in air pistol, so an
        // unfamiliar row still loads.
        TXTrainerCertificate unknown = certificateFromMap(tarvex::Json { { "certificateType", "bogus" }, { "stage", "elite" },
            { "eventType", "darts" }, { "achievementDate", "2026-03-01T10:00:00.000" }, { "journeyDates", nullptr } });
        QCOMPARE(unknown.certificateType, TXTrainerCertificateType::stageCompletion);
        QCOMPARE(unknown.stage, TXTrainerStage::beginner);
        QCOMPARE(unknown.eventType, EventType::airPistol10m);
        QVERIFY(!unknown.journeyDates);
    }

    // A failed read is not a missing record: nothing is written over the stored ladder.
    void aFailedReadNeverReplacesTheStoredLadder()
    {
        LadderHome h;
        h.addPlayer(QStringLiteral("p7"));
        QVERIFY(QCoro::waitFor(h.service.initializeForPlayer(QStringLiteral("p7"), EventType::airPistol10m)));
        QCOMPARE(h.play(CatchMeStage::beginner, true), CatchMeCompletion::success);
        // Reads of the ladder now fail inside SQLite (abs of the smallest integer overflows).
        h.db().execute(QStringLiteral("ALTER TABLE catch_me_progress RENAME TO catch_me_progress_kept"));
        // The view takes the table's name, so the service's usual query reaches the failing
        // condition while the real rows stay untouched under the other name.
        h.db().execute(QStringLiteral("CREATE VIEW catch_me_progress AS SELECT * FROM catch_me_progress_kept "
                                      "WHERE abs(-9223372036854775808) > 0"));
        const QString before = tarvex::test::sqliteRead(h.dbFile(), QStringLiteral("SELECT * FROM catch_me_progress_kept"));
        // A new service is needed because the first one already holds the ladder in memory; this
        // one has to read it.
        CatchMeService fresh(h.helper, CatchMeServiceKind::lane, seededRandom());
        QVERIFY(!QCoro::waitFor(fresh.initializeForPlayer(QStringLiteral("p7"), EventType::airPistol10m)));
        QVERIFY2(fresh.status().message.startsWith(QStringLiteral("Initialization failed: ")),
            qPrintable(fresh.status().message));
        QVERIFY(!fresh.status().initialized);
        // No default ladder may appear in memory either, as a later save would write it over the
        // real one.
        QVERIFY(!fresh.progress());
        QCOMPARE(tarvex::test::sqliteRead(h.dbFile(), QStringLiteral("SELECT * FROM catch_me_progress_kept")), before);
    }

    void aSaveThatDoesNotReadBackIsNotRecorded_data()
    {
        QTest::addColumn<CatchMeServiceKind>("kind");
        QTest::newRow("lane") << CatchMeServiceKind::lane;
        QTest::newRow("desktop") << CatchMeServiceKind::desktop;
    }
    // Makes the stored streak differ from the one just saved and expects the service to notice
    // when it reads the row back.
    void aSaveThatDoesNotReadBackIsNotRecorded()
    {
        QFETCH(CatchMeServiceKind, kind);
        LadderHome h;
        // The home's own service is fixed to the lane kind, so the test builds one of the kind in
        // the row on the same database.
        CatchMeService service(h.helper, kind, seededRandom());
        h.addPlayer(QStringLiteral("p7"));
        QVERIFY(QCoro::waitFor(service.initializeForPlayer(QStringLiteral("p7"), EventType::airPistol10m)));
        // Created after initialisation, so it acts on the update made at completion and not on the
        // first insert of the ladder.
        h.db().execute(QStringLiteral("CREATE TRIGGER bend AFTER UPDATE ON catch_me_progress BEGIN "
                                      "UPDATE catch_me_progress SET currentStreak = 99 WHERE id = NEW.id; END"));
        const CatchMeProgress before = *service.progress();
        const auto ghosts = QCoro::waitFor(service.startSession(h.addTrainingSession(QStringLiteral("p7")),
            CatchMeStage::beginner));
        QVERIFY(ghosts);
        for (const tarvex::training::Shot& ghost : *ghosts) {
            QCoro::waitFor(service.processShot(ghost, true));
        }
        // The win advances to amateur, so the streak written is 0; the trigger makes it 99.
        CatchMeShotResult result;
        do {
            result = QCoro::waitFor(service.processShot(shotScoring(10.0)));
        } while (!result.isOver);
        // Capturing starts just before completion, so the message found must come from that call.
        tarvex::test::LogCapture captured;
        QCOMPARE(QCoro::waitFor(service.completeSession()), CatchMeCompletion::notRecorded);
        QVERIFY(captured.contains(QStringLiteral("DB verification failed: streak: saved=99, expected=0")));
        // The ladder in memory goes back to its state before the run. The session stays active and
        // no completed session is offered, so no certificate can be issued for a win that was not
        // stored.
        QCOMPARE(*service.progress(), before);
        QVERIFY(service.isSessionActive());
        QVERIFY(!service.lastCompletedSession());
    }

    // The beginner win moves the player to amateur and the amateur win makes the streak 1, so the
    // drop to 0 is a real change.
    void timerExpiryIsALossThatKeepsLastPlayed()
    {
        LadderHome h;
        h.addPlayer(QStringLiteral("p7"));
        QVERIFY(QCoro::waitFor(h.service.initializeForPlayer(QStringLiteral("p7"), EventType::airPistol10m)));
        QCOMPARE(h.play(CatchMeStage::beginner, true), CatchMeCompletion::success);
        QCOMPARE(h.play(CatchMeStage::amateur, true), CatchMeCompletion::success);
        const QDateTime lastPlayed = h.service.progress()->lastPlayed;
        QVERIFY(QCoro::waitFor(h.service.startSession(h.addTrainingSession(QStringLiteral("p7")), CatchMeStage::amateur)));
        QCoro::waitFor(h.service.recordTimerExpiry());
        const CatchMeProgress after = *h.service.progress();
        QCOMPARE(after.currentStreak, 0);
        QCOMPARE(after.totalLosses, 1);
        // Two finished runs plus the expired one make 3.
        QCOMPARE(after.totalSessions, 3);
        QCOMPARE(after.lastPlayed, lastPlayed);
        // Expiry settles the ladder but does not close the run: the session stays active and its
        // row is the single one without an end time.
        QVERIFY(h.service.isSessionActive());
        QCOMPARE(tarvex::test::sqliteRead(h.dbFile(), QStringLiteral("SELECT COUNT(*) FROM catch_me_sessions WHERE endTime IS NULL")),
            QStringLiteral("1"));
    }

    // The run's figures on its views: the mean still needed, the share of the target and the pace.
    void runFiguresFollowTheTotals_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("totalShots");
        QTest::addColumn<double>("shooterTotal");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("required");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("pace");
        const int pistol = static_cast<int>(training::EventType::airPistol10m);
        const int rifle = static_cast<int>(training::EventType::airRifle10m);
        // 10 virtual shots of 8.0 lead every row.
        QTest::newRow("on pace") << pistol << 30 << 160.0 << 480.0 << 8.0 << 0.5 << static_cast<int>(modes::CatchMePace::green);
        // (430 - 160) / 30 = 9.0, which is 90 % of a pistol's 10.
        QTest::newRow("amber above 85 % of a pistol 10")
            << pistol << 30 << 80.0 << 430.0 << 9.0 << 160.0 / 430.0 << static_cast<int>(modes::CatchMePace::amber);
        // (460 - 160) / 30 = 10.0, the full 100 % of the best shot.
        QTest::newRow("red above 95 %") << pistol << 30 << 80.0 << 460.0 << 10.0 << 160.0 / 460.0
                                        << static_cast<int>(modes::CatchMePace::red);
        // The same totals as the amber row, but 9.0 is about 83 % of 10.9 and so stays below the
        // 85 % mark.
        QTest::newRow("the rifle's top is 10.9: 9.0 is on pace")
            << rifle << 30 << 80.0 << 430.0 << 9.0 << 160.0 / 430.0 << static_cast<int>(modes::CatchMePace::green);
        // 580 points against 480: the required average stops at 0 and the fraction at 1, so
        // neither runs past its end.
        QTest::newRow("above the target") << pistol << 40 << 500.0 << 480.0 << 0.0 << 1.0
                                          << static_cast<int>(modes::CatchMePace::green);
        // At 60 shots there is nothing to divide by, so the average is 0 and the pace green
        // although 100 points are missing.
        QTest::newRow("no shot left") << pistol << 60 << 300.0 << 480.0 << 0.0 << 380.0 / 480.0
                                      << static_cast<int>(modes::CatchMePace::green);
    }
    void runFiguresFollowTheTotals()
    {
        QFETCH(int, event);
        QFETCH(int, totalShots);
        QFETCH(double, shooterTotal);
        QFETCH(double, target);
        QFETCH(double, required);
        QFETCH(double, fraction);
        QFETCH(int, pace);
        modes::CatchMeSession run;
        run.eventType = static_cast<training::EventType>(event);
        run.virtualShotCount = 10;
        run.virtualShotScores = QList<double>(10, 8.0);
        run.totalShots = totalShots;
        run.shooterShots = totalShots - 10;
        // One entry stands for the whole shooter total, so the figures must come from the sum of
        // the list and the shot counters, not from the length of the list.
        run.shotScores = { shooterTotal };
        run.targetScore = target;
        QCOMPARE(run.requiredAverage(), required);
        // Fractions such as 160 / 430 have no exact double, hence the tolerance.
        QVERIFY(qAbs(run.progressFraction() - fraction) < 1e-9);
        QCOMPARE(static_cast<int>(modes::paceOf(run)), pace);
    }

    // Air pistol totals are truncated, never rounded up past the whole point.
    void aPistolTotalIsTruncated()
    {
        modes::CatchMeSession run;
        run.eventType = training::EventType::airPistol10m;
        // Rounding would show 470, a point the shooter has not scored. The pistol format also
        // drops the decimal, so 500.0 reads as 500.
        QCOMPARE(run.formatScore(469.9) + QStringLiteral(" / ") + run.formatScore(500.0), QStringLiteral("469 / 500"));
    }
};

// Q_OBJECT sits in a .cpp here, so the .moc include has to stay below the class it describes.
TARVEX_TEST_GUILESS_MAIN(tst_CatchMe)
#include "tst_catch_me.moc"
