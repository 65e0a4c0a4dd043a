/*
 * Runs animation clocks, eased values and delayed calls on time that is moved by hand. A test
 * hands a ManualTicker to the object under test, advances it by some milliseconds and compares the
 * value reached, so no result depends on how fast the machine is. The ticker is declared before
 * the object that uses it and is therefore destroyed after it. Slots ending in _data supply the
 * rows for the slot of the same name.
 */
#include "shell/ui/animated_value.h"
#include "shell/ui/animation_clock.h"
#include "shell/ui/cubic.h"
#include "shell/ui/manual_ticker.h"
#include "tests/support/test_home.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include "tests/support/test_runner.h"

using namespace tarvex::shell;

class tst_AnimationClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cubicCurves_data();
    void cubicCurves();
    void forwardCompletesOnce();
    void repeatWrapsAndStopHoldsValue();
    void repeatReversingRunsUpAndDown_data();
    void repeatReversingRunsUpAndDown();
    void reverseRunsBackToZeroAndStops();
    void framesAreOnlyWantedWhileRunning();
    void delayedCallsRunInTimeOrderAndSkipGoneContexts();
    void animatedValueEasesFromWhereItIs();

private:
    tarvex::test::TestHome m_home;
};

void tst_AnimationClock::cubicCurves_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("d");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("expected");
    QTest::newRow("linear") << 0.0 << 0.0 << 1.0 << 1.0 << 0.3 << 0.3;
    // The control points (0.42, 0) and (0.58, 1) mirror each other through the centre, since 1 -
    // 0.42 = 0.58, so 0.5 has to map to 0.5.
    QTest::newRow("ease-in-out is symmetric") << 0.42 << 0.0 << 0.58 << 1.0 << 0.5 << 0.5;
    QTest::newRow("mirrored control points meet at the middle") << 0.25 << 0.1 << 0.75 << 0.9 << 0.5 << 0.5;
    QTest::newRow("start") << 0.42 << 0.0 << 1.0 << 1.0 << 0.0 << 0.0;
    QTest::newRow("end") << 0.0 << 0.0 << 0.58 << 1.0 << 1.0 << 1.0;
    // Input outside 0 to 1 has to give the nearest end value: -2.0 gives 0.0 and, in the next row,
    // 3.0 gives 1.0.
    QTest::newRow("below range") << 0.0 << 0.0 << 0.58 << 1.0 << -2.0 << 0.0;
    QTest::newRow("above range") << 0.0 << 0.0 << 0.58 << 1.0 << 3.0 << 1.0;
}

void tst_AnimationClock::cubicCurves()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, d);
    QFETCH(double, t);
    QFETCH(double, expected);
    // The tolerance lets a transform that only approximates the curve pass.
    QVERIFY(std::abs(Cubic(a, b, c, d).transform(t) - expected) < 1e-6);
    // Ease-out runs ahead of the straight line, ease-in behind it.
    QVERIFY(curves::easeOut.transform(0.3) > 0.3);
    QVERIFY(curves::easeIn.transform(0.3) < 0.3);
}

void tst_AnimationClock::forwardCompletesOnce()
{
    ManualTicker ticker;
    AnimationClock clock(&ticker, 320);
    QSignalSpy completed(&clock, &AnimationClock::completed);
    clock.forward(0.0);
    // 160 of 320 ms is half the way, hence 0.5.
    ticker.advance(160);
    QVERIFY(std::abs(clock.value() - 0.5) < 1e-9);
    QVERIFY(clock.isAnimating());
    // Runs to 560 ms, well past the end, so the value has to stop at exactly 1.0 and completed may
    // fire only once.
    ticker.advance(400);
    QCOMPARE(clock.value(), 1.0);
    QVERIFY(!clock.isAnimating());
    QCOMPARE(completed.count(), 1);
}

void tst_AnimationClock::repeatWrapsAndStopHoldsValue()
{
    ManualTicker ticker(nullptr, 10);
    AnimationClock clock(&ticker, 1000);
    clock.repeat();
    // Two and a half periods of 1000 ms: the whole ones drop out and 0.5 is left.
    ticker.advance(2500);
    QVERIFY(std::abs(clock.value() - 0.5) < 1e-9);
    clock.stop();
    // A clock still running would reach 0.8 here.
    ticker.advance(300);
    QVERIFY(std::abs(clock.value() - 0.5) < 1e-9);
    clock.reset();
    QCOMPARE(clock.value(), 0.0);
}

void tst_AnimationClock::repeatReversingRunsUpAndDown_data()
{
    QTest::addColumn<double>("from");
    // The rows wrap their numbers in qint64() because a value streamed into a row must have
    // exactly the column's type.
    QTest::addColumn<qint64>("atMs");
    QTest::addColumn<double>("expected");
    QTest::newRow("rising") << 0.0 << qint64(250) << 0.25;
    QTest::newRow("top") << 0.0 << qint64(1000) << 1.0;
    QTest::newRow("falling") << 0.0 << qint64(1250) << 0.75;
    // One rise and fall takes 2000 ms, which leaves 300 ms of the next rise.
    QTest::newRow("next cycle") << 0.0 << qint64(2300) << 0.3;
    QTest::newRow("from the top it falls first") << 1.0 << qint64(400) << 0.6;
    // Rises from 0.5 to 1.0 in 500 ms, then falls for the other 200 ms: 1.0 - 0.2 = 0.8.
    QTest::newRow("from the middle") << 0.5 << qint64(700) << 0.8;
}

void tst_AnimationClock::repeatReversingRunsUpAndDown()
{
    QFETCH(double, from);
    QFETCH(qint64, atMs);
    QFETCH(double, expected);
    ManualTicker ticker(nullptr, 10);
    AnimationClock clock(&ticker, 1000);
    clock.setValue(from);
    clock.repeatReversing();
    ticker.advance(atMs);
    QVERIFY2(std::abs(clock.value() - expected) < 1e-9, qPrintable(QString::number(clock.value())));
    QVERIFY(clock.isAnimating());
    clock.reset();
    QCOMPARE(clock.value(), 0.0);
    // Resetting a running clock also has to withdraw its request for frames.
    QCOMPARE(ticker.frameRequests(), 0);
}

void tst_AnimationClock::reverseRunsBackToZeroAndStops()
{
    ManualTicker ticker(nullptr, 10);
    AnimationClock clock(&ticker, 250);
    clock.setValue(1.0);
    QSignalSpy completed(&clock, &AnimationClock::completed);
    clock.reverse();
    ticker.advance(100);
    QVERIFY(std::abs(clock.value() - 0.6) < 1e-9);
    // 300 ms in all is 50 ms more than the way down takes, so the value has to stop at 0.0.
    ticker.advance(200);
    QCOMPARE(clock.value(), 0.0);
    QVERIFY(!clock.isAnimating());
    QCOMPARE(ticker.frameRequests(), 0);
    // Arriving at zero does not count as completion; only the later forward run emits the signal.
    QCOMPARE(completed.size(), 0);
    // Forward again from where it stands (expand after collapse).
    clock.forward();
    ticker.advance(250);
    QCOMPARE(clock.value(), 1.0);
    QCOMPARE(completed.size(), 1);
}

void tst_AnimationClock::framesAreOnlyWantedWhileRunning()
{
    ManualTicker ticker;
    auto clock = std::make_unique<AnimationClock>(&ticker, 100);
    QCOMPARE(ticker.frameRequests(), 0);
    clock->forward(0.0);
    QCOMPARE(ticker.frameRequests(), 1);
    ticker.advance(200);
    QCOMPARE(ticker.frameRequests(), 0);
    clock->repeat();
    QCOMPARE(ticker.frameRequests(), 1);
    // This is the reset() of the unique_ptr: it destroys the clock in the middle of a repeat, and
    // the frame request has to go with it.
    clock.reset();
    QCOMPARE(ticker.frameRequests(), 0);
}

void tst_AnimationClock::delayedCallsRunInTimeOrderAndSkipGoneContexts()
{
    ManualTicker ticker;
    QObject context;
    auto gone = std::make_unique<QObject>();
    QStringList order;
    ticker.callAfter(900, &context, [&] { order << "900"; });
    ticker.callAfter(400, &context, [&] { order << "400"; });
    ticker.callAfter(400, gone.get(), [&] { order << "gone"; });
    ticker.callAfter(400, &context, [&] { order << "400b"; });
    // The context dies before its call is due, so that call has to be dropped while its neighbours
    // at 400 still run in the order they were added.
    gone.reset();
    // One millisecond short of the first two calls.
    ticker.advance(399);
    QVERIFY(order.isEmpty());
    ticker.advance(1);
    QCOMPARE(order, QStringList({ "400", "400b" }));
    ticker.advanceTo(900);
    QCOMPARE(order, QStringList({ "400", "400b", "900" }));
    QCOMPARE(ticker.pendingCalls(), 0);
}

void tst_AnimationClock::animatedValueEasesFromWhereItIs()
{
    ManualTicker ticker(nullptr, 10);
    AnimatedValue value(&ticker, 180, curves::easeOut, 1.0);
    value.setTarget(0.55);
    ticker.advance(90);
    // The value follows a curve here, so only its range is checked, not an exact number.
    const double midway = value.value();
    QVERIFY(midway < 1.0 && midway > 0.55);
    value.setTarget(1.0);
    ticker.advance(10);
    // Turning back has to start from the value reached; starting again from the old target, 0.55,
    // would show up as a drop below midway.
    QVERIFY(value.value() >= midway);
    ticker.advance(180);
    QCOMPARE(value.value(), 1.0);
}

TARVEX_TEST_GUILESS_MAIN(tst_AnimationClock)
#include "tst_animation_clock.moc"
