#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"
#include "tests/e2e/solo_road_steps.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDirIterator>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::test::FakeTarget;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using tarvex::test::solo_road::connectThroughPanel;
using tarvex::test::solo_road::databaseIn;
using tarvex::test::solo_road::fileIn;

namespace
{

// The real tarvex executable in a fresh home, driven through its window.
using RunningApp = tarvex::test::AppProcess;

const QString kTextCoordinates
    = QStringLiteral(">> CRITICAL: Invalid coordinate values detected (x=\"abc\", y=\"1.5\")");
const QString kOverflow = QStringLiteral("Buffer overflow detected, clearing buffer");
const QString kNullCoordinates = QStringLiteral(">> CRITICAL: Invalid coordinate values detected (x=null, y=1.5)");
const QString kNanCoordinates = QStringLiteral(">> CRITICAL: Invalid coordinate values detected (x=NaN, y=1.5)");
const QString kInfiniteCoordinates
    = QStringLiteral(">> CRITICAL: Invalid coordinate values detected (x=Infinity, y=1.5)");

// True when app.log holds a target line with the text.
bool targetLogged(const QString& home, const QString& text)
{
    QFile logFile(fileIn(home, QStringLiteral("app.log")));
    if (!logFile.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QStringList lines = QString::fromUtf8(logFile.readAll()).split(QLatin1Char('\n'));
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        return line.contains(QLatin1String("[TARGET]")) && line.contains(text);
    });
}

// Rows of shots and sighting shots at that x; every shot of these roads has its own x.
int rowsAtX(SQLite::Database& db, double x)
{
    int rows = 0;
    for (const char* table : { "shots", "sighting_shots" }) {
        SQLite::Statement query(db, std::string("SELECT COUNT(*) FROM ") + table + " WHERE abs(x - ?) < 1e-6");
        query.bind(1, x);
        query.executeStep();
        rows += query.getColumn(0).getInt();
    }
    return rows;
}

int countOf(SQLite::Database& db, const char* sql)
{
    return db.execAndGet(sql).getInt();
}

} // namespace

class tst_SoloRoad : public QObject
{
    Q_OBJECT

private:
    // Athlete door, then the 40-shot match card and its "Start Match".
    bool openFortyShotMatch(RunningApp& app)
    {
        if (!app.connectDriver() || !app.waitShown(QStringLiteral("doorChooserDoor0"))) {
            return false;
        }
        app.click(QStringLiteral("doorChooserDoor0"));
        // The players hub: the guest, its PIN, its hand left for later and its first event.
        if (!app.waitShown(QStringLiteral("playerCard_builtin-guest")) || !app.click(QStringLiteral("playerCard_builtin-guest"))
            || !app.waitShown(QStringLiteral("pinPromptField"))
            || !app.type(QStringLiteral("pinPromptField"), qEnvironmentVariable("TARVEX_GUEST_PIN"))
            || !app.click(QStringLiteral("pinPromptVerify")) || !app.waitShown(QStringLiteral("completeProfileLater"))
            || !app.click(QStringLiteral("completeProfileLater")) || !app.waitShown(QStringLiteral("eventRow0"))
            || !app.click(QStringLiteral("eventRow0"))) {
            return false;
        }
        // The home, or the Academy's tour that a new player gets over it once.
        if (!waitUntil([&] {
                return app.shown(QStringLiteral("matchModeCard_match40")) || app.shown(QStringLiteral("academy_tour_close"));
            }, 10000)) {
            return false;
        }
        // A new player gets the Academy's tour once over the home; its close button leaves it.
        spinFor(500);
        if (app.shown(QStringLiteral("academy_tour_close"))) {
            app.click(QStringLiteral("academy_tour_close"));
            if (!app.waitShown(QStringLiteral("matchModeCard_match40"))) {
                return false;
            }
        }
        // The home is not covered by a page that is not built.
        if (app.shown(QStringLiteral("notAvailablePage"))) {
            qWarning("a not-available page covers the home");
            return false;
        }
        app.click(QStringLiteral("matchModeCard_match40"));
        if (!app.waitShown(QStringLiteral("matchModeDialogStart"))) {
            return false;
        }
        return app.click(QStringLiteral("matchModeDialogStart"));
    }

    // Ends sighting with the phase row's button, as a user does.
    bool skipSighting(RunningApp& app)
    {
        if (!app.waitShown(QStringLiteral("skipPhaseButton"), 5000) || !app.click(QStringLiteral("skipPhaseButton"))) {
            return false;
        }
        return waitUntil([&] { return !app.shown(QStringLiteral("skipPhaseButton")); }, 5000);
    }

    // Shots with an x of their own, all inside the ten ring's neighbourhood.
    static double uniqueX(int index) { return 0.1 * (index - 20); }
    void fireUnique(FakeTarget& target, int count, int& fired, QList<double>* sent = nullptr)
    {
        for (int i = 0; i < count; ++i) {
            const double x = uniqueX(fired);
            target.sendShot(x, 0.3);
            if (sent != nullptr) {
                sent->append(x);
            }
            ++fired;
            spinFor(150);
        }
    }

    void fire(FakeTarget& target, int count, int& fired)
    {
        for (int i = 0; i < count; ++i) {
            // Every shot a little off the centre, so that each has its own score.
            const double x = 0.3 * ((fired % 7) - 3);
            const double y = 0.25 * ((fired % 5) - 2);
            target.sendShot(x, y);
            ++fired;
            spinFor(150);
        }
    }

private Q_SLOTS:
    void connectShootQuitResumeAndComplete()
    {
        if (qEnvironmentVariable("TARVEX_HOST_EXECUTABLE").isEmpty()) {
            QSKIP("run through ctest: TARVEX_HOST_EXECUTABLE names the tarvex executable");
        }
        tarvex::test::TestHome home;
        FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.2")));
        const QString driver = QStringLiteral("tarvex-e2e-") + QUuid::createUuid().toString(QUuid::Id128);
        int fired = 0;

        {
            RunningApp app(home.path(), driver);
            QVERIFY(openFortyShotMatch(app));
            QVERIFY(app.waitShown(QStringLiteral("homeScreen")));
            // A fresh machine points at the direct access point, which loopback refuses, and says so.
            QVERIFY(waitUntil([&] {
                return app.text(QStringLiteral("connectionStatusCaption"))
                    == QLatin1String("Not connecting to 192.168.109.109: loopback-only network");
            }, 10000));
            QCOMPARE(target.connectionCount(), 0);

            QVERIFY(connectThroughPanel(app, target));

            fire(target, 3, fired);
            QVERIFY(skipSighting(app));
            spinFor(300);
            fire(target, 12, fired);
            // Every shot has reached the screen well before the user quits.
            spinFor(2000);
            QVERIFY(app.closeAndWait());
        }

        {
            // Quitting in the middle keeps every shot: one open session, 3 sighting and 12 match shots.
            const QString path = databaseIn(home.path());
            QVERIFY2(!path.isEmpty(), "tarvex.db was written");
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
            QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM sessions").getInt(), 1);
            QCOMPARE(QString::fromStdString(db.execAndGet("SELECT status FROM sessions").getString()),
                QStringLiteral("in_progress"));
            QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM sighting_shots").getInt(), 3);
            QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM shots").getInt(), 12);
        }

        {
            RunningApp app(home.path(), driver);
            QVERIFY(openFortyShotMatch(app));
            QVERIFY(app.waitShown(QStringLiteral("resumeOfferContinue")));
            QVERIFY(app.click(QStringLiteral("resumeOfferContinue")));
            QVERIFY(app.waitShown(QStringLiteral("homeScreen")));
            // The typed target was kept: the screen links to it by itself.
            QVERIFY(waitUntil([&] { return target.hasClient() && target.connectionCount() == 2; }, 10000));
            spinFor(1000);
            fire(target, 28, fired);
            QVERIFY(waitUntil([&] {
                return app.shown(QStringLiteral("completionCountdownBanner"))
                    || app.shown(QStringLiteral("matchCompleteCard"));
            }, 10000));
            spinFor(1000);
            QVERIFY(app.closeAndWait());
        }

        const QString path = databaseIn(home.path());
        QVERIFY2(!path.isEmpty(), "tarvex.db was written");
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM sessions WHERE matchType LIKE '%match40%'").getInt(), 1);
        QCOMPARE(QString::fromStdString(db.execAndGet("SELECT status FROM sessions").getString()),
            QStringLiteral("complete"));
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM sighting_shots").getInt(), 3);
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM shots").getInt(), 40);
        QCOMPARE(db.execAndGet("SELECT COUNT(DISTINCT seriesId) FROM shots").getInt(), 4);
    }

    void killedAsSoonAsAShotIsCommitted()
    {
        if (qEnvironmentVariable("TARVEX_HOST_EXECUTABLE").isEmpty()) {
            QSKIP("run through ctest: TARVEX_HOST_EXECUTABLE names the tarvex executable");
        }
        tarvex::test::TestHome home;
        FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.2")));
        const QString driver = QStringLiteral("tarvex-e2e-") + QUuid::createUuid().toString(QUuid::Id128);
        int fired = 0;
        const double last = uniqueX(7);
        {
            RunningApp app(home.path(), driver);
            QVERIFY(openFortyShotMatch(app));
            QVERIFY(connectThroughPanel(app, target));
            fireUnique(target, 3, fired);
            QVERIFY(skipSighting(app));
            fireUnique(target, 4, fired);
            spinFor(1000);

            // The watcher reads the database on its own connection, which sees only committed rows,
            // and stops the trainer with SIGKILL the moment the last shot's row is there: whatever
            // the trainer does after the commit (the paint, the save's other writes) never runs.
            const QString path = databaseIn(home.path());
            QVERIFY2(!path.isEmpty(), "tarvex.db was written");
            SQLite::Database watcher(path.toStdString(), SQLite::OPEN_READONLY);
            QCOMPARE(rowsAtX(watcher, last), 0);
            target.sendShot(last, 0.3);
            ++fired;
            QVERIFY(waitUntil([&] { return rowsAtX(watcher, last) == 1; }, 10000));
            app.killHard();
            QVERIFY(!app.isRunning());
        }

        {
            // The killed trainer left the shot committed.
            SQLite::Database db(databaseIn(home.path()).toStdString(), SQLite::OPEN_READONLY);
            QCOMPARE(countOf(db, "SELECT COUNT(*) FROM sessions"), 1);
            QCOMPARE(countOf(db, "SELECT COUNT(*) FROM sighting_shots"), 3);
            QCOMPARE(countOf(db, "SELECT COUNT(*) FROM shots"), 5);
            QCOMPARE(rowsAtX(db, last), 1);
        }

        {
            // Resumed, the session holds it: the next save keeps it beside the shot after it.
            RunningApp app(home.path(), driver);
            QVERIFY(openFortyShotMatch(app));
            QVERIFY(app.waitShown(QStringLiteral("resumeOfferContinue")));
            QVERIFY(app.click(QStringLiteral("resumeOfferContinue")));
            QVERIFY(app.waitShown(QStringLiteral("homeScreen")));
            QVERIFY(waitUntil([&] { return target.hasClient() && target.connectionCount() == 2; }, 10000));
            spinFor(1000);
            fireUnique(target, 1, fired);
            spinFor(1500);
            QVERIFY(app.closeAndWait());
        }

        SQLite::Database db(databaseIn(home.path()).toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM sessions"), 1);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM shots"), 6);
        QCOMPARE(rowsAtX(db, last), 1);
        QCOMPARE(rowsAtX(db, uniqueX(8)), 1);
    }

    void badInputOnTheSameRoad()
    {
        if (qEnvironmentVariable("TARVEX_HOST_EXECUTABLE").isEmpty()) {
            QSKIP("run through ctest: TARVEX_HOST_EXECUTABLE names the tarvex executable");
        }
        tarvex::test::TestHome home;
        FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.2")));
        const QString driver = QStringLiteral("tarvex-e2e-") + QUuid::createUuid().toString(QUuid::Id128);
        int fired = 0;
        QList<double> good;
        {
            RunningApp app(home.path(), driver);
            QVERIFY(openFortyShotMatch(app));
            QVERIFY(connectThroughPanel(app, target));
            fireUnique(target, 3, fired, &good);
            QVERIFY(skipSighting(app));
            fireUnique(target, 4, fired, &good);

            // Text coordinates, in the shape of the target's own reports. Each bad report is
            // sent once the app has logged the one before: a busy machine may otherwise hand
            // the app the unclosed long line and the next report in one read.
            const auto loggedSoon = [&](const QString& text) {
                return waitUntil([&] { return targetLogged(home.path(), text); }, 15000);
            };
            target.sendJson(Json { { "x", "abc" }, { "y", "1.5" } });
            QVERIFY(loggedSoon(kTextCoordinates));
            // A 100,000-character line that never closes its object.
            QByteArray longLine = "{\"x\":1.5,\"y\":2.5,\"pad\":\"";
            longLine.append(QByteArray(100000 - longLine.size(), 'a'));
            QCOMPARE(longLine.size(), 100000);
            target.sendRaw(longLine + '\n');
            QVERIFY(loggedSoon(kOverflow));
            // NaN as a JSON writer puts it (null), and as a bare token no JSON reader takes.
            target.sendShot(std::numeric_limits<double>::quiet_NaN(), 1.5);
            QVERIFY(loggedSoon(kNullCoordinates));
            target.sendRaw(QByteArrayLiteral("{\"x\":NaN,\"y\":1.5}\n"));
            QVERIFY(loggedSoon(kNanCoordinates));
            target.sendRaw(QByteArrayLiteral("{\"x\":1e999,\"y\":1.5}\n"));
            QVERIFY(loggedSoon(kInfiniteCoordinates));

            // The link is still up and takes good shots as before.
            fireUnique(target, 4, fired, &good);
            spinFor(2000);
            QCOMPARE(app.text(QStringLiteral("connectionStatusCaption")), QStringLiteral("Target Status"));
            QVERIFY(app.closeAndWait());
        }

        const QString path = databaseIn(home.path());
        QVERIFY2(!path.isEmpty(), "tarvex.db was written");
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM sessions"), 1);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM sighting_shots"), 3);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM shots"), 8);
        for (const double x : std::as_const(good)) {
            QVERIFY2(rowsAtX(db, x) == 1, qPrintable(QStringLiteral("the good shot at x=%1 is stored once").arg(x)));
        }
        // None of the bad reports left a row, nor a score of the centre.
        QCOMPARE(rowsAtX(db, 1.5), 0);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM shots WHERE x = 0 AND y = 0"), 0);

        QVERIFY(targetLogged(home.path(), kTextCoordinates));
        QVERIFY(targetLogged(home.path(), kOverflow));
        QVERIFY(targetLogged(home.path(), kNullCoordinates));
        QVERIFY(targetLogged(home.path(), kNanCoordinates));
        QVERIFY(targetLogged(home.path(), kInfiniteCoordinates));
    }

    void zeroReviewLeftOpenWhileShotsArrive()
    {
        if (qEnvironmentVariable("TARVEX_HOST_EXECUTABLE").isEmpty()) {
            QSKIP("run through ctest: TARVEX_HOST_EXECUTABLE names the tarvex executable");
        }
        tarvex::test::TestHome home;
        FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.2")));
        const QString driver = QStringLiteral("tarvex-e2e-") + QUuid::createUuid().toString(QUuid::Id128);
        int fired = 0;
        QList<double> before;
        QList<double> duringReview;
        {
            RunningApp app(home.path(), driver);
            QVERIFY(openFortyShotMatch(app));
            QVERIFY(connectThroughPanel(app, target));
            fireUnique(target, 3, fired);
            QVERIFY(skipSighting(app));
            fireUnique(target, 4, fired, &before);

            // Far outside every 10 m face: a 0.0, which asks the shooter.
            target.sendShot(90.0, 0.0);
            QVERIFY(app.waitShown(QStringLiteral("zeroReviewDialog"), 5000));
            fireUnique(target, 5, fired, &duringReview);
            spinFor(1500);
            QVERIFY2(app.shown(QStringLiteral("zeroReviewDialog")), "the review is still open");
            QVERIFY(app.closeAndWait());
        }

        const QString path = databaseIn(home.path());
        QVERIFY2(!path.isEmpty(), "tarvex.db was written");
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM sessions"), 1);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM sighting_shots"), 3);
        for (const double x : std::as_const(before)) {
            QVERIFY2(rowsAtX(db, x) == 1, qPrintable(QStringLiteral("the shot at x=%1 is stored once").arg(x)));
        }
        for (const double x : std::as_const(duringReview)) {
            QVERIFY2(rowsAtX(db, x) == 1,
                qPrintable(QStringLiteral("the shot at x=%1, sent during the review, is stored once").arg(x)));
        }
        QVERIFY(countOf(db, "SELECT COUNT(*) FROM shots") >= before.size() + duringReview.size());
    }

    void linkDroppedAfterTheTenthShot()
    {
        if (qEnvironmentVariable("TARVEX_HOST_EXECUTABLE").isEmpty()) {
            QSKIP("run through ctest: TARVEX_HOST_EXECUTABLE names the tarvex executable");
        }
        tarvex::test::TestHome home;
        FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.2")));
        const QString driver = QStringLiteral("tarvex-e2e-") + QUuid::createUuid().toString(QUuid::Id128);
        int fired = 0;
        {
            RunningApp app(home.path(), driver);
            QVERIFY(openFortyShotMatch(app));
            QVERIFY(connectThroughPanel(app, target));
            fireUnique(target, 3, fired);
            QVERIFY(skipSighting(app));
            fireUnique(target, 7, fired);
            spinFor(500);

            // The target drops its link after the tenth shot and is away for a while.
            target.refuseConnections(true);
            target.closeClient();
            QVERIFY(waitUntil([&] { return !target.hasClient(); }, 5000));
            fireUnique(target, 2, fired);
            spinFor(3000);
            const int connectionsBefore = target.connectionCount();
            target.refuseConnections(false);
            QVERIFY(waitUntil([&] { return target.connectionCount() > connectionsBefore && target.hasClient(); },
                20000));
            // Shots from the moment the link is back, through the time the screen's recovery runs.
            fireUnique(target, 15, fired);
            spinFor(6000);
            fireUnique(target, 3, fired);
            spinFor(2000);
            QCOMPARE(app.text(QStringLiteral("connectionStatusCaption")), QStringLiteral("Target Status"));
            QVERIFY(app.closeAndWait());
        }

        const QList<Json> delivered = target.deliveredShotReports();
        QCOMPARE(delivered.size(), 28);
        const QString path = databaseIn(home.path());
        QVERIFY2(!path.isEmpty(), "tarvex.db was written");
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM sessions"), 1);
        QCOMPARE(countOf(db, "SELECT COUNT(*) FROM sighting_shots") + countOf(db, "SELECT COUNT(*) FROM shots"),
            static_cast<int>(delivered.size()));
        for (const Json& report : delivered) {
            const double x = report["x"].get<double>();
            QVERIFY2(rowsAtX(db, x) == 1, qPrintable(QStringLiteral("the shot at x=%1 is stored once").arg(x)));
        }
        // The two sent while no link was open reached nothing and left nothing.
        QCOMPARE(rowsAtX(db, uniqueX(10)), 0);
        QCOMPARE(rowsAtX(db, uniqueX(11)), 0);
    }
};

TARVEX_TEST_MAIN(tst_SoloRoad)
#include "tst_solo_road.moc"
