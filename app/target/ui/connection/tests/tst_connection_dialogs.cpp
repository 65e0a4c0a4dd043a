#include "target/tests/task_runner.h"
#include "target/ui/connection/connection_dialogs.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include "tests/support/test_runner.h"

using namespace tarvex::target;
using tarvex::target::test::startTask;
using tarvex::test::waitUntil;

namespace
{

DiscoveredDevice found(const QString& ip, const QString& name)
{
    DiscoveredDevice device;
    device.ip = ip;
    device.name = name;
    device.mode = networkModeForIp(ip);
    return device;
}

struct DialogWindow {
    QWidget window;
    DialogWindow()
    {
        window.resize(1000, 760);
        window.show();
    }
    QWidget* find(const char* name) { return window.findChild<QWidget*>(QString::fromLatin1(name)); }
    QString label(QWidget* in, const char* name)
    {
        return in->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
};

} // namespace

class tst_ConnectionDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selectTargetShowsOneTilePerCandidateInOrder()
    {
        DialogWindow w;
        auto result = startTask(showSelectTargetDialog(&w.window,
            { found(QStringLiteral("10.109.109.101"), QStringLiteral("Lane001")),
                found(QStringLiteral("192.168.1.102"), QStringLiteral("Lane002")) }));
        QWidget* dialog = w.find("selectTargetDialog");
        QVERIFY(dialog);
        const QList<QWidget*> tiles = dialog->findChildren<QWidget*>(QStringLiteral("selectTargetTile"));
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(w.label(tiles[0], "selectTargetName"), QStringLiteral("Lane001"));
        QCOMPARE(w.label(tiles[0], "selectTargetDetail"), QStringLiteral("LAN  ·  10.109.109.101"));
        QCOMPARE(w.label(tiles[1], "selectTargetDetail"), QStringLiteral("RANGE  ·  192.168.1.102"));

        QTest::mouseClick(tiles[1], Qt::LeftButton, {}, QPoint(30, 10));
        QVERIFY(waitUntil([&] { return result->has_value(); }));
        QCOMPARE((**result)->ip, QStringLiteral("192.168.1.102"));
    }

    void selectTargetCancelGivesNone()
    {
        DialogWindow w;
        auto result = startTask(
            showSelectTargetDialog(&w.window, { found(QStringLiteral("10.0.0.1"), QStringLiteral("A")) }));
        w.find("selectTargetDialog")->findChild<QPushButton*>(QStringLiteral("selectTargetCancel"))->click();
        QVERIFY(waitUntil([&] { return result->has_value(); }));
        QVERIFY(!result->value().has_value());
    }

    void wifiSetupOpensPrefilledAndTellsTheTargetsNetwork_data()
    {
        QTest::addColumn<bool>("rebootCapable");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("intro");
        QTest::newRow("joined")
            << true << int(TargetWifiStatus::connected) << "Target Wi-Fi: Club"
            << "Connected"
            << "Send your router's WiFi to the target so it can join the network. The target will "
               "reboot to apply.";
        QTest::newRow("saved")
            << false << int(TargetWifiStatus::savedNotConnected) << "Target Wi-Fi: Club"
            << "Saved, but not connected"
            << "Send your router's WiFi to the target so it can join the network. The target will "
               "need a power-cycle to apply.";
        QTest::newRow("none")
            << true << int(TargetWifiStatus::notSet) << "Target Wi-Fi: not set"
            << "No router saved on the target yet."
            << "Send your router's WiFi to the target so it can join the network. The target will "
               "reboot to apply.";
    }

    void wifiSetupOpensPrefilledAndTellsTheTargetsNetwork()
    {
        QFETCH(bool, rebootCapable);
        QFETCH(int, status);
        QFETCH(QString, line);
        QFETCH(QString, word);
        QFETCH(QString, intro);
        DialogWindow w;
        TargetWifiSetupRequest request;
        request.ssid = QStringLiteral("Home");
        request.password = QStringLiteral("kept pass");
        request.rebootCapable = rebootCapable;
        request.targetState.status = static_cast<TargetWifiStatus>(status);
        if (request.targetState.status != TargetWifiStatus::notSet) {
            request.targetState.ssid = QStringLiteral("Club");
        }
        auto result = startTask(showTargetWifiSetupDialog(&w.window, request));
        QWidget* dialog = w.find("targetWifiSetupDialog");
        QVERIFY(dialog);
        QCOMPARE(w.label(dialog, "targetWifiSetupIntro"), intro);
        QCOMPARE(w.label(dialog, "targetWifiSetupStatusLine"), line);
        QCOMPARE(w.label(dialog, "targetWifiSetupStatusWord"), word);
        auto* ssid = dialog->findChild<QLineEdit*>(QStringLiteral("targetWifiSetupSsid"));
        auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("targetWifiSetupPassword"));
        QCOMPARE(ssid->text(), QStringLiteral("Home"));
        QCOMPARE(password->text(), QStringLiteral("kept pass"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        dialog->findChild<QToolButton*>(QStringLiteral("targetWifiSetupEye"))->click();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);

        ssid->setText(QStringLiteral(" New Net "));
        dialog->findChild<QPushButton*>(QStringLiteral("targetWifiSetupApply"))->click();
        QVERIFY(waitUntil([&] { return result->has_value(); }));
        QVERIFY(result->value().has_value());
        QCOMPARE((*result)->value().ssid, QStringLiteral(" New Net "));
        QCOMPARE((*result)->value().password, QStringLiteral("kept pass"));
    }

    void wifiSetupCancelGivesNone()
    {
        DialogWindow w;
        auto result = startTask(showTargetWifiSetupDialog(&w.window, TargetWifiSetupRequest {}));
        w.find("targetWifiSetupDialog")
            ->findChild<QPushButton*>(QStringLiteral("targetWifiSetupCancel"))
            ->click();
        QVERIFY(waitUntil([&] { return result->has_value(); }));
        QVERIFY(!result->value().has_value());
    }

    void theJoiningDialogNamesTheNetworkTwice_data()
    {
        QTest::addColumn<bool>("rebootCapable");
        QTest::addColumn<QString>("text");
        QTest::newRow("station target") << true
                                        << "The target is rebooting and will join \"Club\".\n\nNow connect "
                                           "this tablet to \"Club\", then it will "
                                           "appear in Range mode automatically.";
        QTest::newRow("older target") << false
                                      << "The target is saving WiFi (power-cycle it now) and will join "
                                         "\"Club\".\n\nNow connect this tablet to "
                                         "\"Club\", then it will appear in Range mode automatically.";
    }

    void theJoiningDialogNamesTheNetworkTwice()
    {
        QFETCH(bool, rebootCapable);
        QFETCH(QString, text);
        DialogWindow w;
        bool done = false;
        QCoro::connect(showTargetJoiningWifiDialog(&w.window, QStringLiteral("Club"), rebootCapable),
            &w.window, [&] { done = true; });
        QWidget* dialog = w.find("targetJoiningWifiDialog");
        QVERIFY(dialog);
        QCOMPARE(w.label(dialog, "targetJoiningWifiText"), text);
        dialog->findChild<QPushButton*>(QStringLiteral("targetJoiningWifiOk"))->click();
        QVERIFY(waitUntil([&] { return done; }));
    }
};

TARVEX_TEST_MAIN(tst_ConnectionDialogs)
#include "tst_connection_dialogs.moc"
