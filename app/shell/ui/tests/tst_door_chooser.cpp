/*
 * Tests the two-door chooser of the first launch: door 0 runs a timed launch sequence with a shot
 * sound, door 1 zooms up to fill the view, and each then runs its action. Time comes from a
 * ManualTicker that the tests push forward, so positions and delays can be checked to within a few
 * milliseconds without waiting. Door actions and the fake sound player write into m_actions and
 * m_sound, where the tests read what happened and when. Most tests use a bare chooser from
 * makeChooser() in a hidden window, while the picture and legibility tests show the complete
 * screen through showModeSelection(). Window, chooser and actions use the ticker through plain
 * pointers, so the window has to go before the ticker does.
 */
#include "shell/ui/athlete_door_illustration.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/focusable_door.h"
#include "shell/ui/manual_ticker.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/range_door_illustration.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/version_footer.h"
#include "tests/support/painted_texts.h"
#include "tests/support/test_home.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

using namespace tarvex::shell;

namespace
{

// What the fake player was told. It lives in the test and not in the player, because the chooser
// takes ownership of the player.
struct SoundLog {
    QString source;
    // Starts at a value that is no volume, so a volume that was never set can't pass for a real
    // one.
    double volume = -1;
    QStringList calls;
    // Makes every method of the player throw, as if the machine had no audio device. Set it before
    // the chooser is built if setup should fail too.
    bool failing = false;
};

// Records calls into a borrowed SoundLog, which must outlive the player.
class FakeShotSound : public ShotSoundPlayer
{
public:
    explicit FakeShotSound(SoundLog* log)
        : m_log(log)
    {
    }
    void setSource(const QString& sound) override
    {
        // Fails before it records, so a call that threw leaves no trace in the log; play() does it
        // the other way round and records the attempt first.
        fail();
        m_log->source = sound;
    }
    void setVolume(double volume) override
    {
        fail();
        m_log->volume = volume;
    }
    void seekToStart() override
    {
        fail();
        m_log->calls << "seek";
    }
    void play() override
    {
        m_log->calls << "play";
        fail();
    }

private:
    void fail()
    {
        if (m_log->failing) {
            throw std::runtime_error("no audio device");
        }
    }
    SoundLog* m_log;
};

// Counts how often each door's action ran, since running it once and only once is what most of
// these tests are about.
struct ActionLog {
    int athlete = 0;
    int range = 0;
    // Ticker time at each run of the athlete action, from which a test works out the delay since
    // the choice.
    QList<qint64> athleteAt;
    // Lets the range action throw after it has been counted, so a test can see both that it ran
    // and that it failed.
    bool rangeThrows = false;
};

// The two doors of the first-launch choice.
std::pair<DoorSpec, DoorSpec> firstLaunchDoors(ActionLog* log, ManualTicker* ticker)
{
    // log and ticker are captured as plain pointers by the actions, so both must live as long as
    // the doors do.
    DoorSpec athlete;
    athlete.badge = QStringLiteral("Quillon");
    athlete.title = QStringLiteral("Athlete space");
    athlete.tags = { QStringLiteral("Practice"), QStringLiteral("TX Academy"), QStringLiteral("Analysis") };
    athlete.targets = QStringLiteral("Alder · Birch · Birch Score · Birch Pro");
    // Selects what a choice does: true here starts the launch sequence, false on the range door
    // gives the zoom.
    athlete.launchSequence = true;
    athlete.accent = QColor(0x3F, 0xB9, 0x50);
    athlete.background = QColor(0x0D, 0x11, 0x17);
    athlete.foreground = Qt::white;
    // A coroutine lambda keeps its captures in the lambda object, not in the coroutine frame. This
    // body never suspends, so the captures are needed only during the call; with a co_await added,
    // the lambda would have to outlive the wait.
    athlete.action = [log, ticker]() -> QCoro::Task<void> {
        ++log->athlete;
        log->athleteAt << ticker->elapsedMs();
        co_return;
    };
    athlete.illustration = [](double phase, const QColor& accent) {
        return std::make_unique<AthleteDoorIllustration>(phase, accent);
    };

    DoorSpec range;
    range.badge = QStringLiteral("PRO");
    range.title = QStringLiteral("Range operations");
    range.tags = { QStringLiteral("Controller"), QStringLiteral("Displays"), QStringLiteral("Competitions") };
    range.targets = QStringLiteral("Birch Pro");
    range.launchSequence = false;
    range.accent = QColor(0xFF, 0x6B, 0x35);
    range.background = QColor(0xF2, 0xF1, 0xED);
    range.foreground = QColor(0x15, 0x18, 0x1D);
    range.action = [log]() -> QCoro::Task<void> {
        ++log->range;
        if (log->rangeThrows) {
            // Thrown inside a coroutine, the exception is kept in the task and reaches whoever
            // awaits it, not the code that merely calls the action.
            throw std::runtime_error("navigation failed");
        }
        co_return;
    };
    range.illustration = [](double phase, const QColor& accent) {
        return std::make_unique<RangeDoorIllustration>(phase, accent);
    };
    return { athlete, range };
}

// Averages the absolute difference over red, green and blue of every pixel. Two pixels of which
// one differs by 30 in red alone give 30 / (3 × 2) = 5.0.
double meanChannelDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        // The largest difference possible, so pictures of unequal size fail whatever the
        // tolerance.
        return 255.0;
    }
    // Both pictures are brought to 32 bits per pixel, because the loops read each scan line as an
    // array of QRgb. Alpha plays no part.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            total += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                + std::abs(qBlue(p[col]) - qBlue(q[col]));
        }
    }
    return total / (3.0 * x.width() * x.height());
}

// A hidden widget gets its resize event only when shown; these tests lay
// out without showing the window.
void resizeNow(QWidget* widget, QSize size)
{
    // Taken before resize(), which overwrites it; the event has to carry both the new and the old
    // size.
    const QSize old = widget->size();
    widget->resize(size);
    QResizeEvent resize(size, old);
    QCoreApplication::sendEvent(widget, &resize);
}

void sendEnter(QWidget* widget)
{
    // Sent directly instead of moving the pointer, so it works on a hidden window and the hover
    // state can be checked on the very next line.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(widget, &enter);
}

void sendLeave(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

} // namespace

class tst_DoorChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void introSlidesAndFadesIn();
    void hoverGrowsOneDoorAndDimsTheOther();
    void pressThatEndsOutsideClearsHover();
    void tapZoomsThenRunsActionThenReturnsToIdle();
    void failingZoomActionStillReturnsToIdle();
    void secondChoiceWhileBusyDoesNothing_data();
    void secondChoiceWhileBusyDoesNothing();
    void launchPlaysSoundThenRunsActionOnce();
    void tapDuringLaunchRunsActionAtOnce();
    void launchRunsWithoutSoundWhenPlayerFails();
    void keyboardFocusHighlightsAndEnterChooses();
    void lowPanelHidesTagsAndTargets();
    void firstLaunchScreenMatchesReference();
    void everyPaintedTextOfTheDoorsReads_data();
    void everyPaintedTextOfTheDoorsReads();

private:
    // Builds a new window with the chooser as its child. The window owns the chooser, so the
    // returned pointer is valid until cleanup() or the next call.
    DoorChooser* makeChooser(QSize size);
    // The first-launch screen itself, shown in a window of size on the page colour.
    ModeSelectionScreen* showModeSelection(QSize size);
    // Paints the widget over the page colour, so that parts it leaves transparent look as they do
    // on the page.
    QImage render(QWidget* widget) const;

    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<ManualTicker> m_ticker;
    std::unique_ptr<QWidget> m_window;
    SoundLog m_sound;
    ActionLog m_actions;
};

void tst_DoorChooser::initTestCase()
{
    // The doors paint their text, and the reference picture depends on the glyphs, so the fonts
    // must be there before anything is drawn.
    QVERIFY(registerBundledFonts());
}

void tst_DoorChooser::init()
{
    m_home = std::make_unique<tarvex::test::TestHome>();
    m_ticker = std::make_unique<ManualTicker>();
    m_sound = SoundLog {};
    m_actions = ActionLog {};
}

void tst_DoorChooser::cleanup()
{
    // The chooser inside this window still holds the raw ticker pointer, so the window is
    // destroyed first.
    m_window.reset();
    m_ticker.reset();
    m_home.reset();
}

DoorChooser* tst_DoorChooser::makeChooser(QSize size)
{
    m_window = std::make_unique<QWidget>();
    m_window->setObjectName(QStringLiteral("modeSelection"));
    QPalette page;
    page.setColor(QPalette::Window, QColor(0x0D, 0x11, 0x17));
    m_window->setPalette(page);
    m_window->setAutoFillBackground(true);
    m_window->resize(size);
    auto [first, second] = firstLaunchDoors(&m_actions, m_ticker.get());
    DoorChooser::Environment environment;
    environment.ticker = m_ticker.get();
    environment.shotSound = std::make_unique<FakeShotSound>(&m_sound);
    auto* chooser
        = new DoorChooser(std::move(first), std::move(second), std::move(environment), m_window.get());
    // The window has no layout and stays hidden here, so nothing else would give the chooser its
    // size.
    resizeNow(chooser, size);
    return chooser;
}

QImage tst_DoorChooser::render(QWidget* widget) const
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x0D, 0x11, 0x17));
    widget->render(&image);
    return image;
}

void tst_DoorChooser::layout_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("stacked");
    // Doors are stacked only when the view is both narrow and taller than wide. The rows 619x620
    // and 620x900 sit on either side of the width limit, and 600x500 shows that a narrow view
    // alone is not enough.
    QTest::newRow("600x800 stacks") << QSize(600, 800) << true;
    QTest::newRow("900x600 side by side") << QSize(900, 600) << false;
    QTest::newRow("600x500 side by side") << QSize(600, 500) << false;
    QTest::newRow("619x620 stacks") << QSize(619, 620) << true;
    QTest::newRow("620x900 side by side") << QSize(620, 900) << false;
}

void tst_DoorChooser::layout()
{
    QFETCH(QSize, size);
    QFETCH(bool, stacked);
    DoorChooser* chooser = makeChooser(size);
    // Lets the intro finish, since it shifts the doors and their geometry is at rest only
    // afterwards.
    m_ticker->advance(500);
    QCOMPARE(chooser->isStacked(), stacked);
    const QRect first = chooser->door(0)->geometry();
    const QRect second = chooser->door(1)->geometry();
    if (stacked) {
        // Each door gets exactly half: at 600x800 the first covers 600x400 and the second starts
        // at y = 400.
        QCOMPARE(first, QRect(0, 0, size.width(), size.height() / 2));
        QCOMPARE(second.top(), size.height() / 2);
        QCOMPARE(second.width(), size.width());
    } else {
        QCOMPARE(first, QRect(0, 0, size.width() / 2, size.height()));
        QCOMPARE(second.left(), size.width() / 2);
        QCOMPARE(second.height(), size.height());
    }
    auto* divider = chooser->findChild<QWidget*>(QStringLiteral("doorChooserDivider"));
    QVERIFY(divider != nullptr);
    // The divider runs across the view between stacked doors and down it between doors side by
    // side.
    QCOMPARE(divider->width() > divider->height(), stacked);
}

void tst_DoorChooser::introSlidesAndFadesIn()
{
    DoorChooser* chooser = makeChooser(QSize(900, 600));
    // At the start the doors are shifted towards the divider and invisible.
    QCOMPARE(chooser->door(0)->x(), 18); // 4 % of 450
    // The second door mirrors the first: it starts 18 pixels left of its resting place, at 432.
    QCOMPARE(chooser->door(1)->x(), 450 - 18);
    QCOMPARE(chooser->panel(0)->opacity(), 0.0);
    m_ticker->advance(224);
    // About halfway through, so only ranges are checked; the exact values depend on the easing
    // curve.
    QVERIFY(chooser->door(0)->x() > 0 && chooser->door(0)->x() < 18);
    QVERIFY(chooser->panel(1)->opacity() > 0.4 && chooser->panel(1)->opacity() < 0.6);
    // 464 ms in all, by which time both doors must rest exactly at their places and be fully
    // opaque.
    m_ticker->advance(240);
    QCOMPARE(chooser->door(0)->x(), 0);
    QCOMPARE(chooser->door(1)->x(), 450);
    QCOMPARE(chooser->panel(0)->opacity(), 1.0);
    QCOMPARE(chooser->panel(1)->opacity(), 1.0);
}

void tst_DoorChooser::hoverGrowsOneDoorAndDimsTheOther()
{
    DoorChooser* chooser = makeChooser(QSize(900, 600));
    m_ticker->advance(500);
    sendEnter(chooser->door(1));
    QCOMPARE(chooser->hovered(), std::optional<int>(1));
    m_ticker->advance(200);
    // Checked with a tolerance because the scale need not have arrived exactly at its target yet,
    // whereas the dimming below has.
    QVERIFY(std::abs(chooser->panel(1)->scale() - 1.015) < 0.003);
    QCOMPARE(chooser->panel(0)->opacity(), 0.55);
    QCOMPARE(chooser->panel(1)->opacity(), 1.0);
    QVERIFY(chooser->panel(1)->isHovered());
    // The door widget itself grows with the scale, not only the picture inside it.
    QVERIFY(chooser->door(1)->width() > 450);

    sendLeave(chooser->door(1));
    QCOMPARE(chooser->hovered(), std::nullopt);
    m_ticker->advance(200);
    QCOMPARE(chooser->panel(1)->scale(), 1.0);
    QCOMPARE(chooser->panel(0)->opacity(), 1.0);
    // Back to the exact half, so that repeated hovering can't make the door drift or keep some of
    // its growth.
    QCOMPARE(chooser->door(1)->geometry(), QRect(450, 0, 450, 600));
}

void tst_DoorChooser::pressThatEndsOutsideClearsHover()
{
    DoorChooser* chooser = makeChooser(QSize(900, 600));
    m_ticker->advance(500);
    // The press alone lights the door: no enter event was sent before it.
    QTest::mousePress(chooser->door(1), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(chooser->hovered(), std::optional<int>(1));
    // Local x = -300 is x = 150 in the chooser, well outside door 1. Letting go there must cancel
    // the choice, not just move the hover.
    QTest::mouseRelease(chooser->door(1), Qt::LeftButton, {}, QPoint(-300, 100));
    QCOMPARE(chooser->hovered(), std::nullopt);
    QCOMPARE(chooser->expanding(), std::nullopt);
    // Longer than a zoom takes, so an action started by mistake would have run by now.
    m_ticker->advance(2000);
    QCOMPARE(m_actions.range, 0);
}

void tst_DoorChooser::tapZoomsThenRunsActionThenReturnsToIdle()
{
    DoorChooser* chooser = makeChooser(QSize(900, 600));
    m_ticker->advance(500);
    QTest::mouseClick(chooser->door(1), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(chooser->expanding(), std::optional<int>(1));
    QCOMPARE(chooser->hovered(), std::nullopt);
    QVERIFY(chooser->zoomPanel() != nullptr);
    // The zoom begins exactly over the door at rest, so the change from door to zoom picture
    // doesn't jump.
    QCOMPARE(chooser->zoomPanel()->geometry(), QRect(450, 0, 450, 600));
    QVERIFY(!chooser->zoomPanel()->showsEnter());
    QVERIFY(!chooser->panel(0)->showsEnter());

    m_ticker->advance(160);
    // At 160 ms the left edge is on its way from 450 to 0, and the action must not have run yet.
    QVERIFY(chooser->zoomPanel()->x() < 450 && chooser->zoomPanel()->x() > 0);
    QCOMPARE(m_actions.range, 0);
    // 336 ms after the tap the picture fills the view, and the action runs at that point and not
    // before.
    m_ticker->advance(176);
    QCOMPARE(chooser->zoomPanel()->geometry(), QRect(0, 0, 900, 600));
    QCOMPARE(m_actions.range, 1);

    // The zoomed picture stays for 400 ms after the action, then the view is idle again.
    m_ticker->advance(380);
    // 380 ms is still inside the stay and the next step to 420 ms is past it, so the two checks
    // enclose the return to idle.
    QCOMPARE(chooser->expanding(), std::optional<int>(1));
    m_ticker->advance(40);
    QCOMPARE(chooser->expanding(), std::nullopt);
    QVERIFY(chooser->zoomPanel() == nullptr);
    QVERIFY(chooser->panel(1)->showsEnter());
    QCOMPARE(m_actions.range, 1);
}

void tst_DoorChooser::failingZoomActionStillReturnsToIdle()
{
    m_actions.rangeThrows = true;
    DoorChooser* chooser = makeChooser(QSize(900, 600));
    m_ticker->advance(500);
    chooser->chooseDoor(1);
    // 340 ms for the zoom plus 420 ms, a little more than the 400 ms for which the picture stays.
    m_ticker->advance(340 + 420);
    QCOMPARE(m_actions.range, 1);
    QCOMPARE(chooser->expanding(), std::nullopt);
    // A second choice is accepted only when the chooser is idle again, so this proves that the
    // failure left no busy state behind.
    chooser->chooseDoor(1);
    QCOMPARE(chooser->expanding(), std::optional<int>(1));
}

void tst_DoorChooser::secondChoiceWhileBusyDoesNothing_data()
{
    QTest::addColumn<int>("firstChoice");
    QTest::newRow("while the range door zooms") << 1;
    QTest::newRow("while the athlete door launches") << 0;
}

void tst_DoorChooser::secondChoiceWhileBusyDoesNothing()
{
    QFETCH(int, firstChoice);
    DoorChooser* chooser = makeChooser(QSize(900, 600));
    m_ticker->advance(500);
    chooser->chooseDoor(firstChoice);
    m_ticker->advance(100);
    // Both doors are tried while the first choice is still running, so choosing the same door
    // again is covered as well.
    chooser->chooseDoor(1);
    chooser->chooseDoor(0);
    // Long enough for either sequence to end, so a choice that had been queued rather than dropped
    // would show up in the counts.
    m_ticker->advance(5000);
    QCOMPARE(m_actions.range, firstChoice == 1 ? 1 : 0);
    QCOMPARE(m_actions.athlete, firstChoice == 0 ? 1 : 0);
}

void tst_DoorChooser::launchPlaysSoundThenRunsActionOnce()
{
    DoorChooser* chooser = makeChooser(QSize(600, 800));
    // The sound is prepared when the chooser is built, before any door is chosen.
    QCOMPARE(m_sound.source, QStringLiteral("sounds/shots/ap_shot_v1.mp3"));
    QCOMPARE(m_sound.volume, 0.6);
    m_ticker->advance(500);
    // The ticker already stands at 500 ms, so all the moments below are counted from the choice.
    const qint64 start = m_ticker->elapsedMs();
    chooser->chooseDoor(0);
    QVERIFY(chooser->isLaunching());
    QVERIFY(chooser->launchPicture()->isVisibleTo(chooser));
    QVERIFY(!chooser->panel(0)->showsEnter());

    // The shot falls between 740 and 760 ms. The player is wound back before it plays, so the
    // sound starts at its beginning on each launch.
    m_ticker->advanceTo(start + 740);
    QVERIFY(m_sound.calls.isEmpty());
    m_ticker->advanceTo(start + 760);
    QCOMPARE(m_sound.calls, QStringList({ "seek", "play" }));
    QVERIFY(chooser->soundPlayed());

    // Just short of the moment of the action: nothing at 1890 ms, one run at 1910 ms.
    m_ticker->advanceTo(start + 1890);
    QCOMPARE(m_actions.athlete, 0);
    m_ticker->advanceTo(start + 1910);
    QCOMPARE(m_actions.athlete, 1);
    QVERIFY(m_actions.athleteAt.first() - start >= 1900);

    // The reset comes 900 ms after the action; the run gives one action and one sound.
    m_ticker->advanceTo(start + m_actions.athleteAt.first() - start + 890);
    // This is 890 ms after the recorded action. If that ran at 1900 ms, the ticker now stands 2790
    // ms after the choice, with the reset due at 2800.
    QVERIFY(chooser->isLaunching());
    m_ticker->advanceTo(start + 5000);
    QVERIFY(!chooser->isLaunching());
    // The reset clears both marks and the launch time along with the picture; left standing, they
    // would carry over into the next launch.
    QVERIFY(!chooser->soundPlayed());
    QVERIFY(!chooser->actionFired());
    QCOMPARE(chooser->launchTimeMs(), 0.0);
    QVERIFY(!chooser->launchPicture()->isVisibleTo(chooser));
    QCOMPARE(m_actions.athlete, 1);
    QCOMPARE(m_sound.calls.count("play"), 1);
    QVERIFY(chooser->panel(0)->showsEnter());
}

void tst_DoorChooser::tapDuringLaunchRunsActionAtOnce()
{
    DoorChooser* chooser = makeChooser(QSize(600, 800));
    m_ticker->advance(500);
    const qint64 start = m_ticker->elapsedMs();
    chooser->chooseDoor(0);
    m_ticker->advanceTo(start + 1000);
    QCOMPARE(m_actions.athlete, 0);
    // The launch picture covers the doors while the sequence runs, so the tap lands on it and not
    // on a door.
    QTest::mouseClick(chooser->launchPicture(), Qt::LeftButton, {}, QPoint(300, 400));
    QCOMPARE(m_actions.athlete, 1);
    // Kept to show that the tap freezes the sequence: the launch time must still read the same 880
    // ms later.
    const double stoppedAt = chooser->launchTimeMs();
    QVERIFY(stoppedAt >= 1000 && stoppedAt < 1100);

    m_ticker->advanceTo(start + 1000 + 880);
    QVERIFY(chooser->isLaunching());
    QCOMPARE(chooser->launchTimeMs(), stoppedAt);
    m_ticker->advanceTo(start + 1000 + 920);
    // The 900 ms until the reset count from the tap, because that is when the action ran, and not
    // from the usual moment.
    QVERIFY(!chooser->isLaunching());
    m_ticker->advance(3000);
    // The ticker has gone well past 1900 ms after the choice, where the action would normally run,
    // and it must not run a second time.
    QCOMPARE(m_actions.athlete, 1);
    QCOMPARE(m_sound.calls.count("play"), 1);
}

void tst_DoorChooser::launchRunsWithoutSoundWhenPlayerFails()
{
    // Set before the chooser exists, so that setting the source and the volume fails as well as
    // playing.
    m_sound.failing = true;
    DoorChooser* chooser = makeChooser(QSize(600, 800));
    m_ticker->advance(500);
    chooser->chooseDoor(0);
    m_ticker->advance(2000);
    // Marks that the moment of the shot was dealt with, not that anything was heard; the sequence
    // goes on to its action regardless.
    QVERIFY(chooser->soundPlayed());
    QCOMPARE(m_actions.athlete, 1);
}

void tst_DoorChooser::keyboardFocusHighlightsAndEnterChooses()
{
    DoorChooser* chooser = makeChooser(QSize(900, 600));
    // Keyboard focus needs a shown and active window, so unlike most tests here this one can't
    // work hidden.
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The first door takes the focus by itself, which arrives through the event loop, and a
    // focused door counts as hovered.
    QTRY_VERIFY(chooser->door(0)->hasFocus());
    QCOMPARE(chooser->hovered(), std::optional<int>(0));

    chooser->door(1)->setFocus(Qt::TabFocusReason);
    QCOMPARE(chooser->hovered(), std::optional<int>(1));

    QTest::keyClick(chooser->door(1), Qt::Key_Return);
    QCOMPARE(chooser->expanding(), std::optional<int>(1));
    m_ticker->advance(400);
    QCOMPARE(m_actions.range, 1);
    // Waits out the rest of the zoom and its 400 ms stay. A busy chooser ignores further choices,
    // so the Space key below would otherwise do nothing.
    m_ticker->advance(500);

    chooser->door(0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chooser->door(0), Qt::Key_Space);
    QVERIFY(chooser->isLaunching());
}

void tst_DoorChooser::lowPanelHidesTagsAndTargets()
{
    // At this width the doors stand side by side and each has the full height: 250 is too low for
    // the details and 260 is enough.
    DoorChooser* chooser = makeChooser(QSize(1000, 250));
    m_ticker->advance(500);
    QVERIFY(!chooser->panel(0)->showsDetails());
    QVERIFY(!chooser->panel(1)->showsDetails());
    // The same chooser is resized, so the decision has to be made again on every resize and not
    // once at construction.
    resizeNow(chooser, QSize(1000, 260));
    QVERIFY(chooser->panel(0)->showsDetails());
}

ModeSelectionScreen* tst_DoorChooser::showModeSelection(QSize size)
{
    m_window = std::make_unique<QWidget>();
    QPalette page;
    page.setColor(QPalette::Window, QColor(0x0D, 0x11, 0x17));
    m_window->setPalette(page);
    m_window->setAutoFillBackground(true);
    m_window->resize(size);
    // The layout gives the screen the whole window as soon as that is shown, so no resize event
    // has to be sent by hand.
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    ModeSelectionScreen::Options options;
    options.ticker = m_ticker.get();
    // A factory instead of a player: the screen makes the chooser itself and asks for the player
    // then.
    options.shotSound = [this] { return std::make_unique<FakeShotSound>(&m_sound); };
    // No role screens are supplied, so tests that use this helper look at the doors without
    // choosing one.
    auto* screen = new ModeSelectionScreen(RoleScreens {}, options, m_window.get());
    layout->addWidget(screen);
    m_window->show();
    QCoreApplication::processEvents();
    return screen;
}

// The first-launch picture is the real screen: doors, account button and version footer.
void tst_DoorChooser::firstLaunchScreenMatchesReference()
{
    auto* screen = showModeSelection(QSize(600, 800));
    QVERIFY(screen->accountButton()->isVisible());
    QVERIFY(screen->footer()->isVisible());
    // Well past the intro. The ticker makes this the same moment in every run, which a comparison
    // of pictures depends on.
    m_ticker->advance(3000);
    QCoreApplication::processEvents();
    const QImage shot = render(m_window.get());
    const QString reference = tarvex::test::testDataPath(QStringLiteral("first_launch_600x800.png"));
    // With the variable set, the picture is written first and then read back, so the comparison
    // below measures it against itself. Set it only to take over an intended change of look.
    if (qEnvironmentVariableIsSet("TARVEX_WRITE_REFERENCE_IMAGES")) {
        QVERIFY(shot.save(reference));
    }
    const QImage expected(reference);
    // A missing file loads as an empty picture, which would otherwise be reported as a difference
    // of 255.
    QVERIFY2(!expected.isNull(), "reference picture missing");
    const double difference = meanChannelDifference(shot, expected);
    // The mean runs over 600 × 800 × 3 = 1,440,000 values, so slight differences in text smoothing
    // stay far below the limit while a changed layout adds up.
    QVERIFY2(difference < 4.0, qPrintable(QStringLiteral("mean channel difference %1").arg(difference)));
}

// Every text the doors paint (mark, badge, title, tags, targets line and ENTER) reads on the door's
// face while the door is lit, at both window sizes. (The other door is dimmed to 55 % meanwhile.)
void tst_DoorChooser::everyPaintedTextOfTheDoorsReads_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("lit");
    // Two sizes and two doors give four rows, each with one door lit.
    for (const QSize size : { QSize(1280, 800), QSize(1920, 1080) }) {
        const QByteArray name = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
        QTest::newRow(name + ", athlete door") << size << 0;
        QTest::newRow(name + ", range door") << size << 1;
    }
}

void tst_DoorChooser::everyPaintedTextOfTheDoorsReads()
{
    QFETCH(QSize, size);
    QFETCH(int, lit);
    auto* screen = showModeSelection(size);
    auto* chooser = screen->findChild<DoorChooser*>();
    QVERIFY(chooser != nullptr);
    m_ticker->advance(500);
    // Hovering lights this door and dims the other, so each door's texts are judged in the row
    // where it is lit.
    sendEnter(chooser->door(lit));
    m_ticker->advance(500);
    QCoreApplication::processEvents();
    DoorPanel* panel = chooser->panel(lit);
    // Full opacity is the precondition for the check below, since a dimmed panel would mix its
    // colours with the page.
    QCOMPARE(panel->opacity(), 1.0);
    // Without this, a panel that painted no text at all would give an empty list of faults and
    // pass.
    QVERIFY(tarvex::test::paintedTexts(*panel).size() >= 4);
    const QStringList faults = tarvex::test::unreadablePaintedTexts(*panel);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

TARVEX_TEST_MAIN(tst_DoorChooser)
#include "tst_door_chooser.moc"
