/*
 * Drives the Academy launcher from key to page and back to its bool result. Launching is a
 * coroutine that stays suspended while its page is open, so the tests start it, wait for the
 * navigator's top to change, inspect that page, pop it and then wait for the result. A bare
 * launcher shows the fallback page, a registered function replaces it, and LaunchedMode repeats
 * the path with the application's pages. The last test checks that installing fills the lane
 * views' slot.
 */
#include "lane_display/ui/lane_mode_views.h"
#include "modes/academy/academy_modes.h"
#include "modes/ui/academy_mode_launcher.h"
#include "modes/ui/catch_me_level_chooser.h"
#include "modes/ui/historical/lane/lane_chooser_pages.h"
#include "modes/ui/historical/lobbies/mode_history_hooks.h"
#include "shell/service_locator.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "training/solo_mode_rules.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;

namespace
{

// Collects the text of each label at any depth below the page; a null page gives an empty list, so
// a caller's check fails instead of crashing.
QStringList pageTexts(QWidget* page)
{
    QStringList texts;
    if (page != nullptr) {
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            texts.append(label->text());
        }
    }
    return texts;
}

// A mode of the Academy launched from a lane for a guest with an air pistol, by the launcher with the
// application's pages, over a page of the lane's own.
struct LaunchedMode {
    // The order matters: the pages are registered, the lane's page is pushed and the context is
    // filled before the task starts, because the launch reads all three.
    explicit LaunchedMode(const QString& key)
    {
        modes::registerAcademyModePages(launcher, tarvex::test::registry(), starts, history);
        navigator.push(below);
        context.event = training::EventType::airPistol10m;
        context.athleteName = QStringLiteral("Guest");
        task.emplace(run(key));
    }
    // The key is taken by value so that the coroutine's frame holds its own copy after the
    // constructor's argument has gone. The result lands in played once the launch returns.
    QCoro::Task<> run(QString key) { played = co_await launcher.launch(navigator, context, key); }
    // The launcher's page is up over the lane's.
    bool shown()
    {
        // Compares addresses: any page other than the lane's own on top counts as shown.
        return tarvex::test::waitUntil([this] { return navigator.top() != below; });
    }

    modes::AcademyModeLauncher launcher;
    const historical::LaneHistoricalStarts starts;
    const historical::ModeHistoryHooks history;
    shell::Navigator navigator;
    QWidget* below = new QWidget;
    lane_display::AcademySessionContext context;
    // Empty while the launch is still running, which keeps "not finished" apart from a finished
    // launch that returned false.
    std::optional<bool> played;
    // Declared last and so destroyed first, before the navigator, context and launcher its
    // coroutine refers to.
    std::optional<QCoro::Task<>> task;
};

} // namespace

class tst_AcademyModeLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Until a mode adds its page, every one of the eight keys says so under the mode's label.
    void eachKeyWithoutAPageSaysItIsNotAvailable()
    {
        // Guards the loop below, which would pass without checking anything if the list were
        // empty.
        QCOMPARE(training::academyLauncherEntries().size(), 8);
        modes::AcademyModeLauncher launcher;
        shell::Navigator navigator;
        navigator.push(new QWidget);
        lane_display::AcademySessionContext context;
        context.event = training::EventType::airRifle10m;
        for (const training::AcademyLauncherEntry& entry : training::academyLauncherEntries()) {
            // Read again on each turn, after the previous turn's page was popped, so the wait
            // compares with the page this launch covers.
            QWidget* below = navigator.top();
            std::optional<bool> played;
            // The lambda's captures live in the lambda object, not in the coroutine's frame, so
            // run must outlive the launch. The wait for played at the end of the turn sees to
            // that.
            auto run = [&]() -> QCoro::Task<> { played = co_await launcher.launch(navigator, context, entry.key); };
            QCoro::Task<> task = run();
            QVERIFY(tarvex::test::waitUntil([&] { return navigator.top() != below; }));
            const QStringList texts = pageTexts(navigator.top());
            // filter() matches a substring, so exactly one label on the page may carry the notice,
            // whatever stands before it.
            QVERIFY2(texts.filter(QStringLiteral(" is not available yet.")).size() == 1,
                qPrintable(entry.key + QLatin1Char(':') + texts.join('|')));
            // The notice has to begin with the mode's label; starting with the raw key would mean
            // that the label lookup was skipped.
            QVERIFY2(!texts.filter(QStringLiteral(" is not available yet.")).first().startsWith(entry.key),
                qPrintable(texts.join('|')));
            // No result may be there while the page is still open.
            QVERIFY(!played);
            navigator.pop();
            // The popped page goes by a deferred delete, as the application's own loop would run it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(tarvex::test::waitUntil([&] { return played.has_value(); }));
            QCOMPARE(*played, false);
        }
    }

    void aRegisteredKeyOpensItsOwnPage()
    {
        modes::AcademyModeLauncher launcher;
        QString openedFor;
        // This page function pushes nothing and returns true at once, so the launch must pass its
        // result through unchanged. It also records the athlete's id, which shows that the
        // caller's context arrives.
        launcher.registerPage(QStringLiteral("catchMe"),
            [&](shell::Navigator&, const lane_display::AcademySessionContext& context) -> QCoro::Task<bool> {
                openedFor = context.athleteId;
                co_return true;
            });
        shell::Navigator navigator;
        navigator.push(new QWidget);
        lane_display::AcademySessionContext context;
        context.athleteId = QStringLiteral("local-1");
        QVERIFY(launcher.hasPage(QStringLiteral("catchMe")));
        // waitFor runs an event loop until the task is done, so no separate wait is needed here.
        QVERIFY(QCoro::waitFor(launcher.launch(navigator, context, QStringLiteral("catchMe"))));
        QCOMPARE(openedFor, QStringLiteral("local-1"));
        // A key that is none of the eight opens nothing.
        QVERIFY(!QCoro::waitFor(launcher.launch(navigator, context, QStringLiteral("darts"))));
        // Only the page pushed at the start is left: neither the registered function nor the
        // unknown key added one.
        QCOMPARE(navigator.count(), 1);
    }

    // With the application's pages: each challenge opens its own stage chooser, and a mode whose
    // page has not come yet says so under its own label.
    void theApplicationsPagesCoverTheirKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("chooserClass");
        QTest::newRow("catchMe") << QStringLiteral("catchMe") << true
                                 << QStringLiteral("tarvex::modes::CatchMeLevelChooser");
        QTest::newRow("spread") << QStringLiteral("spread") << true
                                << QStringLiteral("tarvex::modes::TxSpreadLevelChooser");
        QTest::newRow("challenger") << QStringLiteral("challenger") << true
                                    << QStringLiteral("tarvex::modes::TxTrainerLevelChooser");
    }
    void theApplicationsPagesCoverTheirKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, available);
        QFETCH(QString, chooserClass);
        LaunchedMode mode(key);
        QVERIFY(mode.shown());
        shell::Navigator& navigator = mode.navigator;
        const lane_display::AcademySessionContext& context = mode.context;
        const std::optional<bool>& played = mode.played;
        // Comparing the class name from the meta-object lets one check serve choosers of different
        // types. The name includes the namespaces, so the rows spell it out in full.
        QCOMPARE(QString::fromLatin1(navigator.top()->metaObject()->className()) == chooserClass, available);
        QCOMPARE(qobject_cast<shell::NotAvailablePage*>(navigator.top()) != nullptr, !available);
        if (!available) {
            const std::optional<academy::AcademyModeEntry> entry
                = academy::academyModeEntry(key, context.event, academy::AcademyHost::laneDisplay);
            QVERIFY(entry);
            QVERIFY2(pageTexts(navigator.top()).contains(entry->title + QStringLiteral(" is not available yet.")),
                qPrintable(pageTexts(navigator.top()).join('|')));
        }
        navigator.pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(tarvex::test::waitUntil([&] { return played.has_value(); }));
        // Leaving the chooser without picking a stage counts as not played.
        QCOMPARE(*played, false);
    }

    // Each challenge's stage cards lead with the kit's painted sign: the challenge's own on an open
    // stage, the lock on a locked one; the lane's fonts drew the picture characters in the colour
    // face's own colours or as empty boxes.
    void theStageCardsPaintTheKitsSigns_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("prefix");
        // The icon travels as an int because it is compared with the sign's "kitSign" property,
        // which is read as an int.
        QTest::addColumn<int>("openSign");
        QTest::newRow("catchMe") << QStringLiteral("catchMe") << QStringLiteral("solo_catch_me")
                                 << static_cast<int>(shell::KitIcon::running);
        QTest::newRow("spread") << QStringLiteral("spread") << QStringLiteral("solo_tx_spread")
                                << static_cast<int>(shell::KitIcon::targetCross);
        QTest::newRow("challenger") << QStringLiteral("challenger") << QStringLiteral("solo_tx_trainer")
                                    << static_cast<int>(shell::KitIcon::flag);
    }
    void theStageCardsPaintTheKitsSigns()
    {
        QFETCH(QString, key);
        QFETCH(QString, prefix);
        QFETCH(int, openSign);
        LaunchedMode mode(key);
        QVERIFY(mode.shown());
        shell::Navigator& navigator = mode.navigator;
        const lane_display::AcademySessionContext& context = mode.context;
        const std::optional<bool>& played = mode.played;
        QWidget* chooser = navigator.top();
        for (const char* stage : { "beginner", "amateur", "pro", "champion" }) {
            QWidget* card = nullptr;
            // Cards are found by object name, such as "solo_catch_me_stage_beginner", and polled
            // for, so a card that is added after the page opens is still found.
            QVERIFY(tarvex::test::waitUntil([&] {
                card
                    = chooser->findChild<QWidget*>(prefix + QStringLiteral("_stage_") + QLatin1String(stage));
                return card != nullptr;
            }));
            const auto* sign = card->findChild<QLabel*>(QStringLiteral("laneChooserSign"));
            QVERIFY2(sign != nullptr, stage);
            QVERIFY(!sign->pixmap().isNull());
            // The expected sign follows the card's own "unlocked" property, so the test does not
            // fix which stages are open. For catchMe, an unlocked card must show the running sign
            // and any other card the lock.
            const int expected
                = card->property("unlocked").toBool() ? openSign : static_cast<int>(shell::KitIcon::lock);
            QCOMPARE(sign->property("kitSign").toInt(), expected);
        }
        // Checked after the loop, when all four cards are known to be in the chooser.
        QVERIFY2(tarvex::test::shownPictureCharacters(*chooser).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*chooser).join(QLatin1Char('|'))));
        // Closing the page and waiting for played lets the launch finish before mode, whose
        // members it uses, is destroyed.
        navigator.pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(tarvex::test::waitUntil([&] { return played.has_value(); }));
    }

    void theInstalledLauncherFillsTheLaneSlot()
    {
        lane_display::LaneModeViews views;
        const historical::LaneHistoricalStarts starts;
        const historical::ModeHistoryHooks history;
        QVERIFY(!views.academyModeLauncher());
        modes::installAcademyModeLauncher(tarvex::test::registry(), views, starts, history);
        // The slot converts to bool, true once it holds a launcher; nothing is launched here.
        QVERIFY(static_cast<bool>(views.academyModeLauncher()));
    }
};

TARVEX_TEST_MAIN(tst_AcademyModeLauncher)
#include "tst_academy_mode_launcher.moc"
