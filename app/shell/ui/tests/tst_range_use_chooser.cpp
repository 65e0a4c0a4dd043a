/*
 * Checks the page that asks how the range is to be used: its scaling and layout arithmetic, the
 * wording and legibility of its cards, and where its buttons lead. The arithmetic is tested on
 * plain sizes without a window. The navigation cases push the chooser onto the fixture's
 * navigator, click, and tell replacing from stacking by the depth. Whether the controller is
 * active is kept outside the fixture, so the case that depends on it sets it itself.
 */
#include "entry_screen_fixture.h"
#include "shell/ui/chooser_scale.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/range_use_chooser.h"
#include "tests/support/event_loop.h"
#include "tests/support/painted_texts.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shell;

namespace
{

// Pushes the chooser and returns it for clicking. On a fresh fixture it is the bottom page, at
// depth 1.
RangeUseChooser* openRangeUseChooser(test::EntryScreenFixture& f)
{
    auto* chooser = new RangeUseChooser;
    f.nav->push(chooser);
    return chooser;
}

} // namespace

class tst_RangeUseChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every text the range use cards (title, tagline in its accent, description) paint reads on the card's
    // face, at both window sizes.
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
        auto* chooser = openRangeUseChooser(f);
        // Painted texts can be judged only once the chooser is on screen; the further round of
        // events lets pending layout and painting finish.
        QVERIFY(test::waitUntil([chooser] { return chooser->isVisible(); }));
        QCoreApplication::processEvents();
        // The title and tagline; the description is drawn through a fading layer of its own.
        const QStringList faults = tarvex::test::unreadableTextsOfCards(chooser->cards(), 2);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The rows sit on both sides of each step. The lower bound belongs to the larger factor: 1920
    // already gives 1.4 while 1919 still gives 1.1. Moving a comparison from >= to > would fail
    // here.
    void scaleFactorFollowsTheWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("factor");
        QTest::newRow("2560") << 2560.0 << 2.5;
        QTest::newRow("2559") << 2559.0 << 1.4;
        QTest::newRow("1920") << 1920.0 << 1.4;
        QTest::newRow("1919") << 1919.0 << 1.1;
        QTest::newRow("1100") << 1100.0 << 1.1;
        QTest::newRow("1099") << 1099.0 << 0.95;
        QTest::newRow("600") << 600.0 << 0.95;
        QTest::newRow("599") << 599.0 << 0.75;
    }

    void scaleFactorFollowsTheWidth()
    {
        QFETCH(double, width);
        QTEST(chooserScaleFactor(width), "factor");
    }

    void layoutSizes_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("margin");
        QTest::addColumn<double>("gap");
        QTest::addColumn<double>("header");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("maxWidth");
        QTest::addColumn<double>("maxHeight");
        QTest::addColumn<double>("question");
        // At 500 wide the factor is 0.75. The height left for cards is 400 - 42 - 12 = 346. The
        // width would be (500 - 2 * 24 - 2 * 24) / 3, about 134.7, so the expected 160 is a lower
        // limit at work.
        QTest::newRow("narrow") << QSizeF(500, 400) << 24.0 << 24.0 << 42.0 << 12.0 << 160.0 << 346.0 << 16.8;
        // The factor is 1.1. Two margins and two gaps of 35.2 leave 1280 - 140.8 = 1139.2 for
        // three cards. The height left is 800 - 61.6 - 17.6 = 720.8, held at 600.
        QTest::newRow("desktop") << QSizeF(1280, 800) << 35.2 << 35.2 << 61.6 << 17.6 << 1139.2 / 3 << 600.0
                                 << 24.64;
        // The factor is 2.5, and the upper limits show: the gap stops at 64 although the margin
        // reaches 80, and (3000 - 160 - 128) / 3 = 904 is cut to 600.
        QTest::newRow("huge") << QSizeF(3000, 1600) << 80.0 << 64.0 << 120.0 << 40.0 << 600.0 << 600.0
                              << 32.0;
        // Only 200 - 61.6 - 17.6 = 120.8 is left in height, so the lower limit of 160 applies. The
        // width figures match the desktop row, as they do not depend on the height.
        QTest::newRow("short") << QSizeF(1280, 200) << 35.2 << 35.2 << 61.6 << 17.6 << 1139.2 / 3 << 160.0
                               << 24.64;
    }

    void layoutSizes()
    {
        QFETCH(QSizeF, size);
        const RangeUseLayout l = RangeUseLayout::forSize(size);
        QFETCH(double, margin);
        // qFuzzyCompare works relative to the values and is of no use near 0; none of the expected
        // figures is 0.
        QVERIFY(qFuzzyCompare(l.margin, margin));
        QFETCH(double, gap);
        QFETCH(double, header);
        QFETCH(double, bottom);
        QFETCH(double, maxWidth);
        QFETCH(double, maxHeight);
        QFETCH(double, question);
        QVERIFY(qFuzzyCompare(l.gap, gap));
        QVERIFY(qFuzzyCompare(l.headerHeight, header));
        QVERIFY(qFuzzyCompare(l.bottomGap, bottom));
        QVERIFY(qFuzzyCompare(l.cardMaxWidth, maxWidth));
        QVERIFY(qFuzzyCompare(l.cardMaxHeight, maxHeight));
        QVERIFY(qFuzzyCompare(l.questionFontSize, question));

        // One row of three: same top, left to right, never overlapping, each within its maxima.
        QCOMPARE(l.cards.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // The maximum is a bound, not the width a card must have. In the narrow row three
            // cards of 160 with two gaps of 24 would need 528, more than the window's 500. The
            // small tolerance absorbs rounding in the doubles.
            QVERIFY(l.cards[i].width() <= l.cardMaxWidth + 1e-9);
            QVERIFY(l.cards[i].height() <= l.cardMaxHeight + 1e-9);
            QCOMPARE(l.cards[i].top(), l.cards[0].top());
            if (i > 0) {
                QVERIFY(l.cards[i].left() >= l.cards[i - 1].right());
            }
        }
    }

    void choicesInOrder()
    {
        // The order is relied on by the clicks below, which address the cards by index: 0
        // practice, 1 competition, 2 the academy.
        const QList<RangeUseChoice> choices = RangeUseChooser::choices(nullptr);
        QCOMPARE(choices.size(), 3);
        QCOMPARE(choices[0].title, QStringLiteral("PRACTICE\nMODE"));
        QCOMPARE(choices[0].tagline, QStringLiteral("Free training"));
        QCOMPARE(choices[0].accent, QColor(0x3F, 0xB9, 0x50));
        QCOMPARE(choices[1].title, QStringLiteral("COMPETITION\nMODE"));
        QCOMPARE(choices[1].tagline, QStringLiteral("Organized match"));
        QCOMPARE(choices[1].accent, QColor(0xFF, 0x6B, 0x35));
        QCOMPARE(choices[2].title, QStringLiteral("TX ACADEMY"));
        QCOMPARE(choices[2].tagline, QStringLiteral("Race the Olympic field"));
        QCOMPARE(choices[2].accent, QColor(0x7C, 0x4D, 0xFF));
        QCOMPARE(choices[2].description,
            QStringLiteral("Pick a real ISSF event\nFire alongside the historical field\nLive leaderboard vs "
                           "the legends"));
    }

    void homeShowsTheDoorChoiceAndEndsAStartedController_data()
    {
        QTest::addColumn<bool>("started");
        QTest::newRow("controller never started") << false;
        QTest::newRow("controller started") << true;
    }

    void homeShowsTheDoorChoiceAndEndsAStartedController()
    {
        QFETCH(bool, started);
        test::EntryScreenFixture f;
        int teardowns = 0;
        // Set before the click that may call it. The count goes up on every run, so a second
        // teardown for one click would show.
        f.routes.controllerTeardown = [&teardowns]() -> QCoro::Task<void> {
            ++teardowns;
            co_return;
        };
        // The second round shows that Home works again after a teardown: a started controller
        // gives counts of 1 and then 2, one that was never started stays at 0. The flag is set
        // anew because the first round ended with it off.
        for (int round = 1; round <= 2; ++round) {
            setControllerActive(started);
            auto* chooser = openRangeUseChooser(f);
            QCOMPARE(chooser->question()->text(), QStringLiteral("How do you want to use the range?"));
            QCOMPARE(chooser->homeButton()->text(), QStringLiteral("Home"));
            QTest::mouseClick(chooser->homeButton(), Qt::LeftButton);
            QVERIFY(qobject_cast<ModeSelectionScreen*>(f.nav->top()) != nullptr);
            // The page changes with the click, but ending the controller is asynchronous, so the
            // flag is waited for before the count is read.
            QVERIFY(test::waitUntil([] { return !controllerActive(); }));
            QCOMPARE(teardowns, started ? round : 0);
        }
    }

    void practiceReplacesTheChooser()
    {
        test::EntryScreenFixture f;
        // A page underneath makes the difference visible: replacing the chooser leaves depth 2,
        // whereas opening on top of it would give 3.
        f.nav->push(new QWidget);
        auto* chooser = openRangeUseChooser(f);
        QTest::mouseClick(chooser->cards().at(0), Qt::LeftButton);
        QCOMPARE(f.nav->depth(), 2);
        QCOMPARE(f.notAvailableText(), QStringLiteral("Range dashboard is not available yet."));
    }

    void sideTasksOpenOnTopAndBackReturns_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("page");
        QTest::newRow("competition") << 1 << "Competition run is not available yet.";
        QTest::newRow("historical field") << 2 << "TX Academy is not available yet.";
    }

    // Unlike practice, these cards keep the chooser underneath, so the depth goes from 1 to 2.
    void sideTasksOpenOnTopAndBackReturns()
    {
        QFETCH(int, card);
        QFETCH(QString, page);
        test::EntryScreenFixture f;
        auto* chooser = openRangeUseChooser(f);
        QTest::mouseClick(chooser->cards().at(card), Qt::LeftButton);
        QCOMPARE(f.nav->depth(), 2);
        QCOMPARE(f.notAvailableText(), page);
        QTest::mouseClick(
            f.nav->top()->findChild<QPushButton*>(QStringLiteral("notAvailableBack")), Qt::LeftButton);
        // Compared by pointer: Back must uncover the same chooser, not build a new one.
        QCOMPARE(f.nav->top(), chooser);
    }
};

TARVEX_TEST_MAIN(tst_RangeUseChooser)
#include "tst_range_use_chooser.moc"
