/*
 * Drives the scheduling screens through their own buttons and fields, found by object name, and
 * checks what they show together with the rows they leave in the database. A case first seeds the
 * fixture, then builds a window over it, since the screens load their data when they are built,
 * and then clicks its way through dialogs that open as overlays in the same window. Loading,
 * saving and overlay answers arrive from the event loop, so the steps between a click and its
 * check are waits on a condition. The drawing cases grab the window and measure the picture; some
 * of them change the application's style sheet, which all windows share, and put it back when they
 * end.
 */
#include "range/competition_ui/competition_detail_screen.h"
#include "range/scheduling/ui/assign_relay_screen.h"
#include "range/scheduling/ui/next_relay_sheet.h"
#include "range/scheduling/ui/relay_editor_screen.h"
#include "range/scheduling/ui/relay_list_screen.h"
#include "range/scheduling/ui/relay_setup_screen.h"
#include "range/scheduling/ui/shooter_movement_screen.h"
#include "range/scheduling/ui/shooter_picker_sheet.h"
#include "scheduling_window.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/readable_text.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <optional>

#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/overlay_lookup.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::competition;
using namespace tarvex::range::contest;
using namespace tarvex::range::contest::test;
using tarvex::test::overlayHolding;
using tarvex::test::waitUntil;
using tarvex::training::EventType;

namespace
{

// The overlay is looked up in the window, not under the screen that asked for it, so the name
// alone decides what a case gets. Look it up again after each step that opens another one.
QWidget* editOverlayContent(SchedulingWindow& w, const QString& name)
{
    return tarvex::test::shownOverlayContent(w.window, name);
}

// Clicks the index-th shown button of the name; rebuilt rows are shown from the event loop.
bool clickIn(QWidget* parent, const QString& name, int index = 0)
{
    // A missing overlay becomes a false result here, so a caller that verifies the click fails
    // there and does not crash on the null parent.
    if (parent == nullptr) {
        return false;
    }
    QList<QAbstractButton*> buttons;
    // The list is collected anew on each poll, because a rebuilt row would leave a dangling
    // pointer from the poll before. Hidden buttons are left out, so the index counts visible ones:
    // index 4 needs five of them.
    waitUntil([&] {
        buttons.clear();
        for (QAbstractButton* button : parent->findChildren<QAbstractButton*>(name)) {
            if (button->isVisible()) {
                buttons.append(button);
            }
        }
        return index < buttons.size();
    });
    // Reached with too few buttons when the wait ran out; without this the index would run past
    // the end of the list.
    if (index >= buttons.size()) {
        return false;
    }
    buttons[index]->click();
    return true;
}

// A null row gives an empty list, so the comparison in the caller fails with both lists printed
// and nothing is dereferenced.
QStringList chipTexts(QWidget* row)
{
    QStringList texts;
    if (row != nullptr) {
        for (QPushButton* chip : row->findChildren<QPushButton*>(QStringLiteral("filterChip"))) {
            texts.append(chip->text());
        }
    }
    return texts;
}

// A window whose bottom screen is the relay list, with the steps for opening an editor above it
// and filling that editor. It is a SchedulingWindow itself, so a case can mix these steps with the
// window's general lookups.
struct EditorFromList : SchedulingWindow {
    explicit EditorFromList(SchedulingFixture& f)
        : SchedulingWindow(f, &buildRelaysScreen)
        , relays(qobject_cast<RelayListScreen*>(screen))
    {
        // The base is constructed first, so its screen already exists when it is cast. Waiting for
        // the load here lets a case press the list's buttons straight after construction.
        waitUntil([this] { return relays && !relays->list().isLoading(); });
    }

    // Clicks the list button of the name and takes whatever editor the navigator then has on top.
    // The pointer is set afresh on each poll, so it is null when the top screen is something else;
    // callers verify it before use.
    RelayEditorScreen* openEditor(const QString& button)
    {
        click(button);
        RelayEditorScreen* editor = nullptr;
        waitUntil([&] {
            editor = qobject_cast<RelayEditorScreen*>(navigator->top());
            return editor && !editor->editor().isLoading();
        });
        return editor;
    }

    // Picks the shooter of the row and answers the target dialog with the text; waits until the
    // entry is placed or refused.
    void place(RelayEditorScreen* editor, const QString& name, const QString& target)
    {
        auto* messenger = shell::SnackBarMessenger::of(editor);
        // A message left from an earlier step would end the wait at the bottom at once, before
        // this entry was decided, so it is taken down first.
        messenger->hideCurrent();
        const qsizetype before = editor->editor().entries().size();
        editor->findChild<QPushButton*>(QStringLiteral("addShooterButton"))->click();
        QWidget* picker = editOverlayContent(*this, QStringLiteral("shooterPicker"));
        // The name has to be one the picker lists, since the click on its row is what opens the
        // target dialog used next. The loop stops with that click, because the click may take away
        // the rows still to be visited.
        for (QPushButton* row : picker->findChildren<QPushButton*>(QStringLiteral("shooterRow"))) {
            if (row->findChild<QLabel*>(QStringLiteral("shooterName"))->text() == name) {
                row->click();
                break;
            }
        }
        QWidget* dialog = editOverlayContent(*this, QStringLiteral("targetNumberDialog"));
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("targetNumberField"));
        // Replaces the number the dialog suggests. The text goes in as given, so a case can pass
        // spaces around the number.
        field->setText(target);
        clickIn(dialog, QStringLiteral("setButton"));
        // A placed entry shows as a changed count and a refused one as a message, and either ends
        // the wait. With two entries and a lane already taken, the count stays 2 and the message
        // decides it.
        waitUntil([&] { return editor->editor().entries().size() != before || messenger->isShowing(); });
    }

    // The same widget as the base's screen, kept with its own type. Cases compare it with the
    // navigator's top to tell that an editor has closed.
    RelayListScreen* relays = nullptr;
};

// The lane assignment of relay one over a wizard stand-in, loaded.
std::unique_ptr<SchedulingWindow> assignmentWindow(SchedulingFixture& f, const RelayGroup& g, const Relay& one)
{
    auto w = std::make_unique<SchedulingWindow>(
        f, [](const CompetitionScreens*, const Competition&) -> QWidget* { return new QLabel(QStringLiteral("wizard")); });
    // Lanes 1 to 3 are the ones handed to the screen. The cases that use this window seat a
    // shooter on lane 3, so one of the tiles has a shooter to clear.
    auto* assign = new AssignRelayScreen(
        CompetitionUiServices::registered(tarvex::test::registry()), f.comp, g, one, QList<int> { 1, 2, 3 });
    w->navigator->push(assign);
    waitUntil([&] { return !assign->isLoading(); });
    return w;
}

// The first shown tool button of the name, once one is.
QToolButton* shownToolButton(SchedulingWindow& w, const QString& name)
{
    // Set again on each poll, so when the wait runs out it is null and not a button that has since
    // gone.
    QToolButton* found = nullptr;
    waitUntil([&] {
        const QList<QToolButton*> shown = w.shown<QToolButton>(name);
        found = shown.isEmpty() ? nullptr : shown.first();
        return found != nullptr;
    });
    return found;
}

} // namespace

// Each slot makes its own fixture and window, so the cases do not depend on their order. The
// fixture is declared first and therefore outlives the window. A slot with a _data companion runs
// once for each row that companion adds.
class tst_ScheduleEditScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Walks the whole way of a relay made by hand: saving with nobody in it is refused, a lane
    // given twice is refused, and an accepted save closes the editor and brings the relay into the
    // list behind it.
    void theRelayListBuildsARelayByHand()
    {
        SchedulingFixture f;
        const QList<CompPlayer> rifles = f.shooters(2);
        // The fixture goes on counting from the two rifle shooters, so this one is called P3, the
        // name picked further down.
        f.shooters(1, EventType::airPistol10m, QStringLiteral("P"));
        EditorFromList w(f);
        QCOMPARE(w.find<QPushButton>("addRelayButton")->text(), QStringLiteral("+ Add Relay 1"));
        RelayEditorScreen* editor = w.openEditor(QStringLiteral("addRelayButton"));
        QVERIFY(editor);
        QCOMPARE(w.texts("relayEditorTitle"), QStringList { "Add Relay" });
        QCOMPARE(w.find<QPushButton>("saveRelayButton")->text(), QStringLiteral("SAVE RELAY"));
        QVERIFY(w.find<QWidget>("noEntries"));
        // The refusal leaves the editor open and usable: the entries below are placed in the same
        // one.
        QVERIFY(w.click("saveRelayButton"));
        QCOMPARE(w.snack(), QStringLiteral("Add at least one shooter."));

        w.place(editor, rifles[0].name, QStringLiteral("4"));
        // The spaces around the 2 must not matter; the tile and the stored lane further down both
        // read plain 2.
        w.place(editor, QStringLiteral("P3"), QStringLiteral(" 2 "));
        QCOMPARE(editor->editor().entries().size(), 2);
        // Lane 4 already belongs to the first shooter, so this entry is refused and the count
        // stays at 2. The same shooter can then be placed on lane 7, which shows that the refusal
        // left nothing behind.
        w.place(editor, rifles[1].name, QStringLiteral("4"));
        QCOMPARE(w.snack(), QStringLiteral("Lane 4 is already used."));
        QCOMPARE(editor->editor().entries().size(), 2);
        w.place(editor, rifles[1].name, QStringLiteral("7"));
        // The tiles stand in order of their number and not in the order of placing, which was 4,
        // 2, 7.
        QCOMPARE(w.texts("targetNumber"), (QStringList { "2", "4", "7" }));

        QVERIFY(w.click("saveRelayButton"));
        QVERIFY(waitUntil([&] { return w.navigator->top() == w.relays; }));
        QVERIFY(waitUntil([&] { return w.relays->list().rows().size() == 1; }));
        // The text joins columns with a bar and rows with a line break. Three entries on lanes 2,
        // 4 and 7 store a target count of 7, which is the highest lane and not the number of
        // shooters.
        QCOMPARE(
            f.read(QStringLiteral("SELECT relayNumber, targetCount FROM relays")), QStringLiteral("1|7"));
        // Each entry is stored with its shooter's own event, so one relay can hold pistol and
        // rifle side by side.
        QCOMPARE(f.read(QStringLiteral(
                     "SELECT laneNumber, eventType FROM player_assignments ORDER BY laneNumber")),
            QStringLiteral("2|airPistol10m\n4|airRifle10m\n7|airRifle10m"));
    }

    // On the orange, the tile's number and its "TGT" and the add button's sign take the ink that reads
    // there, and the floating action of the editor and of the relay list stands clear of the
    // window's corner, at both window sizes.
    void theFloatingActionsReadClearOfTheCorner_data()
    {
        QTest::addColumn<bool>("editor");
        QTest::addColumn<QSize>("size");
        QTest::newRow("editor 1280") << true << QSize(1280, 800);
        QTest::newRow("editor 1920") << true << QSize(1920, 1080);
        QTest::newRow("relay list 1280") << false << QSize(1280, 800);
        QTest::newRow("relay list 1920") << false << QSize(1920, 1080);
    }

    // The editor rows check the tile and the sign as well as the button's place; the list rows
    // check only the place, as that screen has no tile to look at.
    void theFloatingActionsReadClearOfTheCorner()
    {
        QFETCH(bool, editor);
        QFETCH(QSize, size);
        SchedulingFixture f;
        const QList<CompPlayer> rifles = f.shooters(1);
        EditorFromList w(f);
        w.window.resize(size);
        // Takes an area in the part's own coordinates and grabs it from the window, so whatever
        // the part's parents paint behind it is in the picture too. Grabbing the part alone would
        // leave that face out.
        const auto drawn = [&](QWidget* part, const QRect& area) {
            return w.window.grab(QRect(part->mapTo(&w.window, area.topLeft()), area.size())).toImage();
        };
        QWidget* screen = w.relays;
        QPushButton* add = nullptr;
        if (editor) {
            RelayEditorScreen* opened = w.openEditor(QStringLiteral("addRelayButton"));
            QVERIFY(opened);
            // The tile exists only once an entry has been placed, so the editor needs one before
            // its number and caption can be measured.
            w.place(opened, rifles[0].name, QStringLiteral("4"));
            QVERIFY(waitUntil(
                [&] { return opened->findChild<QWidget*>(QStringLiteral("targetTile")) != nullptr; }));
            // Time for the new tile to be laid out; the areas grabbed below come from its labels'
            // geometry.
            tarvex::test::spinFor(50);
            QWidget* tile = opened->findChild<QWidget*>(QStringLiteral("targetTile"));
            for (const char* name : { "targetNumber", "targetCaption" }) {
                auto* label = tile->findChild<QLabel*>(QLatin1String(name));
                QVERIFY2(label != nullptr, name);
                // The middle half, where the words stand, away from the tile's rounded corners.
                const QImage picture
                    = drawn(label, QRect(label->width() / 4, 0, label->width() / 2, label->height()));
                QVERIFY2(tarvex::test::pictureContrastWithin(picture, picture.rect()) >= 4.5,
                    qPrintable(QStringLiteral("%1: %2")
                                   .arg(QLatin1String(name))
                                   .arg(tarvex::test::pictureContrastWithin(picture, picture.rect()))));
            }
            screen = opened;
            add = opened->findChild<QPushButton*>(QStringLiteral("addShooterButton"));
            // The sign stands left of the words: the first fifth of the button holds it alone.
            const QImage sign = drawn(add, QRect(0, 0, add->width() / 5, add->height()));
            // The sign is held to 3.0 where the words of the tile are held to 4.5.
            QVERIFY2(tarvex::test::pictureContrastWithin(sign, sign.rect()) >= 3.0,
                qPrintable(QString::number(tarvex::test::pictureContrastWithin(sign, sign.rect()))));
        } else {
            add = screen->findChild<QPushButton*>(QStringLiteral("addRelayButton"));
            tarvex::test::spinFor(50);
        }
        QVERIFY(add != nullptr && add->isVisible());
        // right() and bottom() are the last pixel inside the rectangle, so more than 8 means at
        // least 8 free pixels. In a window 1280 wide, a button whose last column is 1271 gives 9
        // and passes, with columns 1272 to 1279 free.
        const QRect shown(add->mapTo(&w.window, QPoint(0, 0)), add->size());
        QVERIFY2(w.window.width() - shown.right() > 8 && w.window.height() - shown.bottom() > 8,
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(shown.x())
                           .arg(shown.y())
                           .arg(shown.width())
                           .arg(shown.height())));
    }

    // A save that the database refuses must do three things: say why, leave the editor on top with
    // its button working, and leave the stored lanes as they were before.
    void anEditThatCannotBeStoredKeepsTheEditorOpen()
    {
        SchedulingFixture f;
        const QList<CompPlayer> rifles = f.shooters(3);
        RelayEditorScreen* editor = nullptr;
        EditorFromList w(f);
        editor = w.openEditor(QStringLiteral("addRelayButton"));
        QVERIFY(editor);
        w.place(editor, rifles[0].name, QStringLiteral("1"));
        w.place(editor, rifles[1].name, QStringLiteral("3"));
        QVERIFY(w.click("saveRelayButton"));
        // The edit button belongs to a relay's row, so the list has to show the new relay before
        // the editor can be opened on it.
        QVERIFY(waitUntil([&] { return w.relays->list().rows().size() == 1; }));
        // The state the failed save has to leave untouched, read in order of id so that both
        // readings line up.
        const QString before
            = f.read(QStringLiteral("SELECT playerId, laneNumber FROM player_assignments ORDER BY id"));

        editor = w.openEditor(QStringLiteral("editButton"));
        QVERIFY(editor);
        QCOMPARE(w.texts("relayEditorTitle"), QStringList { "Edit Relay 1" });
        QCOMPARE(w.find<QPushButton>("saveRelayButton")->text(), QStringLiteral("SAVE"));
        QCOMPARE(editor->editor().entries().size(), 2);
        w.place(editor, rifles[2].name, QStringLiteral("5"));
        // Made after the first save, and only lane 5 is refused, so the entries on lanes 1 and 3
        // could still be written. SQLite's ABORT undoes just the statement that failed, so the
        // comparison at the end shows whether the rest of the save was undone with it.
        f.db->execute(
            QStringLiteral("CREATE TRIGGER refuse_five BEFORE INSERT ON player_assignments WHEN "
                           "NEW.laneNumber = 5 BEGIN SELECT RAISE(ABORT, 'lane five is broken'); END"));
        QVERIFY(w.click("saveRelayButton"));
        const QString failed = w.snack();
        // The user gets the database's own words after the fixed opening, so both parts are looked
        // for.
        QVERIFY2(failed.startsWith(QStringLiteral("Save failed: "))
                && failed.contains(QStringLiteral("lane five")),
            qPrintable(failed));
        QCOMPARE(w.navigator->top(), editor);
        // The button is disabled while a save runs; after a failure it has to come back, or the
        // user could not try again.
        QVERIFY(w.find<QPushButton>("saveRelayButton")->isEnabled());
        QCOMPARE(f.read(QStringLiteral("SELECT playerId, laneNumber FROM player_assignments ORDER BY id")),
            before);
    }

    // SAVE is green while it can be pressed; while its save runs it is disabled and drawn grey, and a
    // save that fails gives back the green one.
    void theSaveActionIsGreyWhileItsSaveRuns_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("stored") << false;
        QTest::newRow("refused") << true;
    }

    // Watches the button from inside the save, as the disabled state may last only a moment
    // between two turns of the event loop and a check after the click could miss it.
    void theSaveActionIsGreyWhileItsSaveRuns()
    {
        QFETCH(bool, refused);
        SchedulingFixture f;
        const QList<CompPlayer> rifles = f.shooters(2);
        EditorFromList w(f);
        RelayEditorScreen* editor = w.openEditor(QStringLiteral("addRelayButton"));
        QVERIFY(editor);
        w.place(editor, rifles[0].name, QStringLiteral("1"));
        w.place(editor, rifles[1].name, QStringLiteral("2"));
        auto* save = w.find<QPushButton>("saveRelayButton");
        // Grabs the button as it is painted at that moment and reduces the picture to one colour,
        // so the states can be compared by what is drawn and not by a property.
        const auto inkOf = [](QPushButton* button) {
            const QImage image = button->grab().toImage();
            return tarvex::test::pictureInkWithin(image, image.rect());
        };
        const QColor green = inkOf(save);
        // Saturation runs from 0 to 255. Green must be above 100 and the grey below must stay
        // under 60, so no colour can pass for both.
        QVERIFY2(green.hsvSaturation() > 100 && green.green() > green.red(), qPrintable(green.name()));
        if (refused) {
            // Refuses the second shooter's lane, so the save gets under way and then fails.
            f.db->execute(
                QStringLiteral("CREATE TRIGGER refuse_two BEFORE INSERT ON player_assignments WHEN "
                               "NEW.laneNumber = 2 BEGIN SELECT RAISE(ABORT, 'lane two is broken'); END"));
        }
        // Empty until the first change that arrives while saving; later changes do not overwrite
        // it.
        std::optional<QColor> whileSaving;
        // The screen redraws on the same signal first, so what is grabbed here is what the user sees.
        connect(&editor->editor(), &RelayEditor::changed, save, [&] {
            if (editor->editor().isSaving() && !whileSaving) {
                QVERIFY(!save->isEnabled());
                whileSaving = inkOf(save);
            }
        });
        save->click();
        QVERIFY(waitUntil([&] { return whileSaving.has_value(); }));
        QVERIFY2(whileSaving->hsvSaturation() < 60, qPrintable(whileSaving->name()));
        // A stored save closes the editor, and the button may go with it, so this row ends without
        // looking at the button again.
        if (!refused) {
            QVERIFY(waitUntil([&] { return w.navigator->top() == w.relays; }));
            return;
        }
        QVERIFY(w.snack().startsWith(QStringLiteral("Save failed: ")));
        QCOMPARE(w.navigator->top(), editor);
        QVERIFY(save->isEnabled());
        // The very same colour as before the save, not just some green.
        QCOMPARE(inkOf(save), green);
    }

    // The remove, clear and delete signs of the scheduling screens are drawn in a colour that reads
    // on the application's dark face (the stock drawings are dark grey), the deletes in red.
    void theRemoveSignsReadOnTheDarkScreens_data()
    {
        // The flag marks the rows that delete a whole relay or group. Taking one entry or one
        // lane's shooter away only has to be readable and carries no colour rule.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("red");
        QTest::newRow("relay list") << "relays"
                                    << "deleteRelayButton" << true;
        QTest::newRow("relay setup") << "setup"
                                     << "deleteGroupButton" << true;
        QTest::newRow("relay editor") << "editor"
                                      << "removeEntryButton" << false;
        QTest::newRow("lane assignment") << "assign"
                                         << "clearLaneButton" << false;
    }

    // Brings up the screen that the row names, with enough data in it for its sign to exist, and
    // measures the sign as drawn in the window under the dark sheet.
    void theRemoveSignsReadOnTheDarkScreens()
    {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(bool, red);
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        const Relay one = f.relay(g, 1);
        const QList<CompPlayer> rifles = f.shooters(2);
        // Gives the lane assignment a filled tile to clear. The second shooter stays without a
        // lane and is the one the editor row picks.
        f.assignment(one, rifles[0], 3, AssignmentStatus::assigned);
        qApp->setStyleSheet(tarvex::shell::darkStyleSheet());
        // The sheet belongs to the application and would carry over into later cases, so the guard
        // takes it off even when a check returns early. It is declared before the window, so the
        // window goes first, still under the dark sheet.
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        std::unique_ptr<SchedulingWindow> w;
        if (screen == QStringLiteral("relays") || screen == QStringLiteral("editor")) {
            auto list = std::make_unique<EditorFromList>(f);
            if (screen == QStringLiteral("editor")) {
                RelayEditorScreen* editor = list->openEditor(QStringLiteral("addRelayButton"));
                QVERIFY(editor);
                // An entry is what brings the remove button into the editor.
                list->place(editor, rifles[1].name, QStringLiteral("2"));
            }
            w = std::move(list);
        } else if (screen == QStringLiteral("setup")) {
            w = std::make_unique<SchedulingWindow>(f, &buildRelaySetupScreen);
        } else {
            w = assignmentWindow(f, g, one);
        }
        QToolButton* sign = shownToolButton(*w, button);
        QVERIFY(sign != nullptr);
        // Lets pending layout and painting happen before the sign's position is read and the
        // window grabbed.
        QCoreApplication::processEvents();
        const QRect area(sign->mapTo(&w->window, QPoint(0, 0)), sign->size());
        const QImage drawn = w->window.grab(area).toImage();
        const double contrast = tarvex::test::pictureContrastWithin(drawn, drawn.rect());
        QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast)));
        if (red) {
            const QColor ink = tarvex::test::pictureInkWithin(drawn, drawn.rect());
            // Red has to be more than twice each of the other two. An ink of 200, 60, 60 passes,
            // since 200 is above 120; 200, 110, 60 fails, since 200 is below 220.
            QVERIFY2(ink.red() > 2 * ink.green() && ink.red() > 2 * ink.blue(), qPrintable(ink.name()));
        }
    }

    // The scheduling bars' back and refresh and a lane tile's clear are the kit's painted arrow,
    // refresh and cross in the theme's words, which read on the dark faces they are drawn on: the
    // style's stock drawings were dark there.
    void theBarAndLaneSignsAreTheKits_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        // The icon goes through the table as an int and is cast back to the kit's type where it is
        // compared.
        QTest::addColumn<int>("sign");
        QTest::newRow("relay list back") << "relays"
                                         << "backButton" << int(shell::KitIcon::arrowBack);
        QTest::newRow("relay list refresh") << "relays"
                                            << "reloadButton" << int(shell::KitIcon::refresh);
        QTest::newRow("lane assignment back") << "assign"
                                              << "backButton" << int(shell::KitIcon::arrowBack);
        QTest::newRow("lane assignment clear") << "assign"
                                               << "clearLaneButton" << int(shell::KitIcon::close);
    }

    // Checks a sign twice: the icon the button holds must equal the kit's drawing pixel for pixel,
    // and the button as painted in the window must have enough contrast with the face behind it.
    void theBarAndLaneSignsAreTheKits()
    {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(int, sign);
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        const Relay one = f.relay(g, 1);
        // The clear button is looked for on a lane that has a shooter, here lane 3 of the lanes 1
        // to 3 that the screen is given.
        f.assignment(one, f.shooters(1)[0], 3, AssignmentStatus::assigned);
        qApp->setStyleSheet(tarvex::shell::darkStyleSheet());
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        std::unique_ptr<SchedulingWindow> w;
        if (screen == QStringLiteral("relays")) {
            w = std::make_unique<EditorFromList>(f);
        } else {
            w = assignmentWindow(f, g, one);
        }
        QToolButton* shown = shownToolButton(*w, button);
        QVERIFY(shown != nullptr);
        const QColor ink = shell::palette::text;
        // Checks the two theme colours against each other first; matching the expected ink would
        // mean little if that ink could not be read on the background.
        QVERIFY(shell::contrastRatio(ink, shell::palette::background) >= 4.5);
        // Both drawings are made 20 pixels square, as pictures of different sizes would never
        // compare equal.
        QCOMPARE(argb(shown->icon().pixmap(20, 20)), kitImage(static_cast<shell::KitIcon>(sign), ink, 20));
        // As drawn, the face behind the sign is the dark one it was inked for.
        QCoreApplication::processEvents();
        const QImage drawn
            = w->window.grab(QRect(shown->mapTo(&w->window, QPoint(0, 0)), shown->size())).toImage();
        QVERIFY2(tarvex::test::pictureContrastWithin(drawn, drawn.rect()) >= 4.5,
            qPrintable(QString::number(tarvex::test::pictureContrastWithin(drawn, drawn.rect()))));
    }

    // The picker's magnifier is the kit's, in an ink that reads on the field: the stock drawing was
    // dark on the dark face.
    void thePickerSearchSignReads()
    {
        SchedulingFixture f;
        f.shooters(1);
        EditorFromList w(f);
        QVERIFY(w.openEditor(QStringLiteral("addRelayButton")));
        QVERIFY(w.click("addShooterButton"));
        QWidget* picker = editOverlayContent(w, QStringLiteral("shooterPicker"));
        QVERIFY(picker);
        auto* field = picker->findChild<QLineEdit*>(QStringLiteral("shooterSearchField"));
        QVERIFY(field != nullptr);
        // The sign is an action inside the field and not a widget of its own, so it is found by
        // name first and then measured through the field.
        QVERIFY(field->findChild<QAction*>(QStringLiteral("searchSign")) != nullptr);
        const double contrast = tarvex::test::leadingSignContrast(*field, w.window);
        QVERIFY2(contrast >= 3.0, qPrintable(QString::number(contrast)));
    }

    // A shooter entered for two events is asked which one is meant. Dismissing the question leads
    // back to the picker with nothing placed, and the answer given the second time must reach the
    // entry.
    void thePickerAsksTheEventOfAShooterOfTwo()
    {
        SchedulingFixture f;
        const CompPlayer both = f.shooters(1).first();
        f.shooters(1, EventType::airPistol10m, QStringLiteral("P"));
        // This shooter already has the rifle event from the fixture and now gets the pistol as
        // well; the other shooter has the pistol alone.
        f.registration(f.events.value(EventType::airPistol10m), both);
        EditorFromList w(f);
        RelayEditorScreen* editor = w.openEditor(QStringLiteral("addRelayButton"));
        QVERIFY(editor);
        QVERIFY(w.click("addShooterButton"));
        QWidget* picker = editOverlayContent(w, QStringLiteral("shooterPicker"));
        QVERIFY(picker);
        // One chip for each event that occurs among the shooters, after the one for all of them.
        QCOMPARE(chipTexts(picker->findChild<QWidget*>(QStringLiteral("weaponRow"))),
            (QStringList { "All", "AP 10m", "AR 10m" }));
        picker->findChildren<QPushButton*>(QStringLiteral("shooterRow")).first()->click();
        QWidget* question = editOverlayContent(w, QStringLiteral("whichEventDialog"));
        QVERIFY(question);
        // The question names the shooter, which also confirms that the first row was the one with
        // two events.
        QCOMPARE(question->findChild<QLabel*>()->text(), both.name + QStringLiteral(" \u2014 which event?"));
        overlayHolding(question)->dismiss();
        // The picker hears of the dismissal from the event loop.
        QTest::qWait(30);
        // The same object and not a new one: the question lay above the picker, which must still
        // be there after the dismissal.
        QCOMPARE(editOverlayContent(w, QStringLiteral("shooterPicker")), picker);
        QVERIFY(editor->editor().entries().isEmpty());
        picker->findChildren<QPushButton*>(QStringLiteral("shooterRow")).first()->click();
        question = editOverlayContent(w, QStringLiteral("whichEventDialog"));
        QVERIFY(question);
        // The pistol is chosen because it is the event added later; an entry that simply took the
        // shooter's first event would show the rifle and fail at the end.
        for (QPushButton* choice : question->findChildren<QPushButton*>(QStringLiteral("eventChoice"))) {
            if (choice->text() == QStringLiteral("AP 10m")) {
                choice->click();
            }
        }
        QWidget* dialog = editOverlayContent(w, QStringLiteral("targetNumberDialog"));
        QVERIFY(dialog);
        // With no lane used yet, the dialog suggests 1, and the case accepts the suggestion as it
        // stands.
        QCOMPARE(
            dialog->findChild<QLineEdit*>(QStringLiteral("targetNumberField"))->text(), QStringLiteral("1"));
        clickIn(dialog, QStringLiteral("setButton"));
        QVERIFY(waitUntil([&] { return editor->editor().entries().size() == 1; }));
        QCOMPARE(editor->editor().entries().first().eventType, EventType::airPistol10m);
    }

    // Goes from the competition's hub to the movement screen, looks shooters up by BIB, and marks
    // one as DNS twice: cancelled the first time, confirmed the second.
    void theHubFindsAndMarksAShooter()
    {
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        const Relay three = f.relay(g, 3);
        const CompPlayer p = f.shooters(1).first();
        // Written straight into the tables before the window is built, so the screens load these
        // values. The copies held here keep the old ones, and only their ids are used from now on.
        f.db->execute(QStringLiteral("UPDATE comp_players SET bibNumber = 117 WHERE id = ?"), { p.id });
        f.db->execute(QStringLiteral("UPDATE relays SET dayLabel = 'Day 1' WHERE id = ?"), { three.id });
        f.assignment(three, p, 7, AssignmentStatus::assigned);
        SchedulingWindow w(
            f, [](const CompetitionScreens* screens, const Competition& competition) -> QWidget* {
                return new CompetitionDetailScreen(
                    CompetitionUiServices::registered(tarvex::test::registry(), screens), competition);
            });
        QVERIFY(waitUntil([&] { return w.find<QToolButton>("shooterMovement") != nullptr; }));
        QVERIFY(w.click("shooterMovement"));
        ShooterMovementScreen* screen = nullptr;
        QVERIFY(
            waitUntil([&] { return (screen = qobject_cast<ShooterMovementScreen*>(w.navigator->top())); }));
        QCOMPARE(w.texts("shooterMovementTitle"), QStringList { "Shooter Movement" });
        auto* bib = w.find<QLineEdit>("bibField");
        // The first text is not a number and the second is a number nobody has. Each gets its own
        // message, and neither may bring up a card.
        const QList<std::pair<QString, QString>> lookups { { "12a", "Enter a numeric BIB number" },
            { "12", "BIB 12 not found in this competition" } };
        for (const auto& [typed, error] : lookups) {
            bib->setText(typed);
            QVERIFY(w.click("findButton"));
            // The error is copied into the lambda by name, because a structured binding cannot be
            // captured directly before C++20.
            QVERIFY(waitUntil([&, error = error] { return screen->errorText() == error; }));
            QCOMPARE(w.texts("lookupError"), QStringList { error });
            QVERIFY(w.shown<QWidget>("shooterCard").isEmpty());
        }
        // Spaces around the number are dropped, and Return does the same as the find button, which
        // this lookup leaves alone.
        bib->setText(QStringLiteral(" 117 "));
        QTest::keyClick(bib, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return !w.shown<QWidget>("shooterCard").isEmpty(); }));
        QCOMPARE(
            w.texts("shooterPlace"), QStringList { "Relay 3 \u00B7 Lane 7 \u00B7 Day 1 \u00B7 Assigned" });

        QVERIFY(w.click("markDnsButton"));
        QWidget* reason = editOverlayContent(w, QStringLiteral("movementReasonDialog"));
        QVERIFY(reason);
        QCOMPARE(reason->findChild<QLabel*>()->text(), QStringLiteral("Reason for DNS (optional)"));
        clickIn(reason, QStringLiteral("cancelButton"));
        // The cancelled dialog has to be gone before the button is pressed again; otherwise the
        // next lookup could return the old one, which has the same name.
        QVERIFY(waitUntil([&] { return tarvex::test::openOverlay(w.window) == nullptr; }));
        // The screen hears of the cancel from the event loop.
        QTest::qWait(30);
        // Cancelling the reason cancels the whole action, so no movement is recorded.
        QCOMPARE(f.count(QStringLiteral("shooter_movements")), 0);

        QVERIFY(w.click("markDnsButton"));
        reason = editOverlayContent(w, QStringLiteral("movementReasonDialog"));
        // Confirmed with the field left empty: the reason is optional, so the status changes all
        // the same and nothing follows the bar in the row read below.
        clickIn(reason, QStringLiteral("okButton"));
        QCOMPARE(w.snack(), QStringLiteral("Done"));
        QVERIFY(waitUntil([&] {
            return w.texts("shooterPlace") == QStringList { "Relay 3 \u00B7 Lane 7 \u00B7 Day 1 \u00B7 DNS" };
        }));
        QCOMPARE(f.read(QStringLiteral("SELECT status, endReason FROM player_assignments")),
            QStringLiteral("dns|"));
        // One record from two attempts, since only the confirmed one counts.
        QCOMPARE(f.count(QStringLiteral("shooter_movements")), 1);
    }

    // Under the application's dark theme the coloured status actions read on the shooter's card.
    void theStatusActionsReadOnTheCard_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("colour");
        QTest::newRow("Mark DNS") << "markDnsButton" << snackColours::notice.name();
        QTest::newRow("Mark DNF") << "markDnfButton" << snackColours::notice.name();
        QTest::newRow("Withdraw") << "withdrawButton" << snackColours::failure.name();
    }
    // Looks at the colour the button is given and at the contrast it is painted with. Both are
    // needed, since a style sheet can override a palette colour, and a right colour can still be
    // hard to read on its face.
    void theStatusActionsReadOnTheCard()
    {
        QFETCH(QString, button);
        QFETCH(QString, colour);
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        f.assignment(f.relay(g, 1), f.shooters(1).first(), 1, AssignmentStatus::assigned);
        // The sheet the runner had, the application's, comes back after.
        const auto plain = qScopeGuard([before = qApp->styleSheet()] { qApp->setStyleSheet(before); });
        qApp->setStyleSheet(tarvex::shell::darkStyleSheet());
        SchedulingWindow w(f, &buildShooterMovementScreen);
        // The fixture numbers its shooters from 1, so BIB 1 finds the one seated above.
        w.find<QLineEdit>("bibField")->setText(QStringLiteral("1"));
        QVERIFY(w.click("findButton"));
        QVERIFY(waitUntil([&] { return !w.shown<QWidget>("shooterCard").isEmpty(); }));
        QList<QPushButton*> shown = w.shown<QPushButton>(button);
        QCOMPARE(shown.size(), qsizetype(1));
        QPushButton* action = shown.first();
        QCOMPARE(action->palette().color(QPalette::ButtonText).name(), colour);
        const QRect area(action->mapTo(&w.window, QPoint(0, 0)), action->size());
        // Two pixels are taken off each side to keep the button's edge out of the measurement; a
        // button of 100 by 30 is measured over 96 by 26.
        const double contrast = tarvex::test::drawnContrastWithin(w.window, area.adjusted(2, 2, -2, -2));
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    }

    // Moves a shooter from relay 1 to relay 4, past a relay that is already active, and follows
    // the choice through relay, lane and reason to the stored row.
    void theDestinationSheetOffersOnlyPendingRelays()
    {
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        const Relay one = f.relay(g, 1);
        f.relay(g, 2, RelayStatus::active);
        const Relay four = f.relay(g, 4);
        const QList<CompPlayer> rifles = f.shooters(2);
        f.assignment(one, rifles[0], 1, AssignmentStatus::assigned);
        // Takes lane 1 of the destination, so that the first lane offered there has to be another
        // one.
        f.assignment(four, rifles[1], 1, AssignmentStatus::assigned);
        SchedulingWindow w(f, &buildShooterMovementScreen);
        auto* screen = qobject_cast<ShooterMovementScreen*>(w.screen);
        QVERIFY(screen);
        w.find<QLineEdit>("bibField")->setText(QStringLiteral("1"));
        QVERIFY(w.click("findButton"));
        QVERIFY(waitUntil([&] { return !w.shown<QWidget>("shooterCard").isEmpty(); }));
        QVERIFY(w.click("moveRelayButton"));
        QWidget* sheet = editOverlayContent(w, QStringLiteral("destinationRelaySheet"));
        QVERIFY(sheet);
        // All three relays are listed, the shooter's own and the active one included; relays that
        // cannot be chosen are disabled and not hidden.
        QVERIFY(waitUntil(
            [&] { return sheet->findChildren<QPushButton*>(QStringLiteral("destinationRow")).size() == 3; }));
        const QList<QPushButton*> rows = sheet->findChildren<QPushButton*>(QStringLiteral("destinationRow"));
        // The rows follow the relay numbers 1, 2, 4, so index 1 is the active relay 2 and index 2
        // is relay 4.
        QCOMPARE(rows[1]->isEnabled(), false);
        QVERIFY(rows[1]
                    ->findChild<QLabel*>(QStringLiteral("destinationSubtitle"))
                    ->text()
                    .endsWith(QStringLiteral(" \u00B7 active")));
        rows[2]->click();
        QWidget* lanes = editOverlayContent(w, QStringLiteral("movementLaneDialog"));
        QVERIFY(lanes);
        const QList<QPushButton*> options = lanes->findChildren<QPushButton*>(QStringLiteral("laneOption"));
        // Lane 1 of relay 4 is taken by the second shooter, so the offer starts at lane 2.
        QCOMPARE(options.first()->text(), QStringLiteral("Lane 2"));
        options.first()->click();
        QWidget* reason = editOverlayContent(w, QStringLiteral("movementReasonDialog"));
        QVERIFY(reason);
        reason->findChild<QLineEdit*>(QStringLiteral("reasonField"))->setText(QStringLiteral("  sharing  "));
        clickIn(reason, QStringLiteral("okButton"));
        QCOMPARE(w.snack(), QStringLiteral("Done"));
        // A single row comes back for the shooter, with the new relay and lane: the assignment has
        // moved and no second one was added.
        QCOMPARE(
            f.read(QStringLiteral("SELECT relayId, laneNumber FROM player_assignments WHERE playerId = '%1'")
                       .arg(rifles[0].id)),
            QStringLiteral("%1|2").arg(four.id));
        // The spaces typed around the reason are gone in the record.
        QCOMPARE(f.read(QStringLiteral("SELECT action, reason FROM shooter_movements")),
            QStringLiteral("move_relay|sharing"));
    }

    // The sheet works on the relay after the active one. A shooter from a later relay is put on
    // one of its empty lanes, which first needs a yes to the move.
    void theNextRelaySheetPlacesAndMovesShooters()
    {
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        f.relay(g, 1, RelayStatus::active);
        const Relay two = f.relay(g, 2);
        const Relay three = f.relay(g, 3);
        const QList<CompPlayer> rifles = f.shooters(2);
        f.assignment(two, rifles[0], 5, AssignmentStatus::assigned);
        f.assignment(three, rifles[1], 2, AssignmentStatus::assigned);
        SchedulingWindow w(f, [](const CompetitionScreens*, const Competition&) -> QWidget* {
            return new QLabel(QStringLiteral("dashboard"));
        });
        auto repository = tarvex::test::registry().lookup<CompetitionRepository>();
        // The sheet gets the group and the connected lanes but no relay. With relay 1 active it
        // has to find relay 2 by itself, which the title confirms.
        showNextRelaySheet(w.screen, repository, g.id, QList<int> { 1, 2, 3 });
        auto* sheet = qobject_cast<NextRelaySheet*>(editOverlayContent(w, QStringLiteral("nextRelaySheet")));
        QVERIFY(sheet);
        QVERIFY(waitUntil([&] { return !sheet->model().isLoading(); }));
        QCOMPARE(w.texts("nextRelayTitle"), QStringList { "Next Relay 2" });
        // The connected lanes 1 to 3 together with lane 5, which is not connected but has a
        // shooter in this relay and must therefore not disappear.
        QCOMPARE(w.texts("laneBadge"), (QStringList { "1", "2", "3", "5" }));
        QCOMPARE(w.texts("laneShooter"),
            (QStringList { "Assign shooter", "Assign shooter", "Assign shooter", rifles[0].name }));
        // An empty lane offers the add-person sign, an assigned one the close sign, both drawn by the
        // kit to read on the light sheet (a stock new-folder drawing stood for "assign").
        const auto signOf = [](QToolButton* button) {
            // Both pictures are brought to one pixel format, because images in different formats
            // do not compare equal even when they look the same.
            return button->icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        auto* assign = sheet->findChild<QToolButton*>(QStringLiteral("assignLaneButton"));
        QVERIFY(assign != nullptr);
        QCOMPARE(signOf(assign),
            tarvex::shell::kitIcon(
                tarvex::shell::KitIcon::personAdd, tarvex::shell::appLightScheme().primary, 20)
                .pixmap(20, 20)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32));
        for (QToolButton* sign :
            { assign, sheet->findChild<QToolButton*>(QStringLiteral("clearLaneButton")) }) {
            QVERIFY(sign != nullptr && sign->isVisible());
            const QImage drawn
                = w.window.grab(QRect(sign->mapTo(&w.window, QPoint(0, 0)), sign->size())).toImage();
            QVERIFY2(tarvex::test::pictureContrastWithin(drawn, drawn.rect()) >= 3.0,
                qPrintable(sign->objectName() + QStringLiteral(": ")
                    + QString::number(tarvex::test::pictureContrastWithin(drawn, drawn.rect()))));
        }
        // Index 0 is the first empty lane, lane 1, which is the lane the question names below.
        QVERIFY(clickIn(sheet, QStringLiteral("assignLaneButton"), 0));
        QWidget* picker = editOverlayContent(w, QStringLiteral("shooterPicker"));
        QVERIFY(picker);
        // Both shooters already have a lane, one in relay 2 and one in relay 3. With this chip
        // pressed both are offered, and the second row is the one from relay 3.
        clickIn(picker, QStringLiteral("assignedElsewhereChip"));
        picker = editOverlayContent(w, QStringLiteral("shooterPicker"));
        QVERIFY(waitUntil(
            [&] { return picker->findChildren<QPushButton*>(QStringLiteral("shooterRow")).size() == 2; }));
        picker->findChildren<QPushButton*>(QStringLiteral("shooterRow"))[1]->click();
        QWidget* question = editOverlayContent(w, QStringLiteral("questionDialog"));
        QVERIFY(question);
        QCOMPARE(question->findChild<QLabel*>(QStringLiteral("questionTitle"))->text(),
            QStringLiteral("Move shooter?"));
        // The question gives both ends of the move, since a yes takes the shooter out of the other
        // relay.
        QCOMPARE(question->findChild<QLabel*>(QStringLiteral("questionText"))->text(),
            QStringLiteral("Move %1 (BIB 2) from Relay 3 -> Relay 2, lane 1?").arg(rifles[1].name));
        // Starts listening before the answer is given, so the signal cannot slip by between the
        // click and the wait.
        QSignalSpy settled(sheet, &NextRelaySheet::settled);
        QVERIFY(clickIn(question, QStringLiteral("confirmYes")));
        QVERIFY(waitUntil([&] { return settled.count() == 1; }));
        // One row again, now in relay 2 on lane 1; the place in relay 3 is gone.
        QCOMPARE(
            f.read(QStringLiteral("SELECT relayId, laneNumber FROM player_assignments WHERE playerId = '%1'")
                       .arg(rifles[1].id)),
            QStringLiteral("%1|1").arg(two.id));
        // Lane 1 was already shown as an empty lane, so filling it adds no tile.
        QCOMPARE(w.texts("laneBadge"), (QStringList { "1", "2", "3", "5" }));
    }

    // A shooter on one shown lane is not offered for another, and saving must not touch an
    // assignment on a lane the screen does not show.
    void laneAssignmentOffersEachShooterOnce()
    {
        SchedulingFixture f;
        const RelayGroup g = f.group(f.comp.id);
        const Relay three = f.relay(g, 3);
        const QList<CompPlayer> rifles = f.shooters(3);
        f.assignment(three, rifles[0], 3, AssignmentStatus::assigned);
        // Lane 12 lies outside the ten lanes connected below, so the screen is not given a tile
        // for this shooter.
        f.assignment(three, rifles[2], 12, AssignmentStatus::assigned);
        SchedulingWindow w(f, [](const CompetitionScreens*, const Competition&) -> QWidget* {
            return new QLabel(QStringLiteral("wizard"));
        });
        QList<int> connected;
        for (int lane = 1; lane <= 10; ++lane) {
            connected.append(lane);
        }
        auto* screen = new AssignRelayScreen(
            CompetitionUiServices::registered(tarvex::test::registry()), f.comp, g, three, connected);
        w.navigator->push(screen);
        QVERIFY(waitUntil([&] { return !screen->isLoading(); }));
        QCOMPARE(w.texts("assignRelayTitle"), QStringList { "Assign Relay 3" });
        // Only lane 3 counts as filled; the shooter on lane 12 is left out.
        QCOMPARE(screen->laneShooters().keys(), QList<int> { 3 });
        // For lane 5 the shooter on lane 3 drops out, which leaves two of three. For lane 3 its
        // own shooter stays in the offer, so all three are there, the one stored on lane 12 among
        // them.
        QCOMPARE(screen->candidatesFor(5).shooters.size(), 2);
        QCOMPARE(screen->candidatesFor(3).shooters.size(), 3);
        screen->clearLane(3);
        // Lane 3 was the only filled lane, and with none filled there is nothing to save.
        QVERIFY(!w.find<QPushButton>("saveRelayLanesButton")->isEnabled());
        QCOMPARE(w.find<QPushButton>("saveRelayLanesButton")->text(), QStringLiteral("SAVE RELAY 3"));
        // The tiles run in lane order from 1, so index 4 is lane 5.
        QVERIFY(clickIn(screen, QStringLiteral("laneTile"), 4));
        QWidget* picker = editOverlayContent(w, QStringLiteral("shooterPicker"));
        QVERIFY(picker);
        picker->findChildren<QPushButton*>(QStringLiteral("shooterRow")).first()->click();
        QVERIFY(waitUntil([&] { return screen->laneShooters().contains(5); }));
        QVERIFY(w.find<QPushButton>("saveRelayLanesButton")->isEnabled());
        QVERIFY(w.click("saveRelayLanesButton"));
        QVERIFY(waitUntil([&] { return screen->isFinished(); }));
        // Lane 3 is gone and lane 5 is new, while lane 12 is still stored: the save replaces only
        // what the screen can show.
        QCOMPARE(f.read(QStringLiteral("SELECT laneNumber FROM player_assignments ORDER BY laneNumber")),
            QStringLiteral("5\n12"));
    }
};

// The class has Q_OBJECT in a source file and not in a header, so what moc generates for it is
// included here, after its definition.
TARVEX_TEST_MAIN(tst_ScheduleEditScreens)
#include "tst_schedule_edit_screens.moc"
