/*
 * Runs the lane display as a child process against a range that lives inside the test. In the
 * direct road, tablet and controller exchange messages through a fake target; in the networked
 * road the tablet dials the controller's WebSocket link. Both write the child's preferences first,
 * walk the start screens once, then start a second process on the same home to see it resume. The
 * direct road is judged by log lines and by messages seen at the target, the networked one by
 * comparing the controller's released sequence number with the rows in the child's SQLite cache.
 */
#include "lane_display/lane_display_prefs.h"
#include "platform/preference_store.h"
#include "range/controller/tests/relay_lane_fixture.h"
#include "range/display_link/controller_display_link.h"
#include "range/display_link/lane_display_registry.h"
#include "range/display_link/lane_journal.h"
#include "range/display_link/tests/display_link_fixture.h"
#include "target/connection/display_target.h"
#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <SQLiteCpp/SQLiteCpp.h>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::AppProcess;
using tarvex::test::FakeTarget;
using tarvex::test::waitUntil;

namespace
{

// Time of the first shot in milliseconds; the others count up from it. Shot 9 lies 9000 later and
// the 0.0 at 20000, so it comes after all of them.
constexpr qint64 kRoadFirstShotMs = 1765000000000;

// A fresh name for each process, so a restarted tablet cannot be confused with the one before it.
QString roadDriver()
{
    return QStringLiteral("tarvex-lane-display-") + QUuid::createUuid().toString(QUuid::Id128);
}

// The last lines the child printed, for a failure's message.
QString logTail(AppProcess& app)
{
    const QStringList lines = app.logLines();
    QStringList tail;
    // Keeps the last eight lines. With 20 lines the start is 12; with 5 the difference is -3 and
    // is raised to 0, so all five are kept.
    for (const QString& line : lines.mid(std::max<qsizetype>(0, lines.size() - 8))) {
        tail.append(line.left(120));
    }
    return tail.join(QLatin1Char('\n'));
}

// The preferences file the child reads, written before it starts.
QString childPreferences(const QString& home)
{
    // Creates the folder but not the file; the caller's PreferenceStore is given the returned
    // path.
    const QString folder = home + QStringLiteral("/.config/tarvex");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/preferences.ini");
}

// Lane 5 of the test's own range controller on a target at 127.0.0.5 named LANE05, relaying to the
// tablets that dial it, its session running in the match phase.
struct DirectRange {
    DirectRange()
        : f(scaledRelayTiming())
        , target(f.addTarget(5, 5))
    {
        f.controller->setZeroReviewEnabled(true);
        // A relay's lane: its zeros are reviewed.
        f.controller->setCompetitionContext(competitionRelayOn({ 5 }));
        // An empty session id means the lane did not start. The flag carries that to the test,
        // which checks it before anything else.
        session = startRelayLaneFive(f, target);
        registered = !session.isEmpty();
    }

    bool sawAck(const QString& type) const
    {
        // Goes through all acknowledgements seen so far, so it can be polled. One without data is
        // passed over, and one without a type reads as empty and does not match.
        for (const Json& ack : relayLinesOf(target, QStringLiteral("DISPLAY_ACK"))) {
            if (ack.contains("data") && ack["data"].value("ackedType", std::string()) == type.toStdString()) {
                return true;
            }
        }
        return false;
    }

    // Must stay above target: members are initialised in declaration order, and target refers to
    // what this fixture returns.
    ControllerFixture f;
    FakeTarget& target;
    bool registered = false;
    QString session;
};

// The real controller with lanes 1 to 3 shooting and its display link on 127.0.0.2.
struct NetworkedRange {
    NetworkedRange()
        : f(fastControllerTiming(), linkSettings())
    {
        started = f.startLanes(3);
    }
    // Static because the constructor calls it while f is still being built.
    static WsServerSettings linkSettings()
    {
        WsServerSettings settings = displayLinkSettings();
        settings.bindAddress = QHostAddress(QStringLiteral("127.0.0.2"));
        return settings;
    }
    QString url() { return QStringLiteral("ws://127.0.0.2:%1").arg(f.port()); }
    qint64 released() const { return f.link->journal()->releasedSeq(3); }
    QStringList tabletIds() const
    {
        QStringList ids;
        for (const LaneDisplayClientPtr& client : f.link->registry()->clientsForLane(3)) {
            ids.append(client->tabletId);
        }
        return ids;
    }

    DisplayLinkFixture f;
    bool started = false;
};

// Rows, distinct seqs, lowest and highest seq of lane 3 in the child's message cache.
struct CachedSeqs {
    // Together the four values show doubles and gaps, which a row count alone would hide.
    qint64 rows = 0;
    qint64 distinct = 0;
    qint64 lowest = 0;
    qint64 highest = 0;
};

// Gives all zeros when there is no file, no table or a failed read, so a caller that polls simply
// tries again.
CachedSeqs cachedSeqs(const QString& home)
{
    QDirIterator found(
        home, { QStringLiteral("tarvex.db") }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    if (!found.hasNext()) {
        return {};
    }
    try {
        // Read-only, since the child owns this database and may be writing to it.
        SQLite::Database db(found.next().toStdString(), SQLite::OPEN_READONLY);
        // An aggregate query gives one row even for an empty table; COALESCE turns the NULL of MIN
        // and MAX into 0.
        SQLite::Statement query(db,
            "SELECT COUNT(*), COUNT(DISTINCT seq), COALESCE(MIN(seq), 0), COALESCE(MAX(seq), 0) FROM "
            "lane_display_cache "
            "WHERE lane = 3");
        if (!query.executeStep()) {
            return {};
        }
        return { query.getColumn(0).getInt64(), query.getColumn(1).getInt64(), query.getColumn(2).getInt64(),
            query.getColumn(3).getInt64() };
    } catch (const std::exception&) {
        return {};
    }
}

// From the start screen: range operations, the lane display role, then the mode card.
bool openLaneDisplayMode(AppProcess& app, const QString& modeCard)
{
    // Meant for a home without a stored role: a tablet that remembers its role skips these
    // screens, and the first wait would fail.
    return app.connectDriver() && app.waitShown(QStringLiteral("doorChooserDoor1"))
        && app.click(QStringLiteral("doorChooserDoor1")) && app.waitShown(QStringLiteral("roleCard1"))
        && app.click(QStringLiteral("roleCard1")) && app.waitShown(modeCard)
        && !app.shown(QStringLiteral("notAvailablePage")) && app.click(modeCard);
}

} // namespace

class tst_LaneDisplayRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aDirectTabletFollowsItsLaneAndComesBackInItsRole()
    {
        DirectRange range;
        QVERIFY(range.registered);
        QTemporaryDir home;
        {
            // The store's scope closes before the child starts, so the two do not have the file
            // open together here.
            tarvex::PreferenceStore preferences(childPreferences(home.path()));
            preferences.setString(QStringLiteral("connection_mode"), QStringLiteral("lan"));
            tarvex::target::saveDisplayTarget(
                preferences, range.target.host(), QStringLiteral("LANE05"), 5, range.target.port());
        }
        {
            AppProcess app(home.path(), roadDriver());
            QVERIFY(openLaneDisplayMode(app, QStringLiteral("directModeCard")));
            QVERIFY2(app.waitShown(QStringLiteral("displayMain")), qPrintable(logTail(app)));

            // The tablet asks for its controller through the target, and acknowledges the start.
            QVERIFY(waitUntil(
                [&] { return !relayLinesOf(range.target, QStringLiteral("DISPLAY_PING")).isEmpty(); },
                15000));
            // The tablet must have taken up the session before shots are sent to it.
            QVERIFY(waitUntil([&] { return range.sawAck(QStringLiteral("SESSION_START")); }, 15000));

            for (int i = 0; i < 10; ++i) {
                range.target.sendShot(
                    0.5 * i, -0.25 * i, Json { { "ts", kRoadFirstShotMs + qint64(i) * 1000 } });
            }
            // First waits for the tenth line, then compares exactly, so a shot already logged
            // twice fails the test.
            QVERIFY2(app.waitLogged(QStringLiteral("ESP32 shot:"), 10), qPrintable(logTail(app)));
            QCOMPARE(app.logCount(QStringLiteral("ESP32 shot:")), 10);

            // A 0.0 of a relay waits for the controller's decision.
            range.target.sendJson(Json { { "x", 60.0 }, { "y", 60.0 }, { "ts", kRoadFirstShotMs + 20000 } });
            // The hold must exist on the tablet and at the controller before it is resolved; a
            // decision given sooner could find nothing to decide.
            QVERIFY(app.waitLogged(QStringLiteral("0.0 self-held for review")));
            QVERIFY(waitUntil([&] { return range.f.controller->zeroReview().hasHold(5); }));
            range.f.controller->resolveZeroReview(5, tarvex::training::ZeroReviewAction::acceptZero);
            QVERIFY(app.waitLogged(QStringLiteral("ZERO_REVIEW_RESOLVED")));
            QVERIFY(app.closeAndWait());
        }
        // The stored role and mode bring the tablet back to its lane without a question.
        AppProcess again(home.path(), roadDriver());
        QVERIFY(again.connectDriver());
        QVERIFY(again.waitShown(QStringLiteral("displayMain")));
        QVERIFY(!again.shown(QStringLiteral("doorChooserDoor1")));
    }

    void aNetworkedTabletKeepsEveryShotOnceAcrossAKill()
    {
        NetworkedRange range;
        QVERIFY(range.started);
        QTemporaryDir home;
        {
            tarvex::PreferenceStore preferences(childPreferences(home.path()));
            preferences.setString(
                QString::fromLatin1(tarvex::lane_display::lane_display_keys::controller), range.url());
            preferences.setString(
                QString::fromLatin1(tarvex::lane_display::lane_display_keys::lane), QStringLiteral("3"));
        }
        // Seq 1 is the lane's match phase; the shots follow it.
        auto holdsAll = [&](qint64 last) {
            // Equal rows and distinct values rule out doubles; with lowest 1 and highest last they
            // also rule out gaps. For 13, a doubled 7 and a missing 8 still make 13 rows, but only
            // 12 distinct values.
            const CachedSeqs seqs = cachedSeqs(home.path());
            return seqs.rows == last && seqs.distinct == last && seqs.lowest == 1 && seqs.highest == last;
        };
        QString tabletId;
        {
            AppProcess app(home.path(), roadDriver());
            QVERIFY(openLaneDisplayMode(app, QStringLiteral("networkedModeCard")));
            QVERIFY2(app.waitShown(QStringLiteral("networkedLiveView")), qPrintable(logTail(app)));
            QVERIFY(waitUntil([&] { return range.tabletIds().size() == 1; }));
            // Kept to check that the restarted process registers under the same id.
            tabletId = range.tabletIds().first();
            QVERIFY2(tabletId.startsWith(QStringLiteral("Mac-")), qPrintable(tabletId));
            QVERIFY(app.waitLogged(QStringLiteral("[LaneDisplayWS] hello lane=3 resume_from_seq=0")));
            // The end index is exclusive: 12 shots after the match phase make seq 13. Later 12 to
            // 15 adds three for 16, and 15 to 20 adds five for 21.
            range.f.sendShots(3, 0, 12);
            QVERIFY(waitUntil([&] { return range.released() == 13; }, 10000));
            // The cache must be complete before the kill, or the resume number expected below
            // would depend on timing.
            QVERIFY2(waitUntil([&] { return holdsAll(13); }, 10000), qPrintable(logTail(app)));
            app.killHard();
        }
        // Sent while no tablet is running, so seqs 14 to 16 can reach the cache only after the
        // restart.
        range.f.sendShots(3, 12, 15);
        QVERIFY(waitUntil([&] { return range.released() == 16; }, 10000));
        AppProcess again(home.path(), roadDriver());
        QVERIFY(again.connectDriver());
        // The restarted tablet names 13, the highest seq it had cached, and not 0 as on its first
        // start.
        QVERIFY2(again.waitLogged(QStringLiteral("[LaneDisplayWS] hello lane=3 resume_from_seq=13")),
            qPrintable(logTail(again)));
        QVERIFY(waitUntil([&] { return range.tabletIds().contains(tabletId); }));
        range.f.sendShots(3, 15, 20);
        QVERIFY(waitUntil([&] { return range.released() == 21; }, 10000));
        // Covers the shots from before the kill, during the gap and after the restart in one
        // check.
        QVERIFY2(waitUntil([&] { return holdsAll(21); }, 10000), qPrintable(logTail(again)));
    }
};

TARVEX_TEST_MAIN(tst_LaneDisplayRoad)
#include "tst_lane_display_road.moc"
