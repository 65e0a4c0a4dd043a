/*
 * Drives the two floating panels against a simulated band and checks their geometry, stored
 * layout, smoothing, repainting, replay and text. A test that needs a panel builds a PanelHost,
 * puts the panel on its host widget and acts through synthetic mouse events, button clicks,
 * service values or ticks called by hand. Many results are read straight after the action, with no
 * event loop between; where painting or the replay matters, the test lets events run first. The
 * rig is declared before the panel, so the panel is destroyed first and its parent never deletes
 * an object that lives on the stack.
 */
#include "biometrics/ui/panels/live_headband_panel.h"
#include "biometrics/ui/panels/shot_review_panel.h"
#include "biometrics/ui/panels/shot_review_replay_area.h"

#include "platform/ble/band_signal_synth.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/simulated_headband.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

#include "tests/support/test_runner.h"

using namespace tarvex::biometrics;
using tarvex::test::SimulatedHeadband;
using tarvex::test::waitUntil;

namespace
{

// A host screen of the given size with a band service beside it.
struct PanelHost {
    // The host is shown before a panel is added, so a later panel.show() makes the panel really
    // visible. Members are destroyed in reverse order, so the host goes before the band.
    explicit PanelHost(QSize size)
    {
        host.resize(size);
        host.show();
    }

    SimulatedHeadband band;
    QWidget host;
};

// Delivers the event synchronously, so the panel has reacted by the time this returns. The left
// button is named as the cause even for moves; the held buttons come separately, and must be none
// on a release.
void sendMouse(QWidget* target, QEvent::Type type, QPointF local, QPointF global, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// A press at a point of the frame, one move per step by the given distances, and a release.
void dragFrame(QWidget* frame, QPointF at, const QList<QPointF>& steps)
{
    // Only the global position advances; the local one stays at the pressed point throughout. A
    // drag therefore shows up through global coordinates. With no steps this is a press and
    // release on one spot, which the tests use as a tap.
    QPointF global = frame->mapToGlobal(at);
    sendMouse(frame, QEvent::MouseButtonPress, at, global, Qt::LeftButton);
    for (const QPointF& step : steps) {
        global += step;
        sendMouse(frame, QEvent::MouseMove, at, global, Qt::LeftButton);
    }
    sendMouse(frame, QEvent::MouseButtonRelease, at, global, Qt::NoButton);
}

QPointF headerPoint()
{
    return { 30, 20 };
}

// Taken from the current size, so it has to be asked again after each resize: a point from before
// would miss the strip at the bottom edge.
QPointF gripPoint(QWidget* frame)
{
    return { frame->width() / 2.0, frame->height() - 8.0 };
}

// A phase of nullopt stands for a shot whose place between two beats is not known.
EcgShotWindow heartWindow(qint64 shotTs, int beats, std::optional<double> phase, bool onBeat)
{
    EcgShotWindow window;
    window.shotTs = shotTs;
    window.beatCount = beats;
    window.cardiacPhase = phase;
    window.onBeat = onBeat;
    return window;
}

// Both curves are flat, 150 values with the break at index 100, so that only the time stamp and
// the blinks differ between windows.
FocusShotWindow focusWindow(qint64 shotTs, QList<double> blinks)
{
    FocusShotWindow window;
    window.shotTs = shotTs;
    window.breakIndex = 100;
    window.curve = QList<double>(150, 50.0);
    window.alphaCurve = QList<double>(150, 10.0);
    window.blinksRel = std::move(blinks);
    return window;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    // The filter sees events before the widget does. The counter must be declared after the panel
    // that owns the widget, or be reset by hand, since paints from before it are not counted.
    explicit PaintCounter(QWidget* widget)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // False lets the paint go on to the widget; true would swallow it and leave the trace
        // undrawn.
        return false;
    }
};

// One notification of the band: ten records, 20 ms of every signal.
void feedNotification(BandProcessing& processing, tarvex::ble::BandSignalSynth& synth)
{
    QByteArray notification;
    for (int i = 0; i < 10; ++i) {
        notification.append(synth.nextRecord());
    }
    processing.onBandPacket(notification);
}

} // namespace

// Qt Test runs the private slots one by one, and a slot with a matching _data slot once for each
// row. Rows and tests share no rig, so a value set in one cannot leak into the next.
class tst_FloatingPanels : public QObject
{
    Q_OBJECT

private slots:
    void limitsFollowTheHost_data();
    void limitsFollowTheHost();
    void headerDragPastTheEdgeStaysAtTheEdge();
    void gripStopsAtTheMaximumOfANarrowHost();
    void aHostSmallerThanThePanelPinsItAtTheCorner();
    void opacityCyclesThroughThreePresets();
    void theBoxShowsThePresetOverTheHost_data();
    void theBoxShowsThePresetOverTheHost();
    void theBlinkCountReadsThroughItsFlash();
    void collapsedBarShowsTheSmoothedFocusAndATapRestores();
    void livePanelSmoothsTowardsItsTargets();
    void sensorChangesGrowAndShrinkTheLivePanel();
    void theTickerRunsOnlyWhileShown();
    void tracesRedrawOnlyWhenTheirSignalMoved();
    void resizingStoresTheLayoutFoldingAndGhostsDoNot();
    void storedLayoutIsReadPartByPart_data();
    void storedLayoutIsReadPartByPart();
    void sizeButtonCyclesFromCustomToMThenLThenS();
    void reviewKeepsTheLastFiveWindowsAndReplays();
    void heartRateBeforeTheBreak_data();
    void heartRateBeforeTheBreak();
    void summaryLines_data();
    void summaryLines();
};

void tst_FloatingPanels::limitsFollowTheHost_data()
{
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<QSizeF>("maximum");
    // The height limit is 0.92 of the host: 1080 gives 993.6 and 600 gives 552. The width stops at
    // 560 on a wide host.
    QTest::newRow("1920 x 1080") << QSizeF(1920, 1080) << QSizeF(560, 993.6);
    QTest::newRow("1000 x 600") << QSizeF(1000, 600) << QSizeF(560, 552);
    // Here 0.92 of 300 would be 276, but the maximum never drops below the minimum of 280 x 300,
    // so the range between them stays valid.
    QTest::newRow("280 x 300") << QSizeF(280, 300) << QSizeF(280, 300);
    QTest::newRow("400 wide") << QSizeF(400, 900) << QSizeF(376, 828);
}

void tst_FloatingPanels::limitsFollowTheHost()
{
    QFETCH(QSizeF, screen);
    QFETCH(QSizeF, maximum);
    const FloatingPanelLimits limits = FloatingPanelLimits::forScreen(screen);
    QCOMPARE(limits.minimum, QSizeF(280, 300));
    // Compared with a tolerance because products such as 0.92 x 1080 need not be exact in floating
    // point.
    QVERIFY(std::abs(limits.maximum.width() - maximum.width()) < 1e-9);
    QVERIFY(std::abs(limits.maximum.height() - maximum.height()) < 1e-9);
}

// The panel is 340 wide on an 800 wide host, so its left edge can reach 460 at most.
void tst_FloatingPanels::headerDragPastTheEdgeStaysAtTheEdge()
{
    PanelHost rig(QSize(800, 600));
    ShotReviewPanel panel(*rig.band.service, nullptr, QPointF(360, 100), QSizeF(340, 420), &rig.host);
    panel.show();
    QCOMPARE(panel.pos(), QPoint(360, 100));
    // 100 to the edge, then 200 past it, then 100 back.
    dragFrame(&panel, headerPoint(), { QPointF(150, 0), QPointF(150, 0) });
    QCOMPARE(panel.pos(), QPoint(460, 100));
    // The overshoot outlasts the release. The first drag asked for 360 + 300 = 660 and was shown
    // at 460; 100 back asks for 560, which is still past the edge, so the panel does not move yet.
    dragFrame(&panel, headerPoint(), { QPointF(-100, 0) });
    QCOMPARE(panel.pos(), QPoint(460, 100));
    // 560 - 150 = 410 is inside the host again, so the panel follows the pointer from here.
    dragFrame(&panel, headerPoint(), { QPointF(-150, 0) });
    QCOMPARE(panel.pos(), QPoint(410, 100));
    // A host resize keeps it inside.
    rig.host.resize(600, 600);
    // QRect::right() is left + width - 1, hence the 1 added to get the true edge.
    QCOMPARE(panel.geometry().right() + 1, 600);
}

void tst_FloatingPanels::gripStopsAtTheMaximumOfANarrowHost()
{
    PanelHost rig(QSize(400, 900));
    ShotReviewPanel panel(*rig.band.service, nullptr, QPointF(0, 100), QSizeF(340, 420), &rig.host);
    panel.show();
    // 340 + 100 already passes the limit of 376 that a 400 wide host allows, and the second step
    // must not widen it further.
    dragFrame(&panel, gripPoint(&panel), { QPointF(100, 0), QPointF(200, 0) });
    QCOMPARE(panel.width(), 376);
    // Sizing by hand leaves the presets, and -1 marks a custom size.
    QCOMPARE(panel.sizePreset(), -1);
    // Far more than the panel can give up, so both sides must stop at the minimum. The resizing
    // state has to end with the release.
    dragFrame(&panel, gripPoint(&panel), { QPointF(-500, -500) });
    QCOMPARE(panel.size(), QSize(280, 300));
    QVERIFY(!panel.resizing());
}

// When the host is smaller than the minimum size, the minimum wins: the panel stays 280 x 300 on a
// 200 x 250 host and overhangs it. There is no room to honour the wanted 20, 100, so it sits at 0,
// 0.
void tst_FloatingPanels::aHostSmallerThanThePanelPinsItAtTheCorner()
{
    PanelHost rig(QSize(200, 250));
    LiveHeadbandPanel panel(*rig.band.service, QPointF(20, 100), QSizeF(320, 300), &rig.host);
    panel.show();
    QCOMPARE(panel.pos(), QPoint(0, 0));
    QCOMPARE(panel.panelSize(), QSizeF(280, 300));
}

void tst_FloatingPanels::opacityCyclesThroughThreePresets()
{
    PanelHost rig(QSize(1000, 800));
    LiveHeadbandPanel panel(*rig.band.service, QPointF(20, 100), QSizeF(320, 300), &rig.host);
    panel.show();
    auto* button = panel.findChild<QToolButton*>(QStringLiteral("panelOpacityButton"));
    QCOMPARE(panel.opacityLabel(), QStringLiteral("Dimmed"));
    button->click();
    // The tooltip has to follow the click as well as the label. The cycle runs Dimmed 0.85, Ghost
    // 0.6, Solid, and back to Dimmed.
    QCOMPARE(button->toolTip(), QStringLiteral("Opacity: Ghost"));
    QCOMPARE(panel.opacityValue(), 0.6);
    button->click();
    QCOMPARE(panel.opacityLabel(), QStringLiteral("Solid"));
    button->click();
    QCOMPARE(panel.opacityLabel(), QStringLiteral("Dimmed"));
    QCOMPARE(panel.opacityValue(), 0.85);

    // The outline follows the band's low-focus flag, which nothing raises yet.
    QVERIFY(!panel.alertOutline());
    rig.band.service->lowFocusAlert.set(true);
    QVERIFY(panel.alertOutline());
    rig.band.service->lowFocusAlert.set(false);
    QVERIFY(!panel.alertOutline());
}

void tst_FloatingPanels::theBoxShowsThePresetOverTheHost_data()
{
    QTest::addColumn<bool>("review");
    QTest::addColumn<int>("presses");
    QTest::addColumn<double>("opacity");
    // The panel starts dimmed, so no press gives 0.85, one gives 0.6 and two give 1.0, for both
    // kinds of panel.
    for (const bool review : { false, true }) {
        const char* panel = review ? "review" : "live";
        QTest::addRow("%s dimmed", panel) << review << 0 << 0.85;
        QTest::addRow("%s ghost", panel) << review << 1 << 0.6;
        QTest::addRow("%s solid", panel) << review << 2 << 1.0;
    }
}

void tst_FloatingPanels::theBoxShowsThePresetOverTheHost()
{
    QFETCH(bool, review);
    QFETCH(int, presses);
    QFETCH(double, opacity);
    // Under the application's look, where every plain widget is painted dark: the box, not a dark
    // square over it, is what the user sees, rounded, and as see-through as the preset says.
    PanelHost rig(QSize(1000, 800));
    rig.host.setObjectName(QStringLiteral("panelTestHost"));
    // The rule names the host by its object name, so the white does not spread to the panel, which
    // is a child widget and would otherwise match too.
    rig.host.setStyleSheet(QStringLiteral("QWidget#panelTestHost { background: white; }"));
    std::unique_ptr<FloatingPanelFrame> panel;
    if (review) {
        panel = std::make_unique<ShotReviewPanel>(
            *rig.band.service, nullptr, QPointF(20, 100), QSizeF(340, 420), &rig.host);
    } else {
        panel = std::make_unique<LiveHeadbandPanel>(
            *rig.band.service, QPointF(20, 100), QSizeF(320, 300), &rig.host);
    }
    panel->show();
    for (int i = 0; i < presses; ++i) {
        panel->findChild<QToolButton*>(QStringLiteral("panelOpacityButton"))->click();
    }
    // Lets events run before the grab, so that the picture is not taken in the middle of the
    // clicks' effects.
    QTest::qWait(300);
    const QImage drawn = rig.host.grab().toImage();
    const QPoint origin = panel->geometry().topLeft();
    // The corner outside the rounding shows the host.
    QCOMPARE(drawn.pixelColor(origin + QPoint(1, 1)), QColor(Qt::white));
    // In the grip strip, left of its sign: the shadow at 0.3 of the preset, then #1E1E1E at it.
    const QPoint inside = origin + QPoint(30, panel->height() - 8);
    // Two layers over white. At 0.6 the shadow leaves 255 x 0.82 = 209.1, and the box gives 30 x
    // 0.6 + 209.1 x 0.4 = 101.6. At 1.0 the host does not show through and the result is 30.
    const double overShadow = 255.0 * (1.0 - 0.3 * opacity);
    const double expected = 0x1E * opacity + overShadow * (1.0 - opacity);
    const QColor pixel = drawn.pixelColor(inside);
    // Up to 3 levels are allowed, because each blend rounds to whole colour values.
    QVERIFY2(std::abs(pixel.red() - expected) <= 3 && std::abs(pixel.green() - expected) <= 3,
        qPrintable(QStringLiteral("%1 where %2").arg(pixel.name()).arg(expected)));
}

// A new blink flashes the count's chip in a stronger amber: the count still reads on it, as before it.
void tst_FloatingPanels::theBlinkCountReadsThroughItsFlash()
{
    PanelHost rig(QSize(1000, 800));
    LiveHeadbandPanel panel(*rig.band.service, QPointF(20, 100), QSizeF(320, 300), &rig.host);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.host));
    auto* count = panel.findChild<QLabel*>(QStringLiteral("liveBlinkCount"));
    QVERIFY(count != nullptr);
    // Grabs the panel afresh on each call, so the same lambda measures the chip before and during
    // the flash. The label's box is mapped into panel coordinates because the picture is of the
    // panel.
    const auto ratio = [&] {
        const QRect box(count->mapTo(&panel, QPoint(0, 0)), count->size());
        return tarvex::test::pictureContrastWithin(panel.grab().toImage(), box);
    };
    const double still = ratio();
    rig.band.service->blinkCount.set(rig.band.service->blinkCount.value() + 1);
    QCOMPARE(count->text(), QString::number(rig.band.service->blinkCount.value()));
    // Taken with no event loop since the count changed, so the flash has had no time to fade.
    const double flashing = ratio();
    QVERIFY2(still >= 4.5 && flashing >= 4.5, qPrintable(QStringLiteral("%1 %2").arg(still).arg(flashing)));
}

void tst_FloatingPanels::collapsedBarShowsTheSmoothedFocusAndATapRestores()
{
    PanelHost rig(QSize(1000, 800));
    LiveHeadbandPanel panel(*rig.band.service, QPointF(20, 100), QSizeF(320, 300), &rig.host);
    panel.show();
    const QSize expanded = panel.size();
    rig.band.service->focus.set(50);
    // Each tick covers a tenth of the remaining way to 50: 5, 9.5, 13.55. The last one rounds to
    // the 14% expected below.
    for (int i = 0; i < 3; ++i) {
        panel.tick();
    }
    panel.findChild<QToolButton*>(QStringLiteral("panelMinimiseButton"))->click();
    QVERIFY(panel.collapsed());
    QCOMPARE(panel.size(), QSize(200, 48));
    auto* figure = panel.findChild<QLabel*>(QStringLiteral("collapsedFocus"));
    QCOMPARE(figure->text(), QString::number(std::lround(panel.displayedFocus())) + QLatin1Char('%'));
    QCOMPARE(figure->text(), QStringLiteral("14%"));
    // Still smoothing while folded.
    panel.tick();
    QCOMPARE(figure->text(), QString::number(std::lround(panel.displayedFocus())) + QLatin1Char('%'));
    // A drag moves the bar and keeps it folded; a tap unfolds it.
    dragFrame(&panel, QPointF(100, 24), { QPointF(40, 0) });
    QVERIFY(panel.collapsed());
    QCOMPARE(panel.pos(), QPoint(60, 100));
    dragFrame(&panel, QPointF(100, 24), {});
    QVERIFY(!panel.collapsed());
    // The size from before folding has to come back, not the size passed to the constructor.
    QCOMPARE(panel.size(), expanded);
}

void tst_FloatingPanels::livePanelSmoothsTowardsItsTargets()
{
    PanelHost rig(QSize(1000, 800));
    LiveHeadbandPanel panel(*rig.band.service, QPointF(20, 100), QSizeF(320, 300), &rig.host);
    panel.show();
    // Targets start at 0, not at the service's value.
    QCOMPARE(panel.displayedFocus(), 0.0);
    rig.band.service->focus.set(50);
    // Setting the service's value changes the target alone; the displayed value moves on the next
    // tick.
    QCOMPARE(panel.displayedFocus(), 0.0);
    panel.tick();
    QVERIFY(std::abs(panel.displayedFocus() - 5.0) < 1e-9);
    panel.tick();
    QVERIFY(std::abs(panel.displayedFocus() - 9.5) < 1e-9);
    for (int i = 0; i < 200; ++i) {
        panel.tick();
    }
    // The smoothing stops once it is less than 1 from the target instead of creeping on for ever.
    // From 0 to 50 that takes 38 moves and ends near 49.09, so 200 ticks are ample.
    QVERIFY(panel.displayedFocus() > 49 && panel.displayedFocus() < 50);
    // Settled: further frames redraw nothing.
    const int redraws = panel.smoothingRedraws();
    panel.tick();
    QCOMPARE(panel.smoothingRedraws(), redraws);
    const auto& bars = panel.findChild<PainterView<FocusLevelBarsPainter>*>(QStringLiteral("liveFocusBars"))->painter();
    QVERIFY(bars.has_value());

    // A jump from 0 to 100 stops at about 99.03 after 44 frames.
    rig.band.service->focus.set(0);
    for (int i = 0; i < 300; ++i) {
        panel.tick();
    }
    // For the same reason the way down ends near 1, not at 0. The real start is kept and used in
    // the formula below.
    const double settled = panel.displayedFocus();
    rig.band.service->focus.set(100);
    int moves = 0;
    double last = settled;
    for (int i = 0; i < 100; ++i) {
        panel.tick();
        // An exact comparison is right here: a settled value is left untouched, so each difference
        // is one move.
        if (panel.displayedFocus() != last) {
            ++moves;
            last = panel.displayedFocus();
        }
    }
    // Each move leaves 0.9 of the gap, so after n moves the gap is the first one times 0.9 to the
    // power n. After 44 moves from 0 it is about 0.97, the first time it is under 1.
    QVERIFY2(std::abs(last - (100 - (100 - settled) * std::pow(0.9, moves))) < 1e-9, qPrintable(QString::number(last)));
    QVERIFY(last > 98.9 && last < 99.1);
}

void tst_FloatingPanels::sensorChangesGrowAndShrinkTheLivePanel()
{
    PanelHost rig(QSize(1920, 1080));
    QVERIFY(rig.band.connect());
    // Both sensors have to be on from the start, since the heights below count from a panel that
    // shows both cards.
    QVERIFY(rig.band.service->ecgEnabled() && rig.band.service->emgEnabled());
    LiveHeadbandPanel panel(*rig.band.service, QPointF(20, 100), QSizeF(320, 300), &rig.host);
    panel.show();
    // The 300 asked for grows by 120 for the heart and 150 for the trigger.
    QCOMPARE(panel.size(), QSize(320, 570));
    // The flag is changed behind the panel's back, so it is the next tick that notices it and
    // takes the 150 away again.
    rig.band.service->processing().emgEnabled = false;
    panel.tick();
    QCOMPARE(panel.size(), QSize(320, 420));
    QVERIFY(!panel.triggerShown());
    // isHidden() tells that the card itself was hidden; isVisible() would also be false if merely
    // a parent were.
    QVERIFY(panel.findChild<QWidget*>(QStringLiteral("liveTriggerCard"))->isHidden());
    // 350 high, the heart switched off: 300, not 230.
    panel.setPanelSize(QSizeF(320, 350));
    rig.band.service->processing().ecgEnabled = false;
    panel.tick();
    // 350 - 120 would be 230, which the minimum height lifts to 300.
    QCOMPARE(panel.size(), QSize(320, 300));
    QVERIFY(panel.findChild<QWidget*>(QStringLiteral("liveHeartCard"))->isHidden());

    // On a 1000 x 600 host both sensors give 570, cut to 552.
    rig.band.service->processing().ecgEnabled = true;
    rig.band.service->processing().emgEnabled = true;
    PanelHost small(QSize(1000, 600));
    LiveHeadbandPanel cut(*rig.band.service, QPointF(20, 100), QSizeF(320, 300), &small.host);
    cut.show();
    QCOMPARE(cut.size(), QSize(320, 552));
}

void tst_FloatingPanels::theTickerRunsOnlyWhileShown()
{
    PanelHost rig(QSize(1000, 800));
    LiveHeadbandPanel panel(*rig.band.service, QPointF(20, 100), QSizeF(320, 300), &rig.host);
    // Constructing the panel must not start the ticker. Showing starts it and hiding stops it, so
    // a hidden panel costs no frames.
    QVERIFY(!panel.tickerRunning());
    panel.show();
    QVERIFY(panel.tickerRunning());
    panel.hide();
    QVERIFY(!panel.tickerRunning());
}

void tst_FloatingPanels::tracesRedrawOnlyWhenTheirSignalMoved()
{
    PanelHost rig(QSize(1280, 800));
    BandProcessing& processing = rig.band.service->processing();
    processing.setupBandProcessors();
    processing.ecgEnabled = true;
    processing.emgEnabled = true;
    LiveHeadbandPanel panel(*rig.band.service, QPointF(20, 100), QSizeF(320, 300), &rig.host);
    panel.show();
    auto* ecg = panel.findChild<QWidget*>(QStringLiteral("liveEcgTrace"));
    auto* emg = panel.findChild<QWidget*>(QStringLiteral("liveEmgTrace"));
    QVERIFY(ecg && emg && panel.heartShown() && panel.triggerShown());
    PaintCounter heart(ecg);
    PaintCounter trigger(emg);
    // The first paints come from showing the panel and arrive through the event loop. They have to
    // be over before the silent frames are counted.
    QVERIFY(waitUntil([&] { return heart.paints > 0 && trigger.paints > 0; }));
    tarvex::ble::BandSignalSynth synth;
    // Past the trigger's decimation, so both buffers hold values.
    for (int i = 0; i < 5; ++i) {
        feedNotification(processing, synth);
    }
    QVERIFY(processing.ecgDisplay().size() == 50 && !processing.emgRecent().empty());
    panel.tick();
    QVERIFY(waitUntil([&] {
        QCoreApplication::processEvents();
        return heart.paints > 1 && trigger.paints > 1;
    }));

    // Frames without a new sample would draw the same traces again: they draw nothing.
    heart.paints = 0;
    trigger.paints = 0;
    for (int i = 0; i < 6; ++i) {
        panel.tick();
        // A repaint request is only queued, so events have to run after each tick; otherwise an
        // unwanted redraw would not be counted and the test would pass for the wrong reason.
        QCoreApplication::processEvents();
    }
    QCOMPARE(heart.paints, 0);
    QCOMPARE(trigger.paints, 0);

    // The next notification moves both traces, and the next frame draws them.
    feedNotification(processing, synth);
    panel.tick();
    QVERIFY(waitUntil([&] {
        QCoreApplication::processEvents();
        return heart.paints > 0 && trigger.paints > 0;
    }));
}

void tst_FloatingPanels::resizingStoresTheLayoutFoldingAndGhostsDoNot()
{
    PanelHost rig(QSize(1280, 900));
    tarvex::PreferenceStore& preferences = *rig.band.preferences;
    ShotReviewPanel panel(*rig.band.service, &preferences, QPointF(360, 100), QSizeF(340, 420), &rig.host);
    panel.show();
    // Opening a panel stores nothing; the key appears with the first change by the user.
    QVERIFY(!preferences.contains(ShotReviewPanel::kLayoutKey));
    dragFrame(&panel, gripPoint(&panel), { QPointF(20.4, 10.6) });
    const QStringList stored = preferences.getStringList(ShotReviewPanel::kLayoutKey);
    // Width, height, left, top and preset. The drag makes 360.4 x 430.6, stored rounded as 360 and
    // 431, with -1 for a custom size.
    QCOMPARE(stored, QStringList({ "360", "431", "360", "100", "-1" }));
    QCOMPARE(panel.sizeTooltip(), QStringLiteral("Size: custom (tap to cycle)"));
    panel.findChild<QToolButton*>(QStringLiteral("shotReviewGhostsButton"))->click();
    QVERIFY(panel.ghosts());
    panel.findChild<QToolButton*>(QStringLiteral("panelMinimiseButton"))->click();
    panel.findChild<QToolButton*>(QStringLiteral("panelOpacityButton"))->click();
    // Ghosts, folding and opacity belong to the open panel alone, so the stored list has to be
    // unchanged after all three.
    QCOMPARE(preferences.getStringList(ShotReviewPanel::kLayoutKey), stored);
    // A header drag stores the new place.
    dragFrame(&panel, QPointF(100, 24), {});
    dragFrame(&panel, headerPoint(), { QPointF(-60, 40) });
    QCOMPARE(preferences.getStringList(ShotReviewPanel::kLayoutKey), QStringList({ "360", "431", "300", "140", "-1" }));
}

void tst_FloatingPanels::storedLayoutIsReadPartByPart_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("tooltip");
    // A part that cannot be read falls back by itself: the left edge to the default 360, the
    // preset to custom, while the readable size and top are kept.
    QTest::newRow("unreadable left and preset")
        << QStringList({ "320", "420", "abc", "100", "x" }) << QRect(360, 100, 320, 420)
        << "Size: custom (tap to cycle)";
    QTest::newRow("all readable") << QStringList({ "300", "340", "40", "60", "0" }) << QRect(40, 60, 300, 340)
                                  << "Size: S (tap to cycle)";
    // A list shorter than five parts is dropped as a whole, even though its four parts can be
    // read, and the defaults apply.
    QTest::newRow("too few parts") << QStringList({ "300", "340", "40", "60" }) << QRect(360, 100, 340, 420)
                                   << "Size: M (tap to cycle)";
    // Readable numbers are clamped instead: 99999 to the width limit 560, -5 to the minimum height
    // 300, -4000 to 0, and 1e9 to the lowest top that keeps the panel inside. An unknown preset
    // counts as custom.
    QTest::newRow("out of range") << QStringList({ "99999", "-5", "-4000", "1e9", "7" })
                                  << QRect(0, 900 - 300, 560, 300) << "Size: custom (tap to cycle)";
    // Values that are not finite count as unreadable, not as very large: an infinite height gives
    // the default 420, not the maximum.
    QTest::newRow("not finite") << QStringList({ "nan", "inf", "nan", "-inf", "1" }) << QRect(360, 100, 340, 420)
                                << "Size: M (tap to cycle)";
}

void tst_FloatingPanels::storedLayoutIsReadPartByPart()
{
    QFETCH(QStringList, stored);
    QFETCH(QRect, geometry);
    QFETCH(QString, tooltip);
    PanelHost rig(QSize(1280, 900));
    // Has to be stored before the panel is constructed, as that is when the layout is expected to
    // be picked up.
    rig.band.preferences->setStringList(ShotReviewPanel::kLayoutKey, stored);
    ShotReviewPanel panel(*rig.band.service, rig.band.preferences, QPointF(360, 100), QSizeF(340, 420), &rig.host);
    panel.show();
    QCOMPARE(panel.geometry(), geometry);
    QCOMPARE(panel.sizeTooltip(), tooltip);
    QCOMPARE(panel.findChild<QToolButton*>(QStringLiteral("shotReviewSizeButton"))->toolTip(), tooltip);
}

void tst_FloatingPanels::sizeButtonCyclesFromCustomToMThenLThenS()
{
    PanelHost rig(QSize(1280, 900));
    rig.band.preferences->setStringList(ShotReviewPanel::kLayoutKey, { "400", "500", "10", "10", "-1" });
    ShotReviewPanel panel(*rig.band.service, rig.band.preferences, QPointF(360, 100), QSizeF(340, 420), &rig.host);
    panel.show();
    auto* button = panel.findChild<QToolButton*>(QStringLiteral("shotReviewSizeButton"));
    // A custom size has no place in the cycle, so the first click goes to M, then come L and S.
    button->click();
    QCOMPARE(panel.size(), QSize(340, 420));
    QCOMPARE(panel.sizeTooltip(), QStringLiteral("Size: M (tap to cycle)"));
    button->click();
    // 828 is the height limit of this host, 0.92 x 900.
    QCOMPARE(panel.size(), QSize(560, 828));
    button->click();
    QCOMPARE(panel.size(), QSize(300, 340));
    // The last click is stored too, with S as preset 0 and the place 10, 10 untouched by the
    // resizing.
    QCOMPARE(rig.band.preferences->getStringList(ShotReviewPanel::kLayoutKey),
        QStringList({ "300", "340", "10", "10", "0" }));
}

void tst_FloatingPanels::reviewKeepsTheLastFiveWindowsAndReplays()
{
    PanelHost rig(QSize(1280, 900));
    ShotReviewPanel panel(*rig.band.service, nullptr, QPointF(360, 100), QSizeF(340, 420), &rig.host);
    panel.show();
    // A reference to the area's own optional, so the checks below see each card that replaces the
    // last. A copy would stay at the first, empty one.
    const auto& card = panel.replayArea()->card();
    QVERIFY(card && card->inputs().focusWindows.isEmpty());
    // One window more than is kept: the first is dropped, leaving time stamps 2 to 6 in order.
    for (int i = 1; i <= 6; ++i) {
        EmgShotWindow emg;
        emg.shotTs = i;
        emg.envelope = QList<double>(750, double(i));
        rig.band.service->lastEmgShotWindow.set(emg);
        rig.band.service->lastFocusShotWindow.set(focusWindow(i, {}));
        rig.band.service->lastEcgShotWindow.set(heartWindow(i, 5, 0.5, false));
    }
    QCOMPARE(panel.triggerWindows().size(), 5);
    QCOMPARE(panel.triggerWindows().first().shotTs, 2);
    QCOMPARE(panel.focusWindows().size(), 5);
    QCOMPARE(panel.heartWindows().last().shotTs, 6);
    // The replay sweeps from -10 s; "SHOT BREAKS" comes with playhead 0.
    QCOMPARE(panel.replay().state(), QAbstractAnimation::Running);
    // Holds only just after the last window has arrived, while the sweep is near its start, so it
    // must come before the waits.
    QVERIFY(card->inputs().playhead < -5);
    QVERIFY(waitUntil([&] { return card->inputs().playhead >= 0; }, 3000));
    QVERIFY(waitUntil([&] { return panel.replay().state() == QAbstractAnimation::Stopped; }, 3000));
    // The sweep rests at its end value of 5 and does not jump back to the start.
    QCOMPARE(card->inputs().playhead, 5.0);
    QVERIFY(!card->inputs().overlay);
    panel.toggleShotReviewGhosts();
    QVERIFY(card->inputs().overlay);
    QCOMPARE(card->inputs().triggerWindows.size(), 5);
    // An absent value only restarts the sweep.
    rig.band.service->lastEmgShotWindow.set(std::nullopt);
    QCOMPARE(panel.triggerWindows().size(), 5);
    QCOMPARE(panel.replay().state(), QAbstractAnimation::Running);
}

void tst_FloatingPanels::heartRateBeforeTheBreak_data()
{
    QTest::addColumn<QList<double>>("beats");
    QTest::addColumn<QString>("text");
    // The intervals are 800, 810, 790 and 820 ms. The upper median 810 gives 74.07, rounded to 74;
    // the lower one, 800, would give 75.
    QTest::newRow("upper median") << QList<double> { -3.22, -2.42, -1.61, -0.82, 0.0 } << "74 bpm";
    QTest::newRow("unsorted") << QList<double> { -0.82, -3.22, 0.0, -1.61, -2.42 } << "74 bpm";
    QTest::newRow("three beats") << QList<double> { -2, -1, 0 } << QString();
    // Four beats pass the first test, but the 100 ms interval is out of range, and the two of 1000
    // ms left are too few.
    QTest::newRow("two intervals in range") << QList<double> { -3, -2, -1, -0.9 } << QString();
    // Only -1 lies in the window, so there are not enough beats although six were given.
    QTest::newRow("beats outside -5 to 0 ignored") << QList<double> { -7, -6, -5.5, -1, 1, 2 } << QString();
}

void tst_FloatingPanels::heartRateBeforeTheBreak()
{
    QFETCH(QList<double>, beats);
    QFETCH(QString, text);
    // An empty text in a row stands for no result, which value_or() turns into the same empty
    // string.
    QCOMPARE(ShotReviewReplayArea::heartRateText(beats).value_or(QString()), text);
}

void tst_FloatingPanels::summaryLines_data()
{
    QTest::addColumn<QString>("beatLine");
    QTest::addColumn<QString>("blinkLine");
    QTest::addColumn<double>("phase");
    QTest::addColumn<bool>("onBeat");
    QTest::addColumn<QList<double>>("blinks");
    // -0.04 is nearest. It rounds to 0.0, yet the line still says before, so the word has to come
    // from the unrounded value.
    QTest::newRow("gap, blink before") << "7 beats \u00B7 broke in the gap (phase 0.46)"
                                       << "nearest blink 0.0s before shot" << 0.4567 << false
                                       << QList<double> { -2.5, -0.04, 1.2 };
    // A blink at exactly 0 counts as after the shot. On a beat the phase is left out of the line.
    QTest::newRow("on a beat, blink at the shot") << "7 beats \u00B7 broke ON a beat"
                                                  << "nearest blink 0.0s after shot" << 0.0 << true
                                                  << QList<double> { 0.0 };
    // A negative phase in a row means none at all, because the column holds a plain double; the
    // test turns it into nullopt.
    QTest::newRow("no phase, no blink") << "7 beats \u00B7 \u2014" << "no blink in window" << -1.0 << false
                                        << QList<double> {};
    // Both blinks are 1.5 s away, so the first in the list wins, here the later one in time.
    QTest::newRow("tie takes the earlier listed") << "7 beats \u00B7 broke in the gap (phase 0.10)"
                                                  << "nearest blink 1.5s after shot" << 0.1 << false
                                                  << QList<double> { 1.5, -1.5 };
}

void tst_FloatingPanels::summaryLines()
{
    QFETCH(QString, beatLine);
    QFETCH(QString, blinkLine);
    QFETCH(double, phase);
    QFETCH(bool, onBeat);
    QFETCH(QList<double>, blinks);
    PanelHost rig(QSize(1280, 900));
    ShotReviewPanel panel(*rig.band.service, nullptr, QPointF(360, 100), QSizeF(340, 420), &rig.host);
    panel.show();
    // The line stays empty until a heart window arrives.
    QVERIFY(panel.beatLineText().isEmpty());
    rig.band.service->lastEcgShotWindow.set(
        heartWindow(1, 7, phase < 0 ? std::nullopt : std::optional<double>(phase), onBeat));
    rig.band.service->lastFocusShotWindow.set(focusWindow(1, blinks));
    QCOMPARE(panel.beatLineText(), beatLine);
    QCOMPARE(panel.blinkLineText(), blinkLine);
}

TARVEX_TEST_MAIN(tst_FloatingPanels)

#include "tst_floating_panels.moc"
