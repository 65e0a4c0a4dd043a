/*
 * Exercises the unlock dialog from the finished hold to the stored result, over a database and a
 * preference file in a fresh home for each test. hold() stands for the gesture and yields the
 * dialog or, when none opens, leaves a snack bar message to read. Services get the fixture's clock
 * and database through callbacks, so a test can move time on or stall the unlock halfway. Outcomes
 * are also read from outside the service: the attempt count in the preferences and the rows of the
 * activation log.
 */
#include "platform/preference_store.h"
#include "shell/advanced_features_service.h"
#include "shell/ui/advanced_features_dialog.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_home.h"

#include <QApplication>
#include <QCoroTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <memory>
#include "tests/support/test_runner.h"

using tarvex::PreferenceStore;
using tarvex::shell::AdvancedFeaturesDialog;
using tarvex::shell::AdvancedFeaturesService;
using tarvex::shell::KitIcon;
using tarvex::shell::ModalOverlay;
namespace appDialogColours = tarvex::shell::appDialogColours;
namespace palette = tarvex::shell::palette;
using tarvex::shell::kitIcon;
using tarvex::shell::SnackBarMessenger;
using tarvex::storage::Database;
using tarvex::storage::DatabaseHelper;
using tarvex::storage::StorageSettings;
using tarvex::storage::test::run;
using tarvex::test::waitUntil;

namespace
{

// Whether the shown bar leads with the kit's sign painted in the ink its words take, no character.
bool messengerShowsSign(SnackBarMessenger* messenger, KitIcon sign)
{
    // The messenger must not be null, and its message must still be up, as a hidden bar makes the
    // label invisible. QImage compares pixels, so the sign has to match in shape, ink and size.
    auto* icon = messenger->findChild<QLabel*>(QStringLiteral("snackBarIcon"));
    const int side = AdvancedFeaturesDialog::kMessageSignSize;
    return icon != nullptr && icon->isVisible() && icon->text().isEmpty()
        && icon->pixmap().toImage()
        == kitIcon(sign, tarvex::shell::readableTextOn(messenger->background()), side)
               .pixmap(side, side)
               .toImage();
}

} // namespace

namespace
{

constexpr qint64 kStart = 1'700'000'000'000;
// The fixture's clock counts milliseconds, so 5 * kMinute moves it on by 300,000.
constexpr qint64 kMinute = 60 * 1000;

} // namespace

class tst_AdvancedFeaturesDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void holdOpensTheDialogThatOnlyButtonsClose();
    void theDialogsSignsAreTheKits_data();
    void theDialogsSignsAreTheKits();
    void cancelRecordsNothing();
    void enablingUnlocksAndSaysSo();
    void fourthConfirmedUnlockWithinTheHourIsRefused();
    void holdWhileUnlockedSaysSo();
    void buttonsWaitWhileTheUnlockRuns();

private:
    std::unique_ptr<AdvancedFeaturesService> makeService();
    AdvancedFeaturesDialog* hold(AdvancedFeaturesService& service);
    int activationRows();
    int storedAttempts() const;
    QString message() const;

    std::unique_ptr<tarvex::test::TestHome> m_home;
    std::unique_ptr<DatabaseHelper> m_helper;
    std::unique_ptr<QWidget> m_screen;
    QString m_prefs;
    qint64 m_now = kStart;
    // While set, a service's request for the database does not finish, which keeps an unlock
    // running for as long as a test wants to look at it.
    bool m_holdDatabase = false;
};

void tst_AdvancedFeaturesDialog::initTestCase()
{
    tarvex::shell::applyDarkTheme(*qApp);
}

void tst_AdvancedFeaturesDialog::init()
{
    m_home = std::make_unique<tarvex::test::TestHome>();
    m_helper
        = std::make_unique<DatabaseHelper>(StorageSettings { m_home->filePath(QStringLiteral("tarvex.db")) });
    m_prefs = m_home->filePath(QStringLiteral("prefs.ini"));
    m_now = kStart;
    m_holdDatabase = false;
    m_screen = std::make_unique<QWidget>();
    m_screen->resize(1000, 760);
    m_screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
}

void tst_AdvancedFeaturesDialog::cleanup()
{
    // The screen goes first with the dialogs and messages it holds, then the helper, whose
    // database file lies in the home, and the home last.
    m_screen.reset();
    m_helper.reset();
    m_home.reset();
}

// Services made here share the preference file, the database and the clock, so a second one
// behaves like the next start of the application with the same history. The clock callback reads
// m_now at each call, so moving it reaches services already made.
std::unique_ptr<AdvancedFeaturesService> tst_AdvancedFeaturesDialog::makeService()
{
    return std::make_unique<AdvancedFeaturesService>(
        m_prefs,
        [this]() -> QCoro::Task<Database*> {
            // A coroutine lambda reaches its captures through the lambda object, which must live
            // until the task ends. Sleeping in steps of 5 ms hands control back to the event loop,
            // so the test can clear the flag in the meantime.
            while (m_holdDatabase) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            }
            co_return co_await m_helper->database();
        },
        [this] { return m_now; });
}

AdvancedFeaturesDialog* tst_AdvancedFeaturesDialog::hold(AdvancedFeaturesService& service)
{
    tarvex::shell::onUnlockHoldCompleted(m_screen.get(), service);
    // Either result ends the wait, so a message left from an earlier step would end it at once; a
    // test that holds again hides the old one first. Null says only that there is no dialog, which
    // is why callers expecting it go on to check the message.
    waitUntil(
        [this] { return m_screen->findChild<AdvancedFeaturesDialog*>() != nullptr || !message().isEmpty(); });
    return m_screen->findChild<AdvancedFeaturesDialog*>();
}

int tst_AdvancedFeaturesDialog::activationRows()
{
    Database* db = run(m_helper->database())->value.value_or(nullptr);
    if (db == nullptr || !db->tableExists(QStringLiteral("feature_activation_log"))) {
        return 0;
    }
    return db->queryValue(QStringLiteral("SELECT COUNT(*) FROM feature_activation_log")).get<int>();
}

int tst_AdvancedFeaturesDialog::storedAttempts() const
{
    // Goes through a store of its own instead of asking a service, so the number covers all
    // services made on this path.
    return PreferenceStore(m_prefs).getInt(QStringLiteral("advanced_features_attempts"));
}

QString tst_AdvancedFeaturesDialog::message() const
{
    // currentText() is empty once the bar is hidden or its time has run out, so a past message
    // reads the same as none.
    auto* messenger = m_screen->findChild<SnackBarMessenger*>();
    return messenger != nullptr ? messenger->currentText() : QString();
}

void tst_AdvancedFeaturesDialog::holdOpensTheDialogThatOnlyButtonsClose()
{
    auto service = makeService();
    AdvancedFeaturesDialog* dialog = hold(*service);
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("advancedTitle"))->text(),
        QStringLiteral("Advanced Features Unlocked"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("advancedEnableText"))->text(),
        QStringLiteral("ENABLE FEATURES"));
    QCOMPARE(
        dialog->findChild<QPushButton*>(QStringLiteral("advancedCancel"))->text(), QStringLiteral("CANCEL"));

    auto* overlay = m_screen->findChild<ModalOverlay*>();
    QVERIFY(!overlay->isBarrierDismissible());
    // The click goes to the overlay itself, near its corner. A close might only follow in the
    // event loop, so 50 ms of events run before the dialog is looked for again.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(4, 4));
    tarvex::test::spinFor(50);
    QVERIFY(m_screen->findChild<AdvancedFeaturesDialog*>() != nullptr);
}

void tst_AdvancedFeaturesDialog::theDialogsSignsAreTheKits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("sign");
    QTest::addColumn<QColor>("ink");
    // Both lightbulb rows use one colour, but each names its own label, so a sign missing from
    // either place fails under its own row.
    QTest::newRow("title") << QStringLiteral("advancedTitleSign") << int(KitIcon::lightbulb)
                           << appDialogColours::tileIcon;
    QTest::newRow("discovered") << QStringLiteral("advancedDiscoveredSign") << int(KitIcon::check)
                                << palette::success;
    QTest::newRow("unlocked features") << QStringLiteral("advancedUnlockedHeadingSign")
                                       << int(KitIcon::targetCross) << appDialogColours::tileIcon;
    QTest::newRow("notice") << QStringLiteral("advancedNoticeSign") << int(KitIcon::warning)
                            << palette::error;
    QTest::newRow("when to use") << QStringLiteral("advancedWhenHeadingSign") << int(KitIcon::lightbulb)
                                 << appDialogColours::tileIcon;
    QTest::newRow("info") << QStringLiteral("advancedInfoSign") << int(KitIcon::info) << palette::secondary;
    QTest::newRow("enable") << QStringLiteral("advancedEnableIcon") << int(KitIcon::check)
                            << AdvancedFeaturesDialog::kEnableInk;
}

// The dialog's title, boxes, headings and enable button lead with the kit's painted signs in their
// colours; no shown text of it holds a picture character.
void tst_AdvancedFeaturesDialog::theDialogsSignsAreTheKits()
{
    QFETCH(QString, name);
    QFETCH(int, sign);
    QFETCH(QColor, ink);
    auto service = makeService();
    AdvancedFeaturesDialog* dialog = hold(*service);
    QVERIFY(dialog != nullptr);
    auto* shown = dialog->findChild<QLabel*>(name);
    QVERIFY(shown);
    QVERIFY(shown->text().isEmpty());
    const int side = AdvancedFeaturesDialog::kSignSize;
    QCOMPARE(shown->pixmap().toImage(), kitIcon(KitIcon(sign), ink, side).pixmap(side, side).toImage());
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("advancedUnlockedHeading"))->text(),
        QStringLiteral("UNLOCKED FEATURES:"));
    QCOMPARE(tarvex::test::shownPictureCharacters(*dialog), QStringList());
}

void tst_AdvancedFeaturesDialog::cancelRecordsNothing()
{
    auto service = makeService();
    AdvancedFeaturesDialog* dialog = hold(*service);
    QVERIFY(dialog != nullptr);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("advancedCancel")), Qt::LeftButton);
    QTRY_VERIFY(m_screen->findChild<AdvancedFeaturesDialog*>() == nullptr);
    QVERIFY(!service->isUnlocked());
    // The keys must be absent, since a stored 0 would already mean that cancelling had written
    // something.
    QVERIFY(!PreferenceStore(m_prefs).contains(QStringLiteral("advanced_features_attempts")));
    QVERIFY(!PreferenceStore(m_prefs).contains(QStringLiteral("advanced_features_last_attempt")));
    QCOMPARE(activationRows(), 0);
}

void tst_AdvancedFeaturesDialog::enablingUnlocksAndSaysSo()
{
    auto service = makeService();
    AdvancedFeaturesDialog* dialog = hold(*service);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("advancedEnable")), Qt::LeftButton);
    // QTRY runs the deferred deletes that plain event processing leaves alone.
    QTRY_VERIFY(service->isUnlocked() && m_screen->findChild<AdvancedFeaturesDialog*>() == nullptr);
    QCOMPARE(message(), QStringLiteral("✅ Advanced features unlocked!\nCheck Settings for new options."));
    auto* messenger = m_screen->findChild<SnackBarMessenger*>();
    QCOMPARE(messenger->durationMs(), 4000);
    QCOMPARE(messenger->currentAction(), QStringLiteral("SETTINGS"));
    // The bar leads with the kit's painted tick in its words' colour, beside its action.
    QVERIFY(messengerShowsSign(messenger, KitIcon::check));
    // The action button hides the bar inside its click handler, before it runs the action, so the
    // next check needs no waiting.
    QTest::mouseClick(messenger->findChild<QPushButton*>(QStringLiteral("snackBarAction")), Qt::LeftButton);
    QVERIFY(!messenger->isShowing());
    QCOMPARE(storedAttempts(), 1);
    QCOMPARE(activationRows(), 1);
}

void tst_AdvancedFeaturesDialog::fourthConfirmedUnlockWithinTheHourIsRefused()
{
    // Each unlock lasts for its run only, so every confirmed unlock is a new start.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // The service dies at the end of the turn, after the wait below has seen its dialog go.
        auto service = makeService();
        AdvancedFeaturesDialog* dialog = hold(*service);
        QVERIFY2(dialog != nullptr, qPrintable(QString::number(attempt)));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("advancedEnable")), Qt::LeftButton);
        QTRY_VERIFY(m_screen->findChild<AdvancedFeaturesDialog*>() == nullptr);
        QVERIFY(service->isUnlocked());
        QCOMPARE(storedAttempts(), attempt);
        QCOMPARE(activationRows(), attempt);
        // Otherwise the next hold() would find this message and could return before its dialog
        // opens.
        m_screen->findChild<SnackBarMessenger*>()->hideCurrent();
        // The confirmed unlocks fall at minutes 0, 5 and 10, and the clock stands at 15 when the
        // fourth hold is made.
        m_now += 5 * kMinute;
    }

    auto fourth = makeService();
    QVERIFY(hold(*fourth) == nullptr);
    QCOMPARE(message(), QStringLiteral("Too many unlock attempts. 0 attempts remaining. Try again later."));
    auto* messenger = m_screen->findChild<SnackBarMessenger*>();
    QCOMPARE(messenger->background(), tarvex::shell::palette::error);
    QCOMPARE(messenger->durationMs(), 4000);
    QVERIFY(messengerShowsSign(messenger, KitIcon::warning));
    // Still 3: the refused hold is neither counted nor logged.
    QCOMPARE(storedAttempts(), 3);
    QCOMPARE(activationRows(), 3);

    // An hour after the last attempt the dialog opens again.
    m_now += 60 * kMinute;
    // At minute 75 the third unlock is 65 minutes old. The same service can be asked again, as it
    // gets the moved clock through its callback.
    messenger->hideCurrent();
    QVERIFY(hold(*fourth) != nullptr);
}

void tst_AdvancedFeaturesDialog::holdWhileUnlockedSaysSo()
{
    auto service = makeService();
    // Unlocks through the service itself, so no dialog or earlier message is on the screen when
    // the hold comes.
    QCOMPARE(run(service->unlockAdvancedFeatures())->value, std::optional<bool>(true));
    QVERIFY(hold(*service) == nullptr);
    QCOMPARE(message(), QStringLiteral("✅ Advanced features already unlocked"));
    auto* messenger = m_screen->findChild<SnackBarMessenger*>();
    QCOMPARE(messenger->background(), tarvex::shell::palette::success);
    QCOMPARE(messenger->durationMs(), 2000);
    QVERIFY(messengerShowsSign(messenger, KitIcon::check));
}

void tst_AdvancedFeaturesDialog::buttonsWaitWhileTheUnlockRuns()
{
    auto service = makeService();
    AdvancedFeaturesDialog* dialog = hold(*service);
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("advancedCancel"));
    auto* enable = dialog->findChild<QPushButton*>(QStringLiteral("advancedEnable"));
    // Set only after the dialog is open, so that opening it cannot be held up; the click's unlock
    // is what stalls.
    m_holdDatabase = true;
    QTest::mouseClick(enable, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return dialog->isBusy(); }));
    QVERIFY(!cancel->isEnabled());
    QVERIFY(!enable->isEnabled());
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("advancedEnableText"))->text(),
        QStringLiteral("ENABLING..."));
    QVERIFY(dialog->findChild<QProgressBar*>(QStringLiteral("advancedEnableProgress"))->isVisible());
    QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("advancedEnableIcon"))->isHidden());

    // Frees the unlock at its next 5 ms poll; the single row at the end shows that the stalled
    // click was carried out once.
    m_holdDatabase = false;
    QTRY_VERIFY(m_screen->findChild<AdvancedFeaturesDialog*>() == nullptr);
    QVERIFY(service->isUnlocked());
    QCOMPARE(activationRows(), 1);
}

TARVEX_TEST_MAIN(tst_AdvancedFeaturesDialog)
#include "tst_advanced_features_dialog.moc"
