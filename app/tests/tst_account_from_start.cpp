#include "accounts/account_sync_coordinator.h"
#include "accounts/auth_gateway.h"
#include "accounts/auth_service.h"
#include "accounts/tests/account_test_session.h"
#include "accounts/tests/test_browser.h"
#include "accounts/ui/account_chip.h"
#include "accounts/ui/account_screen.h"
#include "accounts/ui/account_screen_registration.h"
#include "accounts/ui/management_hub.h"
#include "accounts/ui/sign_in_screen.h"
#include "app_services_reset.h"
#include "composition/composition_root.h"
#include "desk_registers.h"
#include "platform/preference_store.h"
#include "platform/secret_store.h"
#include "players/player_repository.h"
#include "players/ui/player_pages.h"
#include "players/ui/player_screen_registration.h"
#include "players/ui/players_hub_screen.h"
#include "shell/app_settings_repository.h"
#include "shell/application_services.h"
#include "shell/cloud_backend.h"
#include "shell/process_hooks.h"
#include "shell/service_locator.h"
#include "shell/system_actions.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/elided_lines_label.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/role_card.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"
#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_cloud_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"
#include "training/session_store.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace tst_account_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;
using namespace tarvex::shell;
using namespace tarvex::players::ui;
using tarvex::accounts::AccountChip;
using tarvex::accounts::AccountScreen;
using tarvex::accounts::SignInScreen;

namespace
{

// One running application with the cloud options pointing at the fake cloud.
struct AccountApp {
    // What the players hub and the profile open of the modules above; it outlives the window.
    players::PlayerPages pages;
    // Holds the options file, preferences, logs and database. stop() leaves it in place, so a
    // second start() finds what the first run wrote, and leakedSecrets() can still scan it after
    // the application has ended.
    test::TestHome home;
    // Accounts and documents here outlive stop(), which lets a test change them while the
    // application is closed. Tests steer its failures through plain fields: storeStatus = 503
    // makes the store refuse, 0 makes it answer normally again.
    test::FakeCloudServer cloud;
    // Shared with the registry, so a test can look into the values the application stored. The
    // same object is registered again at each start(), which is how a token kept in one run is
    // found in the next. Setting available to false plays a locked keyring while the values stay
    // in it.
    std::shared_ptr<test::MemorySecretStore> secrets = std::make_shared<test::MemorySecretStore>();
    std::shared_ptr<accounts::test::TestBrowser> browser = std::make_shared<accounts::test::TestBrowser>();
    // Null until start() and again after stop(). Members are destroyed in reverse order, so if a
    // test returns early the window still goes before the browser, the secret store, the cloud and
    // the home it was using.
    std::unique_ptr<test::AppWindow> app;
    // Not owned here. It is null before start() and after stop(), and nav(), chip() and
    // waitForTop() go through it without a check, so they may be called only once start() has
    // returned true.
    AppRoot* root = nullptr;
    // The window's size when it starts.
    QSize size { 1280, 800 };

    // The options have to be on disk before start(), because the composition decides by them
    // whether there is an account service at all. Passing false leaves the home without the file,
    // either to run with no cloud or to let the test write altered options itself.
    explicit AccountApp(bool withOptions = true)
    {
        cloud.listen();
        if (withOptions) {
            writeOptions(cloud.cloudOptions());
        }
    }

    // Replaces whatever options were there, since opening with WriteOnly truncates the file. The
    // content is flushed and closed when the QFile leaves scope, so the file is complete once this
    // returns.
    void writeOptions(const test::FakeCloudServer::Json& options)
    {
        const QString path = CloudBackend::optionsFilePath();
        // QFile creates a file but not its parent directories, and a fresh home need not have them
        // yet.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::fromStdString(options.dump()));
    }

    // Builds a fresh window and routes, composes the application on them and waits for the mode
    // selection screen. It can be called again after stop(), and then runs on the same home, cloud
    // and secrets. False means that no root came back or that the start screen did not arrive
    // within 15 s.
    bool start()
    {
        tarvex::test::registry().registerInstance<SecretStore>(secrets);
        tarvex::test::registry().registerInstance<SystemActions>(browser);
        // The window takes its size here, so a test that wants another one sets the size field
        // before calling start().
        app = std::make_unique<test::AppWindow>(size);
        // These registrations fill the routes of the window just made, and the same routes are
        // then handed to runApplication(). They therefore have to stand between the two.
        accounts::registerAccountScreens(
            app->routes.roles, tarvex::test::registry(), tarvex::test::noClubScreens);
        players::registerPlayerScreens(tarvex::test::registry(), pages);
        players::registerPlayersHub(app->routes.roles, tarvex::test::registry(), pages);
        // Composing the application is a coroutine. QCoro::waitFor keeps the event loop turning
        // until it has finished, so the test can go on in a straight line with the finished root.
        root = QCoro::waitFor(tarvex::composition::runApplication(
            tarvex::test::registry(), app->routes, app->host));
        // The null check comes first so that nav() is not reached without a root.
        return root != nullptr
            && test::waitUntil(
                [&] { return qobject_cast<ModeSelectionScreen*>(nav()->top()) != nullptr; }, 15000);
    }

    // The application as it ends: its window and registry go, the home stays.
    void stop()
    {
        // The window goes before the services its screens use. The root pointer is cleared along
        // with it, so nothing is left pointing at a root of the ended run. Resetting the services
        // first would take them away from widgets that are still alive.
        app.reset();
        root = nullptr;
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
        // These two are taken out of the registry explicitly after the general reset, in the same
        // four steps as cleanup(). The next start() then sets up its own database helper and
        // settings repository on the home that stayed.
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
        tarvex::test::registry().unregister<tarvex::shell::AppSettingsRepository>();
    }

    Navigator* nav() const { return root->navigator(); }

    // Every file of the home (logs, preferences, database) that holds a token or code of the cloud.
    QStringList leakedSecrets() const
    {
        // Collects what must not be found in clear text: the secrets the cloud issued and the
        // phone code valid at the time of the call. Each hit is reported as the file name and the
        // first 12 characters of the secret, enough to recognise it in a failure message. Callers
        // run stop() first, so whatever is written at shutdown is scanned too.
        QStringList secrets = cloud.issuedSecrets();
        secrets << cloud.phoneCode;
        QStringList leaks;
        // Dot files and subdirectories have to be asked for by name; without these flags the
        // iterator would pass over hidden configuration files and everything below the top
        // directory.
        QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly)) {
                continue;
            }
            const QByteArray content = file.readAll();
            // Files are searched as raw bytes, not parsed, so logs, preferences and the binary
            // database are treated alike. A secret is found wherever its UTF-8 bytes stand in one
            // piece.
            for (const QString& secret : secrets) {
                if (content.contains(secret.toUtf8())) {
                    leaks << file.fileName() + QStringLiteral(": ") + secret.left(12);
                }
            }
        }
        return leaks;
    }

    // Goes straight to the repository without the form on screen. The id is chosen by the caller
    // because widget names are built from it: "ana" gives shooterRow_ana in the sheet and
    // playerCard_ana in the hub. With std::nullopt as e-mail, the sheet has no address by which to
    // preselect this shooter.
    bool addShooter(
        const QString& id, const QString& name, const std::optional<QString>& email, const QString& pin)
    {
        players::Player player;
        player.id = id;
        player.name = name;
        player.email = email;
        player.pin = pin;
        return QCoro::waitFor(
            tarvex::test::registry().lookup<players::PlayerRepository>()->createPlayer(player))
            .has_value();
    }

    // From the start screen's chip to the browser sign-in; the shooter sheet opens next.
    bool startGoogleSignIn()
    {
        // The steps run in order and stop at the first that fails. True means that the Google
        // button was pressed, not that anyone is signed in; callers go on to wait for the shooter
        // sheet or for one of its buttons.
        return click(QStringLiteral("accountChipSignIn")) && waitForTop<SignInScreen>()
            && click(QStringLiteral("signInGoogle"));
    }
    QString database() const
    {
        // The path comes from the helper registered for the running application, and stop()
        // unregisters that helper. Tests therefore read the database between start() and stop().
        return tarvex::shell::applicationDatabaseHelper(tarvex::test::registry())
            ->databasePath();
    }

    // Null while another screen is on top, even though the start screen and its chip may still
    // exist below it. Tests wait for ModeSelectionScreen before they use the result without a
    // check.
    AccountChip* chip() const
    {
        auto* start = qobject_cast<ModeSelectionScreen*>(nav()->top());
        return start ? qobject_cast<AccountChip*>(start->accountChip()) : nullptr;
    }

    // Waits until a button of that name is visible and enabled, then presses it with a real mouse
    // click. The lookup is repeated at each poll because the screen holding the button may not be
    // built yet. True says that the press was delivered, not what it led to. The first match in
    // the whole window is taken, so two living screens with equal names need a narrower search.
    bool click(const QString& name)
    {
        QAbstractButton* button = nullptr;
        const bool shown = test::waitUntil([&] {
            button = app->window.findChild<QAbstractButton*>(name);
            return button && button->isVisible() && button->isEnabled();
        });
        if (shown) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        return shown;
    }

    // Looks only at the navigator's top screen, so a screen still alive below it or waiting for
    // deletion does not count. A matching screen already on top is returned at once. After a
    // timeout the last failed cast has left the pointer null, and callers check for that.
    template <typename Screen> Screen* waitForTop(int ms = 5000)
    {
        Screen* screen = nullptr;
        test::waitUntil([&] { return (screen = qobject_cast<Screen*>(nav()->top())) != nullptr; }, ms);
        return screen;
    }

    // The first account the cloud knows. It is empty until an account exists, which for the
    // browser sign-in means after the sign-in has reached the cloud, so tests read it after
    // waiting for the signed-in chip or for a value that is not empty.
    QString uid() const { return cloud.accounts().isEmpty() ? QString() : cloud.accounts().front().uid; }
};

// The share of the widget's drawn pixels in the theme's button orange.
double orangeShare(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    if (image.isNull() || image.width() == 0 || image.height() == 0) {
        // An empty picture counts as wholly orange. The caller demands a small share, so a widget
        // that drew nothing fails the check and does not slip through it; the division below is
        // also kept away from zero.
        return 1.0;
    }
    qsizetype orange = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may differ by up to 19 from FF6B35: red 236 to 255, green 88 to 126,
            // blue 34 to 72. That takes in slightly shaded orange but leaves out a plain red,
            // whose green and blue are far lower.
            if (std::abs(c.red() - 0xFF) < 20 && std::abs(c.green() - 0x6B) < 20
                && std::abs(c.blue() - 0x35) < 20) {
                ++orange;
            }
        }
    }
    // The area is multiplied as double, not as int. A button of 100 by 40 pixels with 200 orange
    // ones gives 200 / 4000 = 0.05, which is just too much for a caller asking for less than 0.05.
    return static_cast<double>(orange) / (static_cast<double>(image.width()) * image.height());
}

// A missing label reads as an empty string, so a comparison fails with both texts printed and no
// null pointer is followed.
QString labelText(QWidget* screen, const QString& name)
{
    auto* label = screen->findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

} // namespace

// Qt Test calls each private slot as a test of its own. Every test builds its own AccountApp, so
// homes, accounts and documents are not shared between them; what they do share is the
// process-wide registry and cloud state that cleanup() resets.
class TstAccountFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test function and every data row, also when a check has
    // failed and returned early. The test's local AccountApp has been destroyed by then, so the
    // services are reset after the window that used them. Most tests rely on this and never call
    // stop() themselves.
    void cleanup()
    {
        tarvex::test::resetAppServices();
        CloudBackend::resetForTests();
        tarvex::test::registry().unregister<tarvex::storage::DatabaseHelper>();
        tarvex::test::registry().unregister<tarvex::shell::AppSettingsRepository>();
    }

    // One account's life from end to end, in an order that matters: the first sync is made to fail
    // so the screen can show "never synced", then the store recovers and the same screen is read
    // again with a finished sync and a list of devices. The narrow windows, the second question
    // about the shooter and the sign-out build on the state left by the steps before.
    void googleSignInTiesTheShooterSyncsAndSignsOutFromTheChip()
    {
        AccountApp run;
        QVERIFY(run.start());
        // The address is stored with outer spaces and capitals on purpose. The sheet is expected
        // to match it to the account all the same, which shows below as a row that is already
        // checked.
        QVERIFY(run.addShooter(QStringLiteral("ana"), QStringLiteral("Ana"),
            QStringLiteral("  ANA.Shooter@Example.com "), QStringLiteral("9876")));
        const training::Session session = accounts::test::accountTestSession(QStringLiteral("ana"), 3, 2);
        QCoro::waitFor(
            tarvex::test::registry().lookup<training::SessionStore>()->saveSessionCritical(session));

        // The first sync fails, so the account screen first reads "never synced".
        run.cloud.storeStatus = 503;
        QVERIFY(run.chip() && run.chip()->shownText() == QStringLiteral("Sign in"));
        QVERIFY(run.startGoogleSignIn());
        QRadioButton* row = nullptr;
        QVERIFY(test::waitUntil(
            [&] {
                ModalOverlay* overlay = test::openOverlay(run.app->window);
                row = overlay ? overlay->findChild<QRadioButton*>(QStringLiteral("shooterRow_ana")) : nullptr;
                return row != nullptr;
            },
            10000));
        // Preselected through the e-mail match, so the link button can be pressed without touching
        // the row. A shooter without an address is not preselected, as the restart test checks.
        QVERIFY(row->isChecked());
        QVERIFY(run.click(QStringLiteral("shooterLinkLink")));
        QVERIFY(run.waitForTop<ModeSelectionScreen>());
        QVERIFY(test::waitUntil(
            [&] { return run.chip()->shownText().startsWith(QStringLiteral("Ana Shooter")); }));
        const QString uid = run.uid();
        // The two selected columns come back joined by "|", so the expected row is the uid, a bar
        // and "ana".
        QCOMPARE(test::sqliteRead(
                     run.database(), QStringLiteral("SELECT uid, player_id FROM account_player_link")),
            uid + QStringLiteral("|ana"));
        // The store must have been asked, and so have refused, before the account screen is read.
        // Otherwise "never synced" could just mean that no sync had been tried.
        QVERIFY(test::waitUntil([&] { return run.cloud.storeRequestCount() > 0; }));

        // The account screen from the chip's menu.
        QAction* account = run.chip()->menu()->findChild<QAction*>(QStringLiteral("accountChipMenuAccount"));
        QVERIFY(account);
        // Triggering the action has the effect of choosing the menu entry without opening the
        // menu, so there is no popup to wait for or close.
        account->trigger();
        AccountScreen* screen = run.waitForTop<AccountScreen>();
        QVERIFY(screen);
        // The linked shooter and the device list load independently of each other. Texts are
        // compared only when both have finished, or they might still be those of a half-filled
        // page.
        QVERIFY(test::waitUntil([&] { return !screen->linkLoading() && !screen->devicesLoading(); }));
        QCOMPARE(labelText(screen, QStringLiteral("accountLinkedShooter")),
            QStringLiteral("Synced profile: <b>Ana</b>"));
        // Its bold is drawn, not shown as tags.
        QCOMPARE(
            screen->findChild<QLabel*>(QStringLiteral("accountLinkedShooter"))->textFormat(), Qt::RichText);
        QCOMPARE(labelText(screen, QStringLiteral("accountSyncLine")),
            QStringLiteral("1 session synced · never synced"));
        QVERIFY(run.click(QStringLiteral("accountBack")));
        QVERIFY(run.waitForTop<ModeSelectionScreen>());

        // The store comes back; three more machines of the account are known.
        run.cloud.storeStatus = 0;
        // The three ages each reach another form of the "last seen" text. The iPad was seen 59
        // minutes and 5 seconds ago, which still reads "59m ago" as long as the screen is drawn
        // within the next 55 seconds.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QString devices = QStringLiteral("users/") + uid + QStringLiteral("/devices/");
        run.cloud.documents[devices + QStringLiteral("ipad-1")] = { { "deviceId", "stale-id" },
            { "platform", "iOS" }, { "name", "Range iPad" }, { "lastSeenAt", now - 59 * 60 * 1000 - 5000 } };
        // Thirty hours lie between one and two full days and must read "yesterday" at any time of
        // day. At 03:00 they reach back two calendar dates, so the wording has to follow elapsed
        // time and not the date.
        run.cloud.documents[devices + QStringLiteral("win-1")] = { { "platform", "Windows" },
            { "name", "Office PC" }, { "lastSeenAt", now - 30LL * 3600 * 1000 } };
        // Nine days back is old enough to be shown as a date. The expected text is built from this
        // same value, so the two agree in month and day. This device has no name, and its platform
        // stands in for one.
        const QDateTime old = QDateTime::currentDateTime().addDays(-9);
        run.cloud.documents[devices + QStringLiteral("droid-1")]
            = { { "platform", "Android" }, { "lastSeenAt", old.toMSecsSinceEpoch() } };
        auto coordinator = tarvex::test::registry().lookup<accounts::AccountSyncCoordinator>();
        // Runs a complete pass and waits for its end, so the documents checked next are there
        // without polling.
        QCoro::waitFor(coordinator->syncAll());

        const QString userDoc = QStringLiteral("users/") + uid;
        QVERIFY(run.cloud.documents.contains(userDoc));
        // The shooter was created with a PIN. It belongs to this machine and must not travel with
        // the profile.
        QVERIFY(!run.cloud.documents[userDoc].contains("pin"));
        // The whole subtree is compared, so an extra document would fail as surely as an absent
        // one. The session has one document and its three shots one each under series 0; no
        // separate document is expected for the series.
        QCOMPARE(run.cloud.documentPaths(userDoc + QStringLiteral("/sessions/")),
            QStringList({ userDoc + QStringLiteral("/sessions/") + session.id,
                userDoc + QStringLiteral("/sessions/") + session.id + QStringLiteral("/series/0/shots/0"),
                userDoc + QStringLiteral("/sessions/") + session.id + QStringLiteral("/series/0/shots/1"),
                userDoc + QStringLiteral("/sessions/") + session.id + QStringLiteral("/series/0/shots/2") }));
        PreferenceStore preferences;
        // This machine is known to the account by an id kept in the preferences. The same id must
        // serve as the key of its device document and as the deviceId inside it, or the list could
        // not tell which row is this device.
        const QString tabletId = preferences.getString(QStringLiteral("lane_display.tablet_id"));
        QVERIFY(!tabletId.isEmpty());
        QVERIFY(run.cloud.documents.contains(devices + tabletId));
        QCOMPARE(
            QString::fromStdString(run.cloud.documents[devices + tabletId]["deviceId"].get<std::string>()),
            tabletId);

        // The action fetched before the first visit is used again. That works because the start
        // screen, and with it the chip's menu, stayed alive below the account screen.
        account->trigger();
        screen = run.waitForTop<AccountScreen>();
        QVERIFY(screen);
        QVERIFY(test::waitUntil([&] { return !screen->linkLoading() && !screen->devicesLoading(); }));
        QCOMPARE(labelText(screen, QStringLiteral("accountSyncLine")),
            QStringLiteral("1 session synced · last synced just now"));
        // The expected name follows the same fallback as the device row: the trimmed host name, or
        // the platform's name where the host has none.
        const QString thisName = QSysInfo::machineHostName().trimmed().isEmpty()
            ? QStringLiteral("Linux")
            : QSysInfo::machineHostName().trimmed();
        // The months are spelled out here so that the expectation does not depend on the locale of
        // the machine running the test. QDate counts months from 1, hence the index month() - 1:
        // March is entry 2.
        static const char* const months[]
            = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
        // This device stands first and the others follow from the latest seen to the oldest. The
        // documents were written in that order of age as well, but their keys sort differently:
        // droid-1, ipad-1, win-1.
        QCOMPARE(screen->deviceRowTexts(),
            QStringList({ thisName + QStringLiteral(" | This device | last seen just now"),
                QStringLiteral("Range iPad | last seen 59m ago"),
                QStringLiteral("Office PC | last seen yesterday"),
                QStringLiteral("Android | last seen ") + QString::fromLatin1(months[old.date().month() - 1])
                    + QLatin1Char(' ') + QString::number(old.date().day()) }));
        // Each row's sign by its platform, painted in the cards' grey: this Linux machine the generic
        // devices sign, the phones a phone, Windows a desktop.
        const QList<shell::KitIcon> signs { shell::KitIcon::devices, shell::KitIcon::phone,
            shell::KitIcon::desktop, shell::KitIcon::phone };
        // The labels are compared with the rows by position, so their number is checked first; the
        // loop then cannot run past the end. Each picture must equal the kit's own icon drawn at
        // 20 px in the same colour, pixel by pixel.
        const QList<QLabel*> rowSigns = screen->findChildren<QLabel*>(QStringLiteral("accountDeviceIcon"));
        QCOMPARE(rowSigns.size(), signs.size());
        for (qsizetype i = 0; i < signs.size(); ++i) {
            QCOMPARE(rowSigns[i]->pixmap().toImage(),
                shell::kitIcon(signs[i], QColor(0xE5, 0xE7, 0xEB), 20).pixmap(20, 20).toImage());
        }
        for (const char* name : { "accountLinkIcon", "accountDevicesIcon" }) {
            QVERIFY(!screen->findChild<QLabel*>(QString::fromLatin1(name))->pixmap().isNull());
        }
        for (const char* name : { "accountSignOut", "accountExport", "accountDelete" }) {
            QVERIFY(!screen->findChild<QPushButton*>(QString::fromLatin1(name))->icon().isNull());
        }
        // A divider above Sign out and one above Export my data and Delete account.
        QCOMPARE(screen->findChildren<QFrame*>(QStringLiteral("accountDivider")).size(), 2);

        // On phone-wide windows the page fits its width: the tied-shooter card wraps its lines and the
        // device rows cut theirs instead of pushing the page sideways.
        auto* page = screen->findChild<QScrollArea*>();
        QVERIFY(page);
        for (const int width : { 360, 320 }) {
            run.app->window.resize(width, 800);
            // A resize takes effect through the event loop. Measuring before the window has its
            // new width would judge the old layout.
            QVERIFY(test::waitUntil([&] { return run.app->window.width() == width; }));
            // Once the layouts have settled: no sideways scroll, and the wrapped sync line is read whole.
            QVERIFY(test::waitUntil([&] {
                const QLabel* sync = screen->findChild<QLabel*>(QStringLiteral("accountSyncLine"));
                return page->horizontalScrollBar()->maximum() == 0 && sync
                    && sync->height() >= sync->heightForWidth(sync->width());
            }));
            for (const char* name : { "accountLinkCard", "accountDevicesCard" }) {
                const QWidget* card = screen->findChild<QWidget*>(QString::fromLatin1(name));
                // Both values are in pixels from the left edge, and QRect::right() is the last
                // pixel inside. In a viewport 320 wide, a card starting at 16 and 288 wide ends at
                // 303 and passes; one ending at 320 would already stick out.
                QVERIFY2(card->geometry().right() < page->viewport()->width(), name);
            }
        }
        // The later clicks and the return to the start screen take place at the size the window
        // began with.
        run.app->window.resize(run.size);

        // "Change" asks again even though a shooter is tied; skipping keeps the tie.
        QVERIFY(run.click(QStringLiteral("accountLinkAction")));
        QVERIFY(test::waitUntil([&] {
            ModalOverlay* overlay = test::openOverlay(run.app->window);
            return overlay && overlay->findChild<QWidget*>(QStringLiteral("shooterLinkSheet"));
        }));
        QVERIFY(run.click(QStringLiteral("shooterLinkSkip")));
        // Skipping also leads to a reload of the linked shooter. The table is read after that has
        // ended, so a tie removed on the way would be noticed.
        QVERIFY(test::waitUntil([&] { return !screen->linkLoading(); }));
        QCOMPARE(
            test::sqliteRead(run.database(), QStringLiteral("SELECT player_id FROM account_player_link")),
            QStringLiteral("ana"));

        QVERIFY(run.click(QStringLiteral("accountSignOut")));
        QVERIFY(run.waitForTop<ModeSelectionScreen>());
        QVERIFY(test::waitUntil([&] { return run.chip()->shownText() == QStringLiteral("Sign in"); }));
        // The chip's text alone would not prove a sign-out: a refresh token left in the store
        // would bring the account back at the next start.
        QVERIFY(!run.secrets->values.contains(QString::fromLatin1(accounts::AuthGateway::kRefreshTokenKey)));

        // No token or code the cloud handed out sits in any file of the home.
        run.stop();
        const QStringList leaks = run.leakedSecrets();
        QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QLatin1Char('\n'))));
    }

    // A very long account name, address and machine name keep the account page to a phone-wide
    // window: the name wraps and then ends in an ellipsis, the address and the machine end in
    // one, each whole as its tooltip, and nothing pushes the page sideways.
    void aLongAccountNameKeepsTheAccountPageToPhoneWidth()
    {
        // The fake account is given its long name and address before the sign-in, which hands them
        // to the application. The shooter carries the same address, so the sheet preselects it and
        // the link button can be pressed straight away.
        AccountApp run;
        const QString name = QStringLiteral(
            "Alexandra Konstantinopoulou-Vandenberghe Marie-Christine de la Fontaine-Beauregard");
        const QString email = QStringLiteral(
            "alexandra.konstantinopoulou.vandenberghe.fontaine@riverside-air-rifle-club.example.com");
        const QString machine = QStringLiteral("Riverside Air Rifle Club Range Office Tablet Number Twelve");
        run.cloud.googleName = name;
        run.cloud.googleEmail = email;
        QVERIFY(run.start());
        QVERIFY(run.addShooter(QStringLiteral("ana"), QStringLiteral("Ana"), email, QStringLiteral("9876")));
        QVERIFY(run.startGoogleSignIn());
        QVERIFY(run.click(QStringLiteral("shooterLinkLink")));
        QVERIFY(run.waitForTop<ModeSelectionScreen>());
        // The cloud's uid is needed below to place a device document under the right account, so
        // the test first makes sure there is one.
        QVERIFY(test::waitUntil([&] { return !run.uid().isEmpty(); }));
        // The start screen's chip ends the name in an ellipsis and keeps inside the window's bar.
        const auto chipFits = [&](QString& fault) {
            // The lookup starts afresh at each call, because the chip is checked on the first
            // visit to the start screen and again after returning from the account page. The null
            // and visibility checks let the lambda be polled while the screen is still being put
            // on view.
            QWidget* chip
                = run.chip() ? run.chip()->findChild<QWidget*>(QStringLiteral("accountChip")) : nullptr;
            if (chip == nullptr || !chip->isVisible()) {
                fault = QStringLiteral("no chip");
                return false;
            }
            const QRect onWindow(chip->mapTo(&run.app->window, QPoint(0, 0)), chip->size());
            // Written on every call that finds the chip, so when the wait runs out the message
            // holds the last text and position seen and not those of the first try.
            fault = QStringLiteral("\"%1\" at %2..%3 in %4 px")
                        .arg(run.chip()->shownText())
                        .arg(onWindow.left())
                        .arg(onWindow.right())
                        .arg(run.app->window.width());
            // Three demands at once: the text ends in the ellipsis, two spaces and the menu arrow,
            // so the cut falls in the name and not in the arrow; the tooltip carries the uncut
            // name; and the chip's first and last pixels lie within the window.
            return run.chip()->shownText().endsWith(QStringLiteral("\u2026  \u25BE"))
                && chip->toolTip() == name && onWindow.left() >= 0
                && onWindow.right() < run.app->window.width();
        };
        QString chipFault;
        QVERIFY2(test::waitUntil([&] { return chipFits(chipFault); }), qPrintable(chipFault));
        // Added after the sign-in and before the account screen opens, so its device list contains
        // a second machine with the long name next to this one.
        run.cloud.documents[QStringLiteral("users/") + run.uid() + QStringLiteral("/devices/tab-12")]
            = { { "platform", "Android" }, { "name", machine.toStdString() },
                  { "lastSeenAt", QDateTime::currentMSecsSinceEpoch() } };

        QAction* account = run.chip()->menu()->findChild<QAction*>(QStringLiteral("accountChipMenuAccount"));
        QVERIFY(account);
        account->trigger();
        AccountScreen* screen = run.waitForTop<AccountScreen>();
        QVERIFY(screen);
        QVERIFY(test::waitUntil([&] { return !screen->linkLoading() && !screen->devicesLoading(); }));
        auto* page = screen->findChild<QScrollArea*>();
        QVERIFY(page);
        const struct {
            const char* label;
            QString text;
        } lines[] = { { "accountDisplayName", name }, { "accountEmail", email } };
        QVERIFY(screen->deviceRowTexts().join(QLatin1Char('\n')).contains(machine));
        // Why the page does not keep to the window's width, or nothing once it does.
        const auto notFitted = [&](int width) -> QString {
            // The cheapest sign of a page that is too wide comes first: a horizontal scroll bar
            // with any range. Every later return names one specific cause, and the empty string at
            // the end means that all of them were ruled out.
            if (page->horizontalScrollBar()->maximum() != 0) {
                return QStringLiteral("%1 px to scroll sideways").arg(page->horizontalScrollBar()->maximum());
            }
            QList<shell::ElidedLinesLabel*> shown;
            for (const auto& line : lines) {
                shown << screen->findChild<shell::ElidedLinesLabel*>(QString::fromLatin1(line.label));
            }
            // Every device row has a title of this object name, this machine's included. Comparing
            // the full text picks the long one, since the drawn text may be cut and would not
            // match.
            for (shell::ElidedLinesLabel* title :
                screen->findChildren<shell::ElidedLinesLabel*>(QStringLiteral("accountDeviceTitle"))) {
                if (title->fullText() == machine) {
                    shown << title;
                }
            }
            // Name, address and machine title make three. findChild() gives null for a label that
            // is not there yet, so the null check has to come before the loop that dereferences
            // them; the caller then simply polls again.
            if (shown.size() != 3 || shown.contains(nullptr)) {
                return QStringLiteral("%1 of the three texts shown").arg(shown.size());
            }
            // std::as_const keeps the range-for from detaching the Qt list, which would copy it
            // for nothing.
            for (shell::ElidedLinesLabel* label : std::as_const(shown)) {
                const QString why = label->objectName() + QStringLiteral(" \"") + label->text()
                    + QStringLiteral("\" at %1 px: ").arg(label->width());
                // Inside the page, every drawn line within the label's own width.
                const QRect onPage(label->mapTo(page->viewport(), QPoint(0, 0)), label->size());
                if (onPage.left() < 0 || onPage.right() >= page->viewport()->width()) {
                    return why + QStringLiteral("beyond the page");
                }
                // The label puts its line breaks into its own text, so every drawn line can be
                // measured separately. The limit is contentsRect(), the room left for text inside
                // the margins, not the outer width.
                for (const QString& drawn : label->text().split(QLatin1Char('\n'))) {
                    if (label->fontMetrics().horizontalAdvance(drawn) > label->contentsRect().width()) {
                        return why + QStringLiteral("a line wider than the label");
                    }
                }
                // The tooltip has to follow the cut in both directions: the full text when
                // something is hidden, and none when everything can be read. A tooltip left over
                // from a narrower width fails here.
                if (label->toolTip() != (label->isCut() ? label->fullText() : QString())) {
                    return why + QStringLiteral("tooltip ") + label->toolTip();
                }
            }
            // The whole name reads on a desktop; at phone width it takes its second line before
            // any cut, and the address ends in its ellipsis.
            if (shown.at(0)->fullText() != name || shown.at(1)->fullText() != email) {
                return QStringLiteral("not the account's texts");
            }
            // At 1280 px the name must not be cut at all. At 360 and 320 px it must hold exactly
            // one line break, that is two lines: no break would mean it was cut before using its
            // second line, and two would be one line too many.
            if (width == 1280 ? shown.at(0)->isCut() : shown.at(0)->text().count(QLatin1Char('\n')) != 1) {
                return QStringLiteral("the name as ") + shown.at(0)->text();
            }
            if (width < 1280 && !shown.at(1)->isCut()) {
                return QStringLiteral("the address as ") + shown.at(1)->text();
            }
            return {};
        };
        // The page is taken from wide to narrow on the same screen, so the labels have to lay
        // themselves out again each time and not just once when they are built.
        for (const int width : { 1280, 360, 320 }) {
            run.app->window.resize(width, 800);
            QString fault;
            QVERIFY2(test::waitUntil([&] {
                // The width is checked before the contents, so labels still laid out for the
                // previous window are not judged. Each poll overwrites the reason, and the wait
                // ends when it is empty.
                fault = run.app->window.width() == width ? notFitted(width) : QStringLiteral("not resized");
                return fault.isEmpty();
            }),
                qPrintable(QStringLiteral("%1 px: ").arg(width) + fault));
        }
        QVERIFY(run.click(QStringLiteral("accountBack")));
        QVERIFY(run.waitForTop<ModeSelectionScreen>());
        // The window is still 320 px wide here, so the same chip check now runs at the narrowest
        // size.
        QVERIFY2(test::waitUntil([&] { return chipFits(chipFault); }), qPrintable(chipFault));
    }

    // A first run signs in, links and pushes; the application is stopped, a foreign session is
    // placed in the cloud, and a second run on the same home has to import it. The test then
    // proves that the import is not sent back: neither the number of commits nor the document
    // itself may change.
    void restartIsSignedInAtOnceSyncsAfterStartAndKeepsImportedSessionsOutOfThePush()
    {
        AccountApp run;
        QVERIFY(run.start());
        QVERIFY(run.addShooter(
            QStringLiteral("ana"), QStringLiteral("Ana"), std::nullopt, QStringLiteral("1357")));
        QVERIFY(run.startGoogleSignIn());
        QRadioButton* row = nullptr;
        QVERIFY(test::waitUntil(
            [&] {
                ModalOverlay* overlay = test::openOverlay(run.app->window);
                row = overlay ? overlay->findChild<QRadioButton*>(QStringLiteral("shooterRow_ana")) : nullptr;
                return row && row->isVisible();
            },
            10000));
        QVERIFY(!row->isChecked());
        // A radio button reacts to its indicator and text, not to the whole of a stretched row.
        // Pressing 8 px from the left, at half height, lands on the indicator, where the middle of
        // a wide row might hit nothing.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(8, row->height() / 2));
        QVERIFY(run.click(QStringLiteral("shooterLinkLink")));
        QVERIFY(test::waitUntil(
            [&] {
                return run.waitForTop<ModeSelectionScreen>() != nullptr
                    && run.chip()->shownText().startsWith(QStringLiteral("Ana"));
            },
            10000));
        const QString uid = run.uid();
        // The device document shows that the first run's push has reached the cloud. Stopping
        // earlier could end the application in the middle of it and leave the second run a
        // different starting point.
        QVERIFY(test::waitUntil([&] {
            return !run.cloud.documentPaths(QStringLiteral("users/") + uid + QStringLiteral("/devices/"))
                        .isEmpty();
        }));
        run.stop();

        // A session of the account that this machine never had.
        const QString remotePath = QStringLiteral("users/") + uid + QStringLiteral("/sessions/remote-3p");
        run.cloud.documents[remotePath]
            = { { "id", "remote-3p" }, { "eventType", "rifle3P50m" }, { "matchType", "MatchMode.match40" },
                  { "currentPhase", "MatchPhase.complete" }, { "totalScore", 392 },
                  { "decimalTotalScore", 401.8 }, { "startTime", "2026-02-01T09:00:00.000" } };
        // A copy, not a reference, so it keeps the content from before the second run and can be
        // compared with the document afterwards.
        const auto before = run.cloud.documents[remotePath];
        // Nothing answers until the chip was seen signed in.
        run.cloud.http().setStalling(true);
        QVERIFY(run.start());
        // Read without any waiting, and with a cloud that does not answer. The name can therefore
        // have come only from what the first run left on this machine.
        QVERIFY(run.chip()->shownText().startsWith(QStringLiteral("Ana Shooter")));
        run.cloud.http().setStalling(false);
        QVERIFY(test::waitUntil(
            [&] {
                // The row appearing in the database is the sign that the pull is done. The cloud's
                // "MatchPhase.complete" is stored here as plain "complete".
                return test::sqliteRead(run.database(),
                           QStringLiteral("SELECT status FROM sessions WHERE id = 'remote-3p'"))
                    == QStringLiteral("complete");
            },
            10000));
        // The cloud document carries no series of its own, yet the imported session must have one.
        // Its id is the session's id with the number 0 appended.
        QCOMPARE(test::sqliteRead(
                     run.database(), QStringLiteral("SELECT id FROM series WHERE sessionId = 'remote-3p'")),
            QStringLiteral("remote-3p-0"));
        // The next pass pushes the account again but leaves the pulled session's cloud copy as it was.
        auto coordinator = tarvex::test::registry().lookup<accounts::AccountSyncCoordinator>();
        // Counted after the import has shown up in the database and before the next pass, so a
        // commit made by that pass would raise it. The equality below would then fail even if the
        // rewritten document had the same content.
        const int commits = run.cloud.commitCount();
        QCOMPARE(QCoro::waitFor(coordinator->syncAll()), 0);
        QVERIFY(run.cloud.documents.contains(QStringLiteral("users/") + uid));
        QCOMPARE(run.cloud.commitCount(), commits);
        // Comparing the serialised text covers every field, so an added timestamp or a reformatted
        // number would be noticed as well.
        QCOMPARE(run.cloud.documents[remotePath].dump(), before.dump());
        // It still counts among the shooter's sessions.
        QCOMPARE(run.cloud.documents[QStringLiteral("users/") + uid]["totalSessions"].get<int>(), 1);
    }

    // Removal is tried twice: once with a failing store, where shooter and tie must both survive,
    // and once with a working one, where both go from this machine while the account's document
    // stays in the cloud. Losing the local copy before a successful push would lose whatever had
    // not been uploaded.
    void removingTheTiedShooterNeedsItsLastPush()
    {
        AccountApp run;
        QVERIFY(run.start());
        QVERIFY(run.addShooter(QStringLiteral("ana"), QStringLiteral("Ana"),
            QStringLiteral("ana.shooter@example.com"), QStringLiteral("2468")));
        QVERIFY(run.startGoogleSignIn());
        QVERIFY(run.click(QStringLiteral("shooterLinkLink")));
        QVERIFY(test::waitUntil(
            [&] {
                return run.waitForTop<ModeSelectionScreen>()
                    && run.chip()->shownText().startsWith(QStringLiteral("Ana"));
            },
            10000));
        const QString uid = run.uid();

        // The cast needs no check because the wait above has just seen this screen on top. Door 0
        // leads to the players hub, where the shooter's card is looked for.
        static_cast<ModeSelectionScreen*>(run.nav()->top())->doorChooser()->chooseDoor(0);
        QWidget* card = nullptr;
        QVERIFY(test::waitUntil(
            [&] {
                card = run.nav()->top()->findChild<QWidget*>(QStringLiteral("playerCard_ana"));
                return card && card->isVisible();
            },
            10000));
        // The whole dialogue of one removal, used for both attempts. It returns false at the first
        // step that does not go as expected and true once the confirmation was pressed; the
        // outcome is told by the snack bar. The card is looked up anew each time, because the hub
        // may have rebuilt its list in between.
        const auto removeAna = [&] {
            QWidget* shown = run.nav()->top()->findChild<QWidget*>(QStringLiteral("playerCard_ana"));
            if (!shown) {
                return false;
            }
            QTest::mouseClick(
                shown->findChild<QAbstractButton*>(QStringLiteral("playerCardDelete")), Qt::LeftButton);
            QLineEdit* pin = nullptr;
            // The PIN question is optional here: if none appears within 2 s, the removal goes on
            // with the confirmation. When it does appear, 2468 is the PIN the shooter was created
            // with.
            if (test::waitUntil(
                    [&] {
                        return (pin = run.app->window.findChild<QLineEdit*>(QStringLiteral("pinPromptField")))
                            && pin->isVisible();
                    },
                    2000)) {
                pin->setText(QStringLiteral("2468"));
                if (!run.click(QStringLiteral("pinPromptVerify"))) {
                    return false;
                }
            }
            // The tied shooter's question says that only this machine's copy goes.
            QLabel* message = nullptr;
            if (!test::waitUntil(
                    [&] {
                        return (message = run.app->window.findChild<QLabel*>(
                                    QStringLiteral("deletePlayerMessage")))
                            && message->isVisible();
                    },
                    2000)
                || message->text()
                    != QStringLiteral(
                        "This shooter is synced to your account. Deleting removes it from THIS device "
                        "only — your cloud copy is kept, and you can restore it anytime from the "
                        "shooter picker.")) {
                return false;
            }
            return run.click(QStringLiteral("deletePlayerConfirm"));
        };
        SnackBarMessenger* messenger = SnackBarMessenger::of(run.root);
        run.cloud.storeStatus = 503;
        QVERIFY(removeAna());
        QVERIFY(test::waitUntil(
            [&] {
                return messenger->currentText()
                    == QStringLiteral("Couldn't remove — sync failed, try again when online.");
            },
            10000));
        // A refused removal must be refused as a whole. The player's row and the account's tie are
        // checked separately, since either could be lost without the other.
        QCOMPARE(
            test::sqliteRead(run.database(), QStringLiteral("SELECT count(*) FROM players WHERE id = 'ana'")),
            QStringLiteral("1"));
        QCOMPARE(
            test::sqliteRead(run.database(), QStringLiteral("SELECT player_id FROM account_player_link")),
            QStringLiteral("ana"));

        run.cloud.storeStatus = 0;
        // Lets the event loop run for a moment before the second attempt, so that work still
        // queued by the first, such as deferred deletions, is done before the card and the prompts
        // are searched again.
        QTest::qWait(50);
        QVERIFY(removeAna());
        QVERIFY(test::waitUntil(
            [&] { return messenger->currentText() == QStringLiteral("Player deleted successfully"); },
            10000));
        // The cloud copy is what the confirmation promised to keep, so it is checked next to the
        // local rows that must be gone.
        QVERIFY(run.cloud.documents.contains(QStringLiteral("users/") + uid));
        QCOMPARE(
            test::sqliteRead(run.database(), QStringLiteral("SELECT count(*) FROM players WHERE id = 'ana'")),
            QStringLiteral("0"));
        QCOMPARE(test::sqliteRead(run.database(), QStringLiteral("SELECT count(*) FROM account_player_link")),
            QStringLiteral("0"));
    }

    // Goes through the three ways of signing in on a single screen, without ever completing one.
    // Blank fields are judged by the server's request count, a declined browser by the snack bar
    // and the log, and a double tap by the list of e-mails sent.
    void signInScreenIgnoresBlankInputAndReportsEachOutcome()
    {
        AccountApp run;
        QVERIFY(run.start());
        QVERIFY(run.click(QStringLiteral("accountChipSignIn")));
        SignInScreen* screen = run.waitForTop<SignInScreen>();
        QVERIFY(screen);
        {
            // The provider buttons' words and signs read on their face: the light words read at
            // 2.6 : 1 and the white signs at 2.8 : 1 on the theme's orange.
            auto* google = screen->findChild<QPushButton*>(QStringLiteral("signInGoogle"));
            // A button that is not yet shown may not have its final layout, so the picture is
            // taken only after it is visible.
            QVERIFY(test::waitUntil([&] { return google->isVisible(); }));
            const QImage picture = google->grab().toImage();
            const auto within = [&](const char* name) {
                // The picture covers the whole button, while the contrast is wanted for one part
                // of it. The part's rectangle is therefore mapped into the button's coordinates
                // before it is cut out.
                auto* part = google->findChild<QLabel*>(QString::fromLatin1(name));
                return test::pictureContrastWithin(
                    picture, QRect(part->mapTo(google, QPoint(0, 0)), part->size()));
            };
            // Words have to reach 4.5 and signs 3.0, so the 2.6 and 2.8 that light colours give on
            // the orange would both fail. The measured ratio is passed along as the message.
            QVERIFY2(within("providerButtonLabel") >= 4.5,
                qPrintable(QString::number(within("providerButtonLabel"))));
            QVERIFY2(within("providerButtonIcon") >= 3.0,
                qPrintable(QString::number(within("providerButtonIcon"))));
        }
        QVERIFY(run.click(QStringLiteral("signInPhone")));
        auto* phone = screen->findChild<QLineEdit*>(QStringLiteral("signInPhoneField"));
        phone->setText(QStringLiteral("   "));
        // Taken after the screen is up and right before the press, so the comparison is about this
        // press alone.
        const int before = run.cloud.http().requestCount();
        QVERIFY(run.click(QStringLiteral("signInSendCode")));
        // Nothing visible happens when blank input is ignored, so there is no state to wait for.
        // The pause gives a request sent by mistake the time to arrive and be counted.
        QTest::qWait(50);
        QCOMPARE(run.cloud.http().requestCount(), before);
        QCOMPARE(screen->phoneStep(), SignInScreen::PhoneStep::enterPhone);
        phone->setText(QStringLiteral("+15550100000"));
        QVERIFY(run.click(QStringLiteral("signInSendCode")));
        QVERIFY(test::waitUntil([&] { return screen->phoneStep() == SignInScreen::PhoneStep::enterCode; }));
        // The same check for the second step, where Verify is pressed with the code field still
        // empty. The count is taken anew because asking for the code has raised it.
        const int afterCode = run.cloud.http().requestCount();
        QVERIFY(run.click(QStringLiteral("signInVerify")));
        QTest::qWait(50);
        QCOMPARE(run.cloud.http().requestCount(), afterCode);

        // The browser sign-in declined: the failure with Retry, the cancel in the log.
        QVERIFY(run.click(QStringLiteral("signInBack")));
        // Capturing starts just before the declined attempt, so the line looked for below belongs
        // to it.
        test::LogCapture log;
        run.cloud.declineBrowser = true;
        QVERIFY(run.click(QStringLiteral("signInGoogle")));
        SnackBarMessenger* messenger = SnackBarMessenger::of(run.root);
        QVERIFY(test::waitUntil(
            [&] {
                // The wait looks only for the start of the text and the comparison after it for
                // the whole. A changed wording thus fails with both texts shown and not as a
                // silent timeout.
                return messenger->isShowing()
                    && messenger->currentText().startsWith(QStringLiteral("Google"));
            },
            10000));
        QCOMPARE(messenger->currentText(), QStringLiteral("Google sign-in failed. Please try again."));
        QCOMPARE(messenger->currentAction(), QStringLiteral("Retry"));
        QVERIFY(log.contains(QStringLiteral("Google sign-in cancelled")));
        // A failed attempt must leave the user on the very same screen object, with its fields
        // intact, and not on a new one.
        QCOMPARE(run.nav()->top(), screen);

        // The e-mail link: one request for a double tap, then the confirmation.
        QVERIFY(run.click(QStringLiteral("signInEmail")));
        screen->findChild<QLineEdit*>(QStringLiteral("signInEmailField"))
            ->setText(QStringLiteral(" ana@example.com "));
        // With every answer held back for 150 ms, the first request is still under way when the
        // second click lands. Without the delay the first could be over before the second click,
        // and the guard against double sending would not be tried.
        run.cloud.http().setDelay(150);
        auto* send = screen->findChild<QAbstractButton*>(QStringLiteral("signInSendLink"));
        QTest::mouseClick(send, Qt::LeftButton);
        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return screen->linkSent(); }));
        // Comparing the complete list checks two things: there is one entry in spite of two
        // clicks, and the spaces typed around the address are gone.
        QCOMPARE(run.cloud.sentEmailLinks(), QStringList { QStringLiteral("ana@example.com") });
    }

    // Follows the phone path through its two failures, a refused number and a wrong code, to a
    // sign-in that succeeds. The account that results has no display name, and no local shooter
    // fits it, so the sheet can suggest nothing and the chip has to fall back to a general word.
    void phoneCodeSignsInAnAccountWithoutDisplayName()
    {
        AccountApp run;
        QVERIFY(run.start());
        QVERIFY(run.click(QStringLiteral("accountChipSignIn")));
        SignInScreen* screen = run.waitForTop<SignInScreen>();
        QVERIFY(screen);
        QVERIFY(run.click(QStringLiteral("signInPhone")));
        // The number is typed with a space at each end, and the field keeps it through the refused
        // attempt and the accepted one.
        screen->findChild<QLineEdit*>(QStringLiteral("signInPhoneField"))
            ->setText(QStringLiteral(" +15550100001 "));
        SnackBarMessenger* messenger = SnackBarMessenger::of(run.root);
        run.cloud.refusePhone = true;
        QVERIFY(run.click(QStringLiteral("signInSendCode")));
        QVERIFY(test::waitUntil([&] {
            return messenger->currentText()
                == QStringLiteral("Could not send OTP. Check the number and try again.");
        }));
        QCOMPARE(messenger->durationMs(), 4000);
        // A refused number must not lead on to the code field, since no code was sent that could
        // be typed there.
        QCOMPARE(screen->phoneStep(), SignInScreen::PhoneStep::enterPhone);

        run.cloud.refusePhone = false;
        QVERIFY(run.click(QStringLiteral("signInSendCode")));
        QVERIFY(test::waitUntil([&] { return screen->phoneStep() == SignInScreen::PhoneStep::enterCode; }));
        auto* code = screen->findChild<QLineEdit*>(QStringLiteral("signInCodeField"));
        // The expected code is set before the wrong one is typed, so 000000 is certain to differ
        // from it. It is also the value leakedSecrets() looks for at the end, where a more
        // ordinary run of digits could turn up in a file by chance.
        run.cloud.phoneCode = QStringLiteral("739154");
        code->setText(QStringLiteral("000000"));
        QVERIFY(run.click(QStringLiteral("signInVerify")));
        QVERIFY(test::waitUntil([&] {
            return messenger->currentText() == QStringLiteral("Phone sign-in failed. Please try again.");
        }));
        QCOMPARE(messenger->currentAction(), QStringLiteral("Retry"));
        // The right code is accepted after a wrong one without asking for a new code, so a typing
        // error does not send the user back to the start.
        code->setText(run.cloud.phoneCode);
        QVERIFY(run.click(QStringLiteral("signInVerify")));
        // The built-in guest is the only local player: the sheet asks, nothing is suggested.
        QVERIFY(test::waitUntil(
            [&] {
                ModalOverlay* overlay = test::openOverlay(run.app->window);
                return overlay && overlay->findChild<QWidget*>(QStringLiteral("shooterLinkSheet"));
            },
            10000));
        QVERIFY(!run.app->window.findChild<QAbstractButton*>(QStringLiteral("shooterLinkLink"))->isEnabled());
        QVERIFY(run.click(QStringLiteral("shooterLinkSkip")));
        QVERIFY(run.waitForTop<ModeSelectionScreen>());
        // An account without a display name is shown as "Account". Waiting for that text also
        // makes sure the chip has moved on from "Sign in".
        QVERIFY(
            test::waitUntil([&] { return run.chip()->shownText().startsWith(QStringLiteral("Account")); }));
        QCOMPARE(test::sqliteRead(run.database(), QStringLiteral("SELECT count(*) FROM account_player_link")),
            QStringLiteral("0"));
        run.stop();
        const QStringList leaks = run.leakedSecrets();
        QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QLatin1Char('\n'))));
    }

    // The sign-in succeeds at the cloud but its token cannot be stored. The application has to
    // treat this as not signed in and name the secret store as the reason, instead of seeming
    // signed in until the next start. The second attempt uses the Verify button; the test after
    // this one uses the snack bar's Retry.
    void aSecretStoreThatKeepsNothingIsNamedAndSignInCanBeTriedAgain()
    {
        AccountApp run;
        QVERIFY(run.start());
        QVERIFY(run.click(QStringLiteral("accountChipSignIn")));
        SignInScreen* screen = run.waitForTop<SignInScreen>();
        QVERIFY(screen);
        QVERIFY(run.click(QStringLiteral("signInPhone")));
        screen->findChild<QLineEdit*>(QStringLiteral("signInPhoneField"))
            ->setText(QStringLiteral("+15550100002"));
        QVERIFY(run.click(QStringLiteral("signInSendCode")));
        QVERIFY(test::waitUntil([&] { return screen->phoneStep() == SignInScreen::PhoneStep::enterCode; }));
        screen->findChild<QLineEdit*>(QStringLiteral("signInCodeField"))->setText(run.cloud.phoneCode);
        // The keyring is locked (its prompt left open): nothing can be kept.
        run.secrets->available = false;
        QVERIFY(run.click(QStringLiteral("signInVerify")));
        SnackBarMessenger* messenger = SnackBarMessenger::of(run.root);
        QVERIFY(test::waitUntil([&] {
            return messenger->currentText()
                == QStringLiteral(
                    "Phone sign-in could not be kept: the system's secret store is locked or did not "
                    "answer. Unlock it and try again.");
        }));
        QCOMPARE(messenger->currentAction(), QStringLiteral("Retry"));
        // chip() would return null here, because the sign-in screen is on top. The chip belongs to
        // the start screen below and is therefore searched for in the whole window.
        QVERIFY(run.app->window.findChild<AccountChip*>() != nullptr);
        QVERIFY(!tarvex::test::registry().lookup<accounts::AuthService>()->state().signedIn());

        // Unlocked, the same code signs in.
        run.secrets->available = true;
        // The code field still holds what was typed before. Pressing the button again is enough,
        // with no new code requested.
        QVERIFY(run.click(QStringLiteral("signInVerify")));
        QVERIFY(test::waitUntil(
            [&] { return tarvex::test::registry().lookup<accounts::AuthService>()->state().signedIn(); },
            10000));
        // Being signed in and having the token kept are separate facts. The token in the store is
        // what a later start depends on.
        QVERIFY(run.secrets->values.contains(QString::fromLatin1(accounts::AuthGateway::kRefreshTokenKey)));
        QVERIFY(run.click(QStringLiteral("shooterLinkSkip")));
        QVERIFY(run.waitForTop<ModeSelectionScreen>());
    }

    // Qt Test pairs this with the test of the same name without the suffix and runs that test once
    // per row. The value does double duty: it chooses the path through the screen and is the first
    // word of the expected message.
    void retryKeepsTheSignInTheStoreDidNotKeep_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::newRow("Google") << QStringLiteral("Google");
        QTest::newRow("Phone") << QStringLiteral("Phone");
    }

    // Here the second attempt comes from the snack bar's Retry and not from the form. The browser
    // or the code is not gone through again by the test, so Retry has to work with the sign-in
    // already obtained.
    void retryKeepsTheSignInTheStoreDidNotKeep()
    {
        QFETCH(QString, provider);
        AccountApp run;
        QVERIFY(run.start());
        QVERIFY(run.click(QStringLiteral("accountChipSignIn")));
        SignInScreen* screen = run.waitForTop<SignInScreen>();
        QVERIFY(screen);
        // The keyring is locked (its prompt left open): the sign-in cannot be kept.
        run.secrets->available = false;
        // Both branches end at the same point: the cloud has accepted the sign-in and the locked
        // store has refused to keep it. Everything after them is common to the two providers.
        if (provider == u"Google") {
            QVERIFY(run.click(QStringLiteral("signInGoogle")));
        } else {
            QVERIFY(run.click(QStringLiteral("signInPhone")));
            screen->findChild<QLineEdit*>(QStringLiteral("signInPhoneField"))
                ->setText(QStringLiteral("+15550100002"));
            QVERIFY(run.click(QStringLiteral("signInSendCode")));
            QVERIFY(
                test::waitUntil([&] { return screen->phoneStep() == SignInScreen::PhoneStep::enterCode; }));
            screen->findChild<QLineEdit*>(QStringLiteral("signInCodeField"))->setText(run.cloud.phoneCode);
            QVERIFY(run.click(QStringLiteral("signInVerify")));
        }
        SnackBarMessenger* messenger = SnackBarMessenger::of(run.root);
        // Builds the expected beginning from the row's value, for example "Google sign-in could
        // not be kept".
        QVERIFY(test::waitUntil(
            [&] {
                return messenger->currentText().startsWith(
                    provider + QStringLiteral(" sign-in could not be kept"));
            },
            10000));
        QCOMPARE(messenger->currentAction(), QStringLiteral("Retry"));
        auto auth = tarvex::test::registry().lookup<accounts::AuthService>();
        QVERIFY(!auth->state().signedIn());

        // Retry while still locked says so again; unlocked, Retry keeps the sign-in the service gave.
        QVERIFY(run.click(QStringLiteral("snackBarAction")));
        QVERIFY(test::waitUntil(
            [&] { return messenger->isShowing() && messenger->currentAction() == u"Retry"; }));
        QVERIFY(!auth->state().signedIn());
        run.secrets->available = true;
        QVERIFY(run.click(QStringLiteral("snackBarAction")));
        QVERIFY(test::waitUntil([&] { return auth->state().signedIn(); }, 10000));
        QVERIFY(run.secrets->values.contains(QString::fromLatin1(accounts::AuthGateway::kRefreshTokenKey)));
        QVERIFY(run.click(QStringLiteral("shooterLinkSkip")));
        QVERIFY(run.waitForTop<ModeSelectionScreen>());
        // Compared only with "Sign in" because the two rows end in different texts: the Google
        // account brings a name, the phone account has none.
        QVERIFY(test::waitUntil([&] { return run.chip()->shownText() != QStringLiteral("Sign in"); }));
    }

    // Two switches of the fake cloud fail in turn: first only the commits, so that a finished
    // session is left waiting, then the whole store, so that the account screen has nothing to
    // load from. When both are cleared, the session must arrive by the coordinator's own retries
    // while the same screen stays open.
    void aFinishedSessionWhoseUploadFailedIsTriedAgainAndTheAccountScreenSaysSo()
    {
        AccountApp run;
        QVERIFY(run.start());
        QVERIFY(run.addShooter(QStringLiteral("ana"), QStringLiteral("Ana"),
            QStringLiteral("ana.shooter@example.com"), QStringLiteral("2468")));
        QVERIFY(run.startGoogleSignIn());
        QVERIFY(run.click(QStringLiteral("shooterLinkLink")));
        QVERIFY(test::waitUntil(
            [&] {
                return run.waitForTop<ModeSelectionScreen>()
                    && run.chip()->shownText().startsWith(QStringLiteral("Ana"));
            },
            10000));
        const QString uid = run.uid();
        // The sign-in's own pass ends first.
        QVERIFY(test::waitUntil(
            [&] {
                // The tie gets a time once a pass has succeeded, and the SQL expression turns that
                // into 1. Had the sign-in's pass still been running, it could have picked up the
                // new session and no upload would have been left to fail.
                return test::sqliteRead(run.database(),
                           QStringLiteral("SELECT last_synced_at IS NOT NULL FROM account_player_link"))
                    == QStringLiteral("1");
            },
            10000));

        auto coordinator = tarvex::test::registry().lookup<accounts::AccountSyncCoordinator>();
        // The back-off starts at 5 s; shortened so that several retries fall within the test's waits.
        coordinator->setRetryTiming(100, 400);
        run.cloud.commitStatus = 500;
        const training::Session session = accounts::test::accountTestSession(QStringLiteral("ana"), 3, 0);
        QCoro::waitFor(
            tarvex::test::registry().lookup<training::SessionStore>()->saveSessionCritical(session));
        // What the solo screen calls when the session is finished, through the hooks the root handed it.
        tarvex::test::registry().lookup<ProcessHooks>()->accountSessionPush(
            session.id, QStringLiteral("ana"));
        // The push is started through the hook and not waited for, so its failure is noticed by
        // the coordinator's count going from 0 to 1.
        QVERIFY(test::waitUntil([&] { return coordinator->unsyncedCount() == 1; }, 10000));

        // The whole store is out while the account screen opens.
        run.cloud.storeStatus = 503;
        QAction* account = run.chip()->menu()->findChild<QAction*>(QStringLiteral("accountChipMenuAccount"));
        QVERIFY(account);
        account->trigger();
        AccountScreen* screen = run.waitForTop<AccountScreen>();
        QVERIFY(screen);
        QVERIFY(test::waitUntil([&] { return !screen->linkLoading() && !screen->devicesLoading(); }));
        QCOMPARE(labelText(screen, QStringLiteral("accountUnsyncedLine")),
            QStringLiteral("1 session not yet synced — retrying"));
        // The waiting session is not among the synced ones, and a list the store did not give is not
        // an empty one.
        QVERIFY2(labelText(screen, QStringLiteral("accountSyncLine"))
                     .startsWith(QStringLiteral("0 sessions synced")),
            qPrintable(labelText(screen, QStringLiteral("accountSyncLine"))));
        QCOMPARE(labelText(screen, QStringLiteral("accountDevicesFailed")),
            QStringLiteral("The device list could not be loaded."));
        QVERIFY(screen->findChild<QLabel*>(QStringLiteral("accountNoDevices")) == nullptr);
        // A snapshot while the store refuses everything. The count rising above it, with no press
        // in between, proves that the coordinator goes on retrying by itself.
        const int refused = run.cloud.storeRequestCount();
        QVERIFY(test::waitUntil([&] { return run.cloud.storeRequestCount() > refused; }, 10000));

        // The store answers again: the session lands without a restart or a new sign-in.
        run.cloud.storeStatus = 0;
        run.cloud.commitStatus = 0;
        const QString path = QStringLiteral("users/") + uid + QStringLiteral("/sessions/") + session.id;
        QVERIFY(test::waitUntil([&] { return run.cloud.documents.contains(path); }, 10000));
        // The session alone would not be enough: its three series have to arrive with it.
        QCOMPARE(run.cloud.documentPaths(path + QStringLiteral("/series/")).size(), 3);
        // The line is removed from the page, not just emptied, and on the screen that is already
        // open. The same screen pointer is used throughout, so the page has to update itself
        // without being opened again.
        QVERIFY(test::waitUntil(
            [&] { return screen->findChild<QLabel*>(QStringLiteral("accountUnsyncedLine")) == nullptr; }));
        QCOMPARE(coordinator->unsyncedCount(), 0);
        QVERIFY2(labelText(screen, QStringLiteral("accountSyncLine"))
                     .startsWith(QStringLiteral("1 session synced")),
            qPrintable(labelText(screen, QStringLiteral("accountSyncLine"))));
    }

    // One row per window size. The whole tour below runs once at each, with a fresh application.
    void theSignInScreensThePickerTheChipAndTheAccountScreenDrawTheirSigns_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280 x 800") << QSize(1280, 800);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    }

    // A tour through the screens that checks what is drawn and not what is stored. Sizes and fonts
    // are compared between neighbouring buttons and not with fixed numbers, so the checks hold
    // when the theme's measures change for all of them together.
    void theSignInScreensThePickerTheChipAndTheAccountScreenDrawTheirSigns()
    {
        QFETCH(QSize, size);
        AccountApp run;
        // Has to be set before start(), which creates the window from it.
        run.size = size;
        QVERIFY(run.start());
        QVERIFY(run.addShooter(QStringLiteral("ana"), QStringLiteral("Ana"),
            QStringLiteral("ana.shooter@example.com"), QStringLiteral("2468")));

        // Each provider button carries its sign; the sent link is confirmed by a 64 px one.
        QVERIFY(run.click(QStringLiteral("accountChipSignIn")));
        // This screen is popped later and deleted at some point after that. A QPointer turns null
        // when that happens, so the comparison with the second sign-in screen further down never
        // uses a dangling address.
        QPointer<SignInScreen> signIn = run.waitForTop<SignInScreen>();
        QVERIFY(signIn);
        for (const QString& name : { QStringLiteral("signInGoogle"), QStringLiteral("signInPhone") }) {
            auto* button = signIn->findChild<QWidget*>(name);
            QVERIFY(button);
            auto* icon = button->findChild<QLabel*>(QStringLiteral("providerButtonIcon"));
            QVERIFY2(icon && icon->isVisibleTo(button) && !icon->pixmap().isNull(), qPrintable(name));
        }
        QVERIFY(!signIn->findChild<QPushButton*>(QStringLiteral("signInEmail"))->icon().isNull());
        // The email button stands as tall as the provider buttons above it and writes in their size.
        auto* google = signIn->findChild<QPushButton*>(QStringLiteral("signInGoogle"));
        auto* email = signIn->findChild<QPushButton*>(QStringLiteral("signInEmail"));
        // Heights mean something only after the buttons have been laid out and shown.
        QVERIFY(test::waitUntil([&] { return google->isVisible() && email->isVisible(); }));
        QCOMPARE(email->height(), google->height());
        // QFontInfo reports the font really used, so a size set in points and one set in pixels
        // can be compared.
        QCOMPARE(QFontInfo(email->font()).pixelSize(),
            QFontInfo(google->findChild<QLabel*>(QStringLiteral("providerButtonLabel"))->font()).pixelSize());
        auto* change = signIn->findChild<QPushButton*>(QStringLiteral("signInChangeNumber"));
        QCOMPARE(QFontInfo(change->font()).pixelSize(),
            QFontInfo(google->findChild<QLabel*>(QStringLiteral("providerButtonLabel"))->font()).pixelSize());
        // Nor are they bolder than the provider buttons: no choice is drawn heavier than the others.
        const int providerWeight
            = QFontInfo(google->findChild<QLabel*>(QStringLiteral("providerButtonLabel"))->font()).weight();
        QCOMPARE(QFontInfo(email->font()).weight(), providerWeight);
        QCOMPARE(QFontInfo(change->font()).weight(), providerWeight);
        // A popped screen lingers until deleted: each press goes to the button of the screen on top.
        const auto press = [](QWidget* screen, const QString& name) {
            // Searches below the given screen, whereas AccountApp::click() searches the whole
            // window and could find the equally named button of the popped screen first. The rest
            // is the same: wait until the button can be pressed, then press it.
            QAbstractButton* button = nullptr;
            const bool shown = test::waitUntil([&] {
                button = screen->findChild<QAbstractButton*>(name);
                return button && button->isVisible() && button->isEnabled();
            });
            if (shown) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
            return shown;
        };
        QVERIFY(press(signIn, QStringLiteral("signInEmail")));
        auto* field = signIn->findChild<QLineEdit*>(QStringLiteral("signInEmailField"));
        QVERIFY(field);
        field->setText(QStringLiteral("ana.shooter@example.com"));
        QVERIFY(press(signIn, QStringLiteral("signInSendLink")));
        QVERIFY(test::waitUntil([&] {
            auto* sent = signIn->findChild<QWidget*>(QStringLiteral("signInLinkSent"));
            return sent && sent->isVisible();
        }));
        auto* mark = signIn->findChild<QLabel*>(QStringLiteral("signInLinkSentIcon"));
        QVERIFY(mark);
        QCOMPARE(mark->size(), QSize(64, 64));
        QVERIFY(!mark->pixmap().isNull());
        // Leaves through the navigator, since the confirmation of the sent link is on view. The
        // popped screen may stay alive for a while.
        run.nav()->pop();
        QVERIFY(run.waitForTop<ModeSelectionScreen>());

        // The shooter picker is the dark sheet it is drawn as.
        QVERIFY(run.click(QStringLiteral("accountChipSignIn")));
        // It is not enough that a sign-in screen is on top; it must be another object than the
        // first. If the first has been deleted by now, the QPointer is null and any screen on top
        // counts as new.
        QVERIFY(test::waitUntil([&] {
            auto* top = qobject_cast<SignInScreen*>(run.nav()->top());
            return top && top != signIn.data();
        }));
        QVERIFY(press(run.nav()->top(), QStringLiteral("signInGoogle")));
        QWidget* sheet = nullptr;
        QVERIFY(test::waitUntil(
            [&] {
                sheet = run.app->window.findChild<QWidget*>(QStringLiteral("shooterLinkSheet"));
                return sheet && sheet->isVisible() && sheet->height() > 40;
            },
            10000));
        // Samples one pixel 8 px in from the left edge at half height, beside the contents, so it
        // shows the sheet's ground. Lightness runs from 0 to 255, and below 80 is taken as dark.
        // The wait for more than 40 px of height keeps the sample off a sheet that has hardly been
        // laid out.
        const QColor ground = sheet->grab().toImage().pixelColor(8, sheet->height() / 2);
        QVERIFY2(ground.lightness() < 80, qPrintable(ground.name()));
        QVERIFY(run.click(QStringLiteral("shooterLinkLink")));
        QVERIFY(test::waitUntil(
            [&] {
                return run.waitForTop<ModeSelectionScreen>()
                    && run.chip()->shownText().startsWith(QStringLiteral("Ana Shooter"));
            },
            10000));
        // The arrow is part of the chip's text. Counting it catches a second one added when the
        // text is set again after sign-in.
        QCOMPARE(run.chip()->shownText().count(QStringLiteral("▾")), 1);

        // The chip's menu: two entries 48 high with their signs, a divider drawn between them.
        QMenu* menu = run.chip()->menu();
        // popup() returns at once, where exec() would block the test until the menu closes. The
        // point is the chip's lower left corner in screen coordinates, so the menu opens below it.
        menu->popup(run.chip()->mapToGlobal(QPoint(0, run.chip()->height())));
        QVERIFY(test::waitUntil([&] { return menu->isVisible(); }));
        QAction* divider = menu->findChild<QAction*>(QStringLiteral("accountChipMenuDivider"));
        QVERIFY(divider && divider->isSeparator());
        // Action rectangles are settled when the menu is laid out, which is why it is opened and
        // waited for first. A height of 0 would mean that the divider exists but is not drawn.
        QVERIFY(menu->actionGeometry(divider).height() >= 1);
        for (const QString& name :
            { QStringLiteral("accountChipMenuAccount"), QStringLiteral("accountChipMenuSignOut") }) {
            QAction* action = menu->findChild<QAction*>(name);
            QVERIFY(action);
            QVERIFY2(!action->icon().isNull(), qPrintable(name));
            QVERIFY2(menu->actionGeometry(action).height() >= 48, qPrintable(name));
        }
        // The popup is closed before its entry is triggered from code, so it does not lie over the
        // account screen and take the presses meant for that.
        menu->hide();

        // "Delete account" is red on no orange.
        menu->findChild<QAction*>(QStringLiteral("accountChipMenuAccount"))->trigger();
        AccountScreen* screen = run.waitForTop<AccountScreen>();
        QVERIFY(screen);
        QVERIFY(test::waitUntil([&] { return !screen->linkLoading() && !screen->devicesLoading(); }, 10000));
        auto* remove = screen->findChild<QPushButton*>(QStringLiteral("accountDelete"));
        QVERIFY(remove);
        QVERIFY(test::waitUntil([&] { return remove->isVisible(); }));
        // Up to 5 % is tolerated, so a few edge pixels that happen to come near the orange do not
        // fail the test, while a filled orange button is far above it.
        const double orange = orangeShare(remove);
        QVERIFY2(orange < 0.05, qPrintable(QString::number(orange)));
        QVERIFY(run.click(QStringLiteral("accountBack")));
        QVERIFY(run.waitForTop<ModeSelectionScreen>());
    }

    // The first run signs in without linking a shooter, and the session is revoked while the
    // application is closed. The second run must first show the account from local data and then,
    // once the cloud can answer, sign out, say why, and drop the token.
    void aSessionTheServiceRevokedSignsOutWithAMessage()
    {
        AccountApp run;
        QVERIFY(run.start());
        QVERIFY(run.startGoogleSignIn());
        QVERIFY(run.click(QStringLiteral("shooterLinkSkip")));
        QVERIFY(test::waitUntil(
            [&] {
                return run.waitForTop<ModeSelectionScreen>()
                    && run.chip()->shownText().startsWith(QStringLiteral("Ana"));
            },
            10000));
        const QString uid = run.uid();
        run.stop();

        // Revoked at the service while the application was closed; it learns so at the next start.
        run.cloud.revokeSessions(uid);
        // Holds back the answers so that the signed-in chip can be seen before the refusal
        // arrives. Without this the order of the two would be left to chance.
        run.cloud.http().setStalling(true);
        QVERIFY(run.start());
        QVERIFY(run.chip()->shownText().startsWith(QStringLiteral("Ana Shooter")));
        run.cloud.http().setStalling(false);
        SnackBarMessenger* messenger = SnackBarMessenger::of(run.root);
        QVERIFY(test::waitUntil(
            [&] { return messenger->currentText() == accounts::AuthGateway::sessionEndedMessage(); }, 10000));
        // It stays until the user has read it.
        QCOMPARE(messenger->currentAction(), QStringLiteral("OK"));
        QVERIFY(test::waitUntil([&] { return run.chip()->shownText() == QStringLiteral("Sign in"); }));
        // If the refused token stayed in the store, every later start would run into the same
        // refusal again.
        QVERIFY(!run.secrets->values.contains(QString::fromLatin1(accounts::AuthGateway::kRefreshTokenKey)));
    }

    // The service refuses the session while the Account screen is open (its device list needs a new
    // token): that screen says the account was signed out and why, offers nothing of the account, and
    // no later screen repeats it; the message stays there.
    void aSessionRefusedWhileTheAccountScreenIsOpenIsToldThere()
    {
        AccountApp run;
        QVERIFY(run.start());
        QVERIFY(run.startGoogleSignIn());
        QVERIFY(run.click(QStringLiteral("shooterLinkSkip")));
        QVERIFY(test::waitUntil(
            [&] {
                return run.waitForTop<ModeSelectionScreen>()
                    && run.chip()->shownText().startsWith(QStringLiteral("Ana"));
            },
            10000));
        // Both steps are needed. Revoking stops the application from getting a new ID token, and
        // expiring the present ones forces it to ask for one; with a token that is still valid,
        // the device list could load and no refusal would be seen.
        run.cloud.revokeSessions(run.uid());
        run.cloud.expireIdTokens();
        QAction* account = run.chip()->menu()->findChild<QAction*>(QStringLiteral("accountChipMenuAccount"));
        QVERIFY(account);
        account->trigger();
        AccountScreen* screen = run.waitForTop<AccountScreen>();
        QVERIFY(screen);
        QVERIFY(test::waitUntil(
            [&] {
                auto* ended = screen->findChild<QLabel*>(QStringLiteral("accountSessionEnded"));
                return ended && ended->isVisible();
            },
            10000));
        QCOMPARE(labelText(screen, QStringLiteral("accountSessionEnded")),
            accounts::AuthGateway::sessionEndedMessage());
        // The buttons must be gone from the page, not just hidden or disabled, since findChild()
        // would still find those.
        for (const QString& gone : { QStringLiteral("accountSignOut"), QStringLiteral("accountExport"),
                 QStringLiteral("accountDelete") }) {
            QVERIFY2(screen->findChild<QPushButton*>(gone) == nullptr, qPrintable(gone));
        }
        QVERIFY(run.click(QStringLiteral("accountBack")));
        QVERIFY(run.waitForTop<ModeSelectionScreen>());
        QVERIFY(test::waitUntil([&] { return run.chip()->shownText() == QStringLiteral("Sign in"); }));
        // A message that must not come cannot be waited for. The pause gives a late snack bar time
        // to appear before its text is compared.
        QTest::qWait(300);
        QVERIFY(
            SnackBarMessenger::of(run.root)->currentText() != accounts::AuthGateway::sessionEndedMessage());
    }

    // The counterpart of the test that stalls the cloud during the start. Here the refusal may
    // arrive while the application is still being composed, when no screen can show it yet, and it
    // must still reach the start screen and not be lost.
    void aSessionRefusedBeforeTheStartScreenShowsIsToldThere()
    {
        AccountApp run;
        QVERIFY(run.start());
        QVERIFY(run.startGoogleSignIn());
        QVERIFY(run.click(QStringLiteral("shooterLinkSkip")));
        QVERIFY(test::waitUntil(
            [&] {
                return run.waitForTop<ModeSelectionScreen>()
                    && run.chip()->shownText().startsWith(QStringLiteral("Ana"));
            },
            10000));
        const QString uid = run.uid();
        run.stop();

        // Nothing holds the refusal back: it may come before the start screen is on view.
        run.cloud.revokeSessions(uid);
        QVERIFY(run.start());
        SnackBarMessenger* messenger = SnackBarMessenger::of(run.root);
        QVERIFY(test::waitUntil(
            [&] { return messenger->currentText() == accounts::AuthGateway::sessionEndedMessage(); }, 10000));
        QVERIFY(test::waitUntil([&] { return run.chip()->shownText() == QStringLiteral("Sign in"); }));
    }

    // A store that cannot be read is not the same as one without a token. The account has to stay
    // signed in and its token untouched while the keyring is locked; Retry then reads the token,
    // and only after that does the gateway hold a session.
    void aLockedKeyringAtStartKeepsTheAccountAndIsAskedAgain()
    {
        AccountApp run;
        QVERIFY(run.start());
        QVERIFY(run.startGoogleSignIn());
        QVERIFY(run.click(QStringLiteral("shooterLinkSkip")));
        QVERIFY(test::waitUntil(
            [&] {
                return run.waitForTop<ModeSelectionScreen>()
                    && run.chip()->shownText().startsWith(QStringLiteral("Ana"));
            },
            10000));
        const QString key = QString::fromLatin1(accounts::AuthGateway::kRefreshTokenKey);
        // Copied before the restart, so it can be shown that the locked run neither deletes nor
        // replaces the token.
        const QString kept = run.secrets->values.value(key);
        QVERIFY(!kept.isEmpty());
        run.stop();

        // The keyring is locked when the application starts.
        run.secrets->available = false;
        QVERIFY(run.start());
        SnackBarMessenger* messenger = SnackBarMessenger::of(run.root);
        QVERIFY(test::waitUntil(
            [&] { return messenger->currentText() == accounts::AuthGateway::secretStoreLockedMessage(); },
            10000));
        QCOMPARE(messenger->currentAction(), QStringLiteral("Retry"));
        // Still the account, and nothing of it removed.
        QVERIFY(run.chip()->shownText().startsWith(QStringLiteral("Ana Shooter")));
        auto auth = tarvex::test::registry().lookup<accounts::AuthService>();
        QVERIFY(auth->state().signedIn());
        // The state is checked on both sides of a pause of 300 ms, so a sign-out that follows a
        // moment after the message would be caught as well.
        test::spinFor(300);
        QVERIFY(auth->state().signedIn());
        QCOMPARE(run.secrets->values.value(key), kept);

        // Unlocked, Retry reads the kept session again and the account syncs.
        run.secrets->available = true;
        // The account is known from local data, but the gateway has no token yet. This check gives
        // the wait after Retry its meaning, as it shows that the token was not there before.
        QVERIFY(!auth->gateway().hasSessionToken());
        QVERIFY(run.click(QStringLiteral("snackBarAction")));
        QVERIFY(test::waitUntil([&] { return auth->gateway().hasSessionToken(); }, 10000));
        // Either outcome will do: the snack bar shows something else by now, or it still holds the
        // old text but is no longer on view.
        QVERIFY(messenger->currentText() != accounts::AuthGateway::secretStoreLockedMessage()
            || !messenger->isShowing());
        QVERIFY(auth->state().signedIn());
        QVERIFY(run.chip()->shownText().startsWith(QStringLiteral("Ana Shooter")));
        QVERIFY(run.secrets->values.contains(key));
    }

    // The application is started as an anonymous account prepared by hand, then tries to link a
    // Google account that the cloud reports as taken. The user must be told so, stay on the
    // sign-in screen and keep the anonymous account, with no shooter tied.
    void conflictWhileAnonymousShowsAccountAlreadyExists()
    {
        AccountApp run;
        test::FakeCloudServer::Account anonymous;
        anonymous.anonymous = true;
        const QString uid = run.cloud.addAccount(anonymous).uid;
        // An account restored at start consists of two parts, the token in the secret store and
        // the user in the preferences. Both are planted before start() and name the same uid.
        run.secrets->values.insert(
            QString::fromLatin1(accounts::AuthGateway::kRefreshTokenKey), run.cloud.issueRefreshToken(uid));
        {
            // The braces end this store's life before the application starts and opens the
            // preferences for itself.
            PreferenceStore preferences;
            preferences.setString(QString::fromLatin1(accounts::AuthGateway::kCachedUserKey),
                jsonText(accounts::AppUser { uid, true, {}, {}, {}, {}, {} }.toJson()));
        }
        QVERIFY(run.start());
        // An anonymous account is not presented as signed in, so the chip still offers the sign-in
        // that the test needs next.
        QCOMPARE(run.chip()->shownText(), QStringLiteral("Sign in"));
        QVERIFY(run.click(QStringLiteral("accountChipSignIn")));
        QVERIFY(run.waitForTop<SignInScreen>());
        // Makes the cloud answer the coming sign-in with this error code. It is set after the
        // start, so the restoring of the anonymous account does not meet it.
        run.cloud.nextSignInError = QStringLiteral("FEDERATED_USER_ID_ALREADY_LINKED");
        QVERIFY(run.click(QStringLiteral("signInGoogle")));
        QLabel* title = nullptr;
        QVERIFY(test::waitUntil(
            [&] {
                ModalOverlay* overlay = test::openOverlay(run.app->window);
                title = overlay ? overlay->findChild<QLabel*>(QStringLiteral("accountExistsTitle")) : nullptr;
                return title != nullptr;
            },
            10000));
        QCOMPARE(title->text(), QStringLiteral("Account already exists"));
        QVERIFY(run.click(QStringLiteral("accountExistsOk")));
        // Closing the notice leads back to the form and not to the start screen, so another way of
        // signing in can be chosen.
        QVERIFY(qobject_cast<SignInScreen*>(run.nav()->top()));
        const auto auth = tarvex::test::registry().lookup<accounts::AuthService>();
        QVERIFY(auth->state().user && auth->state().user->isAnonymous);
        QCOMPARE(test::sqliteRead(run.database(), QStringLiteral("SELECT count(*) FROM account_player_link")),
            QStringLiteral("0"));
    }

    // Without an options file the application has to work with no trace of the account. The test
    // walks from the start screen through the role chooser and the management hub to a page that
    // is not available yet, and finally checks that no request was made on the whole way.
    void withoutCloudOptionsTheChipIsAbsentAndManagementHasThreeCards()
    {
        AccountApp run(false);
        QVERIFY(run.start());
        // The chip object still exists on the start screen, but hidden. The null check comes first
        // so that a missing chip fails the test and does not crash it.
        QVERIFY(run.chip() && !run.chip()->isVisible());
        QVERIFY(!tarvex::test::registry().isRegistered<accounts::AuthService>());
        static_cast<ModeSelectionScreen*>(run.nav()->top())->doorChooser()->chooseDoor(1);
        RoleChooserScreen* roles = run.waitForTop<RoleChooserScreen>();
        QVERIFY(roles);
        // The cards are addressed by position; the one at index 4 opens the management hub.
        QTest::mouseClick(roles->cardViews().at(4), Qt::LeftButton);
        auto* hub = run.waitForTop<accounts::ManagementHub>();
        QVERIFY(hub);
        QCOMPARE(hub->cardTitles(),
            QStringList({ QStringLiteral("Club"), QStringLiteral("Coaches"), QStringLiteral("Players") }));
        // Each card leads with its 32-pixel sign, drawn and left of the title.
        for (const char* name : { "managementClub", "managementCoaches", "managementPlayers" }) {
            auto* card = hub->findChild<QPushButton*>(QString::fromLatin1(name));
            QVERIFY2(card != nullptr, name);
            auto* icon = card->findChild<QLabel*>(QStringLiteral("managementCardIcon"));
            QVERIFY2(icon != nullptr && icon->isVisible(), name);
            QCOMPARE(icon->size(), QSize(32, 32));
            const QImage drawn = icon->pixmap().toImage();
            // A pixmap can have a size and still be fully transparent. The search asks for one
            // pixel that is more than half opaque, with an alpha above 128 of 255, and both loops
            // end as soon as it is found.
            bool inked = false;
            for (int y = 0; y < drawn.height() && !inked; ++y) {
                for (int x = 0; x < drawn.width() && !inked; ++x) {
                    inked = qAlpha(drawn.pixel(x, y)) > 128;
                }
            }
            QVERIFY2(inked, name);
            // The card's labels come back in the order they were added, the sign first and the
            // title after it, so entry 1 is the title. Both rectangles are in the card's
            // coordinates and can be compared directly.
            QVERIFY(icon->geometry().right() < card->findChildren<QLabel*>().at(1)->geometry().left());
        }
        QVERIFY(run.click(QStringLiteral("managementCoaches")));
        auto* page = run.waitForTop<NotAvailablePage>();
        QVERIFY(page);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("notAvailableText"))->text(),
            QStringLiteral("Coaches is not available yet."));
        QCOMPARE(run.cloud.http().requestCount(), 0);
    }

    // The options name a host that is not this machine, for signing in and for renewing tokens.
    // The application must still start and show its sign-in, but refuse to send anything there,
    // and the refusal is logged once and not for each address or attempt.
    void nonLoopbackOptionsSendNothingAndLogOneRefusal()
    {
        AccountApp run(false);
        // Starts from the fake cloud's own options and replaces two addresses, so the file stays
        // complete and the foreign host is all that is wrong with it.
        auto options = run.cloud.cloudOptions();
        options["authUrl"] = "https://192.0.2.44/auth";
        options["secureTokenUrl"] = "https://192.0.2.44/token";
        run.writeOptions(options);
        // Created before the start, because the refusal may be logged as early as that, and it has
        // to be counted wherever it falls.
        test::LogCapture log;
        QVERIFY(run.start());
        QVERIFY(run.click(QStringLiteral("accountChipSignIn")));
        QVERIFY(run.click(QStringLiteral("signInEmail")));
        run.app->window.findChild<QLineEdit*>(QStringLiteral("signInEmailField"))
            ->setText(QStringLiteral("a@example.com"));
        QVERIFY(run.click(QStringLiteral("signInSendLink")));
        QVERIFY(test::waitUntil(
            [&] { return log.contains(QStringLiteral("[AuthService] sendEmailLink failed: ")); }));
        QCOMPARE(log.count(QStringLiteral("[Cloud] refused 192.0.2.44")), 1);
        // The request must not be diverted to the local server either, so its count stays at 0 as
        // well.
        QCOMPARE(run.cloud.http().requestCount(), 0);
    }
};

// The test class is declared in a source file and not in a header, so the output of Qt's moc has
// to be included at the end, where the class is complete.
TARVEX_TEST_MAIN(TstAccountFromStart)
} // namespace tst_account_from_start
#include "tst_account_from_start.moc"
