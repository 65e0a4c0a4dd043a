/*
 * Drives the USB backup end to end through the running application: each test builds a temporary
 * home, starts the application on it and works the screens by clicks, with a plain folder under
 * the home's volumes path playing the USB drive. Helpers open a competition, reach into the open
 * overlay, write backup metadata by hand and compare drawn icons and text sizes. Controls and
 * services answer through the event loop, so steps mostly wait on a condition before checking. The
 * service registry and the cloud backend are shared by the tests and are reset between application
 * starts.
 */
#include "app_services_reset.h"
#include "competition/competition_repository.h"
#include "competition/exchange/competition_file_service.h"
#include "competition_list_from_start.h"
#include "composition/composition_root.h"
#include "desk_registers.h"
#include "range/competition_ui/competition_detail_screen.h"
#include "range/competition_ui/competition_list_screen.h"
#include "range/competition_ui/competition_ui_registration.h"
#include "range/controller/controller_seams.h"
#include "range/usb_backup/ui/usb_resume_screen.h"
#include "range/usb_backup/usb_backup_service.h"
#include "shell/app_settings_repository.h"
#include "shell/cloud_backend.h"
#include "shell/service_locator.h"
#include "shell/ui/app_root.h"
#include "shell/ui/door_chooser.h"
#include "shell/ui/door_panel.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_home.h"

#include <QAction>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace tst_usb_backup_from_start
{
// The tree's test helpers, not a module's own test namespace seen through a "using namespace".
namespace test = ::tarvex::test;

using namespace tarvex;

namespace
{

// Polls until the window's open overlay holds a child of that name, so it can be called straight
// after the click that opens a dialog. Gives null when the wait runs out, and callers that use the
// widget directly rely on it being there.
QWidget* usbOverlayChild(QWidget& window, const QString& name)
{
    QWidget* found = nullptr;
    test::waitUntil([&] {
        shell::ModalOverlay* overlay = test::openOverlay(window);
        // The lookup is assigned inside the condition, so the widget that ends the wait is the one
        // returned. Both the overlay and its child are fetched again on each poll, as the overlay
        // may appear before its content or be replaced.
        return overlay && (found = overlay->findChild<QWidget*>(name)) != nullptr;
    });
    return found;
}

// The demonstration template made from the list: the new competition's id (an earlier case's
// competitions may still be listed).
QString usbDemoCompetition(QWidget& window, range::contest::CompetitionListScreen* list)
{
    // The ids are noted before the menu action runs, because the list gives no direct answer about
    // what the template created. The new competition is then whichever id is missing from this
    // snapshot.
    QStringList before;
    for (const competition::Competition& c : list->competitions()) {
        before << c.id;
    }
    list->addMenuButton()->menu()->findChild<QAction*>(QStringLiteral("add_template"))->trigger();
    QWidget* demo = usbOverlayChild(window, QStringLiteral("template_demo45"));
    if (demo == nullptr) {
        // An empty id stands for failure here; the callers check for it before they go on to open
        // a card.
        return {};
    }
    QTest::mouseClick(demo, Qt::LeftButton);
    QString made;
    test::waitUntil(
        [&] {
            for (const competition::Competition& c : list->competitions()) {
                if (!before.contains(c.id)) {
                    made = c.id;
                }
            }
            // Both parts are needed: the new id has to be listed, and the list has to have
            // finished loading, since the caller next looks up the card widget for that id.
            return !list->isLoading() && !made.isEmpty();
        },
        10000);
    return made;
}

// The competition's card tapped: its detail screen, loaded.
range::contest::CompetitionDetailScreen* usbOpenDetail(
    shell::Navigator* nav, range::contest::CompetitionListScreen* list, const QString& id)
{
    // The card is found by its object name, the prefix followed by the competition id, so the list
    // must already show that competition.
    QTest::mouseClick(list->findChild<QWidget*>(QStringLiteral("competitionCard_") + id), Qt::LeftButton);
    range::contest::CompetitionDetailScreen* detail = nullptr;
    const bool loaded = test::waitUntil([&] {
        // The cast gives null while another screen is still on top, which keeps the wait going
        // until the navigator has switched. A detail screen that is on top but still loading does
        // not end the wait either, and if it stays so the function returns null.
        detail = qobject_cast<range::contest::CompetitionDetailScreen*>(nav->top());
        return detail != nullptr && !detail->isLoading();
    });
    return loaded ? detail : nullptr;
}

// Lays down the smallest backup the tests need: a folder named after the competition id under
// Tarvex on the volume, holding just the metadata file. The name is built from the id, so "mid"
// shows up as "Cup mid", and the 12 shots are read back later on the details page. Missing folders
// are created on the way, including the volume itself.
void writeUsbTestBackup(const QString& volume, const QString& id, std::optional<qint64> time)
{
    const QString folder = volume + QStringLiteral("/Tarvex/") + id;
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/sync_meta.json"));
    if (file.open(QIODevice::WriteOnly)) {
        Json meta { { "competitionId", id }, { "competitionName", "Cup " + id.toStdString() },
            { "totalShots", 12 }, { "laneCount", 8 } };
        // A backup without a last shot is written as an explicit JSON null, not left out. Both
        // branches are wrapped in Json because the conditional operator needs one common type.
        meta["lastShotTimestamp"] = time ? Json(*time) : Json(nullptr);
        file.write(QByteArray::fromStdString(meta.dump(2)));
    }
}

// The text's drawn size in pixels, as the application's style sheet leaves it.
int usbDrawnSize(QWidget* root, const QString& name)
{
    auto* label = root->findChild<QLabel*>(name);
    // QFontInfo tells the size of the font really in use, after the style sheet has been applied,
    // where the font's own pixel size may be unset. A label that is not found counts as 0.
    return label ? QFontInfo(label->font()).pixelSize() : 0;
}

// Whether the dialog's title sign is the drive sign drawn in that colour.
// The title bar's USB entry shows the kit's sign: a running backup's plug green, the crossed-out one
// in the bar's ink.
bool usbEntryShows(QToolButton* entry, shell::KitIcon sign)
{
    const QColor ink = sign == shell::KitIcon::usb
        ? QColor(0x3F, 0xB9, 0x50)
        : entry->parentWidget()->palette().color(QPalette::WindowText);
    // The expected icon is drawn at the same 24 pixels and the two pictures are compared pixel by
    // pixel. Both are first converted to one format, since images in different formats do not
    // compare equal even when they look the same.
    return entry->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32)
        == shell::kitIcon(sign, ink, 24).pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A null dialog or a dialog without the sign gives false, so the result of usbOverlayChild can be
// passed in unchecked and a missing dialog fails the test in the same way as a wrong colour.
bool usbTitleSignIs(QWidget* dialog, const QColor& colour)
{
    auto* sign = dialog ? dialog->findChild<QLabel*>(QStringLiteral("usbIcon")) : nullptr;
    return sign
        && sign->pixmap().toImage().convertToFormat(QImage::Format_ARGB32)
        == shell::kitIcon(shell::KitIcon::usb, colour, 24)
               .pixmap(24, 24)
               .toImage()
               .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class tst_usb_backup_from_start : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test method, also when a check has failed and returned early.
    // By then the method's own objects, the window and the home among them, are destroyed, and the
    // next start finds the shared services reset.
    void cleanup()
    {
        tarvex::test::resetAppServices();
        shell::CloudBackend::resetForTests();
    }

    // Follows one backup through its whole life: set up on a drive, files written, status read,
    // competition file imported back, then disconnected. The button's tooltip and icon are checked
    // at both ends, as they are what the user sees of the state.
    void detailScreenEnablesTheBackupOnADrive()
    {
        test::TestHome appHome;
        // The folder's name serves as the drive's name: PEN comes back in the tile's object name,
        // in its label and in the status message.
        const QString drive = appHome.volumesPath() + QStringLiteral("/PEN");
        QVERIFY(QDir().mkpath(drive));
        tarvex::test::DeskRegisters desk;
        test::AppWindow app;
        // The competition screens go into the routes before runApplication receives those routes,
        // and the list is reached through the started navigator afterwards.
        range::contest::registerCompetitionScreens(app.routes.roles, tarvex::test::registry(), desk.competition);
        shell::AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        shell::Navigator* nav = root->navigator();
        range::contest::CompetitionListScreen* list = tarvex::test::competitionListFromStart(nav);
        QVERIFY(list != nullptr);

        const QString id = usbDemoCompetition(app.window, list);
        QVERIFY(!id.isEmpty());
        range::contest::CompetitionDetailScreen* detail = usbOpenDetail(nav, list, id);
        QVERIFY(detail != nullptr);

        auto* usbButton = detail->findChild<QToolButton*>(QStringLiteral("usbBackup"));
        QCOMPARE(usbButton->toolTip(), QStringLiteral("Setup USB Backup"));
        QVERIFY(usbButton->text().isEmpty());
        QVERIFY(usbEntryShows(usbButton, shell::KitIcon::usbOff));
        usbButton->click();
        QWidget* tile = usbOverlayChild(app.window, QStringLiteral("usbDrive_PEN"));
        QVERIFY(tile != nullptr);
        // The title stands over the question, as it is given its own size over the body size.
        QWidget* setup = usbOverlayChild(app.window, QStringLiteral("usbSetupDialog"));
        QVERIFY(usbTitleSignIs(setup, QColor(0x4C, 0xAF, 0x50)));
        // The drive's tile: a green drive sign, its name, and under it its path, smaller.
        auto* sign = tile->findChild<QLabel*>(QStringLiteral("usbDriveSign"));
        QVERIFY(sign != nullptr);
        QCOMPARE(sign->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
            shell::kitIcon(shell::KitIcon::usb, QColor(0x4C, 0xAF, 0x50), 24)
                .pixmap(24, 24)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(tile->findChild<QLabel*>(QStringLiteral("usbDriveName"))->text(), QStringLiteral("PEN"));
        QCOMPARE(tile->findChild<QLabel*>(QStringLiteral("usbDrivePath"))->text(), drive);
        // Sizes are compared with one another and not with fixed pixel counts, so the check is
        // about which text stands out and survives a change of the base size.
        QVERIFY(usbDrawnSize(tile, QStringLiteral("usbDrivePath"))
            < usbDrawnSize(tile, QStringLiteral("usbDriveName")));
        QVERIFY2(usbDrawnSize(setup, QStringLiteral("dialogTitle"))
                > usbDrawnSize(setup, QStringLiteral("usbMessage")),
            qPrintable(QStringLiteral("%1 px over %2 px")
                           .arg(usbDrawnSize(setup, QStringLiteral("dialogTitle")))
                           .arg(usbDrawnSize(setup, QStringLiteral("usbMessage")))));
        QTest::mouseClick(tile, Qt::LeftButton);

        const QString folder = drive + QStringLiteral("/Tarvex/") + id;
        // The tooltip is the signal that setup is complete. The files are checked right after it
        // without a further wait, so they have to be on the drive by the time the button says the
        // backup is active.
        QVERIFY(test::waitUntil(
            [&] { return usbButton->toolTip() == QStringLiteral("USB Backup Active"); }, 10000));
        QVERIFY(usbEntryShows(usbButton, shell::KitIcon::usb));
        for (const char* file :
            { "sync_meta.json", "firebase_path.json", "live_shots.db", "competition_state.txc" }) {
            // The file name doubles as the failure message, which tells which of the four files is
            // missing.
            QVERIFY2(QFileInfo(folder + QLatin1Char('/') + QLatin1String(file)).isFile(), file);
        }
        // Asks the database file itself for its schema through the SQLite tool. Just the start of
        // the statement is compared, so columns added after the id do not disturb the test.
        QVERIFY(
            test::sqliteRead(folder + QStringLiteral("/live_shots.db"), QStringLiteral(".schema usb_shots"))
                .startsWith(QStringLiteral("CREATE TABLE usb_shots (id INTEGER PRIMARY KEY AUTOINCREMENT")));

        // The one registered backup is the one the controller writes to.
        auto seam = tarvex::test::registry().lookup<range::UsbBackupService>();
        QVERIFY(seam->isUsbBackupActive());

        usbButton->click();
        QWidget* message = usbOverlayChild(app.window, QStringLiteral("usbMessage"));
        QVERIFY(message != nullptr);
        const QString text = static_cast<QLabel*>(message)->text();
        // The message ends with an age in seconds that depends on how fast the test runs. The
        // fixed text before it and the "s ago" after it are therefore checked separately, and the
        // number between them is left open.
        QVERIFY2(text.startsWith(QStringLiteral("USB backup is active on: PEN\n\nStatus: USB: ✓ synced ")),
            qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("s ago")), qPrintable(text));
        QTest::mouseClick(usbOverlayChild(app.window, QStringLiteral("okButton")), Qt::LeftButton);

        // The drive's competition file is one the importer takes.
        auto repository = tarvex::test::registry().lookup<competition::CompetitionRepository>();
        competition::CompetitionFileService files(*repository);
        // The import reads the file back from the drive, and the demonstration template's name
        // shows that the content survived the round trip.
        const std::optional<competition::Competition> imported
            = QCoro::waitFor(files.importCompetitionFile(folder + QStringLiteral("/competition_state.txc")));
        QVERIFY(imported.has_value());
        QCOMPARE(imported->name, QStringLiteral("Demo NVRA"));

        // DISCONNECT stops it.
        QVERIFY(test::waitUntil([&] { return test::openOverlay(app.window) == nullptr; }));
        // The wait before this click matters: while the old message is still open, the search for
        // the disconnect button could land in that overlay instead of the new one.
        usbButton->click();
        QTest::mouseClick(usbOverlayChild(app.window, QStringLiteral("disconnectButton")), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return !seam->isUsbBackupActive(); }));
        // The wait above watches the service, not the button. The tooltip and icon are compared at
        // once, so the screen has to follow the service without delay.
        QCOMPARE(usbButton->toolTip(), QStringLiteral("Setup USB Backup"));
        QVERIFY(usbEntryShows(usbButton, shell::KitIcon::usbOff));
    }

    // The home is left without any folder under its volumes path, which is how the tests express
    // that no drive is plugged in. The setup dialog still opens, but with a message in place of
    // drive tiles.
    void setupWithoutDriveSaysSo()
    {
        test::TestHome appHome;
        tarvex::test::DeskRegisters desk;
        test::AppWindow app;
        range::contest::registerCompetitionScreens(app.routes.roles, tarvex::test::registry(), desk.competition);
        shell::AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        shell::Navigator* nav = root->navigator();
        range::contest::CompetitionListScreen* list = tarvex::test::competitionListFromStart(nav);
        QVERIFY(list != nullptr);
        const QString id = usbDemoCompetition(app.window, list);
        QVERIFY(!id.isEmpty());
        range::contest::CompetitionDetailScreen* detail = usbOpenDetail(nav, list, id);
        QVERIFY(detail != nullptr);
        detail->findChild<QToolButton*>(QStringLiteral("usbBackup"))->click();
        QWidget* message = usbOverlayChild(app.window, QStringLiteral("usbMessage"));
        QVERIFY(message != nullptr);
        QCOMPARE(static_cast<QLabel*>(message)->text(),
            QStringLiteral("No USB drive detected.\n\nInsert a USB pen drive and try again."));
        // Without a drive the title's drive sign is orange.
        QVERIFY(usbTitleSignIs(
            usbOverlayChild(app.window, QStringLiteral("usbSetupDialog")), QColor(0xFF, 0x98, 0x00)));
        QTest::mouseClick(usbOverlayChild(app.window, QStringLiteral("cancelButton")), Qt::LeftButton);
        // Cancelling has to close the overlay itself; the test does not end on the click alone.
        QVERIFY(test::waitUntil([&] { return test::openOverlay(app.window) == nullptr; }));
    }

    // Takes the list's restore action through three states in turn: no drive, a drive with no
    // backups, and a drive with several. The first two answer with a snack bar and stay on the
    // list; the last opens the resume screen.
    void restoreFromUsbFindsTheBackups()
    {
        test::TestHome appHome;
        tarvex::test::DeskRegisters desk;
        test::AppWindow app;
        range::contest::registerCompetitionScreens(app.routes.roles, tarvex::test::registry(), desk.competition);
        shell::AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        shell::Navigator* nav = root->navigator();
        range::contest::CompetitionListScreen* list = tarvex::test::competitionListFromStart(nav);
        QVERIFY(list != nullptr);
        auto* restore = list->findChild<QToolButton*>(QStringLiteral("restoreFromUsb"));
        // The messenger is looked up on each call, and an absent one reads as empty text. That
        // lets the lambda be polled from before the first message is shown.
        const auto snackText = [&] {
            auto* messenger = shell::SnackBarMessenger::of(list);
            return messenger ? messenger->currentText() : QString();
        };

        restore->click();
        QVERIFY(test::waitUntil([&] {
            return snackText()
                == QStringLiteral("No USB drive detected. Insert a USB pen drive and try again.");
        }));

        const QString pen = appHome.volumesPath() + QStringLiteral("/PEN");
        QVERIFY(QDir().mkpath(pen));
        restore->click();
        QVERIFY(test::waitUntil(
            [&] { return snackText() == QStringLiteral("No competition backups found on USB drive."); }));
        // A drive without backups must not open an empty resume screen, so the list is still the
        // top page.
        QCOMPARE(nav->top(), list);

        // The backups are written neither in time order nor in the order expected on screen. The
        // later time, 1750000000000, puts "new" first, 1700000000000 puts "mid" second, and the
        // one without a time comes last. Neither creation order nor alphabetical order would give
        // that result.
        writeUsbTestBackup(pen, QStringLiteral("mid"), 1700000000000);
        writeUsbTestBackup(pen, QStringLiteral("none"), std::nullopt);
        writeUsbTestBackup(pen, QStringLiteral("new"), 1750000000000);
        // Unreadable: passed over.
        QDir().mkpath(pen + QStringLiteral("/Tarvex/broken"));
        // The JSON breaks off after its first key. Four folders then lie on the drive, but the
        // title has to count 3, and the unreadable one must not keep the others from being listed.
        QFile broken(pen + QStringLiteral("/Tarvex/broken/sync_meta.json"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("{\"competitionId\": ");
        broken.close();

        restore->click();
        range::usb_backup::UsbResumeScreen* screen = nullptr;
        QVERIFY(test::waitUntil(
            [&] { return (screen = qobject_cast<range::usb_backup::UsbResumeScreen*>(nav->top())) != nullptr; }));
        QVERIFY(screen->showsList());
        // The newest backup is already the selected one while the list is on show, before any card
        // is clicked.
        QCOMPARE(screen->selectedBackup().competitionId, QStringLiteral("new"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("resumeTitle"))->text(),
            QStringLiteral("3 Competition Backups Found"));
        // A large drive sign over a title that stands over the line under it.
        const int titleSize = usbDrawnSize(screen, QStringLiteral("resumeTitle"));
        const int lineSize = usbDrawnSize(screen, QStringLiteral("resumeSubtitle"));
        QVERIFY2(titleSize > lineSize,
            qPrintable(QStringLiteral("%1 px over %2 px").arg(titleSize).arg(lineSize)));
        const int signSize = screen->findChild<QLabel*>(QStringLiteral("usbIcon"))->pixmap().height();
        QVERIFY2(signSize >= 2 * lineSize, qPrintable(QStringLiteral("sign %1 px").arg(signSize)));
        QStringList cards;
        // Looks one index past the three expected cards, so a card made for the broken folder
        // would join the list and fail the comparison. Just the first line of a card's text is
        // kept, which holds the competition's name.
        for (int i = 0; i < 4; ++i) {
            if (auto* card = screen->findChild<QPushButton*>(QStringLiteral("backupCard_%1").arg(i))) {
                cards << card->text().section(QLatin1Char('\n'), 0, 0);
            }
        }
        QCOMPARE(cards, QStringList({ "Cup new", "Cup mid", "Cup none" }));
        // SKIP, the way out, is outlined on the page under the filled cards.
        // (A page drawn again keeps its old buttons until they are deleted.)
        const auto shown = [&](const QString& name) -> QPushButton* {
            for (QPushButton* button : screen->findChildren<QPushButton*>(name)) {
                if (button->isVisible() && button->height() > 0) {
                    return button;
                }
            }
            return nullptr;
        };
        QPushButton* skip = nullptr;
        QPushButton* card = nullptr;
        // Both buttons are looked for in the same poll, so the wait goes on until the page has
        // laid out the pair and their positions can be used on the picture.
        QVERIFY(test::waitUntil([&] {
            skip = shown(QStringLiteral("skipButton"));
            card = shown(QStringLiteral("backupCard_0"));
            return skip != nullptr && card != nullptr;
        }));
        // The page is drawn into one picture, and the button faces and the background are all read
        // from it. A button's rectangle is first moved into the screen's coordinates, because that
        // is what the picture is measured in.
        const QImage page = screen->grab().toImage();
        const auto face = [&](QWidget* widget) {
            return test::faceOf(
                test::pictureColoursWithin(page, QRect(widget->mapTo(screen, QPoint(0, 0)), widget->size())));
        };
        // The top left corner, 20 by 20 pixels, is taken as the bare page. An outlined button
        // shows that same colour inside, while a filled card has to differ from it.
        const QColor pageFace = test::faceOf(test::pictureColoursWithin(page, QRect(0, 0, 20, 20)));
        QCOMPARE(face(skip), pageFace);
        QVERIFY(face(card) != pageFace);

        // The cards are numbered from 0 in the order shown, so index 1 is "mid". Choosing it swaps
        // the list for the details within the same screen, and the back button returns to the list
        // without leaving that screen.
        screen->findChild<QPushButton*>(QStringLiteral("backupCard_1"))->click();
        QVERIFY(test::waitUntil([&] { return !screen->showsList(); }));
        QCOMPARE(screen->selectedBackup().competitionId, QStringLiteral("mid"));
        auto* details = screen->findChild<QLabel*>(QStringLiteral("detail_Shots"));
        QVERIFY(details != nullptr);
        QCOMPARE(details->text(), QStringLiteral("12"));
        screen->findChild<QPushButton*>(QStringLiteral("backButton"))->click();
        QVERIFY(test::waitUntil([&] { return screen->showsList(); }));
        screen->findChild<QPushButton*>(QStringLiteral("skipButton"))->click();
        QVERIFY(test::waitUntil([&] { return nav->top() == list; }));
    }

    // Starts the application twice on one home. The first run leaves a stored controller role and
    // one competition behind; the second must offer just the backup that is not already held
    // locally, without the user asking for it.
    void controllerStartOffersBackupsThisMachineLacks()
    {
        test::TestHome appHome;
        const QString pen = appHome.volumesPath() + QStringLiteral("/PEN");
        // Kept outside the block because the id outlives the first application: it names the
        // backup that the second start has to leave out.
        QString localId;
        {
            // A first start: the controller role stored and one competition made here.
            tarvex::test::DeskRegisters desk;
            test::AppWindow first;
            range::contest::registerCompetitionScreens(first.routes.roles, tarvex::test::registry(), desk.competition);
            shell::AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), first.routes, first.host));
            QVERIFY(root != nullptr);
            range::contest::CompetitionListScreen* list
                = tarvex::test::competitionListFromStart(root->navigator());
            QVERIFY(list != nullptr);
            localId = usbDemoCompetition(first.window, list);
            QVERIFY(!localId.isEmpty());
            shell::AppSettings settings;
            // The stored role is what the second start goes by. The save is waited for, since the
            // application is taken down right after it.
            settings.appMode = shell::AppMode::controller;
            settings.lastUpdated = QDateTime::currentDateTime();
            QVERIFY(QCoro::waitFor(
                tarvex::test::registry().lookup<shell::AppSettingsRepository>()->saveAppSettings(
                    settings)));
            // The reset is done by hand here because cleanup runs after the whole method, and the
            // second start in this same test needs fresh services too.
            tarvex::test::resetAppServices();
            shell::CloudBackend::resetForTests();
        }
        // The drive appears between the two runs. The local competition gets the later time,
        // 1760000000000 against 1700000000000, so if it were not filtered out it would be listed,
        // and in first place, rather than going unnoticed.
        writeUsbTestBackup(pen, localId, 1760000000000);
        writeUsbTestBackup(pen, QStringLiteral("elsewhere"), 1700000000000);

        tarvex::test::DeskRegisters desk;
        test::AppWindow app;
        range::contest::registerCompetitionScreens(app.routes.roles, tarvex::test::registry(), desk.competition);
        shell::AppRoot* root = QCoro::waitFor(tarvex::composition::runApplication(tarvex::test::registry(), app.routes, app.host));
        QVERIFY(root != nullptr);
        range::usb_backup::UsbResumeScreen* screen = nullptr;
        QVERIFY(test::waitUntil(
            [&] {
                return (screen = qobject_cast<range::usb_backup::UsbResumeScreen*>(root->navigator()->top()))
                    != nullptr;
            },
            15000));
        // Only the competition this machine does not hold, and alone: its details.
        QVERIFY(!screen->showsList());
        QCOMPARE(screen->selectedBackup().competitionId, QStringLiteral("elsewhere"));
        QCOMPARE(screen->findChild<QLabel*>(QStringLiteral("resumeTitle"))->text(),
            QStringLiteral("Competition Backup Found"));
        // The resume screen is the bottom page at this start, with nothing under it to go back to.
        // Cancelling therefore has to bring up the mode selection.
        QCOMPARE(root->navigator()->depth(), 1);
        screen->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        QVERIFY(test::waitUntil(
            [&] { return qobject_cast<shell::ModeSelectionScreen*>(root->navigator()->top()) != nullptr; }));
    }
};

TARVEX_TEST_MAIN(tst_usb_backup_from_start)
} // namespace tst_usb_backup_from_start
#include "tst_usb_backup_from_start.moc"
