#include "platform/preference_store.h"
#include "range/controller/tests/relay_lane_fixture.h"
#include "target/connection/display_target.h"
#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "tests/support/test_runner.h"

using namespace tarvex::range;
using namespace tarvex::range::test;
using tarvex::Json;
using tarvex::test::AppProcess;
using tarvex::test::FakeTarget;
using tarvex::test::waitUntil;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchPhase;

namespace
{

constexpr qint64 kRoadFirstShotMs = 1765000000000;

QString roadDriver()
{
    return QStringLiteral("tarvex-lane-display-") + QUuid::createUuid().toString(QUuid::Id128);
}

// The last lines the child printed, for a failure's message.
QString logTail(AppProcess& app)
{
    for (const QString& line : app.logLines().mid(std::max<qsizetype>(0, app.logLines().size() - 30))) {
        qInfo("%s", qPrintable(line.left(300)));
    }
    return QStringLiteral("see the child's last lines above");
}

// The preferences file the child reads, written before it starts.
QString childPreferences(const QString& home)
{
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
        target.setIdentity(QStringLiteral("LANE05"), laneMacFor(5));
        Json echo = FakeTarget::defaultEchoReply();
        echo["NAME"] = "LANE05";
        echo["MAC"] = laneMacFor(5).toStdString();
        echo["VERSION"] = "2.5.1";
        target.setEchoReply(echo);
        target.setRelayMode(true);
        registered = f.registerTarget(target, std::nullopt, 5);
        f.controller->setZeroReviewEnabled(true);
        f.lanes.configureLane(
            5, relayShooter(5), EventType::airRifle10m, SessionType::match60, RuleSet::issf, true);
        f.lanes.startLaneSession(5, MatchPhase::match);
        session = f.openTrainingSession(5, EventType::airRifle10m, MatchMode::match60);
    }

    bool sawAck(const QString& type) const
    {
        for (const Json& ack : relayLinesOf(target, QStringLiteral("DISPLAY_ACK"))) {
            if (ack.contains("data") && ack["data"].value("ackedType", std::string()) == type.toStdString()) {
                return true;
            }
        }
        return false;
    }

    ControllerFixture f;
    FakeTarget& target;
    bool registered = false;
    QString session;
};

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
            tarvex::PreferenceStore preferences(childPreferences(home.path()));
            preferences.setString(QStringLiteral("connection_mode"), QStringLiteral("lan"));
            tarvex::target::saveDisplayTarget(
                preferences, range.target.host(), QStringLiteral("LANE05"), 5, range.target.port());
        }
        {
            AppProcess app(home.path(), roadDriver());
            QVERIFY(app.connectDriver());
            // Range operations, the lane display role, then Direct Mode.
            QVERIFY(app.waitShown(QStringLiteral("doorChooserDoor1")));
            QVERIFY(app.click(QStringLiteral("doorChooserDoor1")));
            QVERIFY(app.waitShown(QStringLiteral("roleCard1")));
            QVERIFY(app.click(QStringLiteral("roleCard1")));
            QVERIFY(app.waitShown(QStringLiteral("directModeCard")));
            QVERIFY(!app.shown(QStringLiteral("notAvailablePage")));
            QVERIFY(app.click(QStringLiteral("directModeCard")));
            QVERIFY2(app.waitShown(QStringLiteral("displayMain")), qPrintable(logTail(app)));

            // The tablet asks for its controller through the target, and acknowledges the start.
            QVERIFY(waitUntil(
                [&] { return !relayLinesOf(range.target, QStringLiteral("DISPLAY_PING")).isEmpty(); },
                15000));
            QVERIFY(waitUntil([&] { return range.sawAck(QStringLiteral("SESSION_START")); }, 15000));

            for (int i = 0; i < 10; ++i) {
                range.target.sendShot(
                    0.5 * i, -0.25 * i, Json { { "ts", kRoadFirstShotMs + qint64(i) * 1000 } });
            }
            QVERIFY2(app.waitLogged(QStringLiteral("ESP32 shot:"), 10), qPrintable(logTail(app)));
            QCOMPARE(app.logCount(QStringLiteral("ESP32 shot:")), 10);

            // A 0.0 waits for the controller's decision.
            range.target.sendJson(Json { { "x", 60.0 }, { "y", 60.0 }, { "ts", kRoadFirstShotMs + 20000 } });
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
};

TARVEX_TEST_MAIN(tst_LaneDisplayRoad)
#include "tst_lane_display_road.moc"
