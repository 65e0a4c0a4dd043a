#include "tests/support/app_process.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/test_home.h"
#include "tests/e2e/solo_road_steps.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <QUuid>


#include "tests/support/test_runner.h"

using tarvex::Json;
using tarvex::test::FakeTarget;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;
using tarvex::test::solo_road::connectThroughPanel;
using tarvex::test::solo_road::databaseIn;

namespace
{

// The real tarvex executable in a fresh home, driven through its window.
using RecordsApp = tarvex::test::AppProcess;

} // namespace

// Two 60-shot matches of the guest from the start screen, each completed on its banner: the
// performance records count each match once, with the figures only the shots give.
class tst_PerformanceRecordsRoad : public QObject
{
    Q_OBJECT

private:
    // Empty once the match has started, else the step that did not come and what the window showed then.
    static QString openSixtyShotMatch(RecordsApp& app)
    {
        const auto failed = [&app](const QString& step) {
            QStringList shown;
            for (const QString& name : { QStringLiteral("doorChooserDoor0"), QStringLiteral("playerCard_builtin-guest"),
                     QStringLiteral("pinPromptField"), QStringLiteral("completeProfileLater"),
                     QStringLiteral("eventRow0"), QStringLiteral("academy_tour_close"),
                     QStringLiteral("matchModeCard_match60"), QStringLiteral("matchModeDialogStart") }) {
                if (app.shown(name)) {
                    shown << name;
                }
            }
            return step + QStringLiteral(" (shown: ") + shown.join(QStringLiteral(", ")) + QLatin1Char(')');
        };
        if (!app.connectDriver()) {
            return failed(QStringLiteral("the test driver"));
        }
        if (!app.waitShown(QStringLiteral("doorChooserDoor0")) || !app.click(QStringLiteral("doorChooserDoor0"))) {
            return failed(QStringLiteral("the players door"));
        }
        if (!app.waitShown(QStringLiteral("playerCard_builtin-guest")) || !app.click(QStringLiteral("playerCard_builtin-guest"))) {
            return failed(QStringLiteral("the guest's card"));
        }
        if (!app.waitShown(QStringLiteral("pinPromptField"))
            || !app.type(QStringLiteral("pinPromptField"), qEnvironmentVariable("TARVEX_GUEST_PIN"))
            || !app.click(QStringLiteral("pinPromptVerify"))) {
            return failed(QStringLiteral("the PIN prompt"));
        }
        // The profile question (until the guest answers it), the event question and, once, the Academy's
        // tour over the home come one after another, each after waits of the sign-in's own (the last
        // sign-in's store, a settling pause, the players read) that a starved machine stretches to seconds:
        // each is answered when it comes, in whatever order, until the match's dialog opens. The deadline
        // guards against a flow that stopped; it is no measure of how long the questions take.
        QStringList answered;
        // Each answer once: the question may show a moment longer while it closes.
        const auto answer = [&](const QString& button, const QString& what) {
            app.click(button);
            answered << what;
            waitUntil([&] { return !app.shown(button); }, 10000);
        };
        QDeadlineTimer stopped(60000);
        while (!stopped.hasExpired()) {
            if (app.shown(QStringLiteral("academy_tour_close"))) {
                answer(QStringLiteral("academy_tour_close"), QStringLiteral("tour"));
            } else if (app.shown(QStringLiteral("matchModeDialogStart"))) {
                if (!app.click(QStringLiteral("matchModeDialogStart"))) {
                    return failed(QStringLiteral("the match's start button"));
                }
                return QString();
            } else if (app.shown(QStringLiteral("completeProfileLater"))) {
                answer(QStringLiteral("completeProfileLater"), QStringLiteral("profile"));
            } else if (app.shown(QStringLiteral("eventRow0"))) {
                answer(QStringLiteral("eventRow0"), QStringLiteral("event"));
            } else if (app.shown(QStringLiteral("matchModeCard_match60"))) {
                // The tour comes over the home a moment after it shows, when it comes.
                spinFor(800);
                if (!app.shown(QStringLiteral("academy_tour_close"))) {
                    app.click(QStringLiteral("matchModeCard_match60"));
                    answered << QStringLiteral("card");
                    waitUntil([&] {
                        return app.shown(QStringLiteral("matchModeDialogStart"))
                            || app.shown(QStringLiteral("academy_tour_close"));
                    }, 20000);
                }
            }
            spinFor(200);
        }
        return failed(QStringLiteral("the questions to the match's start dialog, after ")
            + answered.join(QLatin1Char(' ')));
    }

    // Sighting, then 60 match shots: the first few seconds apart as a shooter takes them, so the
    // rhythm has intervals to measure, the rest quickly.
    bool shootMatch(RecordsApp& app, FakeTarget& target)
    {
        for (int i = 0; i < 3; ++i) {
            target.sendShot(0.4 * i - 0.4, 0.3);
            spinFor(200);
        }
        if (!app.waitShown(QStringLiteral("skipPhaseButton"), 5000) || !app.click(QStringLiteral("skipPhaseButton"))
            || !waitUntil([&] { return !app.shown(QStringLiteral("skipPhaseButton")); }, 5000)) {
            return false;
        }
        spinFor(300);
        for (int i = 0; i < 60; ++i) {
            target.sendShot(0.35 * ((i % 7) - 3), 0.3 * ((i % 5) - 2));
            spinFor(i < 4 ? 3300 : 150);
        }
        if (!app.waitShown(QStringLiteral("completionCountdownBannerButton"), 10000)
            || !app.click(QStringLiteral("completionCountdownBannerButton"))) {
            return false;
        }
        return app.waitShown(QStringLiteral("matchCompleteCard"), 10000);
    }

    static Json column(SQLite::Database& db, const char* name, const char* mode)
    {
        SQLite::Statement query(db, std::string("SELECT ") + name + " FROM player_performance_rag WHERE match_mode = ?");
        query.bind(1, mode);
        if (!query.executeStep()) {
            return nullptr;
        }
        return Json::parse(query.getColumn(0).getString(), nullptr, false);
    }

private Q_SLOTS:
    void twoMatchesCountedOnceEach()
    {
        if (qEnvironmentVariable("TARVEX_HOST_EXECUTABLE").isEmpty()) {
            QSKIP("run through ctest: TARVEX_HOST_EXECUTABLE names the tarvex executable");
        }
        tarvex::test::TestHome home;
        FakeTarget target;
        QVERIFY(target.listen(0, QStringLiteral("127.0.0.2")));
        const QString driver = QStringLiteral("tarvex-e2e-") + QUuid::createUuid().toString(QUuid::Id128);
        for (int match = 1; match <= 2; ++match) {
            {
                RecordsApp app(home.path(), driver);
                const QString notOpened = openSixtyShotMatch(app);
                QVERIFY2(notOpened.isEmpty(), qPrintable(QStringLiteral("match %1: %2").arg(match).arg(notOpened)));
                if (match == 1) {
                    QVERIFY(connectThroughPanel(app, target));
                } else {
                    QVERIFY(waitUntil([&] { return target.hasClient(); }, 10000));
                    spinFor(1000);
                }
                QVERIFY(shootMatch(app, target));
                // Both routes into the records have run well before the user quits.
                spinFor(2500);
                QVERIFY(app.closeAndWait());
            }
            const QString path = databaseIn(home.path());
            QVERIFY2(!path.isEmpty(), "tarvex.db was written");
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
            QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM sessions WHERE status = 'complete'").getInt(), match);
            QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM player_performance_rag").getInt(), 2);
            QCOMPARE(db.execAndGet("SELECT COUNT(DISTINCT player_id || '/' || event_type) FROM player_performance_rag")
                         .getInt(),
                1);
            QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM player_performance_rag WHERE match_mode IN ('match60', 'COMMON')")
                         .getInt(),
                2);
            const std::string lastSession
                = db.execAndGet("SELECT id FROM sessions ORDER BY startTime DESC LIMIT 1").getString();
            for (const char* mode : { "match60", "COMMON" }) {
                const Json recent = column(db, "recent_sessions", mode);
                QVERIFY(recent.is_array());
                QCOMPARE(recent.size(), std::size_t(match));
                int seen = 0;
                for (const Json& entry : recent) {
                    if (entry["sessionId"] == lastSession) {
                        ++seen;
                        for (const char* key : { "groupSizeMm", "mpiX", "mpiY", "avgIntervalSec" }) {
                            QVERIFY2(entry[key].is_number(), key);
                        }
                        QCOMPARE(entry["totalShots"].get<int>(), 60);
                    }
                }
                QCOMPARE(seen, 1);
                QCOMPARE(column(db, "lifetime_stats", mode)["totalSessions"].get<int>(), match);
                QCOMPARE(column(db, "expected_target", mode)["history"].size(), std::size_t(match));
            }
        }
    }
};

TARVEX_TEST_MAIN(tst_PerformanceRecordsRoad)
#include "tst_performance_records_road.moc"
