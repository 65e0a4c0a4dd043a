/*
 * Starts the solo trainer three times over the same stored data and checks that sessions imported
 * from an account keep their totals and gain no shots. The first start imports four sessions; the
 * later two read only what storage kept. Each start walks from the door chooser to the solo home
 * and gathers the guest's best score and the event sheet's rows on the way. The third goes on
 * through the session browser to the match report of one session.
 */
#include "analysis/sessions/mode_sessions_screen.h"
#include "players/account_sync_mapper.h"
#include "players/player_repository.h"
#include "report_pages.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/service_locator.h"
#include "solo_trainer_app.h"
#include "storage/database_helper.h"
#include "storage/placeholder_shot.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

#include <QLabel>
#include <QPushButton>

namespace tst_imported_sessions_from_start
{

// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using tarvex::test::SoloTrainerApp;
using training::MatchMode;

namespace
{

QString reportValue(QWidget* screen, const QString& label)
{
    auto* value = screen->findChild<QLabel*>(QStringLiteral("reportValue_") + label);
    return value ? value->text() : QStringLiteral("<none>");
}

// Looks the helper up on each call, because a restart fills the registry anew. Do not keep the
// reference over a restart.
storage::Database& database()
{
    return *QCoro::waitFor(tarvex::test::registry().lookup<storage::DatabaseHelper>()->database());
}

// Counts the shots that carry the placeholder reason; anything above zero means that a start has
// filled an imported session with such rows.
int standInShots()
{
    return database()
        .queryValue(QStringLiteral("SELECT COUNT(*) FROM shots WHERE undo_reason = ?"),
            { QString::fromLatin1(storage::kPlaceholderShotReason) })
        .get<int>();
}

// The sessions an account holds for the guest, as the account sync pulls them: totals, no shots.
QList<Json> accountSessions()
{
    // The two totals differ in each session, so a check can tell which was read: the sheet and
    // report show the decimal one, the guest's card the whole one.
    return {
        Json { { "localId", "cloud-s01" }, { "eventType", "airRifle10m" },
            { "matchType", "MatchMode.match60" }, { "totalScore", 507 }, { "decimalTotalScore", 527.5 },
            { "startTime", "2026-01-10T09:00:00.000" } },
        Json { { "localId", "cloud-s02" }, { "eventType", "airRifle10m" },
            { "matchType", "MatchMode.match60" }, { "totalScore", 525 }, { "decimalTotalScore", 546.5 },
            { "startTime", "2026-01-12T09:00:00.000" } },
        Json { { "localId", "cloud-s03" }, { "eventType", "airPistol10m" },
            { "matchType", "MatchMode.match60" }, { "totalScore", 540 }, { "decimalTotalScore", 549.5 },
            { "startTime", "2026-01-14T09:00:00.000" } },
        Json { { "localId", "cloud-s04" }, { "eventType", "rifle3P50m" },
            { "matchType", "MatchMode.match60" }, { "totalScore", 560 }, { "decimalTotalScore", 571.2 },
            { "startTime", "2026-01-16T09:00:00.000" } },
    };
}

} // namespace

// startAndRead is not a slot, so Qt Test does not run it as a test of its own.
class TstImportedSessionsFromStart : public QObject
{
    Q_OBJECT

private:
    // Start screen to the training door, where the guest's card shows its best score, then on to
    // the solo home, reading the event sheet's rows on the way.
    players::ui::MatchSelectorScreen* startAndRead(SoloTrainerApp& trainer, QString& cardBest,
        QStringList& sheetRows, const std::function<void()>& first = {})
    {
        // The screens are registered on each start and before runApplication, which is given the
        // routes they fill.
        solo::registerSoloScreen(tarvex::test::registry(), trainer.engines, trainer.pages, trainer.routes);
        players::registerPlayerScreens(tarvex::test::registry(), trainer.pages);
        players::registerPlayersHub(trainer.routes.roles, tarvex::test::registry(), trainer.pages);
        analysis::registerTrainingScreens(tarvex::test::registry(), trainer.pages.home);
        trainer.root = QCoro::waitFor(
            composition::runApplication(tarvex::test::registry(), trainer.routes, trainer.window->host));
        if (trainer.root == nullptr) {
            return nullptr;
        }
        // Taken from the new root on each start; the navigator of an earlier start must not be
        // used again.
        trainer.nav = trainer.root->navigator();
        // Each start fills the registry anew.
        test::registerReportPages(tarvex::test::registry());
        // Runs once the application is up, since it needs the registered repository and database,
        // and before the door is chosen, so that the guest's card is read with the sessions in
        // place.
        if (first) {
            first();
        }
        if (!test::waitUntil(
                [&] { return qobject_cast<ModeSelectionScreen*>(trainer.nav->top()) != nullptr; }, 15000)) {
            return nullptr;
        }
        qobject_cast<ModeSelectionScreen*>(trainer.nav->top())->doorChooser()->chooseDoor(0);
        QLabel* best = nullptr;
        // The outcome of the wait is not checked here. If no card comes, cardBest stays empty and
        // the caller's comparison fails.
        test::waitUntil([&] {
            QWidget* card
                = trainer.window->window.findChild<QWidget*>(QStringLiteral("playerCard_builtin-guest"));
            best = card ? card->findChild<QLabel*>(QStringLiteral("playerCardBest")) : nullptr;
            return best && best->isVisible();
        });
        cardBest = best ? best->text() : QString();
        // The event and the callback are set before reachSoloHome, which passes the event sheet on
        // its way.
        trainer.eventChoice = QStringLiteral("10m Air Rifle");
        // The callback stays in trainer but writes to the caller's sheetRows, which lives for one
        // pass of the loop; each start puts a new one in its place.
        trainer.atEventSheet = [&] {
            // Cleared first, so a second call does not double the rows.
            sheetRows.clear();
            for (QAbstractButton* row : trainer.window->window.findChildren<QAbstractButton*>()) {
                auto* title = row->findChild<QLabel*>(QStringLiteral("rowTitle"));
                auto* subtitle = row->findChild<QLabel*>(QStringLiteral("rowSubtitle"));
                if (row->objectName().startsWith(QStringLiteral("eventRow")) && title && subtitle) {
                    sheetRows << title->text() + QStringLiteral(" — ") + subtitle->text();
                }
            }
        };
        return trainer.reachSoloHome();
    }

private Q_SLOTS:
    void cleanup() { tarvex::test::endSoloTrainerApp(); }

    // Sessions pulled from an account keep their totals and hold no shots. Every start leaves them
    // so, and the event sheet, the guest's card, Load Sessions and View Details read their totals.
    void importedSessionsStayAsTheyCameOverRestarts()
    {
        SoloTrainerApp trainer;
        // The rifle has two sessions: the best is 546.5 and the average (527.5 + 546.5) / 2 =
        // 537.0. The pistol's single 549.5 is both. The rows stand in sorted order, as the
        // gathered ones are sorted before the comparison.
        const QStringList expectedSheet {
            QStringLiteral("10m Air Pistol — 1 sessions | PB: 549.5 | Avg: 549.5"),
            QStringLiteral("10m Air Rifle — 2 sessions | PB: 546.5 | Avg: 537.0"),
        };
        for (int start = 0; start < 3; ++start) {
            QString cardBest;
            QStringList sheetRows;
            // The callback is handed over on every start but imports on the first only, so the
            // later starts show what was really stored.
            players::ui::MatchSelectorScreen* home = startAndRead(trainer, cardBest, sheetRows, [&] {
                if (start > 0) {
                    return;
                }
                // These two events give the sheet its two rows; the 3P session's event is not
                // among them.
                test::storeGuestWithEvents({ QStringLiteral("airRifle10m"), QStringLiteral("airPistol10m") });
                players::AccountSyncMapper mapper(
                    *tarvex::test::registry().lookup<players::PlayerRepository>(),
                    *tarvex::test::registry().lookup<storage::DatabaseHelper>());
                // All four sessions of the list must be taken in, the 3P one included.
                QCOMPARE(QCoro::waitFor(
                             mapper.importRemoteSessions(QStringLiteral("builtin-guest"), accountSessions())),
                    4);
            });
            // Null stands for a failure at any step of the walk, so the message names the start,
            // counted from one.
            QVERIFY2(home != nullptr, qPrintable(QStringLiteral("start %1").arg(start + 1)));
            QCOMPARE(standInShots(), 0);
            QVERIFY2(database().queryValue(QStringLiteral("SELECT COUNT(*) FROM shots")).get<int>() == 0,
                "an imported session holds no shots");
            // Each session counts under its own event, the 3P match under none of the two shown.
            sheetRows.sort();
            QCOMPARE(sheetRows, expectedSheet);
            // The best of the guest's sessions by their stored totals (the 3P match's 560).
            QCOMPARE(cardBest, QStringLiteral("Best Score: 560.0"));
            // The first two passes end here with a restart; only the third goes on to the browser
            // and the report.
            if (start < 2) {
                trainer.restart();
                continue;
            }

            QVERIFY(
                trainer.chooseInModeDialog(*home, MatchMode::match60, QStringLiteral("matchModeDialogLoad")));
            analysis::ModeSessionsScreen* browser = nullptr;
            // Waits for the loading to end as well, because the session cards are looked up right
            // after it.
            QVERIFY(test::waitUntil([&] {
                browser = qobject_cast<analysis::ModeSessionsScreen*>(trainer.nav->top());
                return browser && !browser->isLoading();
            }));
            QWidget* card = browser->findChild<QWidget*>(QStringLiteral("sessionCard_cloud-s01"));
            QVERIFY(card);
            QCOMPARE(card->findChild<QLabel*>(QStringLiteral("cardShots"))->text(), QStringLiteral("0/60"));
            // This is the session's decimal total; its whole total is 507, so reading the wrong
            // field would show here.
            QCOMPARE(card->findChild<QLabel*>(QStringLiteral("cardScore"))->text(),
                QStringLiteral("Score: 527.5"));
            QTest::mouseClick(card->findChild<QPushButton*>(QStringLiteral("viewDetails")), Qt::LeftButton);
            match_report::MatchReportScreen* report = nullptr;
            QVERIFY(test::waitUntil([&] {
                // The pointer is set inside the condition, so it is ready for use once the wait
                // succeeds.
                return (report = qobject_cast<match_report::MatchReportScreen*>(trainer.nav->top()))
                    != nullptr;
            }));
            QCOMPARE(reportValue(report, QStringLiteral("Shots")), QStringLiteral("0/60"));
            QCOMPARE(reportValue(report, QStringLiteral("Inner Tens")), QStringLiteral("0"));
            // With no shots to add up, 527.5 can only come from the total stored with the session.
            QCOMPARE(reportValue(report, QStringLiteral("Total Score")), QStringLiteral("527.5"));
            QCOMPARE(reportValue(report, QStringLiteral("Event")), QStringLiteral("10m Air Rifle"));
        }
        // The 3P match is stored under its own event.
        QCOMPARE(database()
                     .queryValue(QStringLiteral("SELECT eventType FROM sessions WHERE id = 'cloud-s04'"))
                     .get<QString>(),
            QStringLiteral("rifle3P50m"));
    }
};

TARVEX_TEST_MAIN(TstImportedSessionsFromStart)
} // namespace tst_imported_sessions_from_start
#include "tst_imported_sessions_from_start.moc"
