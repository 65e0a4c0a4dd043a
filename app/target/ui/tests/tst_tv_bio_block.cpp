/*
 * Drives the biometric block on a hand-advanced clock, so that holds, fades and easing can be
 * checked to the millisecond without real waiting. The usual pattern is to build a Block, pass new
 * inputs to its view, advance the ticker and then read the view's getters or child widgets looked
 * up by object name. Time starts with the Block and adds up over the advance calls, so the order
 * of inputs and advances decides each expected value. The tests of the review card's values and
 * trace build that card directly and need no clock.
 */
#include "target/ui/tv_bio_block.h"
#include "target/ui/tv_live_focus_block.h"
#include "target/ui/tv_shot_review_block.h"

#include "shell/ui/manual_ticker.h"
#include "target/ui/tv_bio_colours.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/test_home.h"

#include <QLabel>
#include <QTest>

#include "tests/support/test_runner.h"
#include <cmath>
#include <optional>

using namespace tarvex::target;
using tarvex::shell::ManualTicker;

namespace
{

// Blink count and heart rate stay empty unless given, which stands for a lane that reports focus
// alone.
LaneBioStatus liveReadings(int focus, std::optional<int> blinks = {}, std::optional<int> bpm = {})
{
    return { .focus = focus, .bpm = bpm, .ok = true, .blinks = blinks };
}

// Reviews made here differ in their shot number alone, because that number is what the block
// compares to decide whether a review is new.
ShotBioSnapshot reviewOf(int shot)
{
    return { .shot = shot,
        .focusAtShot = 72,
        .blinkMsBefore = 2340,
        .bpmAtShot = 64,
        .focusCurve = { 40, 55, 70, 72 } };
}

struct Block {
    // The initialiser can already hand out the ticker's address because members are constructed in
    // the order of their declaration, not in the order of use here.
    explicit Block(TvBioBlock::Inputs inputs)
        : view(std::move(inputs), &ticker)
    {
        // The block fixes its own height from the unit, so this call in effect sets the width; at
        // the default unit of 16 the height stays 51.
        view.resize(320, 64);
        view.show();
    }

    QWidget* card(const char* name) const { return view.findChild<QWidget*>(QString::fromLatin1(name)); }
    bool showsReview() const { return view.shownCard() == card("tvBioShotReview"); }
    bool showsLive() const { return view.shownCard() == card("tvBioLive"); }

    // Must stay declared before view: it is then built first and destroyed last, and the view's
    // destructor still releases its frames on it.
    ManualTicker ticker;
    TvBioBlock view;
};

} // namespace

class tst_TvBioBlock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls init and cleanup around each test function and each data row, so no row sees the
    // home of another.
    void init() { m_home = std::make_unique<tarvex::test::TestHome>(); }
    void cleanup() { m_home.reset(); }

    void newShotShowsTheReviewForEightSeconds();
    void anotherShotStartsAFreshHold();
    void reviewPresentAtCreationCountsAsNew();
    void removingTheReviewReturnsToLiveAtOnce();
    void cardsCrossFade();
    void blinkClosesTheEyeBriefly_data();
    void blinkClosesTheEyeBriefly();
    void focusEasesToTheLiveValue();
    void heartPulsesOnlyWithAHeartRate();
    void showsNothingWithoutLiveValues();
    void liveFiguresAreDrawnInTheirColours_data();
    void liveFiguresAreDrawnInTheirColours();
    void reviewCardShowsTheShotValues_data();
    void reviewCardShowsTheShotValues();
    void reviewTraceRedrawsOnlyForANewCurveOrMarker();

private:
    std::unique_ptr<tarvex::test::TestHome> m_home;
};

void tst_TvBioBlock::newShotShowsTheReviewForEightSeconds()
{
    Block b({ .live = liveReadings(50) });
    QCOMPARE(b.view.mode(), TvBioBlockState::live);
    QVERIFY(b.showsLive());
    // 3.2 units of 16 are 51.2, which rounds to 51.
    QCOMPARE(b.view.height(), static_cast<int>(std::lround(3.2 * 16)));

    b.view.setInputs({ .live = liveReadings(50), .review = reviewOf(1) });
    QCOMPARE(b.view.mode(), TvBioBlockState::shot);
    QVERIFY(b.showsReview());

    // The same shot again does not extend the hold.
    b.ticker.advance(3000);
    // The hold began at 0 ms and 3000 ms have passed, so 5000 ms must remain; the next two
    // advances land on 7999 and 8000 to pin the exact end.
    b.view.setInputs({ .live = liveReadings(50), .review = reviewOf(1) });
    b.ticker.advance(4999);
    QCOMPARE(b.view.mode(), TvBioBlockState::shot);
    b.ticker.advance(1);
    QCOMPARE(b.view.mode(), TvBioBlockState::live);

    // Nor does it restart one after the hold.
    b.view.setInputs({ .live = liveReadings(50), .review = reviewOf(1) });
    // The block remembers the last shot number it has seen, so shot 1 stays old news even though
    // its hold is over.
    QCOMPARE(b.view.mode(), TvBioBlockState::live);
    // 400 ms outlasts the 300 ms cross-fade, after which the outgoing card must be hidden and not
    // merely transparent.
    b.ticker.advance(400);
    QVERIFY(b.showsLive());
    QVERIFY(b.card("tvBioShotReview")->isHidden());
}

void tst_TvBioBlock::anotherShotStartsAFreshHold()
{
    Block b({ .live = liveReadings(50), .review = reviewOf(1) });
    b.ticker.advance(3000);
    // Shot 2 arrives at 3000 ms, so its hold runs to 11000 ms. The timer left from shot 1 comes
    // due at 8000 ms, inside the following advance, and must change nothing.
    b.view.setInputs({ .live = liveReadings(50), .review = reviewOf(2) });
    b.ticker.advance(7999);
    QCOMPARE(b.view.mode(), TvBioBlockState::shot);
    b.ticker.advance(1);
    QCOMPARE(b.view.mode(), TvBioBlockState::live);
}

void tst_TvBioBlock::reviewPresentAtCreationCountsAsNew()
{
    // No shot has been seen yet at construction, so whatever number the first review carries
    // differs from the remembered one.
    Block b({ .live = liveReadings(50), .review = reviewOf(4) });
    QCOMPARE(b.view.mode(), TvBioBlockState::shot);
    QVERIFY(b.showsReview());
    b.ticker.advance(8000);
    QCOMPARE(b.view.mode(), TvBioBlockState::live);
    b.ticker.advance(400);
    QVERIFY(b.showsLive());
}

void tst_TvBioBlock::removingTheReviewReturnsToLiveAtOnce()
{
    Block b({ .live = liveReadings(50), .review = reviewOf(1) });
    b.ticker.advance(1000);
    // Leaving the review out of the inputs empties the optional, which ends the hold 7000 ms
    // early.
    b.view.setInputs({ .live = liveReadings(50) });
    QCOMPARE(b.view.mode(), TvBioBlockState::live);
    QVERIFY(b.showsLive());
    // The cancelled hold does not fire later.
    b.view.setInputs({ .live = liveReadings(50), .review = reviewOf(2) });
    // This reaches 8500 ms, past the 8000 ms at which the first hold would have ended but before
    // shot 2's own end at 9000 ms.
    b.ticker.advance(7500);
    QCOMPARE(b.view.mode(), TvBioBlockState::shot);
}

void tst_TvBioBlock::cardsCrossFade()
{
    Block b({ .live = liveReadings(50) });
    QWidget* live = b.card("tvBioLive");
    QCOMPARE(b.view.cardOpacity(live), 1.0);

    b.view.setInputs({ .live = liveReadings(50), .review = reviewOf(1) });
    QWidget* review = b.card("tvBioShotReview");
    // Halfway through the 300 ms fade both cards are partly visible. The wide bounds check that
    // they overlap without fixing the shape of the curve.
    b.ticker.advance(150);
    QVERIFY(b.view.cardOpacity(review) > 0.2 && b.view.cardOpacity(review) < 0.8);
    QVERIFY(b.view.cardOpacity(live) > 0.2 && b.view.cardOpacity(live) < 0.8);
    // At 350 ms the fade is complete, so the live card is hidden and the review card is back at
    // full opacity.
    b.ticker.advance(200);
    QCOMPARE(b.view.cardOpacity(review), 1.0);
    QVERIFY(live->isHidden());
}

void tst_TvBioBlock::blinkClosesTheEyeBriefly_data()
{
    QTest::addColumn<std::optional<int>>("before");
    QTest::addColumn<std::optional<int>>("after");
    QTest::addColumn<bool>("blinks");

    // A blink is a rise between two known counts. A first count has nothing to compare with, an
    // equal count is no rise, and a missing count says nothing.
    QTest::newRow("7 to 8") << std::optional<int>(7) << std::optional<int>(8) << true;
    QTest::newRow("none to 8") << std::optional<int>() << std::optional<int>(8) << false;
    QTest::newRow("8 to 8") << std::optional<int>(8) << std::optional<int>(8) << false;
    QTest::newRow("8 to none") << std::optional<int>(8) << std::optional<int>() << false;
}

void tst_TvBioBlock::blinkClosesTheEyeBriefly()
{
    QFETCH(std::optional<int>, before);
    QFETCH(std::optional<int>, after);
    QFETCH(bool, blinks);

    Block b({ .live = liveReadings(50, before) });
    QVERIFY(b.card("tvBioEye_open"));
    b.view.setInputs({ .live = liveReadings(50, after) });
    QCOMPARE(b.view.isBlinking(), blinks);
    // The eye widget's object name changes with its state, so looking up the closed name shows
    // that the state has reached the live card.
    QCOMPARE(b.card("tvBioEye_closed") != nullptr, blinks);
    if (!blinks) {
        return;
    }
    auto* card = b.view.findChild<TvLiveFocusBlock*>();
    // One millisecond before the 160 ms are over the eye must still be closed; the next advance of
    // 1 ms opens it.
    b.ticker.advance(159);
    QVERIFY(b.view.isBlinking());
    QVERIFY(card->eyeScale() > 1.2);
    b.ticker.advance(1);
    QVERIFY(!b.view.isBlinking());
    QVERIFY(b.card("tvBioEye_open"));
}

void tst_TvBioBlock::focusEasesToTheLiveValue()
{
    Block b({ .live = liveReadings(40) });
    auto* value = b.view.findChild<QLabel*>(QStringLiteral("tvBioFocusValue"));
    QCOMPARE(value->text(), QStringLiteral("40"));

    b.view.setInputs({ .live = liveReadings(80) });
    b.ticker.advance(16);
    // One frame covers a tenth of the gap: 40 + (80 - 40) * 0.1 = 44. The next frame would give
    // 47.6.
    QCOMPARE(b.view.shownFocus(), 44.0);
    double previous = b.view.shownFocus();
    for (int frame = 0; frame < 20; ++frame) {
        b.ticker.advance(16);
        QVERIFY(b.view.shownFocus() > previous);
        previous = b.view.shownFocus();
    }
    // After 21 frames the gap is 40 * 0.9^21, about 4.4, so the value is still short of the
    // target.
    QVERIFY(previous < 80.0);

    b.ticker.advance(5000);
    const double settled = b.view.shownFocus();
    // Easing stops once a step would be 0.01 or less, which is a gap of 0.1 or less. The value
    // therefore rests just under 80 while the label already reads 80.
    QVERIFY2(settled <= 80.0 && 80.0 - settled <= 0.1, qPrintable(QString::number(settled)));
    QCOMPARE(value->text(), QStringLiteral("80"));
    // More frames must not move a settled value, otherwise the live card would be refreshed
    // without end.
    b.ticker.advance(1000);
    QCOMPARE(b.view.shownFocus(), settled);
}

void tst_TvBioBlock::heartPulsesOnlyWithAHeartRate()
{
    Block b({ .live = liveReadings(50) });
    QVERIFY(!b.view.isPulsing());
    QCOMPARE(b.view.heartPulse(), 1.0);
    QVERIFY(b.view.findChild<QLabel*>(QStringLiteral("tvBioBpm"))->isHidden());

    b.view.setInputs({ .live = liveReadings(50, {}, 72) });
    QVERIFY(b.view.isPulsing());
    // One half cycle of 900 ms takes the clock to 1 and the heart to 1 - 0.15 = 0.85; the second
    // half brings it back to full size.
    b.ticker.advance(900);
    QVERIFY2(std::abs(b.view.heartPulse() - 0.85) < 0.02, qPrintable(QString::number(b.view.heartPulse())));
    b.ticker.advance(900);
    QVERIFY(std::abs(b.view.heartPulse() - 1.0) < 0.02);
    auto* bpm = b.view.findChild<QLabel*>(QStringLiteral("tvBioBpm"));
    QVERIFY(!bpm->isHidden());
    QCOMPARE(bpm->text(), QStringLiteral("72"));

    // Stops the pulse in the middle of a half cycle, so the check for 1.0 proves that the size is
    // reset and not just frozen.
    b.ticker.advance(450);
    b.view.setInputs({ .live = liveReadings(50) });
    QVERIFY(!b.view.isPulsing());
    QCOMPARE(b.view.heartPulse(), 1.0);
}

void tst_TvBioBlock::showsNothingWithoutLiveValues()
{
    // With neither live readings nor a review there is no card to show, and the block gives up its
    // height.
    Block b({});
    QVERIFY(!b.view.shownCard());
    QCOMPARE(b.view.height(), 0);

    b.view.setInputs({ .live = liveReadings(60), .unit = 20.0 });
    QVERIFY(b.showsLive());
    // 3.2 units of 20 are 64.
    QCOMPARE(b.view.height(), 64);
    b.view.setInputs({});
    QVERIFY(!b.view.shownCard());
    QCOMPARE(b.view.height(), 0);
    QVERIFY(b.card("tvBioLive")->isHidden());
}

// Each row names a label and the colour its text must have on screen; the review flag selects the
// card that holds the label.
void tst_TvBioBlock::liveFiguresAreDrawnInTheirColours_data()
{
    QTest::addColumn<bool>("review");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("focus") << false << QStringLiteral("tvBioFocusValue") << tv_bio::kFocusCyan;
    QTest::newRow("focus caption") << false << QStringLiteral("tvBioFocusLabel") << tv_bio::kFocusCyan;
    QTest::newRow("heart rate") << false << QStringLiteral("tvBioBpm") << tv_bio::kHeartRed;
    QTest::newRow("shot focus") << true << QStringLiteral("tvBioShotFocus") << tv_bio::kFocusCyan;
    QTest::newRow("shot heart rate") << true << QStringLiteral("tvBioShotBpm") << tv_bio::kHeartRed;
    QTest::newRow("shot blink") << true << QStringLiteral("tvBioShotBlink") << tv_bio::kBlinkAmber;
}

void tst_TvBioBlock::liveFiguresAreDrawnInTheirColours()
{
    QFETCH(bool, review);
    QFETCH(QString, label);
    QFETCH(QColor, colour);
    // Drawn under the application's theme, whose light text covers a colour given only to a palette.
    Block b({ .live = liveReadings(72, {}, 64), .unit = 20.0 });
    QVERIFY(QTest::qWaitForWindowExposed(&b.view));
    b.ticker.advance(5000);
    QVERIFY(b.showsLive());
    if (review) {
        b.view.setInputs({ .live = liveReadings(72, {}, 64), .review = reviewOf(1), .unit = 20.0 });
        // Past the cross-fade, within the hold.
        b.ticker.advance(1000);
        QVERIFY(b.showsReview());
    }
    auto* shown = b.view.findChild<QLabel*>(label);
    QVERIFY2(shown && shown->isVisible(), qPrintable(label));
    // The colour is measured in the rendered picture because a label's palette can differ from
    // what the style really paints.
    const QImage drawn = b.view.grab().toImage();
    const QColor ink
        = tarvex::test::pictureInkWithin(drawn, QRect(shown->mapTo(&b.view, QPoint(0, 0)), shown->size()));
    // Hue is an angle, so the distance is taken the short way round: 358 and 4 are 354 apart by
    // subtraction but 6 on the circle. The saturation floor rejects near-white or grey text, whose
    // hue means little.
    const int hueApart = std::abs(ink.hue() - colour.hue());
    QVERIFY2(ink.saturation() >= 150 && std::min(hueApart, 360 - hueApart) <= 10, qPrintable(ink.name()));
}

void tst_TvBioBlock::reviewCardShowsTheShotValues_data()
{
    QTest::addColumn<QList<int>>("curve");
    QTest::addColumn<QList<QPointF>>("points");

    // In a 300 by 100 area four samples lie 300 / 3 = 100 apart. Sample 10 is drawn at 100 - 10 =
    // 90 from the top, and 120 is held at 0.
    QTest::newRow("four samples") << QList<int> { 10, 50, 120, 80 }
                                  << QList<QPointF> { { 0, 90 }, { 100, 50 }, { 200, 0 }, { 300, 20 } };
    QTest::newRow("two samples") << QList<int> { 10, 50 } << QList<QPointF> { { 0, 90 }, { 300, 50 } };
    // A line needs two points, so a single sample gives no trace at all.
    QTest::newRow("one sample") << QList<int> { 60 } << QList<QPointF>();
    QTest::newRow("none") << QList<int>() << QList<QPointF>();
}

void tst_TvBioBlock::reviewCardShowsTheShotValues()
{
    QFETCH(QList<int>, curve);
    QFETCH(QList<QPointF>, points);
    const bool trace = !points.isEmpty();

    ShotBioSnapshot snapshot { .shot = 1, .focusAtShot = 72, .blinkMsBefore = 2340, .focusCurve = curve };
    TvShotReviewBlock card(snapshot, 16.0);
    QCOMPARE(card.showsFocusTrace(), trace);
    // Across the width, 0 to 100 upward, values above 100 kept at the top.
    QCOMPARE(card.focusTrace(QSizeF(300, 100)), points);
    QCOMPARE(card.findChild<QLabel*>(QStringLiteral("tvBioShotFocus"))->text(), QStringLiteral("72%"));
    // 2340 ms is shown in seconds with one decimal, hence 2.3.
    QCOMPARE(card.findChild<QLabel*>(QStringLiteral("tvBioShotBlink"))->text(), QStringLiteral("2.3s"));
    // The snapshot sets no heart rate, so its label is hidden.
    QVERIFY(card.findChild<QLabel*>(QStringLiteral("tvBioShotBpm"))->isHidden());
}

void tst_TvBioBlock::reviewTraceRedrawsOnlyForANewCurveOrMarker()
{
    ShotBioSnapshot snapshot { .shot = 1, .focusAtShot = 72, .focusCurve = { 10, 50, 120, 80 } };
    TvShotReviewBlock card(snapshot, 16.0);
    // Counts redraws of the trace: one from construction, none for a new unit, then one each for
    // the moved focus marker and the longer curve.
    QCOMPARE(card.traceRepaints(), 1);
    card.setInputs(snapshot, 18.0);
    QCOMPARE(card.traceRepaints(), 1);
    snapshot.focusAtShot = 60;
    card.setInputs(snapshot, 18.0);
    QCOMPARE(card.traceRepaints(), 2);
    snapshot.focusCurve.append(40);
    card.setInputs(snapshot, 18.0);
    QCOMPARE(card.traceRepaints(), 3);
}

TARVEX_TEST_MAIN(tst_TvBioBlock)

#include "tst_tv_bio_block.moc"
