/*
 * Drives the real competition detail and list screens, with the real cloud sync and push client
 * behind them, against an in-process fake of the web database. WebRig builds that chain and offers
 * the steps the tests share: open a screen, wait until it is ready, trigger a web action. Each
 * test seeds the fake or tells it which requests to refuse, acts through the interface, then
 * compares the snack and dialog texts with what the fake holds. Seeding and refusals come before
 * the screen opens, so they are in place for its first request. Table-driven tests build a fresh
 * rig for each row.
 */
#include "competition/publishing/competition_cloud_sync.h"
#include "competition/publishing/firebase_push_service.h"
#include "competition_ui_fixture.h"
#include "platform/preference_store.h"
#include "range/competition_ui/competition_detail_screen.h"
#include "range/competition_ui/competition_list_screen.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "tests/support/fake_realtime_database.h"
#include "tests/support/log_capture.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;
using range::contest::test::CompetitionUiFixture;
using tarvex::test::FakeRealtimeDatabase;

namespace
{

// The competition screens over the real sync and client, against the fake database.
struct WebRig {
    // A siteHost of std::nullopt means no public site, and withDatabase false leaves the push
    // client without an address, so both set-ups can be tested through the same rig. The four 2000
    // values shape the sync's timing for all tests here.
    explicit WebRig(
        std::optional<QString> siteHost = QStringLiteral("live.example.org"), bool withDatabase = true)
        : preferences(f.home->filePath(QStringLiteral("web.ini")))
        , sync(std::make_shared<CompetitionCloudSync>(
              push, *f.repo, &preferences, CompetitionSyncTiming { 2000, 2000, 2000, 2000 }, siteHost))
    {
        // The call stays outside the assertion because Q_ASSERT drops its expression in builds
        // without assertions, and the fake would then not listen at all. It must also come before
        // baseUrl() is read below.
        const bool listening = database.listen();
        Q_ASSERT(listening);
        if (withDatabase) {
            push.configureFromDeployment(database.baseUrl());
        }
    }

    // Takes the fixture's services and replaces only the publisher, so each screen opened through
    // the rig shares the one sync object.
    CompetitionUiServices services()
    {
        CompetitionUiServices s = f.services();
        s.publisher = sync;
        return s;
    }

    // The header card appears only some time after the push, so the wait keeps callers from
    // searching for actions and cards that are not built yet. The navigator is given the screen;
    // callers just borrow the pointer.
    CompetitionDetailScreen* openDetail(const Competition& c)
    {
        auto* screen = new CompetitionDetailScreen(services(), c);
        f.nav->push(screen);
        tarvex::test::waitUntil(
            [&] { return screen->findChild<QWidget*>(QStringLiteral("headerCard")) != nullptr; });
        return screen;
    }

    // Finds the menu entry by object name, "sync" giving "web_sync", and triggers the action
    // directly, so no menu has to be opened on screen.
    void triggerWeb(QWidget* screen, const QString& action)
    {
        auto* item = screen->findChild<QAction*>(QStringLiteral("web_") + action);
        Q_ASSERT(item != nullptr);
        item->trigger();
    }

    // Returns once loading has ended, so that a click on the clean-up button meets a list that
    // already knows its local competitions.
    CompetitionListScreen* openList()
    {
        auto* list = new CompetitionListScreen(services());
        f.nav->push(list);
        tarvex::test::waitUntil([&] { return !list->isLoading(); });
        return list;
    }

    // Declaration order matters: members are constructed from top to bottom, and the sync's
    // constructor takes the push client, the fixture's repository and the preferences, so it has
    // to come last.
    CompetitionUiFixture f;
    FakeRealtimeDatabase database;
    PreferenceStore preferences;
    FirebasePushService push;
    std::shared_ptr<CompetitionCloudSync> sync;
};

} // namespace

class tst_WebPublishingScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rejected column says how many of the prepared paths the fake refuses. One and two are
    // separate rows because the message changes from "1 failed write" to "2 failed writes".
    void syncEverythingSaysHowItWent_data()
    {
        QTest::addColumn<int>("rejected");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("message");
        QTest::newRow("all written") << 0 << true << QStringLiteral("Competition fully synced to webapp ✓");
        QTest::newRow("one rejected")
            << 1 << true << QStringLiteral("Synced with 1 failed write — check device log for [CompSync]");
        QTest::newRow("two rejected")
            << 2 << true << QStringLiteral("Synced with 2 failed writes — check device log for [CompSync]");
        QTest::newRow("no database") << 0 << false
                                     << QStringLiteral("Sync failed: no live results database is configured");
    }
    void syncEverythingSaysHowItWent()
    {
        QFETCH(int, rejected);
        QFETCH(bool, configured);
        QFETCH(QString, message);
        WebRig rig(QStringLiteral("live.example.org"), configured);
        const Competition c = rig.f.competition();
        // A prefix of this list is refused: mid(0, 1) takes the registrations node alone, mid(0,
        // 2) takes both.
        const QStringList failing { QStringLiteral("/competitions/c1/registrations"),
            QStringLiteral("/competitions/c1/config/scheduleReleased") };
        if (rejected > 0) {
            const QStringList chosen = failing.mid(0, rejected);
            // Matches PUT requests on exactly the chosen nodes, so the other writes of the same
            // sync still succeed and the count in the message equals the rejected column.
            rig.database.failRequests([chosen](const tarvex::test::FakeHttpRequest& request) {
                return request.method == QLatin1String("PUT")
                    && chosen.contains(FakeRealtimeDatabase::nodePath(request));
            });
        }
        CompetitionDetailScreen* screen = rig.openDetail(c);
        rig.triggerWeb(screen, QStringLiteral("sync"));
        // The wait is given 8000 ms here, and on failure the test prints the snack that was really
        // shown.
        QVERIFY2(rig.f.waitForSnack(message, 8000), qPrintable(rig.f.snackText()));
        if (configured) {
            // Holds for the rejected rows too, since the name node is never among the refused
            // paths: a partly failed sync still leaves the rest on the web.
            QVERIFY(rig.database.valueAt(QStringLiteral("/competitions/c1/config/name")).is_string());
        } else {
            // Without a configured database the failure must be found locally, before a single
            // request goes out.
            QCOMPARE(rig.database.requestCount(), 0);
        }
    }

    // A status of 200 means no refusal is installed. The cancelled row has an empty message
    // because its test returns before any snack is awaited.
    void deleteFromFirebaseAsksThenReports_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("deleted") << true << 200 << QStringLiteral("Removed from live.example.org");
        QTest::newRow("refused") << true << 500
                                 << QStringLiteral("Delete failed: the webapp did not confirm the deletion");
        QTest::newRow("cancelled") << false << 200 << QString();
    }
    void deleteFromFirebaseAsksThenReports()
    {
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QFETCH(QString, message);
        WebRig rig;
        const Competition c = rig.f.competition();
        // Puts the web copy straight into the fake without a request, which is why the cancelled
        // row can still expect a request count of zero.
        rig.database.setValue(QStringLiteral("/competitions/c1/config/name"), Json("Spring Open"));
        if (status != 200) {
            rig.database.failRequests(
                FakeRealtimeDatabase::writesTo(QStringLiteral("/competitions/c1")), status);
        }
        CompetitionDetailScreen* screen = rig.openDetail(c);
        rig.triggerWeb(screen, QStringLiteral("delete"));
        QAbstractButton* yes = rig.f.dialogButton(QStringLiteral("confirmYes"));
        QVERIFY(yes != nullptr);
        QCOMPARE(rig.f.dialogText(QStringLiteral("questionTitle")), QStringLiteral("Delete from Firebase?"));
        QCOMPARE(rig.f.dialogText(),
            QStringLiteral(
                "This removes \"Spring Open\" from live.example.org.\n\nThe competition stays in your "
                "local database — only the webapp copy is deleted. You can re-push it any time with "
                "\"Sync everything to web\"."));
        QCOMPARE(yes->text(), QStringLiteral("Delete from web"));
        // The short spin lets the event loop run, so a request sent by mistake would reach the
        // fake before the count is read. Zero also shows that opening the screen and the dialog
        // sends nothing.
        if (!confirm) {
            QTest::mouseClick(rig.f.dialogButton(QStringLiteral("confirmNo")), Qt::LeftButton);
            tarvex::test::spinFor(100);
            QCOMPARE(rig.database.requestCount(), 0);
            return;
        }
        QTest::mouseClick(yes, Qt::LeftButton);
        QVERIFY2(rig.f.waitForSnack(message), qPrintable(rig.f.snackText()));
        // With 200 the node must be gone; with 500 it must still be there, so is_null() is false
        // and equals the false on the right.
        QCOMPARE(rig.database.valueAt(QStringLiteral("/competitions/c1")).is_null(), status == 200);
    }

    // webIds are the competitions seeded on the web and refused those whose deletion fails. An
    // empty title marks a row that must end in a snack without asking. With "old" and "older"
    // seeded and "older" refused, the result reads "Deleted 1 of 2 orphans".
    void theCleanUpRemovesOnlyWebCopiesWithoutALocalCompetition_data()
    {
        QTest::addColumn<QStringList>("webIds");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty database") << QStringList() << QStringList() << QString()
                                        << QStringLiteral("No competitions found on webapp");
        QTest::newRow("one, local") << QStringList { "c1" } << QStringList() << QString()
                                    << QStringLiteral("1 webapp comp — all match local DB, nothing to clean");
        QTest::newRow("one orphan") << QStringList { "c1", "old" } << QStringList()
                                    << QStringLiteral("Delete 1 orphan from Firebase?")
                                    << QStringLiteral("Deleted 1 of 1 orphan from webapp");
        QTest::newRow("a delete refused") << QStringList { "old", "older" } << QStringList { "older" }
                                          << QStringLiteral("Delete 2 orphans from Firebase?")
                                          << QStringLiteral("Deleted 1 of 2 orphans from webapp");
    }
    void theCleanUpRemovesOnlyWebCopiesWithoutALocalCompetition()
    {
        QFETCH(QStringList, webIds);
        QFETCH(QStringList, refused);
        QFETCH(QString, title);
        QFETCH(QString, message);
        WebRig rig;
        // Called for its effect: it creates the local competition c1, which makes a web copy with
        // that id no orphan.
        rig.f.competition();
        for (const QString& id : webIds) {
            rig.database.setValue(
                QStringLiteral("/competitions/%1/config/name").arg(id), Json(("Web " + id).toStdString()));
        }
        // Section 2 onwards of "/competitions/older" is "older", as the text before the leading
        // slash counts as section 0. Only a DELETE on the competition's own node matches; a deeper
        // path would keep its tail and differ.
        rig.database.failRequests([refused](const tarvex::test::FakeHttpRequest& request) {
            return request.method == QLatin1String("DELETE")
                && refused.contains(FakeRealtimeDatabase::nodePath(request).section(QLatin1Char('/'), 2));
        });
        // Capturing starts before the list opens, so the log lines of the whole clean-up are
        // caught.
        tarvex::test::LogCapture log;
        CompetitionListScreen* list = rig.openList();
        QTest::mouseClick(list->findChild<QToolButton*>(QStringLiteral("cleanupWebapp")), Qt::LeftButton);
        if (title.isEmpty()) {
            QVERIFY2(rig.f.waitForSnack(message), qPrintable(rig.f.snackText()));
            return;
        }
        QAbstractButton* yes = rig.f.dialogButton(QStringLiteral("confirmYes"));
        QVERIFY(yes != nullptr);
        QCOMPARE(rig.f.dialogText(QStringLiteral("orphanTitle")), title);
        QVERIFY(rig.f.dialogText(QStringLiteral("orphanText"))
                    .startsWith(QStringLiteral("These competitions exist on live.example.org but")));
        // The button repeats the first two words of the title, so "Delete 2 orphans from
        // Firebase?" gives "Delete 2".
        QCOMPARE(yes->text(), title.section(QLatin1Char(' '), 0, 1));
        QTest::mouseClick(yes, Qt::LeftButton);
        QVERIFY2(rig.f.waitForSnack(message), qPrintable(rig.f.snackText()));
        // The local competition's web copy must survive where it was seeded. In the row that never
        // seeded c1 the node is null, and both sides are true.
        QVERIFY(rig.database.valueAt(QStringLiteral("/competitions/c1")).is_null() == !webIds.contains("c1"));
        for (const QString& id : webIds) {
            // An orphan is gone unless its deletion was refused: "old" ends null, "older" keeps
            // its value.
            if (id != QLatin1String("c1")) {
                QCOMPARE(rig.database.valueAt(QStringLiteral("/competitions/") + id).is_null(),
                    !refused.contains(id));
            }
        }
        for (const QString& id : refused) {
            QVERIFY(log.contains(QStringLiteral("[CompList] Failed to delete orphan ") + id));
        }
    }

    // No local competition is created here, so "old" is an orphan and the dialog must appear.
    void cancellingTheOrphanDialogDeletesNothing()
    {
        WebRig rig;
        rig.database.setValue(QStringLiteral("/competitions/old/config/name"), Json("Old"));
        CompetitionListScreen* list = rig.openList();
        QTest::mouseClick(list->findChild<QToolButton*>(QStringLiteral("cleanupWebapp")), Qt::LeftButton);
        QAbstractButton* no = rig.f.dialogButton(QStringLiteral("confirmNo"));
        QVERIFY(no != nullptr);
        QTest::mouseClick(no, Qt::LeftButton);
        tarvex::test::spinFor(100);
        // Finding orphans needs reads, so the request count cannot be zero as it is for a
        // cancelled delete on the detail screen; instead each request must be a GET.
        for (const tarvex::test::FakeHttpRequest& request : rig.database.requests()) {
            QCOMPARE(request.method, QStringLiteral("GET"));
        }
        QVERIFY(rig.database.valueAt(QStringLiteral("/competitions/old")).is_object());
    }

    void theLiveScoreboardCardCopiesAndSharesTheLink()
    {
        WebRig rig;
        const Competition c = rig.f.competition();
        CompetitionDetailScreen* screen = rig.openDetail(c);
        auto* link = screen->findChild<QLabel*>(QStringLiteral("liveScoreboardLink"));
        QVERIFY(link != nullptr);
        QCOMPARE(link->text(), QStringLiteral("https://live.example.org/?comp=c1"));
        // The card's globe and its copy are the kit's painted signs in the theme's text colour.
        auto* card = screen->findChild<QWidget*>(QStringLiteral("liveScoreboardCard"));
        auto* globe = card->findChild<QLabel*>(QStringLiteral("liveScoreboardIcon"));
        QVERIFY(globe->text().isEmpty() && !globe->pixmap().isNull());
        QCOMPARE(globe->property("sign").toInt(), int(tarvex::shell::KitIcon::globe));
        auto* copy = screen->findChild<QToolButton*>(QStringLiteral("copyLiveLink"));
        QVERIFY(copy->text().isEmpty());
        // QIcon has no comparison operator, so both icons are rendered at 20 by 20 and compared as
        // images.
        QCOMPARE(copy->icon().pixmap(QSize(20, 20)).toImage(),
            tarvex::shell::kitIcon(tarvex::shell::KitIcon::copy, tarvex::shell::palette::text, 20)
                .pixmap(QSize(20, 20))
                .toImage());
        QVERIFY2(tarvex::test::shownPictureCharacters(*card).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*card).join(QLatin1Char('|'))));
        QTest::mouseClick(copy, Qt::LeftButton);
        // Comparing with a one-element list checks the text and also that a single click copied
        // once.
        QCOMPARE(
            rig.f.actions->clipboard, QStringList { QStringLiteral("https://live.example.org/?comp=c1") });
        QVERIFY(rig.f.waitForSnack(QStringLiteral("Live link copied to clipboard")));
        QTest::mouseClick(screen->findChild<QToolButton*>(QStringLiteral("shareLiveLink")), Qt::LeftButton);
        QCOMPARE(rig.f.actions->sharedTexts.size(), 1);
        QCOMPARE(rig.f.actions->sharedTexts[0].first,
            QStringLiteral("Spring Open\nLive Scoreboard: https://live.example.org/?comp=c1"));
        QCOMPARE(rig.f.actions->sharedTexts[0].second, QStringLiteral("Spring Open — Live Scoreboard"));
    }

    void withoutASiteTheCardIsHiddenAndTextsNameTheDatabase()
    {
        WebRig rig(std::nullopt);
        const Competition c = rig.f.competition();
        CompetitionDetailScreen* screen = rig.openDetail(c);
        QVERIFY(screen->findChild<QWidget*>(QStringLiteral("liveScoreboardCard")) == nullptr);
        rig.triggerWeb(screen, QStringLiteral("delete"));
        QVERIFY(rig.f.dialogButton(QStringLiteral("confirmYes")) != nullptr);
        QVERIFY(
            rig.f.dialogText().startsWith(QStringLiteral("This removes \"Spring Open\" from 127.0.0.1.")));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
TARVEX_TEST_MAIN(tst_WebPublishingScreens)
#include "tst_web_publishing_screens.moc"
