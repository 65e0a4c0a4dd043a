/*
 * Checks the connection panel by itself and as it floats over an anchor widget. Tests that build a
 * ConnectionPanel directly look at what it offers for a given mode, link state and target. Tests
 * that call openConnectionPanel() look at where it is placed, whether its buttons fit and how it
 * closes. Recorder supplies the callbacks and notes which of them ran, so a test can tell a panel
 * that was merely closed from one that also acted.
 */
#include "target/tests/task_runner.h"
#include "target/ui/connection/anchored_panel.h"
#include "target/ui/connection/connection_panel.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"

#include "tests/support/test_runner.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace tarvex::target;
using tarvex::test::waitUntil;

namespace
{

// Device info for a target linked at the address. Name and model stay unset unless given, so a
// test can show the panel a target it knows little about.
DeviceInfoPtr infoAt(const QString& address, std::optional<QString> name = std::nullopt,
    std::optional<qint64> model = std::nullopt)
{
    auto info = std::make_shared<DeviceInfo>();
    info->connectionIp = address;
    info->name = std::move(name);
    info->model = model;
    return info;
}

// Keeps the names of the actions in the order they ran, and the last mode asked for. The callbacks
// hold a pointer to the Recorder, so it must still exist whenever a panel calls one.
struct Recorder {
    QStringList ran;
    std::optional<NetworkMode> mode;

    ConnectionPanelActions actions(bool connected)
    {
        ConnectionPanelActions a;
        a.changeMode = [this](NetworkMode m) {
            ran.append(QStringLiteral("mode"));
            mode = m;
        };
        a.scan = [this] { ran.append(QStringLiteral("scan")); };
        a.saved = [this] { ran.append(QStringLiteral("saved")); };
        a.disconnect = [this] { ran.append(QStringLiteral("disconnect")); };
        // The set depends on the link: connecting and resetting are given only without one, WiFi
        // setup only with one. The four above are set in both cases.
        if (!connected) {
            a.connectDirect = [this] { ran.append(QStringLiteral("connect")); };
            a.resetToDefault = [this] { ran.append(QStringLiteral("reset")); };
        } else {
            a.wifiSetup = [this] { ran.append(QStringLiteral("wifi")); };
        }
        return a;
    }
};

} // namespace

class tst_ConnectionPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theActionRowFollowsModeAndLink_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QStringList>("actions");
        // Direct mode offers no Scan or Saved, and its Connect is gone once linked. A link adds
        // Disconnect and WiFi Setup at the end of the row. The lists are compared in order, so a
        // swapped pair fails too.
        QTest::newRow("direct, connected")
            << int(NetworkMode::direct) << true << QStringList { "Disconnect", "WiFi Setup" };
        QTest::newRow("direct, not connected")
            << int(NetworkMode::direct) << false << QStringList { "Connect" };
        // The recorder sets connectDirect here as well, yet no Connect appears: the mode rules it
        // out, not a missing callback.
        QTest::newRow("range, not connected")
            << int(NetworkMode::range) << false << QStringList { "Scan", "Saved" };
        QTest::newRow("lan, connected")
            << int(NetworkMode::lan) << true << QStringList { "Scan", "Saved", "Disconnect", "WiFi Setup" };
    }

    void theActionRowFollowsModeAndLink()
    {
        QFETCH(int, mode);
        QFETCH(bool, connected);
        QFETCH(QStringList, actions);
        Recorder r;
        // The device info is passed only with a link, and the target card must follow the link in
        // the same way.
        ConnectionPanel panel(connected ? infoAt(QStringLiteral("10.109.109.101")) : nullptr, connected,
            QStringLiteral("10.109.109.101"), static_cast<NetworkMode>(mode), r.actions(connected));
        QCOMPARE(panel.actionTexts(), actions);
        QCOMPARE(panel.showsTargetCard(), connected);
        // The reset to the default direct target is offered in every mode, only while not connected.
        auto* reset = panel.findChild<QPushButton*>(QStringLiteral("connectionPanelResetDefault"));
        QCOMPARE(reset != nullptr, !connected);
        // The reset button is not part of actionTexts(), so it is looked up by name. One click
        // must both ask for the panel to be closed and run this single action.
        if (reset) {
            QCOMPARE(reset->text(), QStringLiteral("Reset to Default"));
            bool closed = false;
            connect(&panel, &ConnectionPanel::closeRequested, this, [&] { closed = true; });
            reset->click();
            QVERIFY(closed);
            QCOMPARE(r.ran, QStringList { QStringLiteral("reset") });
        }
    }

    void theTargetCardNamesTheLinkedTarget()
    {
        Recorder r;
        // With full device info the given name is the title, and model 3 reads Rifle.
        ConnectionPanel named(infoAt(QStringLiteral("10.109.109.101"), QStringLiteral("Lane 1"), 3), true,
            QStringLiteral("10.109.109.101"), NetworkMode::lan, r.actions(true));
        QCOMPARE(named.targetTitle(), QStringLiteral("Lane 1"));
        QCOMPARE(
            named.findChild<QLabel*>(QStringLiteral("connectionPanelBadge"))->text(), QStringLiteral("LAN"));
        // The mode reads on its colour (white read at 4.2 : 1 on the LAN's violet).
        auto* badge = named.findChild<QLabel*>(QStringLiteral("connectionPanelBadge"));
        // The rect is drawn in by 4 px at the sides and 2 px at top and bottom, so the badge's
        // outer edge is left out of the measurement. The 4.2 named above would fail the 4.5 asked
        // for here.
        const double onMode = tarvex::test::drawnContrastWithin(*badge, badge->rect().adjusted(4, 2, -4, -2));
        QVERIFY2(onMode >= 4.5, qPrintable(QString::number(onMode)));
        QCOMPARE(named.findChild<QLabel*>(QStringLiteral("connectionPanelModel"))->text(),
            QStringLiteral("Rifle"));

        ConnectionPanel unnamed(
            nullptr, true, QStringLiteral("10.109.109.112"), NetworkMode::lan, r.actions(true));
        QCOMPARE(unnamed.targetTitle(), QStringLiteral("Lane012"));
        QCOMPARE(unnamed.findChild<QLabel*>(QStringLiteral("connectionPanelBadge"))->text(),
            QStringLiteral("DIRECT"));
        QVERIFY(!unnamed.findChild<QLabel*>(QStringLiteral("connectionPanelModel")));
    }

    void theLiveModeTileCarriesADot()
    {
        Recorder r;
        ConnectionPanel panel(infoAt(QStringLiteral("192.168.1.50")), true, QStringLiteral("192.168.1.50"),
            NetworkMode::direct, r.actions(true));
        QCOMPARE(panel.liveMode(), std::optional<NetworkMode>(NetworkMode::range));
        auto* range = panel.findChild<QPushButton*>(QStringLiteral("connectionPanelMode_RANGE"));
        auto* direct = panel.findChild<QPushButton*>(QStringLiteral("connectionPanelMode_DIRECT"));
        QVERIFY(range->property("live").toBool());
        QVERIFY(range->findChild<QLabel*>(QStringLiteral("connectionPanelLiveDot")));
        QVERIFY(direct->property("selected").toBool());
        QVERIFY(!direct->findChild<QLabel*>(QStringLiteral("connectionPanelLiveDot")));
    }

    void everyActionClosesThePanelFirst()
    {
        QWidget window;
        window.resize(900, 700);
        auto* anchor = new QWidget(&window);
        anchor->setGeometry(300, 400, 160, 40);
        window.show();
        Recorder r;
        bool closed = false;
        bool closedBeforeAction = false;
        ConnectionPanelActions actions = r.actions(false);
        // Replaces the recorder's changeMode with one that looks at the panel at the moment it is
        // called, so the order of closing and acting is seen from inside the action.
        actions.changeMode = [&](NetworkMode mode) {
            // A closed panel may be deleted already or still be waiting for its deletion, so both
            // states count as closed.
            closedBeforeAction = window.findChild<AnchoredPanel*>() == nullptr
                || window.findChild<AnchoredPanel*>()->isClosed();
            r.mode = mode;
        };
        // The task runs at once up to its first wait, so the panel already exists when this
        // returns and findChild() needs no turn of the event loop.
        QCoro::connect(openConnectionPanel(anchor, nullptr, false, QStringLiteral("192.168.109.109"),
                           NetworkMode::direct, actions),
            &window, [&] { closed = true; });
        auto* panel = window.findChild<ConnectionPanel*>();
        QVERIFY(panel);
        // Opened 200 px and a spacing unit above the bar, left edges aligned.
        QCOMPARE(panel->geometry().left(), 300);
        QCOMPARE(panel->geometry().top(), 400 - 200 - 8);
        panel->findChild<QPushButton*>(QStringLiteral("connectionPanelMode_LAN"))->click();
        QVERIFY(waitUntil([&] { return closed; }));
        QVERIFY(closedBeforeAction);
        QCOMPARE(r.mode, std::optional<NetworkMode>(NetworkMode::lan));
    }

    // Every action reads whole as the panel opens, the row of a connected LAN target included.
    void noActionIsCutWhenItOpens_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("connected");
        QTest::newRow("lan, connected") << int(NetworkMode::lan) << true;
        QTest::newRow("range, connected") << int(NetworkMode::range) << true;
        QTest::newRow("direct, not connected") << int(NetworkMode::direct) << false;
    }

    void noActionIsCutWhenItOpens()
    {
        QFETCH(int, mode);
        QFETCH(bool, connected);
        QWidget window;
        window.resize(1280, 800);
        auto* anchor = new QWidget(&window);
        anchor->setGeometry(300, 400, 160, 40);
        window.show();
        Recorder r;
        QCoro::connect(
            openConnectionPanel(anchor, connected ? infoAt(QStringLiteral("10.109.109.101")) : nullptr,
                connected, QStringLiteral("10.109.109.101"), static_cast<NetworkMode>(mode),
                r.actions(connected)),
            &window, [] {});
        auto* panel = window.findChild<ConnectionPanel*>();
        QVERIFY(panel);
        // Layouts settle through posted LayoutRequest events. Sending them now gives the buttons
        // their widths without running the loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QPushButton* button : panel->findChildren<QPushButton*>()) {
            // Hidden buttons and those without text have no words to cut.
            if (!button->isVisible() || button->text().isEmpty()) {
                continue;
            }
            // The message names the button and both widths, so a failing row tells which word was
            // cut and by how much.
            QVERIFY2(button->width() >= button->minimumSizeHint().width(),
                qPrintable(QStringLiteral("%1: %2 < %3")
                               .arg(button->text())
                               .arg(button->width())
                               .arg(button->minimumSizeHint().width())));
        }
    }

    // 200 units and one spacing unit above the bar while that leaves it below the window's top edge,
    // else one spacing unit under the bar.
    void itOpensAboveTheBarUnlessThatReachesTheTop_data()
    {
        QTest::addColumn<int>("anchorTop");
        QTest::addColumn<int>("top");
        // 300 - 200 - 8 = 92, well inside the window.
        QTest::newRow("room above") << 300 << 92;
        // 209 - 208 = 1 is the smallest top that still opens above the bar.
        QTest::newRow("one unit to spare") << 209 << 1;
        // 208 - 208 = 0 would touch the window's edge, so the panel goes under the bar: 208 + 40
        // for the bar's height + 8 = 256.
        QTest::newRow("at the top edge") << 208 << 256;
        // 20 - 208 is negative, so again under the bar: 20 + 40 + 8 = 68.
        QTest::newRow("near the top") << 20 << 68;
    }
    void itOpensAboveTheBarUnlessThatReachesTheTop()
    {
        QFETCH(int, anchorTop);
        QFETCH(int, top);
        QWidget window;
        window.resize(900, 700);
        auto* anchor = new QWidget(&window);
        anchor->setGeometry(20, anchorTop, 160, 40);
        window.show();
        Recorder r;
        bool closed = false;
        QCoro::connect(openConnectionPanel(anchor, nullptr, false, QStringLiteral("192.168.109.109"),
                           NetworkMode::range, r.actions(false)),
            &window, [&] { closed = true; });
        auto* floating = window.findChild<AnchoredPanel*>();
        QVERIFY(floating);
        QCOMPARE(floating->content()->geometry().top(), top);
        // The left edge follows the anchor on either side of the bar.
        QCOMPARE(floating->content()->geometry().left(), 20);
        // The press outside ends the panel's task, so its callback has run before the locals it
        // refers to go out of scope.
        QTest::mouseClick(floating, Qt::LeftButton, {}, QPoint(850, 650));
        QVERIFY(waitUntil([&] { return closed; }));
    }

    void aPressOutsideClosesIt()
    {
        QWidget window;
        window.resize(900, 700);
        auto* anchor = new QWidget(&window);
        anchor->setGeometry(20, 20, 160, 40);
        window.show();
        Recorder r;
        bool closed = false;
        QCoro::connect(openConnectionPanel(anchor, nullptr, false, QStringLiteral("192.168.109.109"),
                           NetworkMode::range, r.actions(false)),
            &window, [&] { closed = true; });
        auto* floating = window.findChild<AnchoredPanel*>();
        QVERIFY(floating);
        // Too close to the top: it opens under the bar, one spacing unit below it.
        QCOMPARE(floating->content()->geometry().top(), 68);
        QTest::mouseClick(floating, Qt::LeftButton, {}, QPoint(850, 650));
        QVERIFY(waitUntil([&] { return closed; }));
        // Closing by a press outside must run none of the panel's actions.
        QVERIFY(r.ran.isEmpty());
    }
};

TARVEX_TEST_MAIN(tst_ConnectionPanel)
#include "tst_connection_panel.moc"
