/*
 * Drives the range type screen with simulated clicks and typing, from the role chooser through the
 * PIN dialogs to the saved settings row. The fixture opens the screen on a fresh home; a test then
 * taps a card, presses Continue and meets the setup dialog when no PIN is stored, or the entry
 * dialog when one is. Outcomes are read from the navigator's top page, the dialogs' error texts,
 * grabbed pictures and the database. The count of wrong PINs is kept outside the fixture, so it
 * has to be reset between tests.
 */
#include "competition/competition_repository.h"
#include "range/controller/controller_service.h"
#include "range/lanes/ui/controller_pin_dialogs.h"
#include "range/lanes/ui/range_lane_screen_registration.h"
#include "range/lanes/ui/range_type_screen.h"
#include "range/registry/range_registry.h"
#include "shell/attempt_guard.h"
#include "shell/controller_pin.h"
#include "shell/service_locator.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/range_use_chooser.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/role_chooser_screen.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/snack_bar_messenger.h"
#include "shell/ui/tests/entry_screen_fixture.h"
#include "tests/support/event_loop.h"
#include "tests/support/sqlite_tool.h"

#include "tests/support/drawn_contrast.h"
#include "tests/support/picture_characters.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cstdlib>

using namespace tarvex;
using namespace tarvex::range;
using shell::RangeType;

namespace
{

// The role chooser in a fresh home with the range services registered, as at a first start.
struct RangeSetupFixture : test::EntryScreenFixture {
    // The screens are registered on the role routes before the chooser is clicked, because that
    // click opens the range type screen through them. When the constructor returns, the screen is
    // already on top and no settings have been saved by the fixture.
    RangeSetupFixture()
    {
        tarvex::test::registry().registerInstance<competition::CompetitionRepository>(
            std::make_shared<competition::CompetitionRepository>(helper));
        registerRangeServices(tarvex::test::registry());
        registerRangeLaneScreens(routes.roles, tarvex::test::registry());
        // A plain page lies under the chooser, so the tests can tell a screen that replaces the
        // stack from one that is pushed onto it.
        f().nav->push(new QWidget);
        auto* chooser = new shell::RoleChooserScreen;
        nav->push(chooser);
        QTest::mouseClick(chooser->cardViews().first(), Qt::LeftButton);
    }

    test::EntryScreenFixture& f() { return *this; }

    // Null as soon as another page is on top, which is how tests check that the flow stayed here
    // or moved on. The helpers below that reach for a card or the Continue button need this screen
    // on top.
    RangeTypeScreen* screen() const { return qobject_cast<RangeTypeScreen*>(nav->top()); }

    // Finds the card by its range type, not its position, so the tests do not depend on the order
    // of the cards.
    RangeTypeCard* card(RangeType type) const
    {
        for (RangeTypeCard* card : screen()->cards()) {
            if (card->rangeType() == type) {
                return card;
            }
        }
        return nullptr;
    }

    void tap(RangeType type) const { QTest::mouseClick(card(type), Qt::LeftButton); }

    // The click is sent whether or not the button is enabled; a disabled button ignores it, which
    // the test of the waiting Continue relies on.
    void pressContinue() const { QTest::mouseClick(screen()->continueButton(), Qt::LeftButton); }

    // The open one; a closed dialog is hidden until its deferred deletion.
    template <typename Dialog> Dialog* shownDialog() const
    {
        // The search starts at the window, since a dialog is not a child of the screen that asked
        // for it and can outlive it.
        for (Dialog* candidate : window.findChildren<Dialog*>()) {
            if (candidate->isVisible()) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Continue opens its dialog with a delay, so this polls shownDialog until one is visible. It
    // gives null when the wait runs out, and callers check for that before using the result.
    template <typename Dialog> Dialog* dialog() const
    {
        Dialog* found = nullptr;
        test::waitUntil([this, &found] {
            found = shownDialog<Dialog>();
            return found != nullptr;
        });
        return found;
    }

    // Path of the database file in the fixture's home, for reading what was really written instead
    // of what a repository holds in memory.
    QString database() const { return home.filePath(QStringLiteral("tarvex.db")); }
};

// A failed check here records the failure and leaves only this helper; the calling test goes on.
// The field is cleared first, so a second attempt does not add to the digits of the first.
void typeInto(QWidget* dialog, const char* field, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(field));
    QVERIFY(edit != nullptr);
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Clicks a button found by its object name. As in typeInto, a failed check returns to the test
// without stopping it.
void press(QWidget* dialog, const char* button)
{
    auto* found = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
    QVERIFY(found != nullptr);
    QTest::mouseClick(found, Qt::LeftButton);
}

// Empty when the dialog's error is drawn in red and reads on the dialog at 4.5 : 1, else what is wrong.
QString pinErrorAsDrawn(QWidget& window, QWidget* dialog)
{
    auto* shown = dialog->findChild<QLabel*>(QStringLiteral("controllerPinError"));
    if (shown == nullptr || !test::waitUntil([&] { return shown->isVisible(); })) {
        return QStringLiteral("no error shown");
    }
    // The whole window is drawn, not the dialog alone, so that the colours are the ones seen with
    // everything behind the dialog. The label's box is therefore mapped to window coordinates.
    const QImage face = window.grab().toImage();
    const QRect box(shown->mapTo(&window, QPoint(0, 0)), shown->size());
    const QColor ink = tarvex::test::pictureInkWithin(face, box);
    // Red has to lead both other channels by at least 80. An ink of 230, 90, 90 passes, since 230
    // is not below 170; 150, 90, 90 is reported with its colour name, and so is any grey.
    if (ink.red() < ink.green() + 80 || ink.red() < ink.blue() + 80) {
        return QStringLiteral("drawn in ") + ink.name();
    }
    const double contrast = tarvex::test::pictureContrastWithin(face, box);
    return contrast >= 4.5 ? QString() : QStringLiteral("contrast %1").arg(contrast);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot it
// is named after runs once for each row, with a new fixture each time. The class is declared in a
// source file, so its moc output is included at the end.
class tst_RangeTypeScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row. The guard is shared by the whole process, so without
    // this reset the wrong PINs of one test would make the next one refuse a right PIN.
    void cleanup() { shell::attemptGuard().recordSuccess(shell::attemptKeys::controllerPin); }

    void controllerCardOpensTheRangeTypeScreen()
    {
        RangeSetupFixture f;
        QVERIFY(f.screen() != nullptr);
        // Two pages were pushed before the click, so a depth of 1 means that the screen replaced
        // them and was not put on top.
        QCOMPARE(f.nav->depth(), 1);
        QCOMPARE(f.screen()->findChild<QLabel*>(QStringLiteral("rangeTypeQuestion"))->text(),
            QStringLiteral("What type of range are you managing?"));
        QCOMPARE(f.screen()->cards().size(), 3);
    }

    void cardsListTheirFirstEvents_data()
    {
        QTest::addColumn<RangeType>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("10m") << RangeType::range10m << "10m Range" << QStringList { "AP 10m", "AR 10m" };
        // A card names three events and counts the rest: the four events of 25 m give three names
        // and "+1 more", while the three of 50 m fit without a count line.
        QTest::newRow("25m") << RangeType::range25m << "25m Range"
                             << QStringList { "SP 25m", "STP 25m", "CFP 25m", "+1 more" };
        QTest::newRow("50m") << RangeType::range50m << "50m Range"
                             << QStringList { "FP 50m", "R 50m Prone", "R 50m 3P" };
    }

    void cardsListTheirFirstEvents()
    {
        QFETCH(RangeType, type);
        QFETCH(QString, label);
        QFETCH(QStringList, lines);
        RangeSetupFixture f;
        RangeTypeCard* card = f.card(type);
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("rangeTypeLabel"))->text(), label);
        QCOMPARE(card->eventLines(), lines);
    }

    void continueWaitsForACardAndTheLastTapHolds()
    {
        RangeSetupFixture f;
        auto controller = tarvex::test::registry().lookup<ControllerService>();
        // Attached after the screen has opened, so only signals caused by the taps below are
        // counted.
        QSignalSpy changes(controller.get(), &ControllerService::changed);
        QVERIFY(!f.screen()->continueButton()->isEnabled());
        f.pressContinue();
        // Gives a dialog that opens late the time to appear; checked at once, its absence would
        // prove nothing.
        QTest::qWait(20);
        QVERIFY(f.window.findChild<shell::ModalOverlay*>() == nullptr);

        f.tap(RangeType::range25m);
        QCOMPARE(controller->selectedRange(), std::optional<RangeType>(RangeType::range25m));
        f.tap(RangeType::range50m);
        // One signal for each tap: the second card replaces the first choice in a single change,
        // with no clearing step between them.
        QCOMPARE(changes.count(), 2);
        QCOMPARE(controller->selectedRange(), std::optional<RangeType>(RangeType::range50m));
        QCOMPARE(f.screen()->chosenRange(), std::optional<RangeType>(RangeType::range50m));
        QVERIFY(f.card(RangeType::range50m)->isChosen());
        QVERIFY(!f.card(RangeType::range25m)->isChosen());
        QVERIFY(f.screen()->continueButton()->isEnabled());
        // The chosen card's "Selected" is drawn in its accent, and its distance line in the quiet
        // grey: the theme's light text had covered both.
        RangeTypeCard* chosen = f.card(RangeType::range50m);
        QVERIFY(test::waitUntil([&] { return chosen->isVisible(); }));
        const QImage drawn = chosen->grab().toImage();
        // The picture was taken of the card alone, so the label's box is mapped to the card and
        // not to the window.
        const auto inkOf = [&](const char* name) {
            auto* label = chosen->findChild<QLabel*>(QString::fromLatin1(name));
            return label ? tarvex::test::pictureInkWithin(
                       drawn, QRect(label->mapTo(chosen, QPoint(0, 0)), label->size()))
                         : QColor();
        };
        const QColor selected = inkOf("rangeTypeSelected");
        // Only the hue is compared, so a lighter or darker shade of the accent passes. With an
        // accent hue of 210, for instance, anything from 200 to 220 is accepted.
        QVERIFY2(std::abs(selected.hue() - RangeTypeCard::accent(RangeType::range50m).hue()) <= 10,
            qPrintable(selected.name()));
        const QColor distance = inkOf("rangeTypeDistance");
        // The muted text colour is told from the theme's light text by its lightness; 12 steps out
        // of 255 leave room for the smoothing of thin letters.
        QVERIFY2(std::abs(distance.lightness() - shell::palette::textMuted.lightness()) <= 12,
            qPrintable(distance.name()));
        // Nothing is saved before Continue.
        QVERIFY(f.row().is_null());
    }

    void theChosenCardShowsTheKitsCheck_data()
    {
        QTest::addColumn<RangeType>("type");
        QTest::newRow("10m") << RangeType::range10m;
        QTest::newRow("25m") << RangeType::range25m;
        QTest::newRow("50m") << RangeType::range50m;
    }

    void theChosenCardShowsTheKitsCheck()
    {
        QFETCH(RangeType, type);
        RangeSetupFixture f;
        f.tap(type);
        for (RangeTypeCard* card : f.screen()->cards()) {
            auto* sign = card->findChild<QLabel*>(QStringLiteral("rangeTypeSelectedSign"));
            QVERIFY(sign != nullptr);
            // isVisibleTo asks whether the sign would show if the screen did, so the answer does
            // not depend on the window being on display yet. Exactly the tapped card may carry the
            // sign.
            QCOMPARE(sign->isVisibleTo(f.screen()), card->rangeType() == type);
        }
        RangeTypeCard* chosen = f.card(type);
        QVERIFY(test::waitUntil([&] { return chosen->isVisible(); }));
        // The check is in the card's accent, as it reads on the chosen card's tint over the page.
        QColor tint = RangeTypeCard::accent(type);
        // An alpha of 40 out of 255 lets about 16 % of the accent through. shownFace lays that
        // over the page colour to get the solid colour against which the ink is chosen. This value
        // must follow the card's own tint, or the picture comparison below fails.
        tint.setAlpha(40);
        const QColor ink = shell::readableInkOn(
            RangeTypeCard::accent(type), shell::shownFace(tint, shell::palette::background));
        // Checks the expected ink itself. Without this, the comparison below would only show that
        // card and test agree, not that the check can be read.
        QVERIFY(shell::contrastRatio(ink, shell::shownFace(tint, shell::palette::background)) >= 4.5);
        auto* sign = chosen->findChild<QLabel*>(QStringLiteral("rangeTypeSelectedSign"));
        QCOMPARE(sign->property("sign").toInt(), int(shell::KitIcon::check));
        // QImage compares the format as well as the pixels, so both pictures are brought to one
        // format before they are compared.
        QCOMPARE(sign->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
            shell::kitIcon(shell::KitIcon::check, ink, 16)
                .pixmap(16, 16)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(chosen->findChild<QLabel*>(QStringLiteral("rangeTypeSelected"))->text(),
            QStringLiteral("Selected"));
        // The check's row lies on the card's tint, with no face of its own: beside the words the
        // card shows as it does above them.
        auto* row = chosen->findChild<QWidget*>(QStringLiteral("rangeTypeSelectedRow"));
        QVERIFY(row != nullptr && row->isVisible());
        const QImage card = chosen->grab().toImage();
        // Widget positions are in logical pixels and the grabbed picture is in device pixels. At a
        // ratio of 2, the point 2, 10 is read at 4, 20.
        const QPoint beside = row->mapTo(chosen, QPoint(2, row->height() / 2)) * card.devicePixelRatio();
        // Four logical pixels above the row's top edge, in the same column, where only the card's
        // own face is drawn.
        const QPoint above = row->mapTo(chosen, QPoint(2, -4)) * card.devicePixelRatio();
        QCOMPARE(card.pixelColor(beside), card.pixelColor(above));
        QVERIFY2(tarvex::test::shownPictureCharacters(*f.screen()).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*f.screen()).join(QLatin1Char('|'))));
    }

    void setupDialogChecksTheFirstField_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("error");
        QTest::newRow("three digits, matching") << "123"
                                                << "123"
                                                << "PIN must be at least 4 digits";
        // Both rules are broken here, too short and not equal. The expected text shows that the
        // length is checked before the confirmation.
        QTest::newRow("three digits, longer confirmation") << "123"
                                                           << "1234"
                                                           << "PIN must be at least 4 digits";
        QTest::newRow("different") << "1234"
                                   << "1235"
                                   << "PINs do not match";
    }

    void setupDialogChecksTheFirstField()
    {
        QFETCH(QString, pin);
        QFETCH(QString, confirmation);
        QFETCH(QString, error);
        RangeSetupFixture f;
        f.tap(RangeType::range10m);
        f.pressContinue();
        auto* dialog = f.dialog<ControllerPinSetupDialog>();
        QVERIFY(dialog != nullptr);
        typeInto(dialog, "controllerPinField", pin);
        typeInto(dialog, "controllerPinConfirm", confirmation);
        press(dialog, "controllerPinSet");
        // Read directly after the click with no waiting, so the dialog has to judge its fields
        // within the click itself.
        QCOMPARE(dialog->errorText(), error);
        const QString drawn = pinErrorAsDrawn(f.window, dialog);
        QVERIFY2(drawn.isEmpty(), qPrintable(drawn));
        // A refused PIN leaves the dialog open for another try, and nothing has reached the
        // settings table.
        QVERIFY(dialog->isVisible());
        QVERIFY(f.row().is_null());
    }

    void pinFieldsTakeAtMostSixDigits()
    {
        QWidget parent;
        QLineEdit* field = controllerPinField(QStringLiteral("Enter PIN"), QStringLiteral("pin"), &parent);
        // Keys arrive one at a time: the letters are dropped, the digits 1 to 6 fill the field and
        // the 7 is refused.
        QTest::keyClicks(field, QStringLiteral("1a2b34567"));
        QCOMPARE(field->text(), QStringLiteral("123456"));
        field->clear();
        // A block put in at once, as by pasting, loses its other characters and is not refused as
        // a whole: 9x8 7-6 leaves 9876.
        field->insert(QStringLiteral("9x8 7-6"));
        QCOMPARE(field->text(), QStringLiteral("9876"));
        QCOMPARE(field->echoMode(), QLineEdit::Password);
    }

    void newPinIsStoredSaltedAndTheRestKept()
    {
        RangeSetupFixture f;
        // Settings that have nothing to do with the PIN are stored first, so the query at the end
        // can show that the controller's save kept them.
        shell::AppSettings before;
        before.appMode = shell::AppMode::training;
        before.controllerName = QStringLiteral("Hall B");
        before.practiceFirebaseEnabled = false;
        before.practiceFirebaseUrl = QStringLiteral("https://live.example.test");
        before.practiceDefaultLivePin = QStringLiteral("7788");
        QVERIFY(QCoro::waitFor(f.settings->saveAppSettings(before)));

        f.tap(RangeType::range25m);
        f.pressContinue();
        auto* dialog = f.dialog<ControllerPinSetupDialog>();
        QVERIFY(dialog != nullptr);
        typeInto(dialog, "controllerPinField", QStringLiteral("482913"));
        typeInto(dialog, "controllerPinConfirm", QStringLiteral("482913"));
        press(dialog, "controllerPinSet");
        // The use chooser comes up after the save, so the database is read only once it is on top.
        QVERIFY(
            test::waitUntil([&f] { return qobject_cast<shell::RangeUseChooser*>(f.nav->top()) != nullptr; }));
        QCOMPARE(f.nav->depth(), 1);

        // Read from the file, so a PIN held only in memory would not pass. The stored text must be
        // salted, must not contain the typed digits and must still match them.
        const QString stored
            = test::sqliteRead(f.database(), QStringLiteral("SELECT controller_pin FROM app_settings"));
        QVERIFY2(shell::isSaltedControllerPin(stored), qPrintable(stored));
        QVERIFY(!stored.contains(QStringLiteral("482913")));
        QVERIFY(shell::controllerPinMatches(stored, QStringLiteral("482913")));
        // Mode and range have changed, from training to controller and to range25m; the other four
        // columns hold what was saved before. In SQL a NULL in any joined column makes the whole
        // result NULL, so a lost value fails the comparison too.
        QCOMPARE(
            test::sqliteRead(f.database(),
                QStringLiteral("SELECT app_mode || '|' || range_type || '|' || controller_name || '|' || "
                               "practice_firebase_enabled || '|' || practice_firebase_url || '|' || "
                               "practice_default_live_pin FROM app_settings")),
            QStringLiteral("controller|range25m|Hall B|0|https://live.example.test|7788"));
    }

    // Plain digits and the older fast digest both open with their PIN; that entry saves the slow form.
    void plainStoredPinOpensOnceAndIsSavedSalted_data()
    {
        QTest::addColumn<QString>("older");
        QTest::newRow("plain digits") << QStringLiteral("1234");
        const QString salt = QStringLiteral("00112233445566778899aabbccddeeff");
        // The older form is the salt, a dollar sign and the hex SHA-256 of salt and PIN together.
        // The salt enters the hash as its written text, not as the bytes that its hex digits
        // spell.
        QTest::newRow("fast digest") << salt + QLatin1Char('$')
                + QString::fromLatin1(QCryptographicHash::hash(
                    (salt + QStringLiteral("1234")).toUtf8(), QCryptographicHash::Sha256)
                                          .toHex());
    }
    void plainStoredPinOpensOnceAndIsSavedSalted()
    {
        QFETCH(QString, older);
        RangeSetupFixture f;
        // The raw INSERT below needs the table, which a fresh home may not have yet.
        QCoro::waitFor(f.settings->ensureAppSettingsTable());
        f.db().rawQuery(QStringLiteral("INSERT OR REPLACE INTO app_settings (id, app_mode, controller_pin) "
                                       "VALUES (1, 'training', '%1')")
                            .arg(older));
        // The row was written past the repository, so a fresh one is put in place to read it.
        f.useFreshRepository();
        f.tap(RangeType::range10m);
        f.pressContinue();
        auto* dialog = f.dialog<ControllerPinEntryDialog>();
        QVERIFY(dialog != nullptr);
        typeInto(dialog, "controllerPinField", QStringLiteral("1234"));
        press(dialog, "controllerPinVerify");
        QVERIFY(
            test::waitUntil([&f] { return qobject_cast<shell::RangeUseChooser*>(f.nav->top()) != nullptr; }));
        const QString stored
            = test::sqliteRead(f.database(), QStringLiteral("SELECT controller_pin FROM app_settings"));
        QVERIFY2(shell::isSaltedControllerPin(stored), qPrintable(stored));
        // Being salted is not enough here, since the fast digest was salted from the start. The
        // prefix shows the slow form, and pinNeedsRehash shows that the next entry will not
        // convert it again.
        QVERIFY2(stored.startsWith(QStringLiteral("pbkdf2-sha256$")) && !shell::pinNeedsRehash(stored),
            qPrintable(stored));
        QVERIFY(shell::controllerPinMatches(stored, QStringLiteral("1234")));
        QCOMPARE(test::sqliteRead(f.database(), QStringLiteral("SELECT app_mode FROM app_settings")),
            QStringLiteral("controller"));
    }

    void anEmptyStoredPinCountsAsNone()
    {
        RangeSetupFixture f;
        QCoro::waitFor(f.settings->ensureAppSettingsTable());
        f.db().rawQuery(QStringLiteral("INSERT OR REPLACE INTO app_settings (id, app_mode, controller_pin) "
                                       "VALUES (1, 'training', '')"));
        f.useFreshRepository();
        f.tap(RangeType::range10m);
        f.pressContinue();
        // Waiting for the setup dialog comes first: only once it is open has Continue made its
        // choice, and only then does the missing entry dialog mean anything.
        QVERIFY(f.dialog<ControllerPinSetupDialog>() != nullptr);
        QVERIFY(f.shownDialog<ControllerPinEntryDialog>() == nullptr);
    }

    void wrongPinsAreLimitedAlsoAfterReopening()
    {
        RangeSetupFixture f;
        shell::AppSettings before;
        before.controllerPin = shell::saltControllerPin(QStringLiteral("2468"));
        QVERIFY(QCoro::waitFor(f.settings->saveAppSettings(before)));
        f.tap(RangeType::range10m);
        f.pressContinue();
        auto* dialog = f.dialog<ControllerPinEntryDialog>();
        QVERIFY(dialog != nullptr);
        // The fifth wrong PIN is still answered with "Incorrect PIN"; the waiting time shows from
        // the attempt after it. The field is emptied each time, so the next try starts clean.
        for (int i = 0; i < 5; ++i) {
            typeInto(dialog, "controllerPinField", QStringLiteral("1357"));
            press(dialog, "controllerPinVerify");
            QCOMPARE(dialog->errorText(), QStringLiteral("Incorrect PIN"));
            QVERIFY(dialog->findChild<QLineEdit*>(QStringLiteral("controllerPinField"))->text().isEmpty());
        }
        press(dialog, "controllerPinCancel");
        // Cancelling returns to the same screen with the card still chosen. It does not clear the
        // wrong attempts, because they are counted outside the dialog.
        QVERIFY(test::waitUntil([&f] { return f.shownDialog<ControllerPinEntryDialog>() == nullptr; }));
        QVERIFY(f.screen() != nullptr);
        QVERIFY(f.card(RangeType::range10m)->isChosen());

        // Reopened, even the right PIN is refused while the wait lasts. The screen takes Continue again
        // once the cancelled dialog's answer has reached it.
        QVERIFY(test::waitUntil([&f] {
            f.pressContinue();
            return f.shownDialog<ControllerPinEntryDialog>() != nullptr;
        }));
        dialog = f.dialog<ControllerPinEntryDialog>();
        QVERIFY(dialog != nullptr);
        typeInto(dialog, "controllerPinField", QStringLiteral("2468"));
        press(dialog, "controllerPinVerify");
        // The number of seconds left depends on how long the test has taken, so only the text
        // before and after it is compared.
        QVERIFY2(dialog->errorText().startsWith(QStringLiteral("Too many attempts — try again in ")),
            qPrintable(dialog->errorText()));
        QVERIFY(dialog->errorText().endsWith(QStringLiteral(" s")));
        // Leaves time for a dialog that would accept the PIN late to close, so that its still
        // being open is a real result.
        QTest::qWait(20);
        QVERIFY(dialog->isVisible());
        QVERIFY(f.screen() != nullptr);
    }

    void aSetUpControllerIsAskedOnlyItsPin_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("right PIN") << false;
        QTest::newRow("PIN cancelled") << true;
    }

    void aSetUpControllerIsAskedOnlyItsPin()
    {
        QFETCH(bool, cancel);
        RangeSetupFixture f;
        // The fixture's first screen was opened before these settings existed. They are saved now,
        // and the chooser below opens a second screen that finds mode, range and PIN already set.
        shell::AppSettings before;
        before.appMode = shell::AppMode::controller;
        before.rangeType = RangeType::range25m;
        before.controllerPin = shell::saltControllerPin(QStringLiteral("2468"));
        QVERIFY(QCoro::waitFor(f.settings->saveAppSettings(before)));
        // The officer at the set-up machine goes back to the role chooser and takes RANGE CONTROLLER.
        auto* chooser = new shell::RoleChooserScreen;
        f.nav->replaceAll(chooser);
        QTest::mouseClick(chooser->cardViews().first(), Qt::LeftButton);
        // No card is tapped and Continue is not pressed: the screen asks for the PIN by itself,
        // with its question hidden and the stored range already chosen.
        auto* dialog = f.dialog<ControllerPinEntryDialog>();
        QVERIFY(dialog != nullptr);
        QVERIFY(f.screen() != nullptr);
        auto* question = f.screen()->findChild<QLabel*>(QStringLiteral("rangeTypeQuestion"));
        QVERIFY(!question->isVisible());
        QVERIFY(f.card(RangeType::range25m)->isChosen());
        if (cancel) {
            press(dialog, "controllerPinCancel");
            // After a cancel the question appears, so the range can be changed. The stored range
            // stays chosen, which is why Continue is enabled without a tap.
            QVERIFY(test::waitUntil([&] { return question->isVisible(); }));
            QVERIFY(f.card(RangeType::range25m)->isChosen());
            QVERIFY(f.screen()->continueButton()->isEnabled());
            return;
        }
        typeInto(dialog, "controllerPinField", QStringLiteral("2468"));
        press(dialog, "controllerPinVerify");
        QVERIFY(
            test::waitUntil([&f] { return qobject_cast<shell::RangeUseChooser*>(f.nav->top()) != nullptr; }));
        QCOMPARE(f.column("range_type"), QStringLiteral("range25m"));
    }

    // A single wrong PIN neither closes the dialog nor starts a wait, so the right one is accepted
    // in the same dialog and the tapped range is saved.
    void wrongThenRightPinProceeds()
    {
        RangeSetupFixture f;
        shell::AppSettings before;
        before.controllerPin = shell::saltControllerPin(QStringLiteral("2468"));
        QVERIFY(QCoro::waitFor(f.settings->saveAppSettings(before)));
        f.tap(RangeType::range50m);
        f.pressContinue();
        auto* dialog = f.dialog<ControllerPinEntryDialog>();
        QVERIFY(dialog != nullptr);
        typeInto(dialog, "controllerPinField", QStringLiteral("8642"));
        press(dialog, "controllerPinVerify");
        QCOMPARE(dialog->errorText(), QStringLiteral("Incorrect PIN"));
        const QString drawn = pinErrorAsDrawn(f.window, dialog);
        QVERIFY2(drawn.isEmpty(), qPrintable(drawn));
        typeInto(dialog, "controllerPinField", QStringLiteral("2468"));
        press(dialog, "controllerPinVerify");
        QVERIFY(
            test::waitUntil([&f] { return qobject_cast<shell::RangeUseChooser*>(f.nav->top()) != nullptr; }));
        QCOMPARE(f.column("range_type"), QStringLiteral("range50m"));
    }

    void cancelSavesNothing()
    {
        RangeSetupFixture f;
        f.tap(RangeType::range25m);
        f.pressContinue();
        auto* dialog = f.dialog<ControllerPinSetupDialog>();
        QVERIFY(dialog != nullptr);
        // A tap outside does not close it.
        auto* overlay = f.window.findChild<shell::ModalOverlay*>();
        QVERIFY(!overlay->isBarrierDismissible());
        press(dialog, "controllerPinCancel");
        // The dialog closes with a delay; the checks after this show the screen still in place,
        // its card still chosen and no row written.
        QVERIFY(test::waitUntil([&f] { return f.shownDialog<ControllerPinSetupDialog>() == nullptr; }));
        QVERIFY(f.screen() != nullptr);
        QVERIFY(f.card(RangeType::range25m)->isChosen());
        QVERIFY(f.row().is_null());
    }

    void failedSaveShowsTheErrorAndStays()
    {
        RangeSetupFixture f;
        // A trigger can only be created on a table that exists.
        QCoro::waitFor(f.settings->ensureAppSettingsTable());
        // Insert and update are both refused, so the save fails whichever of the two it uses.
        // Reading still works, so the flow gets as far as the PIN dialog before it fails.
        f.db().rawQuery(QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON app_settings "
                                       "BEGIN SELECT RAISE(ABORT, 'read only'); END"));
        f.db().rawQuery(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON app_settings "
                                       "BEGIN SELECT RAISE(ABORT, 'read only'); END"));
        f.tap(RangeType::range10m);
        f.pressContinue();
        auto* dialog = f.dialog<ControllerPinSetupDialog>();
        QVERIFY(dialog != nullptr);
        typeInto(dialog, "controllerPinField", QStringLiteral("1111"));
        typeInto(dialog, "controllerPinConfirm", QStringLiteral("1111"));
        press(dialog, "controllerPinSet");
        auto* messenger = shell::SnackBarMessenger::of(&f.window);
        QVERIFY(test::waitUntil([messenger] { return messenger->isShowing(); }));
        QCOMPARE(messenger->currentText(),
            QStringLiteral("Could not save the controller settings. Please try again."));
        // The range type screen is still on top after the failure, so the user can try again from
        // there.
        QVERIFY(f.screen() != nullptr);
    }

    void backArrowLeavesForTheStartScreen()
    {
        RangeSetupFixture f;
        f.tap(RangeType::range25m);
        QTest::mouseClick(
            f.screen()->findChild<QToolButton*>(QStringLiteral("rangeTypeBack")), Qt::LeftButton);
        // The start screen was not on the stack before, so the arrow has to open it and not just
        // go back one page. The tapped range is not written to the settings.
        QVERIFY(test::waitUntil(
            [&f] { return qobject_cast<shell::ModeSelectionScreen*>(f.nav->top()) != nullptr; }));
        QVERIFY(f.row().is_null());
    }

    void closedWhileAskingSavesNothing()
    {
        RangeSetupFixture f;
        f.tap(RangeType::range10m);
        f.pressContinue();
        auto* dialog = f.dialog<ControllerPinSetupDialog>();
        QVERIFY(dialog != nullptr);
        // Takes the screen away while its dialog is still open, so the dialog's answer will come
        // after the one who asked is gone.
        f.nav->replaceAll(new QWidget);
        // replaceAll leaves the old page to deferred deletion. Delivering those events by hand
        // makes sure that the screen is destroyed before the dialog is answered, as the next check
        // confirms.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.window.findChild<RangeTypeScreen*>() == nullptr);
        typeInto(dialog, "controllerPinField", QStringLiteral("1111"));
        typeInto(dialog, "controllerPinConfirm", QStringLiteral("1111"));
        press(dialog, "controllerPinSet");
        // A save or a page change started by the late answer would need a moment to show; neither
        // may happen.
        QTest::qWait(50);
        QVERIFY(f.row().is_null());
        QVERIFY(qobject_cast<shell::RangeUseChooser*>(f.nav->top()) == nullptr);
    }
};

TARVEX_TEST_MAIN(tst_RangeTypeScreen)
#include "tst_range_type_screen.moc"
