#include "range/finals_ui/finals_connect_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "range/competition_ui/competition_ui_support.h"
#include "range/controller/target_socket_io.h"
#include "range/controller/tests/controller_fixture.h"
#include "target/connection/tests/loopback_scan.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range::finals_ui;
using tarvex::Json;
using tarvex::test::FakeTarget;

namespace
{

// Targets on loopback, found by a real scan and connected by the real controller.
struct ConnectRig {
    target::test::LoopbackScan scanHome;
    std::unique_ptr<range::test::ControllerFixture> range;
    QWidget window;
    shell::Navigator* nav = new shell::Navigator(&window);
    std::shared_ptr<bool> answer = std::make_shared<bool>(false);
    std::shared_ptr<bool> closed = std::make_shared<bool>(false);

    // Hosts from .31 up: a target whose name a loaded machine's probe missed takes the lane of its
    // address, and that must be no lane of the final.
    FakeTarget& target(int lane, int host, FakeTarget::LockMode lock = FakeTarget::LockMode::grant)
    {
        FakeTarget& t = scanHome.addTarget(QStringLiteral("127.0.0.%1").arg(host),
            QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0')));
        t.setLockMode(lock);
        return t;
    }

    FinalsConnectScreen* open(const QList<int>& finalists)
    {
        // A connect probes its target first; a loaded machine must not make a live target look offline.
        target::NetworkScanTiming timing = target::test::scaledScanTiming();
        timing.probeConnectTimeoutMs = 2000;
        timing.probeReplyTimeoutMs = 2000;
        scanHome.make(timing);
        range::ControllerTiming controllerTiming = range::test::fastControllerTiming();
        // The admission's windows as the protocol has them: every target here answers, so they
        // cost nothing, and the fakes share this process's loop, which a loaded machine slows.
        controllerTiming.links.echoWindowMs = range::TargetLinkTiming {}.echoWindowMs;
        controllerTiming.links.ackTimeoutMs = range::TargetLinkTiming {}.ackTimeoutMs;
        range = std::make_unique<range::test::ControllerFixture>(controllerTiming, scanHome);
        window.resize(1280, 800);
        nav->resize(1280, 800);
        window.show();
        nav->push(new QWidget);
        FinalsConnectServices services;
        services.controller
            = std::shared_ptr<range::ControllerService>(range->controller.get(), [](auto*) {});
        services.scan = scanHome.scan.get();
        services.tickMs = 60;
        auto* screen = new FinalsConnectScreen(services, finalists, QStringLiteral("10m Air Pistol Final"));
        [](QWidget* context, QWidget* pushed, std::shared_ptr<bool> answer,
            std::shared_ptr<bool> closed) -> QCoro::Task<> {
            *answer = co_await range::contest::pushAndWait(context, pushed);
            *closed = true;
        }(nav->widget(0), screen, answer, closed);
        return screen;
    }

    ~ConnectRig()
    {
        while (nav->count() > 0) {
            QWidget* w = nav->widget(0);
            nav->removeWidget(w);
            delete w;
        }
        tarvex::test::spinFor(20);
    }

    QString text(const QString& name)
    {
        auto* top = nav->top();
        auto* label = top ? top->findChild<QLabel*>(name) : nullptr;
        if (label) {
            return label->text();
        }
        auto* button = top ? top->findChild<QPushButton*>(name) : nullptr;
        return button ? button->text() : QString();
    }

    // The screen builds its content afresh as targets come and go, and a fresh button is shown only on
    // the next turn of the loop: a click must wait for the shown one, or it falls on a hidden copy.
    bool click(const QString& name)
    {
        QPushButton* button = nullptr;
        const bool shown = tarvex::test::waitUntil([&] {
            button = nav->top() ? nav->top()->findChild<QPushButton*>(name) : nullptr;
            return button != nullptr && button->isVisible() && button->isEnabled();
        });
        if (shown) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        return shown;
    }

    QList<int> connected() const
    {
        QList<int> lanes;
        for (const range::LaneState& lane : range->controller->lanes().getConnectedLanes()) {
            lanes << int(lane.lane);
        }
        std::sort(lanes.begin(), lanes.end());
        return lanes;
    }

    QString snackText()
    {
        auto* messenger = shell::SnackBarMessenger::of(&window);
        return messenger && messenger->isShowing() ? messenger->currentText() : QString();
    }
};

} // namespace

class tst_FinalsConnectScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theViewCountsFinalistsSparesAndTheStart_data()
    {
        QTest::addColumn<QList<int>>("connected");
        QTest::addColumn<QList<int>>("discovered");
        QTest::addColumn<int>("k");
        QTest::addColumn<QList<int>>("spares");
        QTest::addColumn<int>("connectAll");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("tone");
        using Tone = FinalsConnectView::StartTone;
        QTest::newRow("none") << QList<int> {} << QList<int> { 1, 0 } << 0 << QList<int> {} << 1
                              << "CONNECT FINALIST TARGETS TO START" << int(Tone::disabled);
        QTest::newRow("six of eight")
            << QList<int> { 1, 2, 3, 4, 5, 6 } << QList<int> { 1, 2, 3, 4, 5, 6, 7, 12 } << 6 << QList<int> {}
            << 2 << "START WITH 6 OF 8 LANES" << int(Tone::orange);
        QTest::newRow("all with spares")
            << QList<int> { 12, 1, 2, 3, 4, 5, 6, 7, 8, 9 } << QList<int> { 12, 12 } << 8
            << QList<int> { 9, 12 } << 0 << "START FINAL — ALL 8 LANES LIVE" << int(Tone::green);
    }

    void theViewCountsFinalistsSparesAndTheStart()
    {
        QFETCH(QList<int>, connected);
        QFETCH(QList<int>, discovered);
        QFETCH(int, k);
        QFETCH(QList<int>, spares);
        QFETCH(int, connectAll);
        QFETCH(QString, start);
        QFETCH(int, tone);
        const FinalsConnectView view = finalsConnectView({ 1, 2, 3, 4, 5, 6, 7, 8 }, connected, discovered);
        QCOMPARE(view.connectedFinalists, k);
        QCOMPARE(view.finalists, 8);
        QCOMPARE(view.spares, spares);
        QCOMPARE(view.connectAll, connectAll);
        QCOMPARE(view.startLabel, start);
        QCOMPARE(int(view.startTone), tone);
    }

    void theTickConnectsFinalistLanesButNeverASpare()
    {
        ConnectRig rig;
        for (int lane = 1; lane <= 6; ++lane) {
            rig.target(lane, 30 + lane);
        }
        rig.target(12, 42);
        rig.open({ 1, 2, 3, 4, 5, 6, 7, 8 });
        QVERIFY(tarvex::test::waitUntil([&] { return rig.connected().size() == 6; }, 10000));
        QCOMPARE(rig.connected(), (QList<int> { 1, 2, 3, 4, 5, 6 }));
        QVERIFY(tarvex::test::waitUntil([&] {
            return rig.text(QStringLiteral("startButton")) == QStringLiteral("START WITH 6 OF 8 LANES");
        }));
        QCOMPARE(rig.text(QStringLiteral("finalistPanelTitle")),
            QStringLiteral("FINALIST LANES — 6 of 8 connected"));
        // Each target card leads with the kit's painted sign: a check once linked, else a target.
        QList<QLabel*> marks;
        QVERIFY(tarvex::test::waitUntil([&] {
            marks.clear();
            for (QLabel* mark : rig.nav->top()->findChildren<QLabel*>(QStringLiteral("cardIcon"))) {
                if (mark->isVisible()) {
                    marks << mark;
                }
            }
            return !marks.isEmpty();
        }));
        for (QLabel* mark : marks) {
            QVERIFY(mark->text().isEmpty() && !mark->pixmap().isNull());
        }
        // The finalist chips: a linked lane's check is painted, its chip says the lane alone.
        QCOMPARE(rig.text(QStringLiteral("laneChip_1")), QStringLiteral("L1"));
        auto* check = rig.nav->top()->findChild<QLabel*>(QStringLiteral("laneChipSign_1"));
        QVERIFY(check != nullptr && !check->pixmap().isNull());
        QVERIFY(!tarvex::test::holdsPictureCharacter(rig.text(QStringLiteral("laneChip_7"))));
        // The scan finds the spare in its own time; the count settles once it has.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return rig.text(QStringLiteral("connectAllButton")) == QStringLiteral("CONNECT ALL (1)"); }));
        // A few more ticks leave the spare alone.
        tarvex::test::spinFor(300);
        QCOMPARE(rig.connected().size(), 6);
        QVERIFY(rig.click(QStringLiteral("connectAllButton")));
        QVERIFY(tarvex::test::waitUntil([&] { return rig.connected().contains(12); }, 10000));
        QVERIFY(tarvex::test::waitUntil([&] {
            return rig.text(QStringLiteral("sparesLine"))
                == QStringLiteral("Spares connected (mid-final swap pool): L12");
        }));
        QVERIFY(rig.click(QStringLiteral("startButton")));
        QVERIFY(tarvex::test::waitUntil([&] { return *rig.closed; }));
        QVERIFY(*rig.answer);
        QCOMPARE(rig.connected().size(), 7);
    }

    // A target on both links answers the scan on each: it is linked once, shown on one card, and its
    // other link is never dialled, so no refusal is reported for it.
    void aTargetOnBothLinksIsOneFinalist()
    {
        ConnectRig rig;
        // One target on its Ethernet link (.33) and its station link (.53), each reply naming both.
        Json echo = FakeTarget::defaultEchoReply();
        echo["NAME"] = "Lane 03";
        echo["ETH_IP"] = "127.0.0.33";
        echo["ETH_LINK"] = 1;
        echo["STA_IP"] = "127.0.0.53";
        echo["STA_CONNECTED"] = 1;
        QList<FakeTarget*> links { &rig.target(3, 33), &rig.target(3, 53) };
        for (FakeTarget* link : links) {
            link->setEchoReply(echo);
        }
        rig.open({ 3 });
        QVERIFY(tarvex::test::waitUntil([&] { return rig.connected() == QList<int> { 3 }; }, 10000));
        QVERIFY(tarvex::test::waitUntil([&] {
            return rig.text(QStringLiteral("finalistPanelTitle"))
                == QStringLiteral("FINALIST LANES — 1 of 1 connected");
        }));
        // Further ticks and a fresh scan that hears both links again.
        QCoro::waitFor(rig.scanHome.scan->startScan());
        tarvex::test::spinFor(300);
        const QString dialled = range::targetKeyHost(*rig.range->controller->lanes().getLane(3)->targetIp);
        QList<QString> cards;
        for (QWidget* card : rig.nav->top()->findChildren<QWidget*>()) {
            if (card->objectName().startsWith(QStringLiteral("targetCard_")) && card->isVisible()) {
                cards << card->objectName();
            }
        }
        QCOMPARE(cards, (QList<QString> { QStringLiteral("targetCard_") + dialled }));
        FakeTarget* other = links[0]->host() == dialled ? links[1] : links[0];
        QCOMPARE(other->countReceived(QStringLiteral("{\"CTRL_LOCK\":1}")), 0);
        QVERIFY2(
            !rig.snackText().startsWith(QStringLiteral("Could not connect")), qPrintable(rig.snackText()));
        QCOMPARE(rig.text(QStringLiteral("connectAllButton")), QStringLiteral("CONNECT ALL (0)"));
    }

    void aRefusedTargetIsNamedAndOfferedAgain()
    {
        ConnectRig rig;
        rig.target(3, 33, FakeTarget::LockMode::refuse);
        FinalsConnectScreen* screen = rig.open({ 3 });
        QVERIFY(tarvex::test::waitUntil(
            [&] { return rig.snackText() == QStringLiteral("Could not connect Lane 3 (127.0.0.33)."); },
            10000));
        QVERIFY(tarvex::test::waitUntil([&] { return screen->connecting().isEmpty(); }, 10000));
        QVERIFY(rig.connected().isEmpty());
        QCOMPARE(
            rig.text(QStringLiteral("startButton")), QStringLiteral("CONNECT FINALIST TARGETS TO START"));
        // The start leads with the kit's painted trophy, not a trophy character.
        auto* start = screen->findChild<QPushButton*>(QStringLiteral("startButton"));
        QVERIFY(start != nullptr && !start->icon().isNull());
    }

    // A spare target that stopped stays listed after the scan it did not answer, marked, and its
    // CONNECT says that it only tries once more.
    void aStoppedSpareIsListedAsNotAnswering()
    {
        ConnectRig rig;
        rig.target(3, 33);
        FakeTarget& spare = rig.target(5, 35);
        rig.open({ 3 });
        QVERIFY(tarvex::test::waitUntil([&] { return rig.connected() == QList<int> { 3 }; }, 10000));
        QVERIFY(tarvex::test::waitUntil(
            [&] { return rig.text(QStringLiteral("cardConnect")) == QStringLiteral("CONNECT"); }, 10000));
        spare.refuseConnections();
        spare.setAnnounce(std::nullopt);
        QCoro::waitFor(rig.scanHome.scan->startScan());
        QVERIFY(tarvex::test::waitUntil(
            [&] { return rig.text(QStringLiteral("cardConnect")) == QStringLiteral("TRY CONNECT"); }, 10000));
        QCOMPARE(rig.text(QStringLiteral("cardNotAnswering")), QStringLiteral("NOT ANSWERING"));
    }

    void leavingAnswersNoAndKeepsTheConnections()
    {
        ConnectRig rig;
        rig.target(1, 31);
        rig.open({ 1, 2 });
        QVERIFY(tarvex::test::waitUntil([&] { return rig.connected() == QList<int> { 1 }; }, 10000));
        rig.nav->pop();
        QVERIFY(tarvex::test::waitUntil([&] { return *rig.closed; }));
        QVERIFY(!*rig.answer);
        QCOMPARE(rig.connected(), QList<int> { 1 });
    }
};

TARVEX_TEST_MAIN(tst_FinalsConnectScreen)
#include "tst_finals_connect_screen.moc"
