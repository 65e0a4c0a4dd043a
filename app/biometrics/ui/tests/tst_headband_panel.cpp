#include "biometrics/ui/headband_panel.h"
#include "biometrics/ui/headband_scan_dialog.h"
#include "biometrics/ui/pulsing_status_icon.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/progress_spinner.h"
#include "shell/ui/readable_text.h"

#include <QApplication>
#include <QFontInfo>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "tests/support/simulated_headband.h"
#include "tests/support/test_runner.h"
#include "tests/support/window_contrast.h"

using namespace tarvex;
using namespace tarvex::biometrics;
using tarvex::test::waitUntil;

namespace
{

// A window with the headband panel at its top, on the simulated band.
struct PanelRig {
    explicit PanelRig(
        QSize size = { 1280, 800 }, ble::SimulatedBandOptions options = {}, double timing = 0.01)
        : headband(options, nullptr, timing)
    {
        inputs.onConnected = [this] { calls << QStringLiteral("connected"); };
        inputs.onDisconnected = [this] {
            calls << QStringLiteral("disconnected:") + valueName(headband.service->connectionState.value());
        };
        inputs.onToggleLivePanel = [this] { calls << QStringLiteral("live"); };
        inputs.onToggleShotReview = [this] { calls << QStringLiteral("review"); };
        auto* column = new QVBoxLayout(&window);
        panel = new HeadbandPanel(*headband.service, inputs, &window);
        column->addWidget(panel, 0, Qt::AlignTop | Qt::AlignRight);
        window.resize(size);
        window.show();
    }

    HeadbandScanDialog* dialog() const { return window.findChild<HeadbandScanDialog*>(); }
    QPushButton* button(const QString& name) const { return window.findChild<QPushButton*>(name); }
    void tap() { QTest::mouseClick(panel->findChild<HoldButton*>(), Qt::LeftButton); }

    test::SimulatedHeadband headband;
    HeadbandPanelInputs inputs;
    QStringList calls;
    QWidget window;
    HeadbandPanel* panel = nullptr;
};

} // namespace

class tst_HeadbandPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scanningAndConnectingFromThePanel()
    {
        PanelRig rig;
        QCOMPARE(rig.panel->statusLabel(), QStringLiteral("SCAN"));
        rig.tap();
        QVERIFY(waitUntil([&] { return rig.dialog() != nullptr; }));
        auto* scanning = rig.dialog()->findChild<QLabel*>(QStringLiteral("headbandScanningText"));
        QVERIFY(scanning);
        QCOMPARE(scanning->text(), QStringLiteral("Scanning for Velorin devices..."));
        QVERIFY(rig.panel->isPulsing());
        QVERIFY(waitUntil([&] { return rig.button(QStringLiteral("headbandConnect_0")) != nullptr; }));
        // The header's Bluetooth sign in blue and the band's headset in green, painted: colour emoji
        // kept their own colours.
        QCOMPARE(rig.dialog()->findChild<QLabel*>(QStringLiteral("headbandScanBadge"))->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::bluetooth, QColor(0x21, 0x96, 0xF3), 22).pixmap(22, 22).toImage());
        QCOMPARE(rig.dialog()->findChild<QLabel*>(QStringLiteral("headbandBandIcon"))->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::headset, QColor(0x4C, 0xAF, 0x50), 18).pixmap(18, 18).toImage());
        auto* close = rig.button(QStringLiteral("headbandScanClose"));
        QVERIFY(close->text().isEmpty());
        QCOMPARE(close->icon().pixmap(20, 20).toImage(),
            shell::kitIcon(shell::KitIcon::close, shell::palette::text, 20).pixmap(20, 20).toImage());
        QCOMPARE(test::shownPictureCharacters(*rig.dialog()), QStringList());
        auto* bars = rig.dialog()->findChild<SignalBars*>(QStringLiteral("headbandBandSignal"));
        QCOMPARE(bars->bars(), 4);
        QCOMPARE(bars->colour(), QColor(0x4C, 0xAF, 0x50));
        QCOMPARE(rig.dialog()->findChild<QLabel*>(QStringLiteral("headbandBandRssi"))->text(), QStringLiteral("-50 dBm"));
        QTest::mouseClick(rig.button(QStringLiteral("headbandConnect_0")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return rig.headband.service->isBandConnected(); }, 3000));
        QVERIFY(waitUntil([&] { return rig.calls == QStringList({ QStringLiteral("connected") }); }));
        QVERIFY(waitUntil([&] { return rig.dialog() == nullptr || !rig.dialog()->isVisible(); }));
        QCOMPARE(rig.headband.band->controlWrites(), QStringList({ QStringLiteral("CH1_ON"), QStringLiteral("CH2_ON") }));
        QVERIFY(!rig.panel->isPulsing());
        QVERIFY(!rig.panel->isShowingSpinner());
        // The pulse of the scan and the connect is over: the connected view is drawn whole, not left
        // at the pulse's 80 %, where its figures read under 4.5 : 1 on the dimmed green.
        auto* fade
            = qobject_cast<QGraphicsOpacityEffect*>(rig.panel->findChild<HoldButton*>()->graphicsEffect());
        QVERIFY(fade != nullptr);
        QCOMPARE(fade->opacity(), 1.0);
        QVERIFY(rig.panel->statusLabel().endsWith(
            QStringLiteral("%  ") + QString::number(rig.headband.service->blinkCount.value())));
        // The eye between the focus and the blink count is painted in the count's ink: a colour emoji
        // kept its own colours. White and white at 80 % read at 2.8 and 2.3 : 1 on the green, so the
        // focus and the count take the least darkening that reads there.
        const QColor green(0x4C, 0xAF, 0x50);
        const QColor dimInk = shell::readableInkOn(QColor(255, 255, 255, 204), green);
        auto* eye = rig.panel->findChild<QLabel*>(QStringLiteral("headbandBlinkSign"));
        QVERIFY(eye != nullptr && eye->isVisible());
        QCOMPARE(eye->pixmap().toImage(),
            shell::kitIcon(shell::KitIcon::eye, dimInk, 14).pixmap(14, 14).toImage());
        auto* focus = rig.panel->findChild<QLabel*>(QStringLiteral("headbandFocus"));
        auto* blinks = rig.panel->findChild<QLabel*>(QStringLiteral("headbandBlinks"));
        QVERIFY(focus->text().endsWith(QLatin1Char('%')));
        QCOMPARE(focus->palette().color(QPalette::WindowText).rgba(), shell::readableInkOn(Qt::white, green).rgba());
        QCOMPARE(blinks->palette().color(QPalette::WindowText).rgba(), dimInk.rgba());
        QVERIFY(blinks->palette().color(QPalette::WindowText).rgba() != QColor(255, 255, 255, 204).rgba());
        // The three sit side by side inside the green button, none cut.
        auto* view = rig.panel->findChild<HoldButton*>();
        for (QWidget* part :
            { static_cast<QWidget*>(focus), static_cast<QWidget*>(eye), static_cast<QWidget*>(blinks) }) {
            const QRect inButton(part->mapTo(view, QPoint(0, 0)), part->size());
            QVERIFY2(view->rect().contains(inButton), qPrintable(part->objectName()));
        }
        QVERIFY(focus->width() >= focus->sizeHint().width());
        QVERIFY(focus->mapTo(view, QPoint()).x() < eye->mapTo(view, QPoint()).x());
        QVERIFY(eye->mapTo(view, QPoint()).x() < blinks->mapTo(view, QPoint()).x());
    }

    void aTapWhileScanningOrConnectingDoesNothing()
    {
        PanelRig rig;
        QCoro::waitFor(rig.headband.service->startBandScan(60000));
        rig.headband.band->options().advertiseAfterMs = 60000;
        // The label alone, with a small indicator turning beside it in the label's ink (white reads at
        // 3.1 : 1 on the blue).
        QCOMPARE(rig.panel->statusLabel(), QStringLiteral("SCANNING..."));
        QVERIFY(rig.panel->isShowingSpinner());
        QCOMPARE(rig.panel->spinnerColour(), QColor(Qt::black));
        rig.tap();
        test::spinFor(50);
        QVERIFY(rig.dialog() == nullptr);
    }

    void theMenuTogglesThePanelsAndDisconnects()
    {
        PanelRig rig;
        QVERIFY(rig.headband.connect());
        rig.tap();
        QMenu* menu = rig.panel->menu();
        QVERIFY(menu);
        // The entries' own texts, each after its painted sign.
        QStringList texts;
        for (const QAction* entry : menu->actions()) {
            texts << entry->text();
            QVERIFY(!entry->icon().isNull());
        }
        QCOMPARE(texts,
            QStringList({ QStringLiteral("Live Widget"), QStringLiteral("Shot Review"),
                QStringLiteral("Disconnect") }));
        menu->findChild<QAction*>(QStringLiteral("headbandMenuLive"))->trigger();
        menu->findChild<QAction*>(QStringLiteral("headbandMenuReview"))->trigger();
        menu->findChild<QAction*>(QStringLiteral("headbandMenuDisconnect"))->trigger();
        QVERIFY(waitUntil([&] { return rig.headband.service->connectionState.value() == VelorinConnectionState::disconnected; }));
        // The host hears of the disconnect while the link still stands.
        QCOMPARE(rig.calls, QStringList({ QStringLiteral("live"), QStringLiteral("review"), QStringLiteral("disconnected:connected") }));
        QVERIFY(!rig.headband.service->reconnectArmed());
        QCOMPARE(rig.panel->statusLabel(), QStringLiteral("SCAN"));
    }

    void aLongPressAsksBeforeDisconnecting()
    {
        // Under the application's own style sheet, which gives every widget the body size.
        // The sheet the runner had, the application's, comes back after.
        const auto plainSheet = qScopeGuard([before = qApp->styleSheet()] { qApp->setStyleSheet(before); });
        qApp->setStyleSheet(tarvex::shell::darkStyleSheet());
        PanelRig rig;
        QVERIFY(rig.headband.connect());
        rig.headband.service->focus.set(73.6);
        auto* button = rig.panel->findChild<HoldButton*>();
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return rig.window.findChild<QLabel*>(QStringLiteral("headbandDisconnectText")) != nullptr; }, 2000));
        QTest::mouseRelease(button, Qt::LeftButton);
        QCOMPARE(rig.window.findChild<QLabel*>(QStringLiteral("headbandDisconnectTitle"))->text(), QStringLiteral("Disconnect Velorin?"));
        // The title stands over the dialog's text.
        const int titleSize
            = QFontInfo(rig.window.findChild<QLabel*>(QStringLiteral("headbandDisconnectTitle"))->font())
                  .pixelSize();
        const int textSize
            = QFontInfo(rig.window.findChild<QLabel*>(QStringLiteral("headbandDisconnectText"))->font())
                  .pixelSize();
        QVERIFY2(titleSize > textSize,
            qPrintable(QStringLiteral("%1 px over %2 px").arg(titleSize).arg(textSize)));
        QCOMPARE(rig.window.findChild<QLabel*>(QStringLiteral("headbandDisconnectText"))->text(),
            QStringLiteral("Current focus: 74%\nBlinks detected: ") + QString::number(rig.headband.service->blinkCount.value()));
        // A long press opens no menu.
        QVERIFY(rig.panel->menu() == nullptr);
        QTest::mouseClick(rig.button(QStringLiteral("headbandDisconnectConfirm")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return rig.headband.service->connectionState.value() == VelorinConnectionState::disconnected; }));
        QCOMPARE(rig.calls, QStringList({ QStringLiteral("disconnected:connected") }));
    }

    void aTapWhileReconnectingStopsTheScheduleAndOpensTheDialog()
    {
        PanelRig rig;
        QVERIFY(rig.headband.connect());
        rig.headband.band->dropLink();
        QVERIFY(waitUntil([&] { return rig.headband.service->connectionState.value() == VelorinConnectionState::reconnecting; }));
        QCOMPARE(rig.panel->statusLabel(), QStringLiteral("RECONNECTING..."));
        // On amber the indicator takes the black label colour.
        QVERIFY(rig.panel->isShowingSpinner());
        QCOMPARE(rig.panel->spinnerColour(), QColor(Qt::black));
        rig.tap();
        QVERIFY(waitUntil([&] { return rig.dialog() != nullptr; }));
        QVERIFY(!rig.headband.service->reconnectArmed());
        QTest::mouseClick(rig.button(QStringLiteral("headbandCancel")), Qt::LeftButton);
        test::spinFor(400);
        QVERIFY(!rig.headband.service->reconnectArmed());
        QVERIFY(rig.calls.isEmpty());
    }

    void theConnectingBandShowsATurningIndicator()
    {
        // Real waits, so the connect stays pending while the user looks at it.
        PanelRig rig({ 1280, 800 }, {}, 1.0);
        rig.tap();
        QVERIFY(waitUntil([&] { return rig.button(QStringLiteral("headbandConnect_0")) != nullptr; }));
        rig.headband.band->options().connectTimesOut = true;
        QTest::mouseClick(rig.button(QStringLiteral("headbandConnect_0")), Qt::LeftButton);
        shell::ProgressSpinner* spinner = nullptr;
        QVERIFY(waitUntil([&] {
            spinner
                = rig.dialog()->findChild<shell::ProgressSpinner*>(QStringLiteral("headbandBandConnecting"));
            return spinner != nullptr && spinner->isVisible();
        }));
        // In place of the band's Connect button (the old one only waits to be deleted).
        QPushButton* connectButton = rig.button(QStringLiteral("headbandConnect_0"));
        QVERIFY(connectButton == nullptr || !connectButton->isVisible());
        QCOMPARE(spinner->look().colour, QColor(0x4C, 0xAF, 0x50));
        QCOMPARE(spinner->look().stroke, 2.0);
        QVERIFY(spinner->isSpinning());
        const double first = spinner->turn();
        QVERIFY(waitUntil([&] { return spinner->turn() != first; }));
        // Once the scan has settled the link itself is connecting.
        QVERIFY(waitUntil([&] { return rig.panel->statusLabel() == QStringLiteral("CONNECTING..."); }));
        QVERIFY(rig.panel->isShowingSpinner());
        // White reads at 3.1 : 1 on the blue: the indicator takes the label's readable ink.
        QCOMPARE(rig.panel->spinnerColour(), QColor(Qt::black));
    }

    // The status button's label reads on its state's fill, at the pulse's dimmest too: white read at
    // 2.9 to 3.7 : 1 on the grey, blue and red.
    void theStatusLabelReadsOnItsFill_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("disconnected") << QStringLiteral("SCAN");
        QTest::newRow("scanning") << QStringLiteral("SCANNING...");
        QTest::newRow("connecting") << QStringLiteral("CONNECTING...");
        QTest::newRow("reconnecting") << QStringLiteral("RECONNECTING...");
    }

    void theStatusLabelReadsOnItsFill()
    {
        QFETCH(QString, label);
        // Reached without the scan dialog, whose veil would lie over the button.
        PanelRig rig({ 1280, 800 }, {}, label == QLatin1String("CONNECTING...") ? 1.0 : 0.01);
        std::optional<QCoro::Task<bool>> connecting;
        if (label == QLatin1String("SCANNING...")) {
            rig.headband.band->options().advertiseAfterMs = 60000;
            QCoro::waitFor(rig.headband.service->startBandScan(60000));
        } else if (label == QLatin1String("CONNECTING...")) {
            QVERIFY(rig.headband.scan());
            rig.headband.band->options().connectTimesOut = true;
            connecting = rig.headband.service->connectBand(rig.headband.service->foundDevices().first());
        } else if (label == QLatin1String("RECONNECTING...")) {
            QVERIFY(rig.headband.connect());
            rig.headband.band->dropLink();
        }
        QVERIFY(waitUntil([&] { return rig.panel->statusLabel() == label; }, 5000));
        // Judged in the window, over the bar the button stands on; the pulse may be at any point.
        auto* button = rig.panel->findChild<HoldButton*>();
        test::spinFor(30);
        const QRect where(button->mapTo(&rig.window, QPoint(0, 0)), button->size());
        // Clear of the rounded ends, where the bar shows.
        const QRect inside = where.adjusted(14, 4, -14, -4);
        const double contrast = test::pictureContrastWithin(rig.window.grab().toImage(), inside);
        QVERIFY2(contrast >= 4.5, qPrintable(label + QStringLiteral(": ") + QString::number(contrast)));
        QVERIFY(rig.panel->spinnerColour() == QColor(Qt::black) || !rig.panel->isShowingSpinner());
    }

    void aFailedConnectSaysSoAndKeepsTheList()
    {
        PanelRig rig;
        rig.headband.band->options().refuseConnect = true;
        rig.tap();
        QVERIFY(waitUntil([&] { return rig.button(QStringLiteral("headbandConnect_0")) != nullptr; }));
        QTest::mouseClick(rig.button(QStringLiteral("headbandConnect_0")), Qt::LeftButton);
        auto* message = rig.dialog()->findChild<QLabel*>(QStringLiteral("headbandConnectFailed"));
        QVERIFY(waitUntil([&] { return message->isVisible(); }, 3000));
        QCOMPARE(message->text(), QStringLiteral("Failed to connect to Velrin-S01"));
        // The user can scan again: "Scan Again" leads with the kit's refresh sign, not a circle-arrow
        // character the range machine's fonts draw as an empty box. The body is rebuilt on each
        // change of the band, and the rows it replaced are hidden until deleted.
        const auto shownAgain = [&]() -> QPushButton* {
            for (QPushButton* button :
                rig.dialog()->findChildren<QPushButton*>(QStringLiteral("headbandScanAgain"))) {
                if (button->isVisible()) {
                    return button;
                }
            }
            return nullptr;
        };
        QVERIFY(waitUntil([&] { return shownAgain() != nullptr && shownAgain()->isEnabled(); }));
        QPushButton* again = shownAgain();
        QCOMPARE(again->text(), QStringLiteral("Scan Again"));
        QCOMPARE(again->icon().pixmap(18, 18).toImage(),
            shell::kitIcon(shell::KitIcon::refresh, shell::palette::text, 18).pixmap(18, 18).toImage());
        QCOMPARE(test::shownPictureCharacters(*rig.dialog()), QStringList());
        QVERIFY(rig.button(QStringLiteral("headbandConnect_0")) != nullptr);
        QVERIFY(rig.dialog()->isVisible());
        QVERIFY(rig.calls.isEmpty());
    }

    // The scan dialog's Connect and its failure message read on their green and red: white read at
    // 2.8 and 3.7 : 1 there.
    void theScanDialogsWordsRead_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("a band to connect") << false;
        QTest::newRow("the connect failed") << true;
    }
    void theScanDialogsWordsRead()
    {
        QFETCH(bool, refused);
        PanelRig rig;
        rig.headband.band->options().refuseConnect = refused;
        rig.tap();
        QVERIFY(waitUntil([&] { return rig.button(QStringLiteral("headbandConnect_0")) != nullptr; }));
        if (refused) {
            QTest::mouseClick(rig.button(QStringLiteral("headbandConnect_0")), Qt::LeftButton);
            auto* message = rig.dialog()->findChild<QLabel*>(QStringLiteral("headbandConnectFailed"));
            QVERIFY(waitUntil([&] { return message->isVisible(); }, 3000));
        } else {
            QVERIFY(waitUntil([&] { return rig.button(QStringLiteral("headbandConnect_0"))->isVisible(); }));
        }
        test::spinFor(50);
        QCOMPARE(test::lowContrastTexts(rig.window), QStringList {});
    }

    void signalBarsFollowTheStrength_data()
    {
        QTest::addColumn<int>("rssi");
        QTest::addColumn<int>("bars");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("-50") << -50 << 4 << QColor(0x4C, 0xAF, 0x50);
        QTest::newRow("-60") << -60 << 3 << QColor(0x8B, 0xC3, 0x4A);
        QTest::newRow("-70") << -70 << 2 << QColor(0xFF, 0x98, 0x00);
        QTest::newRow("-71") << -71 << 1 << QColor(0xF4, 0x43, 0x36);
    }

    void signalBarsFollowTheStrength()
    {
        QFETCH(int, rssi);
        QFETCH(int, bars);
        QFETCH(QColor, colour);
        const SignalBars shown(rssi);
        QCOMPARE(shown.bars(), bars);
        QCOMPARE(shown.colour(), colour);
    }

    void theCaptionNeedsRoom_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("caption");
        QTest::newRow("1280 x 800") << QSize(1280, 800) << true;
        QTest::newRow("900 x 560") << QSize(900, 560) << false;
    }

    void theCaptionNeedsRoom()
    {
        QFETCH(QSize, size);
        QFETCH(bool, caption);
        PanelRig rig(size);
        test::spinFor(20);
        QCOMPARE(rig.panel->findChild<QLabel*>(QStringLiteral("headbandCaption"))->isVisible(), caption);
    }

    void thePulseBreathesBetweenEightyAndAHundredPercent()
    {
        QCOMPARE(PulsingStatusIcon::scaleAt(0), 0.8);
        QCOMPARE(PulsingStatusIcon::scaleAt(1500), 1.0);
        QCOMPARE(PulsingStatusIcon::scaleAt(3000), 0.8);
        QVERIFY(std::abs(PulsingStatusIcon::scaleAt(750) - 0.9) < 1e-6);
        QVERIFY(PulsingStatusIcon::scaleAt(300) < PulsingStatusIcon::scaleAt(600));
    }
};

TARVEX_TEST_MAIN(tst_HeadbandPanel)
#include "tst_headband_panel.moc"
