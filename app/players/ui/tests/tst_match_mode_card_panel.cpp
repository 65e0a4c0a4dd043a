/*
 * Checks the panel of match mode cards and its Academy card: the layout arithmetic, what clicks
 * report, the texts and the animations. makePanel builds a shown panel whose callbacks write into
 * a Calls record, which the tests then read. Time moves only when a test advances its
 * ManualTicker, so animated values can be compared without waiting. The layout, glow and pulse
 * functions are static and are tested with plain numbers, and some tests build a single card
 * without a panel.
 */
#include "players/ui/academy_entry_card.h"
#include "players/ui/match_mode_card.h"
#include "players/ui/match_mode_card_panel.h"
#include "shell/ui/animation_clock.h"
#include "shell/ui/manual_ticker.h"
#include "shell/ui/tappable_card.h"
#include "tests/support/painted_texts.h"
#include "tests/support/test_home.h"

#include <QScopeGuard>
#include <QTest>

#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using training::EventType;
using training::MatchMode;

namespace
{

using Modes = QList<MatchMode>;
using Rects = QList<QRectF>;

// The Academy stands last in both lists although the layout puts it first, so a card's place does
// not simply follow the list order.
const Modes kWithFinals { MatchMode::practice, MatchMode::match40, MatchMode::match60, MatchMode::finals,
    MatchMode::txAcademy };
const Modes kWithoutFinals { MatchMode::practice, MatchMode::match40, MatchMode::match60,
    MatchMode::txAcademy };

// What the panel's callbacks were called with.
struct Calls {
    QList<MatchMode> selected;
    int enteredAcademy = 0;
    QStringList academyModes;
    // Handed to the panel as the Academy's count of competitions; empty: none given.
    std::function<int()> academyCompetitionCount;
};

// The callbacks hold a reference to calls and the panel gets the bare ticker pointer, so both must
// outlive the panel. The tests declare them first, which destroys them last.
std::unique_ptr<MatchModeCardPanel> makePanel(
    const Modes& modes, bool academyAvailable, Calls& calls, FrameTicker* ticker, QSize size)
{
    MatchModeCardPanel::Callbacks callbacks;
    callbacks.select = [&calls](MatchMode mode) { calls.selected << mode; };
    callbacks.enterAcademy = [&calls] { ++calls.enteredAcademy; };
    callbacks.academyMode = [&calls](const QString& key) { calls.academyModes << key; };
    // Copied when the panel is built. A count assigned to calls afterwards does not reach an
    // existing panel, so it has to be set before makePanel.
    callbacks.academyCompetitionCount = calls.academyCompetitionCount;
    auto panel = std::make_unique<MatchModeCardPanel>(
        modes, std::nullopt, [](MatchMode mode) { return matchModeCardData(mode, EventType::airRifle10m); },
        academyAvailable, std::move(callbacks), ticker);
    panel->resize(size);
    panel->show();
    return panel;
}

} // namespace

class tst_MatchModeCardPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<tarvex::test::TestHome> m_home;

private Q_SLOTS:
    // Qt Test runs init and cleanup around every test function and every data row, so each of them
    // starts with a new TestHome.
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    // Entry i of "rects" belongs to entry i of "order". "modes" is the input, and its order may
    // differ.
    void layoutByShape_data()
    {
        QTest::addColumn<Modes>("modes");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<Modes>("order");
        // Gaps are 10 wide. In the wide shape 1200 / 12 = 100 per part gives columns of 500, 400
        // and 300 at x 0, 510 and 920. The middle column splits 610 - 10 = 600 into 400 and 200,
        // and the last one into two halves of 300.
        QTest::addColumn<Rects>("rects");
        // Wide: columns of 5, 4 and 3 parts of 1220 - 20.
        QTest::newRow("wide with finals")
            << kWithFinals << QSizeF(1220, 610)
            << Modes { MatchMode::txAcademy, MatchMode::practice, MatchMode::match40, MatchMode::match60,
                   MatchMode::finals }
            << Rects { QRectF(0, 0, 500, 610), QRectF(510, 0, 400, 400), QRectF(510, 410, 400, 200),
                   QRectF(920, 0, 300, 300), QRectF(920, 310, 300, 300) };
        // With no finals card below it, match60 takes the full 610 of the last column.
        QTest::newRow("wide without finals")
            << kWithoutFinals << QSizeF(1220, 610)
            << Modes { MatchMode::txAcademy, MatchMode::practice, MatchMode::match40, MatchMode::match60 }
            << Rects { QRectF(0, 0, 500, 610), QRectF(510, 0, 400, 400), QRectF(510, 410, 400, 200),
                   QRectF(920, 0, 300, 610) };
        // Stacked: rows of 5, 3 and 3 parts of 1120 - 20.
        QTest::newRow("stacked with finals")
            << kWithFinals << QSizeF(510, 1120)
            << Modes { MatchMode::txAcademy, MatchMode::practice, MatchMode::match40, MatchMode::match60,
                   MatchMode::finals }
            << Rects { QRectF(0, 0, 510, 500), QRectF(0, 510, 300, 300), QRectF(310, 510, 200, 300),
                   QRectF(0, 820, 250, 300), QRectF(260, 820, 250, 300) };
        // 1120 * 1.1 = 1232, so the wide shape needs a width strictly above that limit. The rows
        // share 1100 in 11 parts: 500, 300 and 300 at y 0, 510 and 820. Only two of the four cards
        // are listed, and match60 fills its row alone.
        QTest::newRow("exactly 1.1 times as wide stacks")
            << kWithoutFinals << QSizeF(1232, 1120) << Modes { MatchMode::txAcademy, MatchMode::match60 }
            << Rects { QRectF(0, 0, 1232, 500), QRectF(0, 820, 1232, 300) };
        // Practice moves into the leading 500 column, which leaves match40 alone in the middle one
        // at full height.
        QTest::newRow("without the Academy practice leads")
            << Modes { MatchMode::practice, MatchMode::match40, MatchMode::match60 } << QSizeF(1220, 610)
            << Modes { MatchMode::practice, MatchMode::match40, MatchMode::match60 }
            << Rects { QRectF(0, 0, 500, 610), QRectF(510, 0, 400, 610), QRectF(920, 0, 300, 610) };
    }

    void layoutByShape()
    {
        QFETCH(Modes, modes);
        QFETCH(QSizeF, size);
        QFETCH(Modes, order);
        QFETCH(Rects, rects);
        const QHash<MatchMode, QRectF> layout = MatchModeCardPanel::layoutFor(modes, size);
        // Compares against all modes passed in, which also covers cards that a data row leaves out
        // of "order".
        QCOMPARE(layout.size(), modes.size());
        for (int i = 0; i < order.size(); ++i) {
            // A mode missing from the hash yields an empty rectangle, which fails the size checks,
            // as no expected card has zero width or height.
            const QRectF got = layout.value(order.at(i));
            QVERIFY2(qAbs(got.x() - rects.at(i).x()) < 1e-6 && qAbs(got.y() - rects.at(i).y()) < 1e-6
                    && qAbs(got.width() - rects.at(i).width()) < 1e-6
                    && qAbs(got.height() - rects.at(i).height()) < 1e-6,
                qPrintable(QStringLiteral("card %1").arg(i)));
        }
    }

    void cardsCarryTheirRoles()
    {
        ManualTicker ticker;
        Calls calls;
        auto panel = makePanel(kWithFinals, true, calls, &ticker, QSize(1220, 610));
        MatchModeCard* practice = panel->card(MatchMode::practice);
        // Practice is the first of the mode cards here, but not the lead, since the Academy is
        // present. The panel without an Academy at the end of this test makes it the lead.
        QVERIFY(practice && practice->isFirst() && !practice->isLead());
        QVERIFY(!panel->card(MatchMode::match60)->isFirst());
        // The Academy is reached only through academyCard(); card() returns null for its mode.
        QVERIFY(panel->card(MatchMode::txAcademy) == nullptr);
        QVERIFY(panel->academyCard() != nullptr && !panel->academyCard()->isLocked());

        QTest::mouseClick(panel->card(MatchMode::match60), Qt::LeftButton);
        // Clicks near the top left corner, because the default centre could land on a tile, and
        // tiles report to a callback of their own.
        QTest::mouseClick(panel->academyCard(), Qt::LeftButton, {}, QPoint(40, 40));
        // Entering the Academy must not count as selecting a mode, so only match60 is in the list.
        QCOMPARE(calls.selected, QList<MatchMode> { MatchMode::match60 });
        QCOMPARE(calls.enteredAcademy, 1);

        panel->setSelectedMode(MatchMode::match60);
        QVERIFY(panel->card(MatchMode::match60)->isSelected());
        QVERIFY(panel->card(MatchMode::match60)->isPulsing());
        // Goes 20 ms past the end of the fade, so the highlight has reached exactly 1.0 and is not
        // merely close to it.
        ticker.advance(MatchModeCard::kHighlightMs + 20);
        QCOMPARE(panel->card(MatchMode::match60)->highlight(), 1.0);
        // Only one card is chosen at a time, the Academy included: choosing it must clear match60
        // and stop its pulse.
        panel->setSelectedMode(MatchMode::txAcademy);
        QVERIFY(!panel->card(MatchMode::match60)->isSelected() && panel->academyCard()->isSelected());
        QVERIFY(!panel->card(MatchMode::match60)->isPulsing());

        auto lone = makePanel(
            Modes { MatchMode::practice, MatchMode::match40 }, false, calls, &ticker, QSize(600, 400));
        QVERIFY(lone->card(MatchMode::practice)->isLead());
    }

    // The open card names the competitions the Academy counts; with no count given, its own figure.
    void theOpenCardNamesTheAcademysCountOfCompetitions()
    {
        ManualTicker ticker;
        Calls calls;
        // Everything after the number, so the three cases below differ only in the count.
        const QString rest = QStringLiteral(
            " real ISSF competitions \u00B7 Olympic & World Cup fields \u00B7 race them shot-for-shot.");
        auto own = makePanel(kWithoutFinals, true, calls, &ticker, QSize(1220, 610));
        QCOMPARE(own->academyCard()->description(), QStringLiteral("826") + rest);
        // Each count needs a new panel, because the function is copied while the panel is built.
        calls.academyCompetitionCount = [] { return 1234; };
        auto counted = makePanel(kWithoutFinals, true, calls, &ticker, QSize(1220, 610));
        // Counts are grouped in thousands, so 1234 reads "1,234" while 10 stays as it is.
        QCOMPARE(counted->academyCard()->description(), QStringLiteral("1,234") + rest);
        calls.academyCompetitionCount = [] { return 10; };
        auto few = makePanel(kWithoutFinals, true, calls, &ticker, QSize(1220, 610));
        QCOMPARE(few->academyCard()->description(), QStringLiteral("10") + rest);
    }

    void lockedAcademyIgnoresTapsAndHasNoTiles()
    {
        ManualTicker ticker;
        Calls calls;
        // The Academy is among the modes but not available, so its card exists in a locked state
        // instead of being left out.
        auto panel = makePanel(kWithoutFinals, false, calls, &ticker, QSize(1220, 610));
        AcademyEntryCard* academy = panel->academyCard();
        QVERIFY(academy->isLocked());
        QCOMPARE(academy->tagline(), QStringLiteral("10M AIR PISTOL & AIR RIFLE"));
        QCOMPARE(academy->description(), QStringLiteral("Switch to a 10m event to enter."));
        QCOMPARE(academy->pillText(), QStringLiteral("COMING SOON"));
        QVERIFY(academy->tileViews().isEmpty());
        QVERIFY(academy->shimmerClock() == nullptr);
        // The same point enters an open Academy in cardsCarryTheirRoles, so the zero count below
        // is due to the lock.
        QTest::mouseClick(academy, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(calls.enteredAcademy, 0);
        QVERIFY(calls.selected.isEmpty());
    }

    // The height at which tiles appear lies somewhere above 200 and at most at 260; these rows do
    // not fix the exact limit.
    void academyTilesNeedRoom_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("tiles");
        QTest::newRow("260 high") << 260 << true;
        QTest::newRow("200 high") << 200 << false;
    }

    void academyTilesNeedRoom()
    {
        QFETCH(int, height);
        ManualTicker ticker;
        AcademyEntryCard card(matchModeCardData(MatchMode::txAcademy, EventType::airPistol10m), &ticker);
        QStringList keys;
        card.setOnAcademyMode([&keys](const QString& key) { keys << key; });
        card.resize(700, height);
        card.show();
        QTEST(card.showsTiles(), "tiles");
        // The tagline and the pill stay the same at both heights; a low card loses only its tiles.
        QCOMPARE(card.tagline(), QStringLiteral("COMPETE AGAINST REAL CHAMPIONS"));
        QCOMPARE(card.pillText(), QStringLiteral("ENTER ACADEMY"));
        if (card.showsTiles()) {
            QCOMPARE(card.tileViews().size(), 8);
            // A tile's object name is "academyTile_" followed by its key, and the same key is what
            // the callback receives.
            auto* tile = card.findChild<QWidget*>(QStringLiteral("academyTile_shadowFinals"));
            QVERIFY(tile && tile->isVisible());
            QTest::mouseClick(tile, Qt::LeftButton);
            QCOMPARE(keys, QStringList { QStringLiteral("shadowFinals") });
        } else {
            QVERIFY(card.tileViews().isEmpty());
        }
    }

    void tilesInTheirFixedOrder()
    {
        QStringList keys;
        for (const AcademyModeTile& tile : AcademyEntryCard::modeTiles()) {
            keys << tile.key;
        }
        // The position matters as well as the set of keys: challenger has index 0 and txFinals
        // index 7.
        QCOMPARE(keys,
            QStringList({ QStringLiteral("challenger"), QStringLiteral("spread"), QStringLiteral("catchMe"),
                QStringLiteral("shadowMatch"), QStringLiteral("shadowFinals"),
                QStringLiteral("championshipSim"), QStringLiteral("rankMe"), QStringLiteral("txFinals") }));
        QCOMPARE(AcademyEntryCard::modeTiles().at(0).label, QStringLiteral("VE Divodavodo"));
        QCOMPARE(AcademyEntryCard::modeTiles().at(7).label, QStringLiteral("TX Finals"));
    }

    // Tile i starts to glow at 0.1 * i of the cycle, peaks 0.08 later and is dark again after
    // 0.16. Tile 3 therefore starts at 0.3 and peaks at 0.38. Starts are closer together than a
    // glow is long, so neighbouring tiles overlap.
    void tilesLightUpOneAfterAnother_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<double>("cycle");
        QTest::addColumn<double>("glow");
        QTest::newRow("tile 0 at its start") << 0 << 0.0 << 0.0;
        QTest::newRow("tile 0 at its peak") << 0 << 0.08 << 1.0;
        QTest::newRow("tile 0 over") << 0 << 0.16 << 0.0;
        QTest::newRow("tile 3 before its turn") << 3 << 0.29 << 0.0;
        QTest::newRow("tile 3 at its peak") << 3 << 0.38 << 1.0;
        QTest::newRow("tile 7 at its peak") << 7 << 0.78 << 1.0;
        // Halfway up the rise: (0.74 - 0.7) / 0.08 = 0.5, where the eased value is 0.5 too.
        QTest::newRow("tile 7 rising") << 7 << 0.74 << 0.5;
        // The last glow ends at 0.7 + 0.16 = 0.86, so nothing of it carries over into the next
        // cycle.
        QTest::newRow("tile 7 dark at the start") << 7 << 0.0 << 0.0;
        QTest::newRow("tile 7 starts at 0.7") << 7 << 0.7 << 0.0;
        // The rise is eased, not linear. With t = 0.01 / 0.08 = 0.125, 3t² - 2t³ = 0.046875 -
        // 0.00390625 = 0.04296875, where a straight line would give 0.125.
        QTest::newRow("tile 7 just after 0.7") << 7 << 0.71 << 0.04296875;
    }

    // One pulse takes a third of the cycle and peaks in its middle, at 1/6. The third pulse starts
    // at 2/3 and so peaks at 2/3 + 1/6 = 5/6.
    void everyTilePulsesThreeTimesACycle_data()
    {
        QTest::addColumn<double>("cycle");
        QTest::addColumn<double>("pulse");
        QTest::newRow("start") << 0.0 << 0.0;
        QTest::newRow("first peak") << 1.0 / 6.0 << 1.0;
        QTest::newRow("first trough") << 1.0 / 3.0 << 0.0;
        QTest::newRow("quarter rise") << 1.0 / 12.0 << 0.5;
        QTest::newRow("third peak") << 5.0 / 6.0 << 1.0;
    }

    // The pulse depends on the cycle alone and takes no tile index, so all tiles beat together,
    // unlike the staggered glow.
    void everyTilePulsesThreeTimesACycle()
    {
        QFETCH(double, cycle);
        QFETCH(double, pulse);
        QVERIFY2(qAbs(AcademyEntryCard::tilePulse(cycle) - pulse) < 1e-9,
            qPrintable(QString::number(AcademyEntryCard::tilePulse(cycle))));
    }

    void tilesLightUpOneAfterAnother()
    {
        QFETCH(int, tile);
        QFETCH(double, cycle);
        QFETCH(double, glow);
        // Fractions such as 0.38 have no exact binary form, so the results are compared within a
        // small tolerance.
        QVERIFY(qAbs(AcademyEntryCard::tileGlow(tile, cycle) - glow) < 1e-9);
    }

    void shimmerRunsOnlyWhileOpenWithTiles()
    {
        ManualTicker ticker;
        AcademyEntryCard card(matchModeCardData(MatchMode::txAcademy, EventType::airPistol10m), &ticker);
        // Being unlocked is not enough: the clock appears only once a callback for the tiles has
        // been set.
        QVERIFY(card.shimmerClock() == nullptr);
        card.setOnAcademyMode([](const QString&) {});
        QVERIFY(card.shimmerClock() != nullptr);
        QCOMPARE(card.shimmerClock()->durationMs(), AcademyEntryCard::kCycleMs);
        ticker.advance(2100);
        QVERIFY(card.shimmerClock()->value() > 0.4);

        // Locking removes the clock and unlocking makes one that starts again from 0.0 instead of
        // resuming. A pointer kept across setLocked would be stale, hence the fresh call to
        // shimmerClock() in each check.
        card.setLocked(true);
        QVERIFY(card.shimmerClock() == nullptr);
        card.setLocked(false);
        QVERIFY(card.shimmerClock() != nullptr);
        QCOMPARE(card.shimmerClock()->value(), 0.0);
        // More than a whole cycle has passed and the clock still runs, so the shimmer repeats.
        ticker.advance(AcademyEntryCard::kCycleMs + 100);
        QVERIFY(card.shimmerClock()->isAnimating());
    }

    // Every text the cards paint (titles, subtitles, the Academy's tagline, badge, tiles and pill, each
    // mode's ENTER pill) reads on the face it is drawn on, plain and chosen, open and locked.
    void everyPaintedTextReadsOnItsFace_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("academyOpen");
        // -1 means that no mode is chosen and setSelectedMode is not called. Other values are a
        // MatchMode cast to int, which the test casts back.
        QTest::addColumn<int>("chosen");
        QTest::newRow("wide, open Academy, none chosen") << QSize(1220, 610) << true << -1;
        QTest::newRow("wide, locked Academy, 60 shots chosen")
            << QSize(1220, 610) << false << int(MatchMode::match60);
        QTest::newRow("stacked, open Academy, Academy chosen")
            << QSize(510, 1120) << true << int(MatchMode::txAcademy);
        QTest::newRow("stacked, finals chosen") << QSize(510, 1120) << true << int(MatchMode::finals);
    }

    void everyPaintedTextReadsOnItsFace()
    {
        QFETCH(QSize, size);
        QFETCH(bool, academyOpen);
        QFETCH(int, chosen);
        ManualTicker ticker;
        Calls calls;
        auto panel = makePanel(kWithFinals, academyOpen, calls, &ticker, size);
        if (chosen >= 0) {
            panel->setSelectedMode(MatchMode(chosen));
        }
        // Lets the highlight finish, so that texts are judged on the final face of a chosen card
        // and not on a half-faded one.
        ticker.advance(MatchModeCard::kHighlightMs + 20);
        QStringList faults;
        int texts = 0;
        // Searching by the shared card type covers every such card in the panel without naming the
        // modes.
        for (QWidget* card : panel->findChildren<shell::TappableCard*>()) {
            texts += int(tarvex::test::paintedTexts(*card).size());
            faults += tarvex::test::unreadablePaintedTexts(*card);
        }
        // Without this lower limit the test would pass when no text was found at all, since the
        // list of faults would be empty too.
        QVERIFY(texts >= 10);
        // Faults from all cards are joined, so one failed run lists each of them.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void smallModeCardShowsOnlyIconAndTitle()
    {
        ManualTicker ticker;
        MatchModeCard card(
            MatchMode::match60, matchModeCardData(MatchMode::match60, EventType::airPistol10m), &ticker);
        // Details appear from a height of exactly 120. The card is never shown, and Qt holds back
        // resize events for hidden widgets, so the answer has to follow from the current size.
        card.resize(300, 119);
        QVERIFY(!card.showsDetails());
        card.resize(300, 120);
        QVERIFY(card.showsDetails());
        QCOMPARE(card.subtitleMaxLines(), 4);
        // Being the lead doubles the allowed subtitle lines from 4 to 8 at the same size. That is
        // an upper limit: the subtitle itself has just two lines.
        card.setLead(true);
        QCOMPARE(card.subtitleMaxLines(), 8);
        QCOMPARE(card.subtitleLines(),
            QStringList({ QStringLiteral("ISSF Competition"), QStringLiteral("1h 15min") }));
    }
};

TARVEX_TEST_MAIN(tst_MatchModeCardPanel)
#include "tst_match_mode_card_panel.moc"
