/*
 * Drives the controller settings dialog with real clicks and key presses over a database kept in a
 * TestHome, with fakes in place of live publishing and the practice cache. A test calls open(),
 * which starts the dialog as a coroutine on m_window, and then normally waits for loaded() before
 * it touches a control. Effects are read from the dialog's widgets by object name, from the
 * counters of the fakes, and from stored(), which goes back to the database. Saving runs
 * asynchronously, so a test waits for a counter or a callback before it reads stored(). cleanup()
 * takes the window down first, because the coroutine still has to finish while the objects it uses
 * exist.
 */
#include "shell/app_settings_repository.h"
#include "shell/controller_settings_presenter.h"
#include "shell/live_publishing_control.h"
#include "shell/practice_settings_cache.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/tests/fake_live_publishing.h"
#include "shell/ui/controller_settings_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/test_home.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <memory>
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex::shell;
using tarvex::shell::test::FakeLivePublishing;
using tarvex::shell::test::FakePracticeCache;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
using tarvex::storage::test::run;
using tarvex::test::waitUntil;

class tst_ControllerSettingsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void freshMachineShowsTheDefaults();
    void typedPinIsSavedAfterEachDigit();
    void clearedUrlStoresNone();
    void choosingARangeTypeSavesThenTellsTheDashboard();
    void liveSwitchWithoutUrlOnlySetsTheFlag();
    void switchModeClosesThenRunsTheAction();
    void unreachableDatabaseKeepsTheProgressAndCloseStillCloses();

private:
    // Starts the dialog and returns without waiting for it to close. A null repository stands for
    // m_repository; a test passes its own to run the dialog over another database.
    void open(std::shared_ptr<AppSettingsRepository> repository = nullptr);
    // The body of the dialog's life: it suspends while the dialog is open and sets m_closed when
    // the awaited call returns. The repository is taken by value so that the coroutine frame owns
    // its share across the suspension.
    QCoro::Task<void> runDialog(std::shared_ptr<AppSettingsRepository> repository);
    // Looks inside the dialog only, not the whole window. It gives null when no dialog is open or
    // when name and type don't both match, and the tests dereference the result directly, so call
    // it once the dialog exists.
    template <typename T> T* child(const QString& name) const
    {
        auto* dialog = m_window->findChild<ControllerSettingsDialog*>();
        return dialog != nullptr ? dialog->findChild<T*>(name) : nullptr;
    }
    // False both before the dialog exists and while it is loading, so it can be polled straight
    // after open().
    bool loaded() const;
    // Reads the settings through a new repository on the same helper, so the answer can't come
    // from anything m_repository or the dialog's presenter remembers.
    AppSettings stored();

    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<DatabaseHelper> m_helper;
    std::shared_ptr<AppSettingsRepository> m_repository;
    // Kept under the fake's own type, because the tests read members such as configureCalls that
    // they reach through the fake and not through LivePublishingControl.
    std::shared_ptr<FakeLivePublishing> m_push;
    std::shared_ptr<FakePracticeCache> m_practice;
    std::unique_ptr<QWidget> m_window;
    // The range types handed to the dialog's range callback, in order; a repeated call would show
    // as a second entry.
    QList<RangeType> m_rangeActions;
    // One shared list for both callbacks and for the end of the dialog, so that their order can be
    // checked and not just that they happened.
    QStringList m_events;
    bool m_closed = false;
};

void tst_ControllerSettingsDialog::initTestCase()
{
    applyDarkTheme(*qApp);
}

void tst_ControllerSettingsDialog::init()
{
    // The home comes first because the database path is taken from it, and the helper comes before
    // the repository that is built on it.
    m_home = std::make_unique<tarvex::test::TestHome>();
    m_helper
        = std::make_unique<DatabaseHelper>(StorageSettings { m_home->filePath(QStringLiteral("tarvex.db")) });
    m_repository = std::make_shared<AppSettingsRepository>(*m_helper);
    m_push = std::make_shared<FakeLivePublishing>();
    m_practice = std::make_shared<FakePracticeCache>();
    // Registered under the interface types, since runDialog() looks them up by those types.
    tarvex::test::registry().registerInstance<LivePublishingControl>(m_push);
    tarvex::test::registry().registerInstance<PracticeSettingsCache>(m_practice);
    m_rangeActions.clear();
    m_events.clear();
    m_closed = false;
    m_window = std::make_unique<QWidget>();
    m_window->resize(1000, 900);
    m_window->show();
    // The window has to be really shown: isVisible() on a child is false while an ancestor is
    // hidden, and the tests check both outcomes.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_ControllerSettingsDialog::cleanup()
{
    // Destroying the window takes the dialog with it, which lets the suspended runDialog() go on.
    // That coroutine still writes m_closed and m_events and holds a repository, so the repository,
    // helper and home are released only after the spin below.
    m_window.reset();
    // Lets the dialog's waiting task finish now rather than inside the next test.
    tarvex::test::spinFor(20);
    tarvex::test::registry().reset();
    m_repository.reset();
    m_helper.reset();
    m_home.reset();
}

void tst_ControllerSettingsDialog::open(std::shared_ptr<AppSettingsRepository> repository)
{
    // The returned task is dropped on purpose: a QCoro task starts running at once and carries on
    // without its handle. m_repository is copied here, not moved, so the test can still use it
    // afterwards.
    runDialog(repository ? std::move(repository) : m_repository);
}

QCoro::Task<void> tst_ControllerSettingsDialog::runDialog(std::shared_ptr<AppSettingsRepository> repository)
{
    ControllerSettingsDialog::SwitchModeAction onSwitchMode
        = [this] { m_events << QStringLiteral("switchMode"); };
    ControllerSettingsDialog::RangeTypeAction onRangeType = [this](RangeType type) {
        m_rangeActions << type;
        m_events << QStringLiteral("range");
    };
    ServiceLocator& locator = tarvex::test::registry();
    co_await showControllerSettingsDialog(m_window.get(), std::move(repository),
        registeredOrNull<LivePublishingControl>(locator), registeredOrNull<PracticeSettingsCache>(locator),
        std::move(onSwitchMode), std::move(onRangeType));
    // Reached only when the awaited call has returned, so "closed" stands behind whatever the
    // callbacks logged before that return.
    m_closed = true;
    m_events << QStringLiteral("closed");
}

bool tst_ControllerSettingsDialog::loaded() const
{
    auto* dialog = m_window->findChild<ControllerSettingsDialog*>();
    return dialog != nullptr && !dialog->presenter()->state().loading;
}

AppSettings tst_ControllerSettingsDialog::stored()
{
    AppSettingsRepository reader(*m_helper);
    // A result without a value turns into default settings, so a check against a default can't
    // tell an empty database from a missing value.
    return run(reader.loadAppSettings())->value.value_or(AppSettings {});
}

void tst_ControllerSettingsDialog::freshMachineShowsTheDefaults()
{
    open();
    QVERIFY(waitUntil([this] { return loaded(); }));
    QVERIFY(!child<QProgressBar>(QStringLiteral("loadingIndicator"))->isVisible());
    // The title leads with the kit's painted gear in amber, not a text glyph.
    auto* sign = child<QLabel>(QStringLiteral("settingsIcon"));
    QVERIFY(sign->text().isEmpty());
    // Compares pixels, so the drawing, the colour and the 24 pixel size must all agree with the
    // kit's icon.
    QCOMPARE(sign->pixmap().toImage(),
        kitIcon(KitIcon::gear, QColor(0xD2, 0x99, 0x22), 24).pixmap(24, 24).toImage());
    QVERIFY(child<QPushButton>(QStringLiteral("rangeType10m"))->isChecked());
    QVERIFY(!child<QPushButton>(QStringLiteral("rangeType25m"))->isChecked());
    QCOMPARE(child<QLabel>(QStringLiteral("rangeEvents"))->text(),
        QStringLiteral("Air Pistol & Air Rifle events"));
    QVERIFY(!child<QCheckBox>(QStringLiteral("liveSwitch"))->isChecked());
    QCOMPARE(child<QLabel>(QStringLiteral("liveSwitchTitle"))->text(), QStringLiteral("Disabled"));
    QVERIFY(child<QCheckBox>(QStringLiteral("practiceSwitch"))->isChecked());
    QCOMPARE(child<QLabel>(QStringLiteral("practiceSwitchTitle"))->text(), QStringLiteral("Enabled"));
    QVERIFY(child<QLineEdit>(QStringLiteral("practiceUrlField"))->text().isEmpty());
    QVERIFY(child<QLineEdit>(QStringLiteral("livePinField"))->text().isEmpty());
    // The dots are only placeholder text; the field itself is empty, which the line before makes
    // sure of.
    QCOMPARE(child<QLineEdit>(QStringLiteral("livePinField"))->placeholderText(), QStringLiteral("••••••"));
    QCOMPARE(child<QLineEdit>(QStringLiteral("authTokenField"))->echoMode(), QLineEdit::Password);
    QVERIFY(child<QPushButton>(QStringLiteral("switchModeRow"))->isEnabled());

    // The switch starts on, as checked above, so this one click turns it off. Title and subtitle
    // must follow at once, without the event loop running in between.
    QTest::mouseClick(child<QCheckBox>(QStringLiteral("practiceSwitch")), Qt::LeftButton);
    QCOMPARE(child<QLabel>(QStringLiteral("practiceSwitchTitle"))->text(), QStringLiteral("Disabled"));
    QCOMPARE(child<QLabel>(QStringLiteral("practiceSwitchSubtitle"))->text(),
        QStringLiteral("Off — no data is sent for practice sessions"));
    // The cache is invalidated after the save, so this count is the sign that the database may be
    // read.
    QVERIFY(waitUntil([this] { return m_practice->invalidations == 1; }));
    QVERIFY(!stored().practiceFirebaseEnabled);
}

void tst_ControllerSettingsDialog::typedPinIsSavedAfterEachDigit()
{
    open();
    QVERIFY(waitUntil([this] { return loaded(); }));
    auto* pin = child<QLineEdit>(QStringLiteral("livePinField"));
    // Seven digits for a field that takes six: the loop types the first six and the last one is
    // tried separately.
    const QString digits = QStringLiteral("1234567");
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(pin, digits.at(i).toLatin1());
        // Waiting after each key ties one save to one digit. After the third digit, for example,
        // the count is 3 and the stored PIN is "123".
        QVERIFY(waitUntil([&] { return m_practice->invalidations == i + 1; }));
        QCOMPARE(stored().practiceDefaultLivePin, std::optional<QString>(digits.left(i + 1)));
    }
    QTest::keyClick(pin, '7');
    // A key that must change nothing gives no signal to wait for, so the event loop runs for 30 ms
    // to let an unwanted save show itself in the count.
    tarvex::test::spinFor(30);
    QCOMPARE(pin->text(), QStringLiteral("123456"));
    QCOMPARE(m_practice->invalidations, 6);
    QCOMPARE(stored().practiceDefaultLivePin, std::optional<QString>(QStringLiteral("123456")));
}

void tst_ControllerSettingsDialog::clearedUrlStoresNone()
{
    AppSettings earlier;
    earlier.practiceFirebaseUrl = QStringLiteral("https://custom.example.test");
    // Saved before the dialog opens, so that the address arrives through the normal load. A
    // missing result counts as a failed save.
    QVERIFY(run(m_repository->saveAppSettings(earlier))->value.value_or(false));
    open();
    QVERIFY(waitUntil([this] { return loaded(); }));
    auto* url = child<QLineEdit>(QStringLiteral("practiceUrlField"));
    QCOMPARE(url->text(), QStringLiteral("https://custom.example.test"));
    // Selecting everything first empties the field in a single edit.
    url->selectAll();
    QTest::keyClick(url, Qt::Key_Delete);
    QVERIFY(waitUntil([this] { return m_practice->invalidations >= 1; }));
    // An emptied field is stored as no value at all, which is different from a stored empty
    // string.
    QCOMPARE(stored().practiceFirebaseUrl, std::optional<QString>());
    // Return saves again although the text is unchanged, so the count goes from 1 to 2.
    QTest::keyClick(url, Qt::Key_Return);
    QVERIFY(waitUntil([this] { return m_practice->invalidations == 2; }));
}

void tst_ControllerSettingsDialog::choosingARangeTypeSavesThenTellsTheDashboard()
{
    open();
    QVERIFY(waitUntil([this] { return loaded(); }));
    QTest::mouseClick(child<QPushButton>(QStringLiteral("rangeType25m")), Qt::LeftButton);
    // The buttons and the event list change with the click itself; only the save and the callback
    // are waited for.
    QVERIFY(child<QPushButton>(QStringLiteral("rangeType25m"))->isChecked());
    QVERIFY(!child<QPushButton>(QStringLiteral("rangeType10m"))->isChecked());
    QCOMPARE(child<QLabel>(QStringLiteral("rangeEvents"))->text(),
        QStringLiteral("Sports Pistol, Standard Pistol, Centre Fire, Rapid Fire"));
    QVERIFY(waitUntil([this] { return !m_rangeActions.isEmpty(); }));
    QCOMPARE(m_rangeActions, QList<RangeType> { RangeType::range25m });
    // Read without any further wait: by the time the callback has been told, the new type must
    // already be in the database.
    QCOMPARE(stored().rangeType, RangeType::range25m);
}

void tst_ControllerSettingsDialog::liveSwitchWithoutUrlOnlySetsTheFlag()
{
    // Set before opening, so that the subtitle has a queue to report when the switch goes on.
    m_push->queued = 3;
    open();
    QVERIFY(waitUntil([this] { return loaded(); }));
    auto* live = child<QCheckBox>(QStringLiteral("liveSwitch"));
    QTest::mouseClick(live, Qt::LeftButton);
    QVERIFY(live->isChecked());
    // With no URL the flag is set but configure is not called, so publishing still counts as off
    // although the switch shows on.
    QVERIFY(m_push->enabled);
    QCOMPARE(m_push->configureCalls, 0);
    QVERIFY(!m_push->isLivePublishingEnabled());
    QCOMPARE(child<QLabel>(QStringLiteral("liveSwitchTitle"))->text(), QStringLiteral("Enabled"));
    QCOMPARE(child<QLabel>(QStringLiteral("liveSwitchSubtitle"))->text(), QStringLiteral("3 queued"));

    // Switched off first, so that the next click is a fresh switch-on that finds a URL in the
    // field.
    QTest::mouseClick(live, Qt::LeftButton);
    QTest::keyClicks(
        child<QLineEdit>(QStringLiteral("databaseUrlField")), QStringLiteral(" https://live.example.test "));
    QTest::mouseClick(live, Qt::LeftButton);
    // The text was typed with a space at either end and must arrive trimmed.
    QCOMPARE(m_push->url, std::optional<QString>(QStringLiteral("https://live.example.test")));
    QVERIFY(m_push->isLivePublishingEnabled());
}

void tst_ControllerSettingsDialog::switchModeClosesThenRunsTheAction()
{
    AppSettings earlier;
    earlier.appMode = AppMode::controller;
    QVERIFY(run(m_repository->saveAppSettings(earlier))->value.value_or(false));
    open();
    QVERIFY(waitUntil([this] { return loaded(); }));
    QTest::mouseClick(child<QPushButton>(QStringLiteral("switchModeRow")), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return m_closed; }));
    // "closed" is logged when the awaited call returns, so finding "switchMode" first shows that
    // the action ran before that return.
    QCOMPARE(m_events.first(), QStringLiteral("switchMode"));
    // The dialog widget may be deleted a little later than the coroutine ends, so this retries
    // instead of checking once.
    QTRY_VERIFY(m_window->findChild<ControllerSettingsDialog*>() == nullptr);
    // The dialog leaves the stored mode alone; changing it is up to the action, which only writes
    // a log entry here.
    QCOMPARE(stored().appMode, AppMode::controller);
}

void tst_ControllerSettingsDialog::unreachableDatabaseKeepsTheProgressAndCloseStillCloses()
{
    // /dev/null is not a directory, so no file can be opened or created beneath it and the load
    // can't succeed.
    DatabaseHelper broken(StorageSettings { QStringLiteral("/dev/null/tarvex.db") });
    open(std::make_shared<AppSettingsRepository>(broken));
    // A load that never completes has no event to wait for, so the test gives it 100 ms and then
    // checks that nothing came through.
    tarvex::test::spinFor(100);
    QVERIFY(!loaded());
    QVERIFY(child<QProgressBar>(QStringLiteral("loadingIndicator"))->isVisible());
    QVERIFY(!child<QPushButton>(QStringLiteral("rangeType10m"))->isVisible());
    QTest::mouseClick(child<QPushButton>(QStringLiteral("closeButton")), Qt::LeftButton);
    QVERIFY(waitUntil([this] { return m_closed; }));
}

TARVEX_TEST_MAIN(tst_ControllerSettingsDialog)
#include "tst_controller_settings_dialog.moc"
