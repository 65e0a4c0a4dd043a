#include "solo_trainer_app.h"

#include "shell/ui/launch_screen.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

#include <QPointF>

#include <cmath>

namespace tst_solo_event_scoring_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using tarvex::test::SoloTrainerApp;

namespace
{

// The decimal score of a 10 m face, worked out here from the distance alone: the rifle steps a
// ring every 2.5 mm up to 22.75 mm, the pistol every 8 mm up to 77.75 mm; truncated, never rounded.
struct Expected {
    double decimal = 0.0;
    int score = 0;
    bool innerTen = false;
};

Expected expectedFor(const QString& event, double x, double y)
{
    const bool rifle = event == QStringLiteral("airRifle10m");
    const double step = rifle ? 2.5 : 8.0;
    const double limit = rifle ? 22.75 : 77.75;
    const double d = std::sqrt(x * x + y * y);
    double raw = std::min(10.9, 11.0 - d / step);
    if (d > limit || raw < 1.0) {
        raw = 0.0;
    }
    Expected e;
    e.decimal = std::floor(raw * 10.0) / 10.0;
    e.score = int(std::floor(e.decimal));
    e.innerTen = d <= (rifle ? 2.0 : 4.75);
    return e;
}

training::Shot firstShot(const solo::HomeScreen& screen)
{
    for (const training::Series& series : screen.controller().state.series) {
        if (!series.shots.isEmpty()) {
            return series.shots.first();
        }
    }
    return {};
}

storage::Database& database()
{
    return *QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
}

// Spots well inside both faces and off every ring border, sent without a score as older targets do.
const QList<QPointF> kSpots { { 1.6, -1.4 }, { 0.3, 0.2 }, { -4.1, 2.9 }, { 0.0, 9.7 }, { 6.3, -13.2 } };

} // namespace

class TstSoloEventScoringFromStart : public QObject
{
    Q_OBJECT

    // From the home of the chosen event, a practice shot at every spot; the screen it was shot on.
    solo::HomeScreen* shootPractice(SoloTrainerApp& app, MatchSelectorScreen* home)
    {
        if (home == nullptr || !app.chooseInModeDialog(*home, training::MatchMode::practice,
                                   QStringLiteral("matchModeDialogStart"))) {
            return nullptr;
        }
        // The practice left open by the last exit is offered first: a new one is started.
        QAbstractButton* startNew = nullptr;
        test::waitUntil([&] {
            startNew = app.shown().findChild<QAbstractButton*>(QStringLiteral("resumeOfferStartNew"));
            return (startNew != nullptr && startNew->isVisible()) || qobject_cast<solo::HomeScreen*>(app.nav->top()) != nullptr;
        });
        if (startNew != nullptr && startNew->isVisible()) {
            QTest::mouseClick(startNew, Qt::LeftButton);
        }
        solo::HomeScreen* screen = app.soloScreen();
        if (screen == nullptr
            || !test::waitUntil([&] { return screen->controller().state.isConnected; }, 10000)) {
            qWarning() << "no connected practice";
            return nullptr;
        }
        for (int i = 0; i < kSpots.size(); ++i) {
            app.target.sendShot(kSpots[i].x(), kSpots[i].y());
            if (!test::waitUntil([&] { return screen->controller().match().allShotCount() == i + 1; })) {
                qWarning() << "shot" << i + 1 << "did not land";
                return nullptr;
            }
        }
        return screen;
    }

    bool exitToStart(SoloTrainerApp& app)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return app.clickWhenShown(QStringLiteral("exitButton")) && app.clickWhenShown(QStringLiteral("exitConfirm"))
            && test::waitUntil([&] { return qobject_cast<LaunchScreen*>(app.nav->top()) != nullptr; });
    }

private Q_SLOTS:
    void cleanup() { test::endSoloTrainerApp(); }

    // A shooter of two events logs in three times, choosing rifle, pistol, rifle: each session is
    // scored on its own event's face, whatever the login before it chose, and the link, the
    // home and the stored session all name that event.
    void everyShotIsScoredOnTheFaceOfItsOwnSessionsEvent()
    {
        SoloTrainerApp app;
        const QStringList choices { QStringLiteral("10m Air Rifle"), QStringLiteral("10m Air Pistol"),
            QStringLiteral("10m Air Rifle") };
        const QStringList events { QStringLiteral("airRifle10m"), QStringLiteral("airPistol10m"),
            QStringLiteral("airRifle10m") };
        QStringList sessions;
        for (int login = 0; login < choices.size(); ++login) {
            app.eventChoice = choices[login];
            QString rifleLine;
            app.atEventSheet = [&] {
                if (QAbstractButton* row = app.eventRowNamed(QStringLiteral("10m Air Rifle"))) {
                    rifleLine = row->findChild<QLabel*>(QStringLiteral("rowSubtitle"))->text();
                }
            };
            MatchSelectorScreen* home = login == 0 ? app.openSoloHome([] {
                test::storeGuestWithEvents({ QStringLiteral("airRifle10m"), QStringLiteral("airPistol10m") });
                // A rifle match completed before: the sheet counts it.
                database().execute(QStringLiteral(
                    "INSERT INTO sessions (id, playerId, matchType, targetType, eventType, status, totalScore, "
                    "totalDecimalScore, startTime, currentPhase, lastUpdated, createdAt, updatedAt) VALUES "
                    "('earlier-rifle-match', 'builtin-guest', 'MatchMode.match60', 'TargetType.airRifle', "
                    "'airRifle10m', 'complete', 550, 577.1, ?1, 'MatchPhase.completed', ?1, ?1, ?1)"),
                    { Json(QDateTime::currentDateTime().addDays(-1).toString(Qt::ISODate).toStdString()) });
            })
                                                   : app.reachSoloHome();
            QVERIFY(home != nullptr);
            if (login == 0) {
                QCOMPARE(rifleLine, QStringLiteral("1 sessions | PB: 577.1 | Avg: 577.1"));
            }
            QVERIFY2(app.labelText(QStringLiteral("playerCategory")).contains(choices[login]),
                qPrintable(app.labelText(QStringLiteral("playerCategory"))));
            solo::HomeScreen* screen = shootPractice(app, home);
            QVERIFY(screen != nullptr);
            QCOMPARE(training::valueName(*screen->controller().event()), events[login]);
            QVERIFY(screen->controller().connection()->lastEventType());
            QCOMPARE(training::valueName(*screen->controller().connection()->lastEventType()), events[login]);
            const Expected first = expectedFor(events[login], kSpots[0].x(), kSpots[0].y());
            QCOMPARE(firstShot(*screen).decimalScore, first.decimal);
            sessions << screen->controller().state.sessionId;
            QVERIFY(exitToStart(app));
        }

        // Read back as stored: every shot against its session's event, scored here from its position.
        for (int i = 0; i < sessions.size(); ++i) {
            QVERIFY(test::waitUntil([&] {
                return database()
                           .queryValue(QStringLiteral("SELECT COUNT(*) FROM shots JOIN series ON series.id = "
                                                      "shots.seriesId WHERE series.sessionId = ?"),
                               { Json(sessions[i].toStdString()) })
                           .get<int>()
                    == kSpots.size();
            }, 10000));
            const QList<Json> rows = database().rawQuery(
                QStringLiteral("SELECT s.eventType AS event, sh.x AS x, sh.y AS y, sh.decimalScore AS decimal, "
                               "sh.score AS score, sh.isInnerTen AS inner FROM shots sh JOIN series se ON "
                               "se.id = sh.seriesId JOIN sessions s ON s.id = se.sessionId WHERE s.id = ?"),
                { Json(sessions[i].toStdString()) });
            QCOMPARE(rows.size(), kSpots.size());
            for (const Json& row : rows) {
                QCOMPARE(QString::fromStdString(row["event"].get<std::string>()), events[i]);
                const Expected e = expectedFor(events[i], row["x"].get<double>(), row["y"].get<double>());
                QCOMPARE(row["decimal"].get<double>(), e.decimal);
                QCOMPARE(row["score"].get<int>(), e.score);
                QCOMPARE(row["inner"].get<int>() != 0, e.innerTen);
            }
        }
    }
};

TARVEX_TEST_MAIN(TstSoloEventScoringFromStart)
} // namespace tst_solo_event_scoring_from_start
#include "tst_solo_event_scoring_from_start.moc"
