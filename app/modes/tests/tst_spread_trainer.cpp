/*
 * Drives two staged challenge services, one judging the width of the shot group and one judging
 * each shot's score, through whole runs and checks the results both in memory and in the SQLite
 * file. A run follows a fixed path: a player row, initialize to load the ladder, a training
 * session, start, shots, completion and then the certificate. ChallengeHome holds the database and
 * packs that path into helpers, so a ladder test can be written as a short list of wins and
 * losses. Other tests work on the records alone, checking ids, text forms, thresholds and how
 * damaged values decode. Several tests break the storage on purpose with views and triggers, to
 * check that a failed read or write changes neither the ladder nor the group.
 */
#include "modes/challenges/catch_me/catch_me_session.h"
#include "modes/challenges/spread_trainer/solo_tx_spread.h"
#include "modes/challenges/spread_trainer/tx_spread_service.h"
#include "modes/challenges/spread_trainer/tx_trainer_service.h"
#include "modes/challenges/trainer_certificate.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/storage_settings.h"
#include "tests/support/log_capture.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QCoroTask>
#include <QTest>

#include "tests/support/test_runner.h"

#include <cmath>

using namespace tarvex::modes;
using tarvex::training::EventType;

namespace
{

// Position and score are set independently, so shotAt(45.1, 0, 7.0) is valid without the two
// having to match. The spread tests judge by position and the trainer tests by score, and each
// leaves the other at a harmless value.
tarvex::training::Shot shotAt(double x, double y, double decimal = 10.0)
{
    tarvex::training::Shot shot;
    shot.x = x;
    shot.y = y;
    shot.decimalScore = decimal;
    // The whole score is cut, not rounded: 9.9 gives 9. The champion total test depends on this to
    // tell whole scoring from decimal scoring.
    shot.score = static_cast<int>(std::floor(decimal));
    // A miss keeps its coordinates, which is how a shot scoring 0.0 can still widen the group.
    shot.miss = decimal <= 0.0;
    return shot;
}

// The member order matters: helper's initializer calls home.filePath, so home must be declared
// first. Destruction runs the other way, so the helper is gone before the home it points into.
struct ChallengeHome {
    tarvex::test::TestHome home;
    tarvex::storage::DatabaseHelper helper { tarvex::storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };
    // Feeds the generated session ids; a session added with an explicit id does not advance it.
    int runs = 0;

    QString dbFile() const { return home.filePath(QStringLiteral("tarvex.db")); }
    // The database arrives through a coroutine, so this blocks until it is ready and lets the
    // tests be written as plain sequential code.
    tarvex::storage::Database& db() { return *QCoro::waitFor(helper.database()); }
    // Goes to the database file by path rather than through the helper, so an assertion sees what
    // was really stored and not what a service holds in memory. The result is one string, hence
    // the queries that join their columns with '/'.
    QString sql(const QString& query) const { return tarvex::test::sqliteRead(dbFile(), query); }

    void addPlayer(const QString& id)
    {
        db().insert(QStringLiteral("players"),
            tarvex::Json {
                { "id", id }, { "name", id }, { "createdAt", "t" }, { "updatedAt", "t" }, { "pin", "1" } });
    }

    // Without an id the sessions are named s1, s2 and so on. Each run needs a session of its own,
    // because a run's id is built from the session's id (s42 becomes s42_tx_trainer) and a reused
    // session would give two runs the same id.
    QString addTrainingSession(const QString& player, const QString& id = {})
    {
        const QString sessionId = id.isEmpty() ? QStringLiteral("s%1").arg(++runs) : id;
        db().insert(QStringLiteral("sessions"),
            tarvex::Json { { "id", sessionId }, { "playerId", player }, { "matchType", "MatchMode.txSpread" },
                { "targetType", "TargetType.airPistol" }, { "status", "in_progress" }, { "totalScore", 0 },
                { "totalDecimalScore", 0.0 }, { "startTime", "t" }, { "currentPhase", "MatchPhase.match" },
                { "lastUpdated", "t" }, { "createdAt", "t" }, { "updatedAt", "t" } });
        return sessionId;
    }

    // Reads of the table now fail inside SQLite (abs of the smallest integer overflows).
    void breakReadsOf(const QString& table)
    {
        // The rows live on under the name with _kept, where a test can still compare them, while
        // the old name is freed for the view that follows. The rename must therefore come first.
        db().execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_kept").arg(table));
        db().execute(
            QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %1_kept WHERE abs(-9223372036854775808) > 0")
                .arg(table));
    }

    // A clean 60-shot DI Vedevu run (every shot in the centre) or a breach at the second shot.
    ChallengeCompletion playSpread(TXSpreadService& service, TXSpreadStage stage, bool win,
        std::optional<TXTrainerCertificate>* certificate = nullptr)
    {
        // The service must already be initialized for p7. A refused start, such as a stage that is
        // still locked, comes back as notRecorded, so a caller expecting success or failure
        // notices it.
        if (!QCoro::waitFor(service.startSpreadSession(addTrainingSession(QStringLiteral("p7")), stage))) {
            return ChallengeCompletion::notRecorded;
        }
        if (!win) {
            // A lone shot has a spread of 0.0, so a breach needs a first shot to measure from. The
            // second lands 100 away, well beyond the 60.0 allowed to an air pistol beginner.
            QCoro::waitFor(service.processShot(shotAt(0, 0)));
            const TXSpreadShotResult breach = QCoro::waitFor(service.processShot(shotAt(100, 0, 0.0)));
            // A breach closes the run inside processShot, so completeSession is not called on this
            // path. If the shot did not end the game, the loss counts as not recorded.
            return breach.gameOver ? ChallengeCompletion::failure : ChallengeCompletion::notRecorded;
        }
        for (int i = 0; i < 60; ++i) {
            QCoro::waitFor(service.processShot(shotAt(0, 0)));
        }
        // Completion has to come before the certificate: it updates the wins, the streak and the
        // stage, and the certificate is then issued from the session and progress as they stand
        // afterwards. Both are dereferenced below, so this relies on the service keeping the
        // finished run as its active session.
        const ChallengeCompletion completion = QCoro::waitFor(service.completeSession());
        if (completion == ChallengeCompletion::success) {
            const auto issued = QCoro::waitFor(
                service.issueSpreadCertificate(*service.activeSession(), *service.progress()));
            if (certificate) {
                *certificate = issued;
            }
        }
        return completion;
    }

    // Sixty shots of 10.5, or a RED first shot.
    ChallengeCompletion playTrainer(TXTrainerService& service, TXTrainerStage stage, bool win)
    {
        if (!QCoro::waitFor(service.startSession(addTrainingSession(QStringLiteral("p7")), stage))) {
            return ChallengeCompletion::notRecorded;
        }
        if (!win) {
            // A score of 0.0 is below the minimum of each stage played here, so the run fails at
            // once. Unlike the spread helper, this one still asks completeSession for the outcome,
            // which is how a loss that could not be saved shows up as notRecorded.
            QCoro::waitFor(service.processShot(shotAt(0, 0, 0.0)));
            return QCoro::waitFor(service.completeSession());
        }
        // Sixty shots of 10.5 make 600 in whole points and 630.0 in decimals. That clears the air
        // pistol champion total of 585 but not the air rifle total of 632.0, so a champion win
        // through this helper needs the pistol event.
        for (int i = 0; i < 60; ++i) {
            QCoro::waitFor(service.processShot(shotAt(0, 0, 10.5)));
        }
        const ChallengeCompletion completion = QCoro::waitFor(service.completeSession());
        if (completion == ChallengeCompletion::success) {
            QCoro::waitFor(service.issueTrainerCertificate(*service.activeSession(), *service.progress()));
        }
        return completion;
    }

    // A ladder with every stage open, so a run can start straight at champion.
    void openEveryTrainerStage(EventType event)
    {
        // Has to run before the service is initialized, since initialize is what loads the stored
        // ladder. A service that had already loaded one would go on with its own copy.
        TXTrainerProgress progress = newTrainerProgress(event, QStringLiteral("p7"));
        // The loop variable is a reference so that the dates in the record itself are set. A stage
        // counts as open once it has an unlock date; the ladder's creation time serves for all of
        // them.
        for (auto& date : progress.stageUnlockDates) {
            date = progress.createdAt;
        }
        progress.currentStage = TXTrainerStage::champion;
        QCoro::waitFor(helper.insertTrainerProgress(progress.toMap()));
    }

    // Gives each certificate as type/stage, for example stageCompletion/beginner, in the order the
    // store returns them, which the ladder test expects to be newest first. Both challenges keep
    // their certificates in the same table, told apart by the type name.
    QStringList certificates(const QString& event = QStringLiteral("airPistol10m"))
    {
        QStringList names;
        for (const tarvex::Json& row :
            QCoro::waitFor(helper.getTrainerCertificates(QStringLiteral("p7"), event))) {
            // Goes through the real decoder, so these lists also check that the stored rows can be
            // read back.
            const TXTrainerCertificate certificate = certificateFromMap(row);
            names.append(tarvex::training::valueName(certificate.certificateType) + QLatin1Char('/')
                + tarvex::training::valueName(certificate.stage));
        }
        return names;
    }
};

// The counts run beginner, amateur, pro, champion, so "1,3,5,10" means ten champion wins. The
// trainer ladder uses the same array type and is printed with this too.
QString spreadCountsText(const StageCounts& counts)
{
    return QStringLiteral("%1,%2,%3,%4").arg(counts[0]).arg(counts[1]).arg(counts[2]).arg(counts[3]);
}

} // namespace

// Qt Test runs each private slot as a test and calls it once per row of the slot with the same
// name plus _data. Tests that touch storage build their own ChallengeHome, so no row sees the runs
// or the damage of another.
class tst_SpreadTrainer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A lane's published outcome is outside text: a shot number no int holds reads as absent.
    void aPublishedShotNumberNoIntHoldsReadsAsAbsent_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<std::optional<int>>("read");
        QTest::newRow("a shot") << "7" << std::optional<int>(7);
        // A JSON number written with a decimal point parses as a float, yet a whole value must
        // still read as the shot number 7.
        QTest::newRow("a whole float") << "7.0" << std::optional<int>(7);
        QTest::newRow("beyond every integer") << "1e308" << std::optional<int>();
        QTest::newRow("below every integer") << "-1e308" << std::optional<int>();
        // This fits a 64-bit integer but not a 32-bit int, whose largest value is 2147483647, so a
        // check for "is an integer" alone would not be enough.
        QTest::newRow("beyond an int") << "3000000000" << std::optional<int>();
    }
    void aPublishedShotNumberNoIntHoldsReadsAsAbsent()
    {
        QFETCH(QString, number);
        QFETCH(std::optional<int>, read);
        const Json row = tarvex::parseJson(
            QStringLiteral(R"({"kind":"spreadExceeded","failedSeriesIndex":2,"failedAtShot":%1})")
                .arg(number));
        // The text itself must parse. Otherwise an absent shot number could come from broken JSON
        // instead of from the range check in fromJson.
        QVERIFY(!row.is_discarded());
        const SoloTxSpreadOutcome outcome = SoloTxSpreadOutcome::fromJson(row);
        QCOMPARE(outcome.failedAtShot, read);
        // Only the unusable number is dropped; the rest of the outcome still reads.
        QCOMPARE(outcome.failedSeriesIndex, std::optional<int>(2));
    }

    void thresholdsFollowTheTable_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<TXSpreadStage>("stage");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<QString>("shown");
        // The last column is the text form, where a whole threshold loses its decimals: 45.0 shows
        // as 45, while 2.2 stays 2.2.
        QTest::newRow("air pistol amateur")
            << EventType::airPistol10m << TXSpreadStage::amateur << 45.0 << "45";
        QTest::newRow("air rifle champion")
            << EventType::airRifle10m << TXSpreadStage::champion << 2.2 << "2.2";
        QTest::newRow("air rifle pro") << EventType::airRifle10m << TXSpreadStage::pro << 3.5 << "3.5";
        QTest::newRow("a 25 m event takes the pistol column")
            << EventType::sportsPistol25m << TXSpreadStage::beginner << 60.0 << "60";
    }
    void thresholdsFollowTheTable()
    {
        QFETCH(EventType, event);
        QFETCH(TXSpreadStage, stage);
        QTEST(spreadThresholdTable(event, stage), "threshold");
        QTEST(challengeMeasureText(spreadThresholdTable(event, stage)), "shown");
    }

    // The group of every shot so far against the threshold: equal passes, a tenth more ends the run
    // where it happened, and a far miss counts like any shot.
    void theGroupEndsTheRunOnlyWhenWiderThanTheThreshold_data()
    {
        QTest::addColumn<TXSpreadStage>("stage");
        QTest::addColumn<int>("centred");
        QTest::addColumn<double>("lastX");
        QTest::addColumn<double>("lastScore");
        QTest::addColumn<bool>("gameOver");
        QTest::addColumn<QString>("reason");
        // With 26 centred shots the last one is the 27th: 26 / 10 gives series index 2 and 26 % 10
        // + 1 gives shot 7, so the message of the next row says Series 3, Shot 7. Here the group
        // equals the threshold, which fixes the comparison as strictly greater.
        QTest::newRow("exactly 45.0 passes") << TXSpreadStage::amateur << 26 << 45.0 << 7.0 << false << "";
        QTest::newRow("45.1 at series 3, shot 7")
            << TXSpreadStage::amateur << 26 << 45.1 << 7.0 << true
            << "Spread exceeded threshold at Series 3, Shot 7 (45.1mm > 45.0mm)";
        // The shot scores 0.0 and is flagged as a miss, but its position still counts: three
        // centred shots and one at 250 make a group 250.0 wide.
        QTest::newRow("a far miss counts")
            << TXSpreadStage::beginner << 3 << 250.0 << 0.0 << true
            << "Spread exceeded threshold at Series 1, Shot 4 (250.0mm > 60.0mm)";
    }
    void theGroupEndsTheRunOnlyWhenWiderThanTheThreshold()
    {
        QFETCH(TXSpreadStage, stage);
        QFETCH(int, centred);
        QFETCH(double, lastX);
        QFETCH(double, lastScore);
        QFETCH(bool, gameOver);
        QFETCH(QString, reason);
        ChallengeHome h;
        h.addPlayer(QStringLiteral("p7"));
        TXSpreadService service(h.helper, ChallengeServiceKind::lane);
        QVERIFY(QCoro::waitFor(service.initialize(QStringLiteral("p7"), EventType::airPistol10m)));
        if (stage != TXSpreadStage::beginner) {
            // A new ladder has only the beginner stage open, so the amateur rows write the unlock
            // dates straight into the stored record instead of playing a win first.
            h.db().execute(QStringLiteral(
                "UPDATE tx_spread_progress SET stageUnlockDates = "
                "'{\"beginner\":\"2026-01-01T00:00:00.000\",\"amateur\":\"2026-01-02T00:00:00.000\"}'"));
            // The service keeps its ladder in memory, so it has to load again to see the dates
            // just written. Without this the amateur start would be refused.
            QVERIFY(QCoro::waitFor(service.initialize(QStringLiteral("p7"), EventType::airPistol10m)));
        }
        QVERIFY(
            QCoro::waitFor(service.startSpreadSession(h.addTrainingSession(QStringLiteral("p7")), stage)));
        const TXSpreadShotResult first = QCoro::waitFor(service.processShot(shotAt(0, 0)));
        // One shot has nothing to be apart from, so its spread is zero and it can never end a run.
        QCOMPARE(first.spread, 0.0);
        QVERIFY(!first.gameOver);
        for (int i = 1; i < centred; ++i) {
            QVERIFY(!QCoro::waitFor(service.processShot(shotAt(0, 0))).gameOver);
        }
        const TXSpreadShotResult last = QCoro::waitFor(service.processShot(shotAt(lastX, 0, lastScore)));
        QCOMPARE(last.gameOver, gameOver);
        // All earlier shots sit at the origin, so the width of the group is simply the distance to
        // the last shot. This holds because each row's lastX is positive.
        QCOMPARE(last.spread, lastX);
        // The run stays available after a breach, so its failure details can still be read here.
        const TXSpreadSession run = *service.activeSession();
        QCOMPARE(run.totalShots, centred + 1);
        if (gameOver) {
            // The series index is stored from zero but the shot number from one. The message adds
            // one to the series, so index 2 and shot 7 read as "Series 3, Shot 7".
            QCOMPARE(run.failedSeriesIndex, std::optional<int>(centred / 10));
            QCOMPARE(run.failedAtShot, std::optional<int>(centred % 10 + 1));
            // The home holds a single run, so no WHERE is needed. In SQLite, joining with a NULL
            // gives NULL, so a missing failure field would also make this comparison fail.
            QCOMPARE(h.sql(QStringLiteral(
                         "SELECT failedSeriesIndex || '/' || failedAtShot || '/' || failureReason "
                         "|| '/' || isSuccess FROM tx_spread_sessions")),
                QStringLiteral("%1/%2/%3/0").arg(centred / 10).arg(centred % 10 + 1).arg(reason));
            // The loss is already counted although completeSession was never called; the breaching
            // shot does that itself.
            QCOMPARE(service.progress()->totalLosses, 1);
        } else {
            // A run that has not failed must store NULL here, since zero would point at the first
            // series.
            QCOMPARE(h.sql(QStringLiteral("SELECT failedSeriesIndex IS NULL FROM tx_spread_sessions")),
                QStringLiteral("1"));
        }
    }

    void eachCleanSeriesKeepsItsOwnSpread()
    {
        ChallengeHome h;
        h.addPlayer(QStringLiteral("p7"));
        TXSpreadService service(h.helper, ChallengeServiceKind::lane);
        QVERIFY(QCoro::waitFor(service.initialize(QStringLiteral("p7"), EventType::airPistol10m)));
        QVERIFY(QCoro::waitFor(
            service.startSpreadSession(h.addTrainingSession(QStringLiteral("p7")), TXSpreadStage::beginner)));
        TXSpreadShotResult result;
        for (int i = 0; i < 9; ++i) {
            QCoro::waitFor(service.processShot(shotAt(0, 0)));
        }
        // The tenth shot closes the first series with nine shots at 0 and one at 12.34, so that
        // series is 12.34 wide.
        result = QCoro::waitFor(service.processShot(shotAt(12.34, 0)));
        QVERIFY(result.seriesComplete);
        for (int i = 0; i < 9; ++i) {
            QCoro::waitFor(service.processShot(shotAt(0, 0)));
        }
        // The run's group is 12.34 wide, the second series' own only 9.0.
        result = QCoro::waitFor(service.processShot(shotAt(-9.0, 0)));
        // The series index counts from zero while the shot within the series counts from one, so
        // the twentieth shot is index 1, shot 10.
        QCOMPARE(result.seriesIndex, 1);
        QCOMPARE(result.shotInSeries, 10);
        // The result's spread covers the whole run, from -9.0 to 12.34, and stays below the
        // beginner's 60.0. A small tolerance absorbs the rounding of the double arithmetic.
        QVERIFY(std::abs(result.spread - 21.34) < 1e-6);
        // Series spreads are stored with one decimal, so 12.34 becomes 12.3. The second value must
        // be 9.0 and not 21.3, which shows that each series is measured from its own ten shots
        // only.
        QCOMPARE(h.sql(QStringLiteral(
                     "SELECT seriesSpreads || '/' || seriesResults || '/' || seriesPassed || '/' || "
                     "seriesFailed || '/' || totalShots FROM tx_spread_sessions")),
            QStringLiteral("12.3,9.0/true,true/2/0/20"));
    }

    void theLadderFollowsWinsAndLosses_data()
    {
        QTest::addColumn<QString>("challenge");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("streak");
        QTest::addColumn<QString>("stageWins");
        QTest::addColumn<QStringList>("certificates");
        // A token is a stage letter followed by + for a win or - for a loss. One beginner win
        // opens amateur, and three amateur wins in a row open pro.
        const QString toPro = QStringLiteral("B+ A+ A+ A+");
        const QString toChampion = toPro + QStringLiteral(" P+ P+ P+ P+ P+");
        // Ten champion wins, the step at which the champion streak earns a further certificate.
        const QString ten = QStringList(10, QStringLiteral("C+")).join(' ');
        for (const QString& challenge : { QStringLiteral("spread"), QStringLiteral("trainer") }) {
            const QString prefix
                = challenge == QLatin1String("spread") ? QStringLiteral("txSpread") : QString();
            // Spread certificates carry a prefix and a capital, so stageCompletion becomes
            // txSpreadStageCompletion; the trainer's types keep the plain name. One table of
            // expectations can then serve both challenges.
            const auto name = [&prefix](const char* kind, const char* stage) {
                QString type = QString::fromLatin1(kind);
                if (!prefix.isEmpty()) {
                    type = prefix + type.left(1).toUpper() + type.mid(1);
                }
                return type + QLatin1Char('/') + QLatin1String(stage);
            };
            // Newest first. The fifth straight pro win yields two certificates at once, the pro
            // completion and the champion unlock, with the unlock listed ahead.
            const QStringList toChampionCertificates { name("championUnlock", "champion"),
                name("stageCompletion", "pro"), name("stageCompletion", "amateur"),
                name("stageCompletion", "beginner") };
            // Moving up a stage sets the streak back to zero, so after one win the ladder stands
            // at stage 1 (amateur) with a streak of 0.
            QTest::addRow("%s: first beginner win", qPrintable(challenge))
                << challenge << "B+" << 1 << 0 << "1,0,0,0"
                << QStringList { name("stageCompletion", "beginner") };
            // Certificates follow total wins while promotion follows the streak. The third amateur
            // win earns the amateur certificate, but the loss before it leaves the streak at 1, so
            // the ladder stays at amateur.
            QTest::addRow("%s: a loss resets the streak", qPrintable(challenge))
                << challenge << "B+ A+ A+ A- A+" << 1 << 1 << "1,3,0,0"
                << QStringList { name("stageCompletion", "amateur"), name("stageCompletion", "beginner") };
            // The same split at pro: two wins, a loss and three wins make five in total, enough
            // for the certificate, but a streak of 3 does not open champion.
            QTest::addRow("%s: fifth pro win below a streak of five", qPrintable(challenge))
                << challenge << toPro + " P+ P+ P- P+ P+ P+" << 2 << 3 << "1,3,5,0"
                << QStringList { name("stageCompletion", "pro"), name("stageCompletion", "amateur"),
                       name("stageCompletion", "beginner") };
            QTest::addRow("%s: five consecutive pro wins unlock champion", qPrintable(challenge))
                << challenge << toChampion << 3 << 0 << "1,3,5,0" << toChampionCertificates;
            // Champion is the last stage, so its streak is not reset by a promotion and goes on
            // counting: 10 here, 20 in the next row, with one more olympicCompletion at each
            // multiple of ten shown.
            QTest::addRow("%s: champion streak 10", qPrintable(challenge))
                << challenge << toChampion + " " + ten << 3 << 10 << "1,3,5,10"
                << QStringList { name("olympicCompletion", "champion") } + toChampionCertificates;
            QTest::addRow("%s: champion streak 20", qPrintable(challenge))
                << challenge << toChampion + " " + ten + " " + ten << 3 << 20 << "1,3,5,20"
                << QStringList {
                       name("olympicCompletion", "champion"), name("olympicCompletion", "champion")
                   } + toChampionCertificates;
        }
    }
    void theLadderFollowsWinsAndLosses()
    {
        QFETCH(QString, challenge);
        QFETCH(QString, runs);
        ChallengeHome h;
        h.addPlayer(QStringLiteral("p7"));
        TXSpreadService spread(h.helper, ChallengeServiceKind::lane);
        TXTrainerService trainer(h.helper, ChallengeServiceKind::lane);
        const bool isSpread = challenge == QLatin1String("spread");
        // Only the service under test is initialized; the other exists merely so that both
        // branches compile and takes no part.
        QVERIFY(isSpread ? QCoro::waitFor(spread.initialize(QStringLiteral("p7"), EventType::airPistol10m))
                         : QCoro::waitFor(trainer.initialize(QStringLiteral("p7"), EventType::airPistol10m)));
        const QString stages = QStringLiteral("BAPC");
        for (const QString& token : runs.split(' ')) {
            const bool win = token.at(1) == QLatin1Char('+');
            // The position of the letter is cast to the enum, so this string must stay in the
            // order of the stage enums: B is 0, A is 1, P is 2 and C is 3.
            const auto stage = static_cast<std::size_t>(stages.indexOf(token.at(0)));
            const ChallengeCompletion completion = isSpread
                ? h.playSpread(spread, static_cast<TXSpreadStage>(stage), win)
                : h.playTrainer(trainer, static_cast<TXTrainerStage>(stage), win);
            // Checked after each run, so a stage that was not open in time fails at its own token
            // and not later as a wrong total.
            QCOMPARE(completion, win ? ChallengeCompletion::success : ChallengeCompletion::failure);
        }
        const int stage = isSpread ? static_cast<int>(spread.progress()->currentStage)
                                   : static_cast<int>(trainer.progress()->currentStage);
        const int streak = isSpread ? spread.progress()->currentStreak : trainer.progress()->currentStreak;
        QTEST(stage, "stage");
        QTEST(streak, "streak");
        QTEST(spreadCountsText(isSpread ? spread.progress()->stageWins : trainer.progress()->stageWins),
            "stageWins");
        QTEST(h.certificates(), "certificates");
        const QString table
            = isSpread ? QStringLiteral("tx_spread_progress") : QStringLiteral("tx_trainer_progress");
        // The saved ladder has to agree with the one in memory, or a restart would continue from a
        // different streak.
        QCOMPARE(h.sql(QStringLiteral("SELECT currentStreak FROM %1").arg(table)), QString::number(streak));
        // The list is limited to one event while this count covers all of the player's
        // certificates, so equal numbers show that none was filed under another event.
        QCOMPARE(h.sql(QStringLiteral("SELECT COUNT(*) FROM tx_trainer_certificates WHERE playerId = 'p7'")),
            QString::number(h.certificates().size()));
    }

    void aShortRunEarnsNoCertificate()
    {
        ChallengeHome h;
        h.addPlayer(QStringLiteral("p7"));
        TXSpreadService service(h.helper, ChallengeServiceKind::lane);
        QVERIFY(QCoro::waitFor(service.initialize(QStringLiteral("p7"), EventType::airPistol10m)));
        QVERIFY(QCoro::waitFor(
            service.startSpreadSession(h.addTrainingSession(QStringLiteral("p7")), TXSpreadStage::beginner)));
        for (int i = 0; i < 59; ++i) {
            QCoro::waitFor(service.processShot(shotAt(0, 0)));
        }
        // Completion alone does not demand 60 shots: 59 centred ones stay within the threshold and
        // succeed. The full count is checked only when the certificate is issued.
        QCOMPARE(QCoro::waitFor(service.completeSession()), ChallengeCompletion::success);
        // Started only now, so the captured lines come from the certificate call and not from the
        // run before it.
        tarvex::test::LogCapture captured;
        QVERIFY(
            !QCoro::waitFor(service.issueSpreadCertificate(*service.activeSession(), *service.progress())));
        QVERIFY(captured.contains(QStringLiteral("No certificate - incomplete session (59/60 shots)")));
        QCOMPARE(h.sql(QStringLiteral("SELECT COUNT(*) FROM tx_trainer_certificates")), QStringLiteral("0"));
    }

    // The VE Divodavodo page's achievements: the stored certificates, or none at all, with the failure
    // logged, when the table cannot be read or one of its rows no longer decodes.
    void certificatesReadWholeOrNotAtAll_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("logged");
        QTest::newRow("readable") << QString() << 1 << QString();
        // The only stored certificate is damaged, and the answer is an empty list together with a
        // log line that tells it apart from a player who has earned nothing.
        QTest::newRow("row that does not decode") << "row" << 0 << "Failed to get certificates: ";
        // The store answers a failed read with no rows and its own line.
        QTest::newRow("table that does not read")
            << "table" << 0 << "Error getting VO Rerurav certificates: ";
    }
    void certificatesReadWholeOrNotAtAll()
    {
        QFETCH(QString, damage);
        QFETCH(int, expected);
        QFETCH(QString, logged);
        ChallengeHome h;
        h.addPlayer(QStringLiteral("p7"));
        TXTrainerService trainer(h.helper, ChallengeServiceKind::desktop);
        QVERIFY(QCoro::waitFor(trainer.initialize(QStringLiteral("p7"), EventType::airPistol10m)));
        QCOMPARE(h.playTrainer(trainer, TXTrainerStage::beginner, true), ChallengeCompletion::success);
        // Confirms there is one good certificate before any damage, so an empty answer later can
        // only come from the damage.
        QCOMPARE(h.certificates().size(), 1);
        if (damage == QLatin1String("row")) {
            // The date column now holds a word that is not a date, so the row still reads from
            // SQLite but fails to decode.
            h.db().execute(QStringLiteral("UPDATE tx_trainer_certificates SET achievementDate = 'soon'"));
        } else if (damage == QLatin1String("table")) {
            h.breakReadsOf(QStringLiteral("tx_trainer_certificates"));
        }
        tarvex::test::LogCapture captured;
        QCOMPARE(QCoro::waitFor(trainer.getCertificates()).size(), expected);
        if (logged.isEmpty()) {
            // Both failure lines contain this piece of text, so its absence rules out either of
            // them.
            QVERIFY(!captured.contains(QStringLiteral("certificates: ")));
        } else {
            QVERIFY2(captured.contains(logged), qPrintable(captured.lines().join(QLatin1Char('\n'))));
        }
    }

    void shotsAreGreenFromTheMinimumUp_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<TXTrainerStage>("stage");
        QTest::addColumn<double>("score");
        QTest::addColumn<bool>("green");
        // Just under the 9.0 minimum. Rounded to one decimal, 8.95 could pass as 9.0, so this row
        // requires the unrounded score to be compared; 9.99 against 10.0 does the same for
        // champion.
        QTest::newRow("air rifle amateur 8.95")
            << EventType::airRifle10m << TXTrainerStage::amateur << 8.95 << false;
        QTest::newRow("air rifle amateur 9.0")
            << EventType::airRifle10m << TXTrainerStage::amateur << 9.0 << true;
        QTest::newRow("air rifle champion 9.99")
            << EventType::airRifle10m << TXTrainerStage::champion << 9.99 << false;
        QTest::newRow("air rifle champion 10.0")
            << EventType::airRifle10m << TXTrainerStage::champion << 10.0 << true;
        QTest::newRow("air pistol beginner 6.9")
            << EventType::airPistol10m << TXTrainerStage::beginner << 6.9 << false;
    }
    void shotsAreGreenFromTheMinimumUp()
    {
        QFETCH(EventType, event);
        QFETCH(TXTrainerStage, stage);
        QFETCH(double, score);
        QFETCH(bool, green);
        ChallengeHome h;
        h.addPlayer(QStringLiteral("p7"));
        // Opens all stages before the service loads the ladder, so the amateur and champion rows
        // can start without playing their way up.
        h.openEveryTrainerStage(event);
        TXTrainerService service(h.helper, ChallengeServiceKind::desktop);
        QVERIFY(QCoro::waitFor(service.initialize(QStringLiteral("p7"), event)));
        QVERIFY(QCoro::waitFor(service.startSession(h.addTrainingSession(QStringLiteral("p7")), stage)));
        const TXTrainerShotResult first = QCoro::waitFor(service.processShot(shotAt(0, 0, score)));
        QCOMPARE(first.passed, green);
        QCOMPARE(first.gameOver, !green);
        QCOMPARE(first.showGameOverDialog, !green);
        QCOMPARE(first.threshold, std::optional<double>(shotMinimumFor(event, stage)));
        // The static scorer repeats the decision without a session. It has to agree with the
        // service for the same stage, event and score, or a shot could show one colour and be
        // judged as the other.
        QCOMPARE(
            TXTrainerService::scoreBinaryShot(true, tarvex::training::valueName(stage), event, score), green);
        if (!green) {
            // The run ended with the first red shot. A further one is still counted, but it must
            // not end the game or raise the dialog a second time.
            const TXTrainerShotResult second = QCoro::waitFor(service.processShot(shotAt(0, 0, score)));
            QVERIFY(!second.gameOver && !second.showGameOverDialog);
            QCOMPARE(second.message, std::optional<QString>(QStringLiteral("Additional failed shot")));
            QCOMPARE(service.activeSession()->failedShots, 2);
        }
    }

    void theChampionTotalFollowsItsScoring_data()
    {
        QTest::addColumn<EventType>("event");
        QTest::addColumn<int>("tens");
        QTest::addColumn<double>("other");
        QTest::addColumn<ChallengeCompletion>("completion");
        // 44 tens and 16 nines make 440 + 144 = 584, one short of the required 585. Swapping one
        // nine for a ten in the next row gives 450 + 135 = 585 and succeeds.
        QTest::newRow("air pistol whole 584")
            << EventType::airPistol10m << 44 << 9.0 << ChallengeCompletion::failure;
        QTest::newRow("air pistol whole 585")
            << EventType::airPistol10m << 45 << 9.0 << ChallengeCompletion::success;
        // In decimals this run adds up to 440 + 16 * 9.9 = 598.4, yet each 9.9 counts as 9 whole
        // points and the total stays at 584. A switch to decimal totals for air pistol would break
        // this row.
        QTest::newRow("air pistol 584 although its decimals reach 585")
            << EventType::airPistol10m << 44 << 9.9 << ChallengeCompletion::failure;
        // Air rifle totals are decimal: 60 * 10.5 = 630.0, below the 632.0 needed.
        QTest::newRow("air rifle 630.0 against 632.0")
            << EventType::airRifle10m << 0 << 10.5 << ChallengeCompletion::failure;
    }
    void theChampionTotalFollowsItsScoring()
    {
        QFETCH(EventType, event);
        QFETCH(int, tens);
        QFETCH(double, other);
        ChallengeHome h;
        h.addPlayer(QStringLiteral("p7"));
        h.openEveryTrainerStage(event);
        TXTrainerService service(h.helper, ChallengeServiceKind::lane);
        QVERIFY(QCoro::waitFor(service.initialize(QStringLiteral("p7"), event)));
        QVERIFY(QCoro::waitFor(
            service.startSession(h.addTrainingSession(QStringLiteral("p7")), TXTrainerStage::champion)));
        for (int i = 0; i < 60; ++i) {
            // Each shot must clear the champion minimum by itself; otherwise the run would fail
            // early and the total would not be what decides the outcome.
            QVERIFY(QCoro::waitFor(service.processShot(shotAt(0, 0, i < tens ? 10.0 : other))).passed);
        }
        QTEST(QCoro::waitFor(service.completeSession()), "completion");
    }

    void recordsKeepTheirStoredForms()
    {
        // The two ladders build their ids differently: the trainer's includes the enum's type
        // name, the spread's has the bare event name and a suffix. Rows already stored are found
        // under these forms, so changing either would leave them behind.
        QCOMPARE(newTrainerProgress(EventType::airRifle10m, QStringLiteral("p7")).id,
            QStringLiteral("p7_EventType.airRifle10m"));
        QCOMPARE(newSpreadProgress(EventType::airPistol10m, QStringLiteral("p7")).id,
            QStringLiteral("p7_airPistol10m_spread"));
        // The average follows from the total: 632.0 / 60 is 10.533, shown as 10.53.
        QVERIFY(championCriteriaFor(TXTrainerStage::champion, EventType::airRifle10m)
                    ->toString()
                    .contains(QStringLiteral("requiredAvg: 10.53")));
        // Total criteria exist for champion only; at pro there are none to return.
        QVERIFY(!championCriteriaFor(TXTrainerStage::pro, EventType::airRifle10m));
        // Here 420.0 / 60 gives an average of exactly 7.00, the same as the minimum per shot.
        QCOMPARE(championCriteriaFor(TXTrainerStage::champion, EventType::rapidFire25m)->toString(),
            QStringLiteral(
                "ChampionCriteria(minPerShot: 7.0, minTotal: 420.0, requiredAvg: 7.00, scoring: integer)"));
        TXTrainerSession run = createTrainerSession(
            EventType::airPistol10m, QStringLiteral("p7"), QStringLiteral("s42"), TXTrainerStage::beginner);
        QCOMPARE(run.id, QStringLiteral("s42_tx_trainer"));
        QCOMPARE(run.toMap()["shotScores"].get<QString>(), QString());
        run.shotScores = { 9.0, 10.0, 8.7 };
        run.shotResults = { true, true, false };
        run.totalShots = 3;
        tarvex::Json row = run.toMap();
        QCOMPARE(row["shotScores"].get<QString>(), QStringLiteral("9.0,10.0,8.7"));
        QCOMPARE(row["shotResults"].get<QString>(), QStringLiteral("true,true,false"));
        // Writing a run and reading it back must give an equal record; the damaged values below
        // start from this same row.
        QCOMPARE(TXTrainerSession::fromMap(row), run);
        // The entry that is not a number reads as 0.0 instead of being dropped, so the third score
        // stays third and the list keeps its length.
        row["shotScores"] = "9.5,x9,10.1";
        // Surrounding space and letter case are ignored, so " TRUE" reads as true, while "yes" is
        // not an accepted form and reads as false.
        row["shotResults"] = " TRUE,yes";
        // Flags are stored as 0 or 1. A 2 does not count as true, and the null below reads as
        // false, so a damaged flag cannot turn a run into a win.
        row["isSuccess"] = 2;
        row["isPracticeMode"] = nullptr;
        const TXTrainerSession damaged = TXTrainerSession::fromMap(row);
        QCOMPARE(damaged.shotScores, (QList<double> { 9.5, 0.0, 10.1 }));
        QCOMPARE(damaged.shotResults, (QList<bool> { true, false }));
        QVERIFY(!damaged.isSuccess && !damaged.isPracticeMode);
        TXSpreadProgress progress = newSpreadProgress(EventType::airPistol10m, QStringLiteral("p7"));
        // 3 wins in 8 sessions are 0.375, printed as 37.5%.
        progress.totalSessions = 8;
        progress.totalWins = 3;
        QVERIFY(spreadProgressText(progress).endsWith(QStringLiteral("winPercentage: 37.5%)")));
    }

    // The three challenges' runs start from one record: the session's id with the challenge's own
    // suffix, who and what, and a start of now; nothing shot and nothing won yet.
    void aNewRunStartsTheSharedRecord_data()
    {
        QTest::addColumn<QString>("challenge");
        QTest::addColumn<QString>("expectedId");
        QTest::newRow("spread") << QStringLiteral("spread") << QStringLiteral("s9_tx_spread");
        QTest::newRow("trainer") << QStringLiteral("trainer") << QStringLiteral("s9_tx_trainer");
        QTest::newRow("catch me") << QStringLiteral("catchMe") << QStringLiteral("s9_catch_me");
    }

    void aNewRunStartsTheSharedRecord()
    {
        QFETCH(QString, challenge);
        QFETCH(QString, expectedId);
        // Taken before the run is created; the start time must fall between this moment and a
        // second reading of the clock, so no fixed time has to be compared.
        const QDateTime before = QDateTime::currentDateTime();
        tarvex::Json row;
        QDateTime start;
        if (challenge == QLatin1String("spread")) {
            const TXSpreadSession run = createSpreadSession(
                EventType::airRifle10m, QStringLiteral("p3"), QStringLiteral("s9"), TXSpreadStage::pro);
            QCOMPARE(run.stage, TXSpreadStage::pro);
            // The threshold is copied into the run when it is created, 3.5 being the air rifle pro
            // entry of the threshold table.
            QCOMPARE(run.spreadThreshold, 3.5);
            QVERIFY(!run.endTime);
            row = run.toMap();
            start = run.startTime;
        } else if (challenge == QLatin1String("trainer")) {
            const TXTrainerSession run = createTrainerSession(
                EventType::airRifle10m, QStringLiteral("p3"), QStringLiteral("s9"), TXTrainerStage::pro);
            QCOMPARE(run.stage, TXTrainerStage::pro);
            // A new trainer run has an end time equal to its start, whereas the spread and
            // catch-me runs leave theirs unset. Code that reads an end time cannot treat its
            // presence as a sign that the run is over.
            QCOMPARE(run.endTime, run.startTime);
            row = run.toMap();
            start = run.startTime;
        } else {
            const CatchMeSession run = createCatchMeSession(EventType::airRifle10m, QStringLiteral("p3"),
                QStringLiteral("s9"), CatchMeStage::pro, { QPointF(1, 2) }, 600.5, { 10.5 });
            QCOMPARE(run.stage, CatchMeStage::pro);
            // Counts the points handed in, one here, and is separate from totalShots, which is
            // still zero below.
            QCOMPARE(run.virtualShotCount, 1);
            QVERIFY(!run.endTime);
            row = run.toMap();
            start = run.startTime;
        }
        QVERIFY(start >= before && start <= QDateTime::currentDateTime());
        QCOMPARE(row["id"].get<QString>(), expectedId);
        QCOMPARE(row["playerId"].get<QString>(), QStringLiteral("p3"));
        QCOMPARE(row["sessionId"].get<QString>(), QStringLiteral("s9"));
        // The run's row holds the bare event name, without the type name that the trainer ladder's
        // id includes.
        QCOMPARE(row["eventType"].get<QString>(), QStringLiteral("airRifle10m"));
        QCOMPARE(row["stage"].get<QString>(), QStringLiteral("pro"));
        // The flag is read as an integer because the row stores it as 0 or 1.
        QCOMPARE(row["isSuccess"].get<int>(), 0);
        QCOMPARE(row["totalShots"].get<int>(), 0);
        QCOMPARE(row["shotScores"].get<QString>(), QString());
        QCOMPARE(row["duration"].get<int>(), 0);
        // A run that has not failed stores null, not an empty text.
        QVERIFY(row["failureReason"].is_null());
    }

    void binaryScoringNeedsItsSwitchAndStage_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<double>("score");
        QTest::addColumn<bool>("green");
        // The stage arrives as text and is matched without regard to case.
        QTest::newRow("Champion in capitals") << true << "Champion" << 10.0 << true;
        // A name that matches no stage falls back to beginner, whose air rifle minimum lies at
        // 8.0: this shot is green and the 7.9 in the next row is not.
        QTest::newRow("an unknown stage is beginner") << true << "legend" << 8.0 << true;
        QTest::newRow("an unknown stage is beginner, below") << true << "legend" << 7.9 << false;
        // With the switch off even 10.9 is not green, so false by itself does not mean that the
        // shot was too low.
        QTest::newRow("switch off") << false << "Champion" << 10.9 << false;
        QTest::newRow("no stage") << true << "" << 10.9 << false;
    }
    void binaryScoringNeedsItsSwitchAndStage()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, stage);
        QFETCH(double, score);
        QTEST(TXTrainerService::scoreBinaryShot(enabled, stage, EventType::airRifle10m, score), "green");
    }

    void aFailedReadNeverReplacesTheStoredLadder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("spread") << "tx_spread_progress";
        QTest::newRow("trainer") << "tx_trainer_progress";
    }
    void aFailedReadNeverReplacesTheStoredLadder()
    {
        QFETCH(QString, table);
        ChallengeHome h;
        h.addPlayer(QStringLiteral("p7"));
        TXSpreadService spread(h.helper, ChallengeServiceKind::lane);
        TXTrainerService trainer(h.helper, ChallengeServiceKind::lane);
        const bool isSpread = table == QLatin1String("tx_spread_progress");
        QVERIFY(isSpread ? QCoro::waitFor(spread.initialize(QStringLiteral("p7"), EventType::airPistol10m))
                         : QCoro::waitFor(trainer.initialize(QStringLiteral("p7"), EventType::airPistol10m)));
        // One beginner win moves the ladder up, so the stored row differs from a new ladder and an
        // accidental replacement would be noticed.
        QCOMPARE(isSpread ? h.playSpread(spread, TXSpreadStage::beginner, true)
                          : h.playTrainer(trainer, TXTrainerStage::beginner, true),
            ChallengeCompletion::success);
        h.breakReadsOf(table);
        const QString before = h.sql(QStringLiteral("SELECT * FROM %1_kept").arg(table));
        // The services used so far hold their ladder in memory, so only new ones are forced to
        // read the broken table.
        TXSpreadService freshSpread(h.helper, ChallengeServiceKind::lane);
        TXTrainerService freshTrainer(h.helper, ChallengeServiceKind::lane);
        // A failed read must not be taken for a player without a ladder. If initialize answered it
        // with a fresh ladder, the stages won so far would be lost.
        QVERIFY(isSpread
                ? !QCoro::waitFor(freshSpread.initialize(QStringLiteral("p7"), EventType::airPistol10m))
                : !QCoro::waitFor(freshTrainer.initialize(QStringLiteral("p7"), EventType::airPistol10m)));
        // One of the two was never initialized and has no progress anyway, so a single check
        // covers both challenges.
        QVERIFY(!freshSpread.progress() && !freshTrainer.progress());
        QCOMPARE(h.sql(QStringLiteral("SELECT * FROM %1_kept").arg(table)), before);
        // Shows that the snapshot really holds the ladder after its win, so the comparison above
        // was not made between two empty results.
        QVERIFY(before.contains(QStringLiteral("amateur")));
    }

    // A shot whose run write failed stays out of the group: the next shot is measured without it.
    void aShotThatWasNotRecordedStaysOutOfTheGroup()
    {
        ChallengeHome h;
        h.addPlayer(QStringLiteral("p7"));
        TXSpreadService service(h.helper, ChallengeServiceKind::lane);
        QVERIFY(QCoro::waitFor(service.initialize(QStringLiteral("p7"), EventType::airPistol10m)));
        QVERIFY(QCoro::waitFor(
            service.startSpreadSession(h.addTrainingSession(QStringLiteral("p7")), TXSpreadStage::beginner)));
        QCoro::waitFor(service.processShot(shotAt(0, 0)));
        // Makes SQLite reject each update of a run, so the next shot reaches the service but
        // cannot be saved.
        h.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON tx_spread_sessions BEGIN "
                                      "SELECT RAISE(ABORT, 'disk refused'); END"));
        // A group 50 wide is within the beginner's 60.0, so the failure here comes from the write
        // and not from the spread.
        QVERIFY(QCoro::waitFor(service.processShot(shotAt(50, 0))).isFailure());
        h.db().execute(QStringLiteral("DROP TRIGGER refuse"));
        const TXSpreadShotResult next = QCoro::waitFor(service.processShot(shotAt(1, 0)));
        // Measured from the first shot only. Had the unsaved shot stayed in the group, the spread
        // would be 50.0.
        QCOMPARE(next.spread, 1.0);
        // The number of the failed shot is used again, so the next one is the second and the
        // series is not left with a gap.
        QCOMPARE(next.shotInSeries, 2);
        QCOMPARE(service.allShots().size(), 2);
        QCOMPARE(h.sql(QStringLiteral("SELECT totalShots || '/' || shotScores FROM tx_spread_sessions")),
            QStringLiteral("2/10.0,10.0"));
    }

    // A newer match never picks up or feeds an older unfinished run; only its own session restores it.
    void anOlderUnfinishedRunNeverTakesOver()
    {
        ChallengeHome h;
        h.addPlayer(QStringLiteral("p7"));
        {
            // The inner scope destroys this service after five shots, leaving the unfinished run
            // in the database alone, as after a restart.
            TXTrainerService older(h.helper, ChallengeServiceKind::desktop);
            QVERIFY(QCoro::waitFor(older.initialize(QStringLiteral("p7"), EventType::airPistol10m)));
            QVERIFY(QCoro::waitFor(
                older.startSession(h.addTrainingSession(QStringLiteral("p7"), QStringLiteral("old")),
                    TXTrainerStage::beginner)));
            for (int i = 0; i < 5; ++i) {
                QCoro::waitFor(older.processShot(shotAt(0, 0, 9.0)));
            }
        }
        // A copy of the complete row, compared again once the new run is over, so a change to any
        // column would show.
        const QString oldRow
            = h.sql(QStringLiteral("SELECT * FROM tx_trainer_sessions WHERE sessionId = 'old'"));
        TXTrainerService service(h.helper, ChallengeServiceKind::desktop);
        QVERIFY(QCoro::waitFor(service.initialize(QStringLiteral("p7"), EventType::airPistol10m)));
        // Loading the ladder does not revive the unfinished run; that happens only through
        // restoreUnfinishedSession with the run's own session id.
        QVERIFY(!service.activeSession());
        QVERIFY(QCoro::waitFor(service.startSession(
            h.addTrainingSession(QStringLiteral("p7"), QStringLiteral("new")), TXTrainerStage::beginner)));
        for (int i = 0; i < 60; ++i) {
            QCoro::waitFor(service.processShot(shotAt(0, 0, 9.0)));
        }
        QCOMPARE(QCoro::waitFor(service.completeSession()), ChallengeCompletion::success);
        QCOMPARE(h.sql(QStringLiteral("SELECT * FROM tx_trainer_sessions WHERE sessionId = 'old'")), oldRow);
        QCOMPARE(
            h.sql(QStringLiteral(
                "SELECT totalShots || '/' || isSuccess FROM tx_trainer_sessions WHERE sessionId = 'new'")),
            QStringLiteral("60/1"));

        TXTrainerService resumed(h.helper, ChallengeServiceKind::desktop);
        // Called on a service that was never initialized: restoring finds the run by its session
        // and loads the matching ladder as well.
        QCoro::waitFor(resumed.restoreUnfinishedSession(QStringLiteral("old")));
        QVERIFY(resumed.isSessionActive());
        QCOMPARE(resumed.activeSession()->id, QStringLiteral("old_tx_trainer"));
        QCOMPARE(resumed.activeSession()->totalShots, 5);
        // The ladder is the current one and not that of the time the old run began: it already
        // includes the win of the newer run.
        QCOMPARE(resumed.progress()->totalWins, 1);
        TXTrainerService nothing(h.helper, ChallengeServiceKind::desktop);
        // A session without a run leaves the service as it was, with neither a run nor a ladder.
        QCoro::waitFor(nothing.restoreUnfinishedSession(QStringLiteral("missing")));
        QVERIFY(!nothing.activeSession() && !nothing.progress());
    }

    void aSaveThatDoesNotReadBackIsNotRecorded_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("failedRun");
        QTest::newRow("spread win") << "tx_spread_progress" << false;
        QTest::newRow("trainer win") << "tx_trainer_progress" << false;
        QTest::newRow("trainer RED shot") << "tx_trainer_progress" << true;
    }
    void aSaveThatDoesNotReadBackIsNotRecorded()
    {
        QFETCH(QString, table);
        QFETCH(bool, failedRun);
        ChallengeHome h;
        h.addPlayer(QStringLiteral("p7"));
        TXSpreadService spread(h.helper, ChallengeServiceKind::lane);
        TXTrainerService trainer(h.helper, ChallengeServiceKind::lane);
        const bool isSpread = table == QLatin1String("tx_spread_progress");
        QVERIFY(isSpread ? QCoro::waitFor(spread.initialize(QStringLiteral("p7"), EventType::airPistol10m))
                         : QCoro::waitFor(trainer.initialize(QStringLiteral("p7"), EventType::airPistol10m)));
        // The save itself succeeds, but the trigger then changes the streak to 99, so only reading
        // the row back can reveal the difference. It is created after initialize so that the
        // ladder is loaded unbent. SQLite does not fire triggers recursively by default, so its
        // own UPDATE does not set it off again.
        h.db().execute(QStringLiteral("CREATE TRIGGER bend AFTER UPDATE ON %1 BEGIN "
                                      "UPDATE %1 SET currentStreak = 99 WHERE id = NEW.id; END")
                           .arg(table));
        tarvex::test::LogCapture captured;
        const ChallengeCompletion completion = isSpread
            ? h.playSpread(spread, TXSpreadStage::beginner, true)
            : h.playTrainer(trainer, TXTrainerStage::beginner, !failedRun);
        // Holds for a loss as well as a win: a result whose ladder did not read back as saved is
        // reported as neither.
        QCOMPARE(completion, ChallengeCompletion::notRecorded);
        QVERIFY(captured.contains(QStringLiteral("DB verification failed: streak: saved=99")));
        // The ladder in memory goes back to what it was before the run, so a rejected save does
        // not count as a session played.
        QCOMPARE(isSpread ? spread.progress()->totalSessions : trainer.progress()->totalSessions, 0);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it; without
// that the code Q_OBJECT declares would be undefined and the test would not link.
TARVEX_TEST_GUILESS_MAIN(tst_SpreadTrainer)
#include "tst_spread_trainer.moc"
