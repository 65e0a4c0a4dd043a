/*
 * Drives the role chooser with real clicks and key presses inside an EntryScreenFixture, then
 * reads back the navigation stack, the controller flag and the stored settings row.
 * openRoleChooser puts a blank page under the chooser, so the stack is two deep when a test acts.
 * Depth then tells the outcomes apart: taking a role leaves one page, a side task makes three, and
 * going back uncovers the page below. Display roles finish asynchronously, after a teardown and a
 * save, so their tests wait for the new page before checking anything else.
 */
#include "entry_screen_fixture.h"
#include "shell/app_version.h"
#include "shell/controller_pin.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/version_footer.h"
#include "tests/support/event_loop.h"
#include "tests/support/log_capture.h"
#include "tests/support/painted_texts.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shell;

namespace
{

// The blank page comes first so that the chooser has something to go back to. Tests that check
// depth count on these two pushes.
RoleChooserScreen* openRoleChooser(test::EntryScreenFixture& f)
{
    f.nav->push(new QWidget);
    auto* chooser = new RoleChooserScreen;
    f.nav->push(chooser);
    return chooser;
}

} // namespace

class tst_RoleChooserScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every text the role cards (title, subtitle in its accent, description) paint reads on the card's face,
    // at both window sizes.
    void everyPaintedTextOfTheCardsReads_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void everyPaintedTextOfTheCardsReads()
    {
        QFETCH(QSize, size);
        test::EntryScreenFixture f(size);
        auto* chooser = openRoleChooser(f);
        QVERIFY(test::waitUntil([chooser] { return chooser->isVisible(); }));
        // Being visible does not mean that queued events, such as posted layout requests, have
        // been handled. They are run here so that the cards have settled before their texts are
        // examined.
        QCoreApplication::processEvents();
        const QStringList faults = tarvex::test::unreadableTextsOfCards(chooser->cardViews(), 3);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The order is a contract for the other tests, which address cards by index: 0 is the
    // controller, 1 the lane display, 2 the TV display, 3 competitions and 4 management.
    void fiveCardsInOrder()
    {
        const QList<RoleCard> cards = RoleChooserScreen::cards(nullptr);
        // QCOMPARE leaves the function on a mismatch, so the loop below cannot index past the end
        // of a shorter list.
        QCOMPARE(cards.size(), 5);
        // The line breaks and the hyphens in front of them are part of the titles, and moving a
        // break changes the compared text.
        const QStringList titles { "RANGE\nCONTROLLER", "LANE\nDISPLAY", "TV\nDISPLAY", "COMPE-\nTITIONS",
            "MANAGE-\nMENT" };
        const QStringList subtitles { "Multi-lane management", "Per-lane tablet view",
            "Leaderboard & big screen", "Competition management", "Club · Coaches · Players" };
        const QList<QColor> accents { QColor(0x58, 0xA6, 0xFF), QColor(0x3F, 0xB9, 0x50),
            QColor(0xFF, 0x6B, 0x35), QColor(0xE9, 0x1E, 0x63), QColor(0xA3, 0x71, 0xF7) };
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(cards[i].title, titles[i]);
            QCOMPARE(cards[i].subtitle, subtitles[i]);
            QCOMPARE(cards[i].accent, accents[i]);
            QVERIFY(!cards[i].description.isEmpty());
        }
    }

    void enterOnTheFocusedFirstCardTakesTheControllerRole()
    {
        test::EntryScreenFixture f;
        auto* chooser = openRoleChooser(f);
        // A widget has focus only within the active window, so the window is activated before
        // waiting. The test itself does not call setFocus: the first card must receive the focus
        // from the screen.
        QApplication::setActiveWindow(&f.window);
        RoleCardView* first = chooser->cardViews().first();
        QVERIFY(test::waitUntil([first] { return first->hasFocus(); }));
        QTest::keyClick(first, Qt::Key_Return);
        QVERIFY(controllerActive());
        // The chooser and the blank page are both gone, so there is no way back from a chosen role
        // by popping pages.
        QCOMPARE(f.nav->depth(), 1);
        QCOMPARE(f.notAvailableText(), QStringLiteral("Range controller is not available yet."));
        // Taking the controller role writes no settings; its set-up does.
        QVERIFY(f.row().is_null());
    }

    void displayRolesEndTheControllerAndSaveANewDefaultRow_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("page");
        QTest::newRow("lane display") << 1 << "display"
                                      << "Lane display is not available yet.";
        QTest::newRow("tv display") << 2 << "tvDisplay"
                                    << "TV display is not available yet.";
    }

    void displayRolesEndTheControllerAndSaveANewDefaultRow()
    {
        QFETCH(int, card);
        QFETCH(QString, mode);
        QFETCH(QString, page);

        test::EntryScreenFixture f;
        // Each field set here differs from what the final checks expect, so a save that merely
        // changed the mode of the old row would be caught: range25m must become range10m, and the
        // PIN and the name must become null.
        AppSettings controller;
        controller.rangeType = RangeType::range25m;
        controller.controllerPin = saltControllerPin(QStringLiteral("1234"));
        controller.controllerName = QStringLiteral("Hall B");
        // waitFor runs an event loop until the coroutine has finished, so the controller row is
        // stored before the chooser opens.
        QVERIFY(QCoro::waitFor(f.settings->saveAppSettings(controller)));

        int teardowns = 0;
        // Counts how often the chooser tears the controller down. The co_return makes the lambda a
        // coroutine, which it must be to produce a QCoro::Task<void> from a body that returns no
        // value.
        f.routes.controllerTeardown = [&teardowns]() -> QCoro::Task<void> {
            ++teardowns;
            co_return;
        };
        setControllerActive(true);

        auto* chooser = openRoleChooser(f);
        QTest::mouseClick(chooser->cardViews().at(card), Qt::LeftButton);
        // The page appears only after asynchronous work, so it is awaited; comparing straight
        // after the click could read an empty text.
        QVERIFY(test::waitUntil([&] { return !f.notAvailableText().isEmpty(); }));
        QCOMPARE(f.notAvailableText(), page);
        QCOMPARE(f.nav->depth(), 1);
        QCOMPARE(teardowns, 1);
        QVERIFY(!controllerActive());

        const Json row = f.row();
        QCOMPARE(f.column("app_mode"), mode);
        QCOMPARE(f.column("range_type"), QStringLiteral("range10m"));
        QVERIFY(row["controller_pin"].is_null());
        QVERIFY(row["controller_name"].is_null());
    }

    void failedSaveStillShowsTheRole()
    {
        test::EntryScreenFixture f;
        // The table has to exist first, as SQLite refuses to create a trigger on a missing table.
        QCoro::waitFor(f.settings->ensureAppSettingsTable());
        // RAISE(ABORT) makes the INSERT fail with an error, which gives a save failure without
        // touching the file's permissions.
        f.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON app_settings "
                                      "BEGIN SELECT RAISE(ABORT, 'read-only settings'); END"));
        test::LogCapture log;
        auto* chooser = openRoleChooser(f);
        QTest::mouseClick(chooser->cardViews().at(1), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return !f.notAvailableText().isEmpty(); }));
        QVERIFY(log.contains(QStringLiteral("[AppSettingsRepository] ❌ Error saving settings: ")));
        // Nothing was stored, yet the page above was reached: a failed save is logged and does not
        // hold the user back.
        QVERIFY(f.row().is_null());
    }

    void sideTaskCardsOpenOnTopAndBackReturns_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("page");
        QTest::newRow("competitions") << 3 << "Competitions is not available yet.";
        QTest::newRow("management") << 4 << "Management is not available yet.";
    }

    void sideTaskCardsOpenOnTopAndBackReturns()
    {
        QFETCH(int, card);
        QFETCH(QString, page);
        test::EntryScreenFixture f;
        auto* chooser = openRoleChooser(f);
        QTest::mouseClick(chooser->cardViews().at(card), Qt::LeftButton);
        // Blank page, chooser and task page make three. The page is expected as soon as the click
        // returns, so there is no wait here, unlike for the display roles.
        QCOMPARE(f.nav->depth(), 3);
        QCOMPARE(f.notAvailableText(), page);
        QVERIFY(!controllerActive());
        auto* back = f.nav->top()->findChild<QPushButton*>(QStringLiteral("notAvailableBack"));
        QVERIFY(back != nullptr);
        QTest::mouseClick(back, Qt::LeftButton);
        // Compares pointers, so it must be the same chooser that was left, not a newly built one.
        QCOMPARE(f.nav->top(), chooser);
    }

    void backButtonReturnsToTheDoorChoice()
    {
        test::EntryScreenFixture f;
        auto* chooser = openRoleChooser(f);
        QCOMPARE(chooser->backButton()->toolTip(), QStringLiteral("Back"));
        QTest::mouseClick(chooser->backButton(), Qt::LeftButton);
        QCOMPARE(f.nav->depth(), 1);
        QVERIFY(f.nav->top() != chooser);
    }

    void cardWidthFollowsTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("cardWidth");
        // 400 / 5 is 80 even before margins and gaps are taken off, so the minimum of 100 applies.
        QTest::newRow("narrow keeps the minimum") << 400 << 0.75 << 100;
        // Five cards of 231 take 1155 of the 1280, leaving about 125 for the two margins and four
        // gaps.
        QTest::newRow("desktop") << 1280 << 1.1 << 231;
        QTest::newRow("huge keeps the maximum") << 4000 << 2.5 << 500;
    }

    void cardWidthFollowsTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, cardWidth);
        RoleChooserScreen chooser;
        chooser.show();
        // Resized after show() because a visible widget gets its resize event at once, while a
        // hidden one gets it later.
        chooser.resize(width, 800);
        // QTEST fetches the factor column itself, which is why there is no QFETCH for it.
        QTEST(chooser.scaleFactor(), "factor");
        // (width - 2 margins - 4 gaps) / 5, kept between 100 and 500
        QVERIFY(qAbs(chooser.cardWidth() - cardWidth) <= 1);
        for (RoleCardView* view : chooser.cardViews()) {
            QCOMPARE(view->width(), chooser.cardWidth());
        }
    }

    void footerShowsTheVersion()
    {
        RoleChooserScreen chooser;
        QCOMPARE(chooser.footer()->text(), appVersionLabel());
        QVERIFY(appVersionLabel().startsWith(QStringLiteral("v")));
        QVERIFY(appVersionLabel().contains(QLatin1Char('+')));
    }
};

TARVEX_TEST_MAIN(tst_RoleChooserScreen)
#include "tst_role_chooser_screen.moc"
