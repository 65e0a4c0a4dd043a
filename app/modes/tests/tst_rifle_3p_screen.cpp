#include "modes/finals_3p_controller.h"
#include "modes/rifle_3p_controller.h"
#include "modes/tests/solo_screen_home.h"
#include "shell/ui/bundled_fonts.h"
#include "solo/screen/phase_timer.h"

#include <QPushButton>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using modes::Rifle3PController;
using modes::test::SoloScreenHome;
using training::MatchMode;
using training::RiflePosition;

class tst_Rifle3PScreen : public QObject
{
    Q_OBJECT

    static Rifle3PController* rifleOf(solo::HomeScreen* screen)
    {
        return dynamic_cast<Rifle3PController*>(screen->controller().rifle3PController());
    }

    // The shown widget of that name in the window, if any.
    template <typename T = QWidget> static T* shown(QWidget& window, const QString& name)
    {
        for (T* widget : window.findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    // A rounded chip, badge or button: its corner is not filled, the middle of its top edge is.
    static bool drawnRounded(QWidget* widget, const QColor& fill)
    {
        // Seen in its parent: its own picture fills its whole box with its background first.
        const QImage image = widget->parentWidget()->grab(widget->geometry()).toImage();
        const QColor corner = image.pixelColor(0, 0);
        const QColor edge = image.pixelColor(image.width() / 2, 1);
        return edge.rgb() == fill.rgb() && (corner.alpha() < 128 || corner.rgb() != fill.rgb());
    }

private Q_SLOTS:
    // The program's own faces: the chips' heights follow them.
    void initTestCase() { shell::registerBundledFonts(); }

    // The screen's time left follows the 3-position final's clock while it is shown, and no longer
    // once it is not.
    void theTimeLeftFollowsTheFinalWhileTheScreenIsShown()
    {
        SoloScreenHome h(training::EventType::rifle3P50m);
        Json echo = tarvex::test::FakeTarget::defaultEchoReply();
        echo["MODEL"] = 3;
        h.target.setEchoReply(echo);
        solo::HomeScreen* screen = h.startMatch(MatchMode::finals);
        QVERIFY(screen);
        solo::HomeScreenController& controller = screen->controller();
        auto* final3P = dynamic_cast<modes::Finals3PController*>(controller.rifle3PFinalsController());
        QVERIFY(final3P);
        h.wait(3);
        QVERIFY(final3P->remaining() > std::chrono::seconds(0));
        QCOMPARE(controller.state.timeLeft, final3P->remaining());
        const std::chrono::seconds shown = controller.state.timeLeft;
        controller.match().setShown(false);
        h.wait(5);
        QVERIFY(final3P->remaining() != shown);
        QCOMPARE(controller.state.timeLeft, shown);
        controller.match().setShown(true);
    }

    // The end of the kneeling shots stops the shooter on the change card; Skip Sighting asks first and
    // Cancel leaves the sighting on; Start Sighting shows the prone sighting with its Start Match
    // button, which starts the prone match. The chip, the card's badges and the button are drawn
    // rounded (a radius over half their height was dropped and drew them square).
    void aChangeOfPositionIsAnsweredOnItsCard()
    {
        SoloScreenHome h(training::EventType::rifle3P50m);
        Json echo = tarvex::test::FakeTarget::defaultEchoReply();
        echo["MODEL"] = 3;
        h.target.setEchoReply(echo);
        solo::HomeScreen* screen = h.startMatch(MatchMode::match40);
        QVERIFY(screen);
        solo::HomeScreenController& controller = screen->controller();
        Rifle3PController* rifle = rifleOf(screen);
        QVERIFY(rifle);
        if (controller.state.phase == training::MatchPhase::sighting) {
            controller.phaseTimer().skipPhase();
        } else {
            rifle->endInitialSighting();
        }
        const QColor green(0x3F, 0xB9, 0x50);
        QVERIFY(
            QTest::qWaitFor([&] { return shown(h.window, QStringLiteral("riflePositionChip")) != nullptr; }));
        for (int shot = 0; shot < rifle->targetFor(RiflePosition::kneeling); ++shot) {
            QVERIFY(h.fire(screen));
        }
        QVERIFY(QTest::qWaitFor(
            [&] { return shown(h.window, QStringLiteral("positionChangeCard")) != nullptr; }));
        QVERIFY(drawnRounded(shown(h.window, QStringLiteral("timerRunningBadge")), QColor(0xFF, 0x98, 0x00)));
        QVERIFY(drawnRounded(shown(h.window, QStringLiteral("completedBadge")), green));
        QVERIFY(drawnRounded(shown(h.window, QStringLiteral("riflePositionChip")), green));

        shown<QPushButton>(h.window, QStringLiteral("skipSightingButton"))->click();
        QVERIFY(QTest::qWaitFor(
            [&] { return shown(h.window, QStringLiteral("skipSightingCancel")) != nullptr; }));
        shown<QPushButton>(h.window, QStringLiteral("skipSightingCancel"))->click();
        QVERIFY(QTest::qWaitFor(
            [&] { return shown(h.window, QStringLiteral("skipSightingCancel")) == nullptr; }));
        QVERIFY(rifle->isSightingPhase());
        QVERIFY(shown(h.window, QStringLiteral("positionChangeCard")) != nullptr);

        shown<QPushButton>(h.window, QStringLiteral("startSightingButton"))->click();
        QVERIFY(QTest::qWaitFor(
            [&] { return shown(h.window, QStringLiteral("positionChangeCard")) == nullptr; }));
        QVERIFY(rifle->isSightingPhase());
        QVERIFY(
            QTest::qWaitFor([&] { return shown(h.window, QStringLiteral("startMatchButton")) != nullptr; }));
        auto* startMatch = shown<QPushButton>(h.window, QStringLiteral("startMatchButton"));
        QVERIFY(drawnRounded(startMatch, green));
        const QRect onWindow(startMatch->mapTo(&h.window, QPoint(0, 0)), startMatch->size());
        QCOMPARE(h.window.width() - onWindow.right() - 1, 16);
        QCOMPARE(h.window.height() - onWindow.bottom() - 1, 16);
        startMatch->click();
        QVERIFY(
            QTest::qWaitFor([&] { return shown(h.window, QStringLiteral("startMatchButton")) == nullptr; }));
        QVERIFY(!rifle->isSightingPhase());
        const int before = SoloScreenHome::matchShots(screen);
        QVERIFY(h.fire(screen));
        QCOMPARE(SoloScreenHome::matchShots(screen), before + 1);
    }

    void aThreePositionsMatchFromTheMatchSelection_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<int>("perPosition");
        QTest::newRow("60 shots") << MatchMode::match60 << 20;
        // The shorter card of the event: 30 shots.
        QTest::newRow("the shorter match") << MatchMode::match40 << 10;
    }
    void aThreePositionsMatchFromTheMatchSelection()
    {
        QFETCH(MatchMode, mode);
        QFETCH(int, perPosition);
        SoloScreenHome h(training::EventType::rifle3P50m);
        // A 50 m rifle target: a 10 m one refuses the event's shots.
        Json echo = tarvex::test::FakeTarget::defaultEchoReply();
        echo["MODEL"] = 3;
        h.target.setEchoReply(echo);
        solo::HomeScreen* screen = h.startMatch(mode);
        QVERIFY(screen);
        solo::HomeScreenController& controller = screen->controller();
        QVERIFY(controller.state.isRifle3PMatch);
        Rifle3PController* rifle = rifleOf(screen);
        QVERIFY(rifle);
        QVERIFY(rifle->isInitialSighting());
        QCOMPARE(rifle->current().targetShotsPerPosition, perPosition);

        // The initial sighting: sighting shots until the screen's sighting ends.
        const int before = SoloScreenHome::allShots(screen);
        h.target.sendShot(2.0, 2.0);
        QVERIFY(
            tarvex::test::waitUntil([&] { return SoloScreenHome::allShots(screen) == before + 1; }, 2000));
        QCOMPARE(SoloScreenHome::matchShots(screen), 0);
        if (controller.state.phase == training::MatchPhase::sighting) {
            controller.phaseTimer().skipPhase();
        } else {
            rifle->endInitialSighting();
        }
        QVERIFY(!rifle->isInitialSighting());

        int fired = 0;
        for (const RiflePosition position :
            { RiflePosition::kneeling, RiflePosition::prone, RiflePosition::standing }) {
            if (position != RiflePosition::kneeling) {
                // The position notice, then a sighting of its own.
                QVERIFY(controller.state.positionChangePending);
                QCOMPARE(controller.state.pendingPosition,
                    std::optional<QString>(training::toStoredName(position)));
                QVERIFY(rifle->isSightingPhase());
                const int all = SoloScreenHome::allShots(screen);
                h.target.sendShot(-1.0, 1.5);
                QVERIFY(tarvex::test::waitUntil(
                    [&] { return SoloScreenHome::allShots(screen) == all + 1; }, 2000));
                QCOMPARE(SoloScreenHome::matchShots(screen), fired);
                QCOMPARE(rifle->current().positionSightingCounts.at(position), 1);
                rifle->startPositionMatch();
                controller.state.positionChangePending = false;
            }
            for (int shot = 0; shot < rifle->targetFor(position); ++shot) {
                QVERIFY2(h.fire(screen), qPrintable(QStringLiteral("shot %1").arg(fired + 1)));
                ++fired;
            }
        }
        // Every shot of the match counts in a position.
        QCOMPARE(fired, controller.preset().shotCount);
        QCOMPARE(rifle->current().totalMatchShots, fired);
        QCOMPARE(rifle->current().position, RiflePosition::standing);
        QVERIFY(tarvex::test::waitUntil(
            [&] { return controller.state.phase == training::MatchPhase::complete; }, 3000));
    }
};

TARVEX_TEST_MAIN(tst_Rifle3PScreen)
#include "tst_rifle_3p_screen.moc"
