/*
 * Exercises the relay clock header, the server load gauge and the missing-display prompt as live
 * widgets, reading back text, colours and visibility. The header cases push states into an
 * observable clock and expect the widget to follow without a further call. The gauge is fed counts
 * directly, while the prompt runs as a coroutine that needs the event loop to turn before its
 * answer arrives. Each test builds its own widgets, so no state passes between them.
 */
#include "range/dashboard/ui/range_status_views.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/pulse_dot.h"
#include "shell/ui/readable_text.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/support/event_loop.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using training::MatchPhase;

// Test data columns and QFETCH carry values by metatype, so this type must be declared before its
// first use as a column. The macro specialises a Qt template, which is why it sits at global scope
// with the full name.
Q_DECLARE_METATYPE(tarvex::range::RelayClockState)

class tst_RangeStatusViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Walks one header through hidden, armed, paused, expired and destroyed, so each step also
    // checks that nothing lingers from the previous state.
    void relayClockHeaderFollowsTheClock()
    {
        ObservableValue<RelayClockState> clock;
        int paused = 0;
        int resumed = 0;
        QWidget host;
        // The counters are captured by reference and must outlive the header. The host owns the
        // header as its parent.
        auto* header = new RelayClockHeader(
            clock, QStringLiteral("Relay 2 — 10m Air Rifle"), [&paused] { ++paused; },
            [&resumed] { ++resumed; }, &host);
        host.show();
        // With a default clock the header stays hidden even though its host is shown.
        QVERIFY(header->isHidden());

        clock.set(RelayClockState { .armed = true, .remaining = Millis(900000) });
        QVERIFY(header->isVisible());
        QVERIFY(header->isArmedStrip());
        QVERIFY(header->pauseButton()->isHidden() && header->resumeButton()->isHidden());

        // 299000 ms is 299 s, or 4 min 59 s, hence "04:59" below.
        clock.set(RelayClockState { .isRunning = true,
            .phase = MatchPhase::sighting,
            .remaining = Millis(299000),
            .isPaused = true });
        QCOMPARE(header->phaseText(), QStringLiteral("SIGHTING"));
        QCOMPARE(header->clockText(), QStringLiteral("04:59"));
        QCOMPARE(header->clockColour(), QColor(0xFF, 0x6B, 0x35));
        QVERIFY(header->resumeButton()->isVisible() && header->pauseButton()->isHidden());
        QTest::mouseClick(header->resumeButton(), Qt::LeftButton);
        QCOMPARE(resumed, 1);

        // Expiry replaces the digits with words, but the pause button still takes clicks.
        clock.set(RelayClockState { .isRunning = true, .phase = MatchPhase::match, .isExpired = true });
        QCOMPARE(header->phaseText(), QStringLiteral("MATCH"));
        QCOMPARE(header->clockText(), QStringLiteral("TIME UP"));
        QTest::mouseClick(header->pauseButton(), Qt::LeftButton);
        QCOMPARE(paused, 1);
        // Deleting the child also detaches it from the host, so it is not deleted twice. The clock
        // lives on, and the next set would call into a dead widget if the header were still
        // subscribed.
        delete header;
        // The header dropped its listener.
        clock.set(RelayClockState {});
    }

    void relayClockHeaderShowsItsStateAtAGlance_data()
    {
        QTest::addColumn<RelayClockState>("state");
        QTest::addColumn<bool>("armedStrip");
        QTest::addColumn<QColor>("dot");
        QTest::addColumn<bool>("pulsing");
        QTest::addColumn<QString>("button");
        const QColor blue(0x58, 0xA6, 0xFF);
        const QColor green(0x3F, 0xB9, 0x50);
        // The dot colour in this row is a filler: the test compares it only when the strip is not
        // armed.
        QTest::newRow("armed") << RelayClockState { .armed = true, .remaining = Millis(900000) } << true
                               << QColor() << false << QString();
        QTest::newRow("sighting running") << RelayClockState {
            .isRunning = true, .phase = MatchPhase::sighting, .remaining = Millis(600000)
        } << false << blue << true << "PAUSE";
        QTest::newRow("sighting paused") << RelayClockState {
            .isRunning = true, .phase = MatchPhase::sighting, .remaining = Millis(600000), .isPaused = true
        } << false << blue << false << "RESUME";
        QTest::newRow("match running")
            << RelayClockState { .isRunning = true, .phase = MatchPhase::match, .remaining = Millis(3000000) }
            << false << green << true << "PAUSE";
        // Expiry alone does not still the dot or swap the button; only the paused row does that.
        QTest::newRow("match expired")
            << RelayClockState { .isRunning = true, .phase = MatchPhase::match, .isExpired = true } << false
            << green << true << "PAUSE";
    }
    void relayClockHeaderShowsItsStateAtAGlance()
    {
        QFETCH(RelayClockState, state);
        QFETCH(bool, armedStrip);
        QFETCH(QColor, dot);
        QFETCH(bool, pulsing);
        QFETCH(QString, button);
        ObservableValue<RelayClockState> clock;
        QWidget host;
        host.resize(1280, 80);
        auto* header = new RelayClockHeader(clock, QStringLiteral("Relay 1 — 10m Air Pistol"), {}, {}, &host);
        header->resize(1280, 64);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Set after the window is exposed, so the header must react to a change rather than merely
        // read the state at construction.
        clock.set(state);

        // The armed strip says why nothing counts down yet, in its own words beside the dimmed clock.
        QCOMPARE(header->armedNote()->isVisible(), armedStrip);
        QCOMPARE(header->armedNote()->text(), QStringLiteral("starts with first lane"));
        // Found by object name, so that name in the header has to stay in step with this string.
        auto* time = header->findChild<QLabel*>(QStringLiteral("relayClockTime"));
        QVERIFY(!time->text().contains(QStringLiteral("starts")));
        // Running, a dot in the phase's colour breathes while the clock goes and stands still paused.
        QCOMPARE(header->statusDot()->isVisible(), !armedStrip);
        if (!armedStrip) {
            QCOMPARE(header->statusDot()->colour(), dot);
            QCOMPARE(header->statusDot()->isPulsing(), pulsing);
            if (!pulsing) {
                // A stopped dot must return to full opacity, not freeze at whatever faded step the
                // pulse had reached.
                QCOMPARE(header->statusDot()->opacity(), 1.0);
            }
        }
        if (button.isEmpty()) {
            QVERIFY(header->pauseButton()->isHidden() && header->resumeButton()->isHidden());
            return;
        }
        // RESUME is the filled green face; PAUSE an orange outline on the strip; each with its sign.
        QPushButton* shown
            = button == QLatin1String("PAUSE") ? header->pauseButton() : header->resumeButton();
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->text(), button);
        // The kit's painted sign, not the style's own (drawn dark, or not at all, on the strip).
        const bool pause = button == QLatin1String("PAUSE");
        const QColor ink = pause ? QColor(0xFF, 0x6B, 0x35) : tarvex::shell::readableTextOn(QColor(0x3F, 0xB9, 0x50));
        // QIcon has no equality operator, so both icons are rendered at 18 by 18 and compared
        // pixel by pixel.
        QCOMPARE(shown->icon().pixmap(18, 18).toImage(),
            tarvex::shell::kitIcon(pause ? tarvex::shell::KitIcon::pause : tarvex::shell::KitIcon::play, ink, 18)
                .pixmap(18, 18)
                .toImage());
        const QImage face = shown->grab().toImage();
        // Four pixels in at mid-height lies past the border and left of the centre, so it samples
        // the fill. The top middle pixel samples the border, away from the corners.
        const QColor inside = face.pixelColor(4, face.height() / 2);
        const QColor edge = face.pixelColor(face.width() / 2, 0);
        if (button == QLatin1String("RESUME")) {
            QCOMPARE(inside, QColor(0x3F, 0xB9, 0x50));
        } else {
            QCOMPARE(edge, QColor(0xFF, 0x6B, 0x35));
            QVERIFY(inside != QColor(0xFF, 0x6B, 0x35));
        }
    }

    void loadGaugeCountsEveryConnection()
    {
        ServerLoadGauge gauge;
        // 150 + 20 + 20 = 190, so all three kinds of connection count towards the 200, and the dot
        // is red.
        gauge.setCounts(150, 20, 20);
        QCOMPARE(gauge.text(), QStringLiteral("Server Load: 190 / 200"));
        QCOMPARE(gauge.dotColour(), QColor(0xF8, 0x51, 0x49));
        QCOMPARE(gauge.toolTip(), QStringLiteral("Targets: 150 · TVs: 20 · Lane Displays: 20"));
        // 159 of 200 is 79.5 %, still green, so the colour changes somewhere above 159 and no
        // later than 190.
        gauge.setCounts(159, 0, 0);
        QCOMPARE(gauge.dotColour(), QColor(0x3F, 0xB9, 0x50));
    }

    void missingPrimaryWarningAsksBeforeLoading_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answer");
        QTest::newRow("load anyway") << "Load Anyway" << true;
        QTest::newRow("cancel") << "Cancel" << false;
    }
    void missingPrimaryWarningAsksBeforeLoading()
    {
        QFETCH(QString, button);
        QFETCH(bool, answer);
        QWidget window;
        window.resize(800, 600);
        window.show();
        // Stays empty until the prompt is answered, which keeps "no answer yet" apart from a false
        // answer.
        std::optional<bool> result;
        // A named list: GCC 12 cannot build a braced list of literals inside a co_await expression.
        const QStringList missing { QStringLiteral("L3 Anna"), QStringLiteral("L4 Ben") };
        // Everything is passed as a parameter, not captured: the lambda object dies at the end of
        // this statement, while parameters live in the coroutine frame across the wait.
        auto asking = [](QWidget* where, QStringList lanes, std::optional<bool>& out) -> QCoro::Task<> {
            out = co_await confirmMissingPrimaryDisplays(where, lanes);
        }(&window, missing, result);
        QLabel* title = nullptr;
        // The prompt may appear only after events are processed, so the title is polled for and
        // kept once found.
        QVERIFY(tarvex::test::waitUntil([&] {
            return (title = window.findChild<QLabel*>(QStringLiteral("missingPrimaryTitle"))) != nullptr;
        }));
        QCOMPARE(title->text(), QStringLiteral("2 lanes have no Primary Lane Display"));
        // Buttons are matched by caption. If none matches, nothing is clicked and the wait below
        // fails.
        for (QPushButton* candidate : window.findChildren<QPushButton*>()) {
            if (candidate->text() == button) {
                QTest::mouseClick(candidate, Qt::LeftButton);
            }
        }
        QVERIFY(tarvex::test::waitUntil([&] { return result.has_value(); }));
        QCOMPARE(*result, answer);
    }

    void emptyListIsNotAsked()
    {
        QWidget window;
        // waitFor turns the event loop until the task finishes, so a prompt waiting for a click
        // would hang here.
        QVERIFY(!QCoro::waitFor(confirmMissingPrimaryDisplays(&window, {})));
        QVERIFY(window.findChildren<shell::ModalOverlay*>().isEmpty());
    }
};

// The Q_OBJECT class lives in a .cpp, so its moc output has to be included below, after the class
// definition.
TARVEX_TEST_MAIN(tst_RangeStatusViews)
#include "tst_range_status_views.moc"
