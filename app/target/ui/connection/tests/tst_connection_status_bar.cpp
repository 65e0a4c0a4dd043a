/*
 * Checks the connection status bar at three levels: the look that statusBadgeLook() works out, the
 * live badge with its pulse and long press, and the settings panel behind a password. Bar joins
 * the widget to a real ConnectionHandler: a line from the fake target marks traffic, the activity
 * monitor reports it, and the changed inputs go back into the bar. The connected and connecting
 * flags do not follow the link, so a test sets them with set() after connecting. Long presses are
 * measured on a clock the fixture moves by hand, so a ten-second hold takes a fraction of that.
 */
#include "shell/ui/dark_theme.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/connection/manual_entry_password.h"
#include "target/connection/target_activity_monitor.h"
#include "target/connection_handler.h"
#include "target/tests/task_runner.h"
#include "target/ui/connection/connection_status_bar.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_target.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/test_home.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "tests/support/test_runner.h"
#include <memory>

using namespace tarvex::target;
using tarvex::Json;
using tarvex::shell::SnackBarMessenger;
using tarvex::target::test::runTask;
using tarvex::test::FakeTarget;
using tarvex::test::MemorySecretStore;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// The link's follow-up, name request and keep-alive are put an hour away, so none of them stirs up
// traffic or fetches a name in the middle of a test.
ConnectionTiming quietLink()
{
    ConnectionTiming timing;
    timing.statusDelayMs = 20;
    timing.echoFollowUpMs = 3600000;
    timing.nameFallbackMs = 3600000;
    timing.keepAliveMs = 3600000;
    return timing;
}

// A window with the training screen's status bar, its link and traffic mark.
struct Bar {
    tarvex::test::TestHome home;
    QWidget window;
    MemorySecretStore secrets;
    ManualEntryPassword password { secrets };
    TargetActivityMonitor activity;
    std::unique_ptr<ConnectionHandler> link;
    // Owned by the window, its parent, and so not deleted by the fixture.
    ConnectionStatusBar* bar = nullptr;
    ConnectionStatusInputs inputs;
    QList<std::pair<QString, int>> applied;
    // The time in ms that the bar reads through setClock(); it stands still except when hold()
    // moves it.
    qint64 clock = 1000000;
    // Restarted by each line received on a live link, so a test can ask how long the link has been
    // quiet.
    QElapsedTimer sinceLastLine;

    Bar()
    {
        window.resize(800, 600);
        ConnectionCallbacks callbacks;
        callbacks.onMessage = [this](const QString&) {
            // The link is null until the constructor has made it, and a line that comes before it
            // is connected does not count as traffic.
            if (link && link->isConnected()) {
                sinceLastLine.start();
                activity.markTraffic();
            }
        };
        link = std::make_unique<ConnectionHandler>(callbacks, ConnectionServices {}, quietLink());
        inputs.host = QStringLiteral("192.168.109.109");
        bar = new ConnectionStatusBar(
            link.get(), &password,
            [this](const QString& address, int port) {
                applied.append({ address, port });
            },
            inputs, &window);
        bar->setGeometry(20, 20, 400, 300);
        bar->setClock([this] { return clock; });
        // This one runs in real time: a press is recognised as long after 10 ms, while its length
        // is measured on the clock set above.
        bar->setLongPressRecognitionMs(10);
        // Traffic reaches the bar as one of its inputs, sent together with the flags last given to
        // set(), so the fixture's copy must be kept up to date.
        QObject::connect(&activity, &TargetActivityMonitor::activeChanged, bar, [this](bool active) {
            inputs.traffic = active;
            bar->setInputs(inputs);
        });
        window.show();
    }

    // Leaves the traffic flag and the endpoint as they were.
    void set(bool connected, bool connecting)
    {
        inputs.connected = connected;
        inputs.connecting = connecting;
        bar->setInputs(inputs);
    }

    // A press on the badge held for the given time after it was recognised.
    void hold(qint64 ms)
    {
        // Capturing starts before the press, so the line logged on recognition cannot be missed.
        tarvex::test::LogCapture log;
        QTest::mousePress(bar->badge(), Qt::LeftButton, {}, bar->badge()->rect().center());
        // The press is long only once the recognition timer has fired, which a busy
        // machine fires late; released before that, it is a tap.
        if (!waitUntil([&] { return log.contains(QStringLiteral("long press started at: ")); })) {
            // qFail() records the failure without leaving hold(), so the button is still released
            // below.
            QTest::qFail("the press was never recognised as long", __FILE__, __LINE__);
        }
        // The clock moves after the recognition and before the release, so the hold measures
        // exactly ms however late the timer fired.
        clock += ms;
        QTest::mouseRelease(bar->badge(), Qt::LeftButton, {}, bar->badge()->rect().center());
        // Lets work started by the release run, so that a test which then finds no dialog has
        // given it time to appear.
        spinFor(20);
    }

    QWidget* accessDialog() const
    {
        return window.findChild<QWidget*>(QStringLiteral("connectionSettingsAccessDialog"));
    }

    // Answers the access dialog, which must open with an empty, masked field. A failed check
    // returns from this helper and not from the test, so the caller still goes on to its own
    // checks.
    void typeAccess(const QString& text)
    {
        QWidget* dialog = accessDialog();
        QVERIFY(dialog);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("connectionSettingsAccessPassword"));
        QCOMPARE(field->text(), QString());
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        field->setText(text);
        dialog->findChild<QPushButton*>(QStringLiteral("connectionSettingsAccessSubmit"))->click();
    }

    // The text on show, or an empty string when there is no messenger or nothing is showing. The
    // method is const while of() takes a plain QWidget pointer, hence the cast.
    QString snack() const
    {
        SnackBarMessenger* messenger
            = SnackBarMessenger::of(const_cast<QWidget*>(static_cast<const QWidget*>(&window)));
        return messenger && messenger->isShowing() ? messenger->currentText() : QString();
    }
};

} // namespace

class tst_ConnectionStatusBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theBadgeNamesTheLinksState_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("connecting");
        QTest::addColumn<bool>("traffic");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("pulse");
        QTest::addColumn<bool>("spinner");
        QTest::addColumn<bool>("dot");
        QTest::addColumn<bool>("chip");
        // White read at 2.8 to 3.7 : 1 on the blue, red and green: the words take the theme's dark
        // ink there, as on every filled face.
        const QColor onFill = tarvex::shell::palette::background;
        QTest::newRow("connecting") << false << true << false << ""
                                    << "CONNECTING..." << QColor(0x2196F3) << onFill << true << true << false
                                    << false;
        // With traffic the dot takes the spinner's place, and the pulse goes on as before.
        QTest::newRow("connecting, traffic")
            << false << true << true << ""
            << "CONNECTING..." << QColor(0x2196F3) << onFill << true << false << true << false;
        // Traffic and a known name change nothing while there is no link: no pulse, no dot, no
        // chip.
        QTest::newRow("not connected")
            << false << false << true << "Lane 4"
            << "NOT CONNECTED" << QColor(0xF44336) << onFill << false << false << false << false;
        // Connected without a name reads as authenticating. The chip is shown already, as it tells
        // the kind of link and does not wait for the name.
        QTest::newRow("no name yet") << true << false << false << ""
                                     << "AUTHENTICATING..." << QColor(0xFFC107) << QColor(Qt::black) << false
                                     << false << false << true;
        QTest::newRow("named, talking")
            << true << false << true << "Lane 4"
            << "Lane 4" << QColor(0x4CAF50) << onFill << true << false << true << true;
    }

    void theBadgeNamesTheLinksState()
    {
        QFETCH(bool, connected);
        QFETCH(bool, connecting);
        QFETCH(bool, traffic);
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(QColor, fill);
        QFETCH(QColor, text);
        QFETCH(bool, pulse);
        QFETCH(bool, spinner);
        QFETCH(bool, dot);
        QFETCH(bool, chip);
        ConnectionStatusInputs inputs { connected, connecting, traffic, QStringLiteral("10.109.109.12"),
            10901, QString() };
        // An empty name in the table means that none has arrived, which the function takes as
        // nullopt.
        const StatusBadgeLook look
            = statusBadgeLook(inputs, name.isEmpty() ? std::nullopt : std::optional<QString>(name), true,
                QStringLiteral("10.109.109.12"));
        QCOMPARE(look.label, label);
        QCOMPARE(look.fill, fill);
        QCOMPARE(look.labelColour, text);
        QCOMPARE(look.pulseWanted, pulse);
        QCOMPARE(look.spinner, spinner);
        QCOMPARE(look.dot, dot);
        QCOMPARE(look.chip.has_value(), chip);
        // Both sides must be true or both false, so this checks that NOT CONNECTED has the special
        // font and that the other labels do not.
        QCOMPARE(look.fontFamily == QLatin1String("ArmyBuster"), label == QLatin1String("NOT CONNECTED"));
    }

    void theChipShowsTheLinkKind_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("word");
        QTest::newRow("LAN") << "10.109.109.12"
                             << "LAN";
        QTest::newRow("access point") << "192.168.109.109"
                                      << "DIRECT";
        // Without an address the chip falls back to DIRECT and does not vanish.
        QTest::newRow("no address") << ""
                                    << "DIRECT";
        QTest::newRow("range") << "192.168.1.50"
                               << "RANGE";
    }

    void theChipShowsTheLinkKind()
    {
        QFETCH(QString, address);
        QFETCH(QString, word);
        ConnectionStatusInputs inputs { true, false, false, QString(), 10901, QString() };
        const StatusBadgeLook look = statusBadgeLook(inputs, QStringLiteral("T"), true,
            address.isEmpty() ? std::nullopt : std::optional<QString>(address));
        QVERIFY(look.chip);
        QCOMPARE(networkModeLabel(*look.chip), word);
        // The third argument is what takes the chip away: with true and no address the table above
        // still expects DIRECT.
        QVERIFY(!statusBadgeLook(inputs, QStringLiteral("T"), false, std::nullopt).chip);
    }

    void theNameReplacesAuthenticatingAsSoonAsItArrives()
    {
        Bar b;
        FakeTarget target;
        // With no echo reply the target says nothing about its name, so the link stays unnamed
        // until the line sent below.
        target.setEchoReply(std::nullopt);
        QVERIFY(target.listen());
        QVERIFY(runTask(b.link->connect(target.host(), target.port(), tarvex::training::TargetType::airPistol,
                            std::nullopt))
                    ->isConnected());
        b.set(true, false);
        QCOMPARE(b.bar->look().label, QStringLiteral("AUTHENTICATING..."));

        target.sendJson(Json { { "NAME", "Lane 4" } });

        // The fixture puts no name into the inputs, so the badge has to get it through the link it
        // was given.
        QVERIFY(waitUntil([&] { return b.bar->badge()->look().label == QLatin1String("Lane 4"); }));
        QCOMPARE(b.bar->badge()->look().state, StatusBadgeState::named);
    }

    void aBurstOfLinesKeepsThePulseUntilTheLinkFallsQuiet()
    {
        Bar b;
        FakeTarget target;
        QVERIFY(target.listen());
        QVERIFY(runTask(b.link->connect(target.host(), target.port(), tarvex::training::TargetType::airPistol,
                            std::nullopt))
                    ->isConnected());
        b.set(true, false);
        // Lines exchanged on connecting count as traffic too. Any pulse they started must end
        // first, or the burst would not begin from rest.
        QVERIFY(waitUntil([&] { return !b.bar->isPulsing(); }, 3000));

        // Stays at -1 if the monitor does not report quiet, which then fails the check after the
        // loop.
        qint64 quietAtStop = -1;
        QObject::connect(&b.activity, &TargetActivityMonitor::activeChanged, b.bar, [&](bool active) {
            if (!active) {
                quietAtStop = b.sinceLastLine.elapsed();
            }
        });
        for (int i = 0; i < 8; ++i) {
            target.sendJson(Json { { "STATUS", "ready" }, { "N", i } });
            spinFor(60);
            QVERIFY(b.bar->isPulsing());
            QVERIFY(b.bar->badge()->pulsing());
        }
        QVERIFY(waitUntil([&] { return !b.bar->isPulsing(); }, 3000));
        // Counted from the last line received, so the pulse must have outlasted at least 300 ms of
        // silence.
        QVERIFY2(quietAtStop >= 300, qPrintable(QString::number(quietAtStop)));
        // A pulse that stops must bring the badge back to full opacity and its natural size, not
        // leave it halfway through a beat.
        QCOMPARE(b.bar->badge()->opacityValue(), 1.0);
        QCOMPARE(b.bar->badge()->scaleValue(), 1.0);
    }

    void aBarCreatedWhilePulsingIsWantedStartsAtRest()
    {
        QWidget window;
        ConnectionStatusInputs inputs { false, true, false, QStringLiteral("1.2.3.4"), 10901, QString() };
        // The bar is built with no link, no password and an empty callback, which is enough here
        // since the pulse depends on the inputs.
        ConnectionStatusBar bar(nullptr, nullptr, {}, inputs, &window);
        QVERIFY(!bar.isPulsing());
        // Connecting was already true when the bar was built, so it has to go to false and back to
        // true before the pulse starts: the bar answers a change in its inputs, not the value it
        // was created with.
        inputs.connecting = false;
        bar.setInputs(inputs);
        inputs.connecting = true;
        bar.setInputs(inputs);
        QVERIFY(bar.isPulsing());
    }

    void onlyATenSecondPressOpensTheAccessDialog()
    {
        Bar b;
        // With no password set a long press ends in a message and no dialog, so one is stored
        // first.
        QVERIFY(*runTask(b.password.set(QStringLiteral("KT502"))));
        // 9900 ms falls 100 ms short and must open nothing, while exactly 10000 ms is enough.
        b.hold(9900);
        QVERIFY(!b.accessDialog());
        b.hold(10000);
        QVERIFY(waitUntil([&] { return b.accessDialog() != nullptr; }));
    }

    void aShortTapIsTheHostsTap()
    {
        Bar b;
        int taps = 0;
        QObject::connect(b.bar, &ConnectionStatusBar::tapped, b.bar, [&] { ++taps; });
        // The release follows the press directly, so the badge sees a tap and not a long press,
        // and the bar passes it on once.
        QTest::mouseClick(b.bar->badge(), Qt::LeftButton, {}, b.bar->badge()->rect().center());
        QCOMPARE(taps, 1);
        QVERIFY(!b.accessDialog());
    }

    void aWrongPasswordIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        // The typed text is compared as it stands: a trailing space is not trimmed away.
        QTest::newRow("trailing space") << "KT502 ";
        QTest::newRow("other") << "XX000";
    }

    void aWrongPasswordIsRefused()
    {
        QFETCH(QString, typed);
        Bar b;
        QVERIFY(*runTask(b.password.set(QStringLiteral("KT502"))));
        b.hold(10000);
        QVERIFY(waitUntil([&] { return b.accessDialog() != nullptr; }));
        b.typeAccess(typed);
        QVERIFY(waitUntil([&] { return b.snack() == QLatin1String("Incorrect password"); }));
        QCOMPARE(SnackBarMessenger::of(&b.window)->background(), QColor(0xF44336));
        QCOMPARE(SnackBarMessenger::of(&b.window)->durationMs(), 4000);
        // The refusal leaves the settings panel shut.
        QVERIFY(!b.bar->isPanelOpen());
    }

    // No answer could pass while no password exists: the user is told where an operator sets it
    // instead of being asked for one.
    void withoutAPasswordSetTheUserIsToldWhereToSetIt()
    {
        Bar b;
        // 12000 ms is past the ten seconds, so the hold itself counts and the missing password
        // alone decides what happens.
        b.hold(12000);
        QVERIFY(waitUntil([&] { return b.snack() == ManualEntryPassword::notSetText(); }));
        QVERIFY(b.snack().contains(QStringLiteral("Settings, under Manual Target Entry")));
        QVERIFY(b.accessDialog() == nullptr);
        QVERIFY(!b.bar->isPanelOpen());
    }

    void theRightPasswordOpensThePanel()
    {
        Bar b;
        QVERIFY(*runTask(b.password.set(QStringLiteral("KT502"))));
        b.hold(10000);
        QVERIFY(waitUntil([&] { return b.accessDialog() != nullptr; }));
        b.typeAccess(QStringLiteral("KT502"));
        QVERIFY(waitUntil([&] { return b.bar->isPanelOpen(); }));
        // The panel can count as open while it is still sliding. Progress is 1.0 once the slide
        // has ended.
        QVERIFY(waitUntil([&] { return b.bar->panelProgress() == 1.0; }));
        // The field starts out with the host from the inputs.
        QCOMPARE(b.bar->addressField()->text(), QStringLiteral("192.168.109.109"));
    }

    void theOpenPanelHoldsItsContentsWhole_data()
    {
        QTest::addColumn<int>("stallMs");
        QTest::newRow("a smooth slide") << 0;
        // The loop stands still past the slide's 300 ms, as on a busy machine: the first step the
        // slide takes is its last, so the panel's height is set once, straight after it was shown.
        QTest::newRow("a slide the loop stalled past") << 400;
    }

    // A part squeezed to no height at all draws nothing and is easily taken for a hidden one: each
    // part of the open panel is checked against the room it asks for.
    void theOpenPanelHoldsItsContentsWhole()
    {
        QFETCH(int, stallMs);
        Bar b;
        // Visibility and heights are checked below, so the window has to be on screen before the
        // panel opens.
        QVERIFY(QTest::qWaitForWindowExposed(&b.window));
        // Opens the panel directly, without the long press and the password.
        b.bar->toggleSettingsPanel();
        // msleep() blocks the thread and its event loop with it. At 400 ms the slide's whole time
        // is over before it can take a step; at 0 it runs as usual.
        QThread::msleep(stallMs);
        QVERIFY(waitUntil([&] { return b.bar->panelProgress() >= 1.0; }));
        // The slide's last step can leave layout work waiting, so that is carried out before
        // heights are read.
        tarvex::test::layOutPending();
        auto* panel = b.bar->findChild<QWidget*>(QStringLiteral("connectionSettingsPanel"));
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        QVERIFY2(panel->height() >= panel->sizeHint().height(),
            qPrintable(QStringLiteral("the panel is %1 high, needs %2")
                           .arg(panel->height())
                           .arg(panel->sizeHint().height())));
        // Counted so that the loop cannot pass with a part missing: 1 header + 2 captions + 2
        // fields + 3 buttons = 8.
        int parts = 0;
        for (QWidget* part : panel->findChildren<QWidget*>()) {
            // Containers and other helper widgets are passed over; labels, fields and buttons are
            // what the user reads or touches.
            if (!qobject_cast<QLabel*>(part) && !qobject_cast<QLineEdit*>(part)
                && !qobject_cast<QPushButton*>(part)) {
                continue;
            }
            ++parts;
            QVERIFY2(part->isVisible(), qPrintable(part->objectName()));
            // On failure the part is named by its object name or, if it has none, by its text, so
            // an unnamed label can still be found.
            QVERIFY2(part->height() >= part->sizeHint().height(),
                qPrintable(QStringLiteral("%1 \"%2\" is %3 high, needs %4")
                               .arg(QString::fromLatin1(part->metaObject()->className()),
                                   part->objectName().isEmpty() ? part->property("text").toString()
                                                                : part->objectName())
                               .arg(part->height())
                               .arg(part->sizeHint().height())));
        }
        // The header, the two field captions, the two fields and the three buttons.
        QCOMPARE(parts, 8);
    }

    void applyTakesTheTypedEndpoint_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("appliedPort");
        QTest::newRow("typed port") << "10.109.109.105"
                                    << "10950" << 10950;
        // A port that is no number falls back to 10901, and so does an empty one in the next row.
        QTest::newRow("letters") << "10.109.109.105"
                                 << "abc" << 10901;
        QTest::newRow("empty port") << "10.109.109.105"
                                    << "" << 10901;
        // An applied port of 0 marks a row in which nothing may be applied: without an address the
        // valid port is not used either.
        QTest::newRow("empty address") << ""
                                       << "10950" << 0;
    }

    void applyTakesTheTypedEndpoint()
    {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(int, appliedPort);
        Bar b;
        b.bar->toggleSettingsPanel();
        b.bar->addressField()->setText(address);
        b.bar->portField()->setText(port);
        b.bar->applyConnectionSettings();
        if (appliedPort == 0) {
            QVERIFY(b.applied.isEmpty());
        } else {
            QCOMPARE(b.applied, (QList<std::pair<QString, int>> { { address, appliedPort } }));
        }
        // The panel closes in all four rows, also when nothing was applied.
        QVERIFY(!b.bar->isPanelOpen());
    }

    void resetPointsAtTheAccessPointAndKeepsThePanelOpen()
    {
        Bar b;
        b.bar->toggleSettingsPanel();
        b.bar->addressField()->setText(QStringLiteral("10.0.0.1"));
        b.bar->portField()->setText(QStringLiteral("1"));
        b.bar->resetConnectionSettings();
        QCOMPARE(b.bar->addressField()->text(), QStringLiteral("192.168.109.109"));
        QCOMPARE(b.bar->portField()->text(), QStringLiteral("10901"));
        QCOMPARE(
            b.applied, (QList<std::pair<QString, int>> { { QStringLiteral("192.168.109.109"), 10901 } }));
        QVERIFY(b.bar->isPanelOpen());
    }

    void theFieldsFollowANewTarget()
    {
        Bar b;
        b.bar->toggleSettingsPanel();
        b.inputs.host = QStringLiteral("10.109.109.107");
        b.inputs.port = 10950;
        // The panel is open when the target changes, so the fields must be refreshed by new inputs
        // and not only when the panel opens.
        b.bar->setInputs(b.inputs);
        QCOMPARE(b.bar->addressField()->text(), QStringLiteral("10.109.109.107"));
        QCOMPARE(b.bar->portField()->text(), QStringLiteral("10950"));
    }
};

TARVEX_TEST_MAIN(tst_ConnectionStatusBar)
#include "tst_connection_status_bar.moc"
