/*
 * Drives the TV displays panel from end to end: a server with a playlist library, the panel in a
 * window, and two TV clients connected to it. A test acts through the panel's menus, badges and
 * dialogs, then checks three sides: the frames a TV received, the server's state, and the rows,
 * notices and overlays in the window. PanelRig sets all this up afresh for each test and returns
 * only when both TVs are listed and their first frames are cleared. Replies arrive through the
 * event loop, so results are polled for, and absences are checked after a short spin.
 */
#include "range/display_link/ui/tv_displays_panel.h"

#include "display_protocol/playlist_repo.h"
#include "range/display_link/tv_sessions.h"
#include "range/display_link/ui/push_playlist_dialog.h"
#include "range/display_link/ws_server.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/snack_bar_messenger.h"
#include "storage/database_helper.h"
#include "storage/tests/task_runner.h"
#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/layout_check.h"
#include "tests/support/picture_characters.h"
#include "tests/support/popped_menu.h"
#include "tests/support/test_home.h"
#include "tests/support/tv_test_client.h"
#include "tv/ui/tests/tv_display_rig.h"
#include "tv/ui/tv_ui_kit.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using namespace tarvex::tv;
using tarvex::Json;
using tarvex::range::PushPlaylistDialog;
using tarvex::range::TvDisplaysPanel;
using tarvex::test::TvTestClient;
using tarvex::test::waitUntil;

namespace
{

// A second apart on each reading: two playlists saved within one millisecond would tie on their
// update time, and the library's newest-first order would be left to chance.
std::function<QDateTime()> steppingClock()
{
    // The lambda is mutable and owns its time. It steps before it answers, so the first reading is
    // 09:00:01 and no two readings are equal.
    return [at = QDateTime(QDate(2026, 3, 1), QTime(9, 0))]() mutable {
        at = at.addSecs(1);
        return at;
    };
}

// The real server with its playlist library, the panel in a shown window, and two real TV sockets:
// "Hall" holding number 9 and "Door" without one.
struct PanelRig {
    // Members are built in the order they are declared at the end of the struct: the home folder
    // before the database inside it, then the repository over that database.
    PanelRig()
        : helper(tarvex::storage::StorageSettings { home.filePath(QStringLiteral("tarvex.db")) })
        , repo(helper, steppingClock())
        , server(tarvex::tv::test::tvLoopbackServer())
    {
        server.setPlaylistRepo(&repo);
        server.startWsServer();
        window.resize(900, 700);
        auto* column = new QVBoxLayout(&window);
        panel = new TvDisplaysPanel(&server, &window);
        column->addWidget(panel);
        // The window must be on screen, because dialogs are looked up among shown children and
        // some tests grab its picture.
        window.show();
        hall.open(server.port());
        hall.hello(9, QStringLiteral("leaderboard"));
        door.open(server.port());
        // Number 0 stands for a TV without a number, which the panel shows as "#?".
        door.hello(0, QStringLiteral("leaderboard"));
        waitUntil([this] { return panel->rowTvIds().size() == 2; });
        // The answers to the hellos are in before a test counts frames.
        hall.waitForType(QStringLiteral("role_assigned"));
        door.waitForType(QStringLiteral("role_assigned"));
        // Cleared last, so that a frame count of zero in a test means that nothing was sent
        // because of that test.
        hall.clearFrames();
        door.clearFrames();
    }
    // The destructor's body runs before any member is destroyed, so the server stops while the
    // window, the repository and both clients still exist.
    ~PanelRig() { server.stopWsServer(); }

    QString snack() { return tarvex::tv::test::snackText(window); }
    QColor snackColour() { return tarvex::shell::SnackBarMessenger::of(&window)->background(); }
    // Finds the entry by object name and triggers it without popping the menu up. A failed check
    // returns from this helper only: the failure is recorded, but the calling test goes on.
    void choose(const QString& tvId, const QString& action)
    {
        QMenu* menu = panel->menuOf(tvId);
        QVERIFY(menu != nullptr);
        auto* entry = menu->findChild<QAction*>(action);
        QVERIFY2(entry != nullptr, qPrintable(action));
        entry->trigger();
    }
    // Searches the whole window and not just the panel, since dialogs open in an overlay over the
    // window.
    template <class T> T* shown(const QString& name) { return tarvex::tv::test::shownChild<T>(window, name); }
    QString roleLabel(const QString& tvId)
    {
        QWidget* row = panel->rowOf(tvId);
        // A missing row gives an empty string instead of a crash, so the label can be polled.
        return row ? row->findChild<QLabel*>(QStringLiteral("tvRowRole"))->text() : QString();
    }
    // Saves a playlist and waits for the save to finish. Each step lasts 20 seconds, so two steps
    // make the "40s loop" that the chooser's rows show.
    TvPlaylist stored(const QString& name, int steps)
    {
        TvPlaylist playlist;
        for (int i = 0; i < steps; ++i) {
            PlaylistStep step;
            step.view = TvDisplayRole::top8;
            step.durationSeconds = 20;
            playlist.steps.append(step);
        }
        return tarvex::storage::test::run(repo.saveTvPlaylistRow(playlist, name))->value.value();
    }

    tarvex::test::TestHome home;
    tarvex::storage::DatabaseHelper helper;
    PlaylistRepo repo;
    tarvex::range::WsServer server;
    QWidget window;
    TvDisplaysPanel* panel = nullptr;
    TvTestClient hall { QStringLiteral("tv-hall"), QStringLiteral("Hall") };
    TvTestClient door { QStringLiteral("tv-door"), QStringLiteral("Door") };
};

} // namespace

class tst_TvDisplaysPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The server tells of its lane tablets' changes too (each answer to a sync check): one that
    // touches no TV leaves the rows, and a row's menu the operator has open, as they are.
    void aChangeOfNoTvLeavesTheRowsAndAnOpenMenu()
    {
        PanelRig rig;
        // The guarded pointer turns null if the panel deletes this row, which is how a needless
        // rebuild would be noticed.
        const QPointer<QWidget> row = rig.panel->rowOf(QStringLiteral("tv-door"));
        QMenu* menu = rig.panel->menuOf(QStringLiteral("tv-door"));
        QVERIFY(row && menu);
        menu->popup(row->mapToGlobal(row->rect().center()));
        QVERIFY(waitUntil([&] { return menu->isVisible(); }));
        for (int answer = 0; answer < 150; ++answer) {
            Q_EMIT rig.server.changed();
        }
        // Deletions asked for with deleteLater() are carried out now; otherwise a discarded row
        // could still exist and the next check would pass wrongly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(row);
        // Compares widget identity: an equal-looking row built anew would fail.
        QCOMPARE(rig.panel->rowOf(QStringLiteral("tv-door")), row.data());
        QVERIFY(menu->isVisible());
        menu->close();
        // A change of a TV still shows.
        rig.choose(QStringLiteral("tv-hall"), QStringLiteral("tvMenu_top8"));
        QVERIFY(
            waitUntil([&] { return rig.roleLabel(QStringLiteral("tv-hall")) == QStringLiteral("Top8"); }));
    }

    // Hall holds 9 and Door holds 0, so plain ascending order would put Door first. The expected
    // order shows that a TV without a number goes last.
    void rowsListNumberedTvsFirst()
    {
        PanelRig rig;
        QCOMPARE(rig.panel->countText(), QStringLiteral("2 connected"));
        QCOMPARE(
            rig.panel->rowTvIds(), QStringList({ QStringLiteral("tv-hall"), QStringLiteral("tv-door") }));
        QCOMPARE(rig.panel->rowOf(QStringLiteral("tv-door"))
                     ->findChild<QPushButton*>(QStringLiteral("tvNumberBadge"))
                     ->text(),
            QStringLiteral("#?"));
        QCOMPARE(rig.roleLabel(QStringLiteral("tv-hall")), QStringLiteral("Leaderboard"));
        // The roles in their declared order, the current one marked.
        QStringList entries;
        // Flattens the menu to strings, with "-" for a separator and "*" after a checked entry, so
        // that one comparison covers order, grouping and mark.
        for (QAction* action : rig.panel->menuOf(QStringLiteral("tv-hall"))->actions()) {
            entries.append(action->isSeparator()
                    ? QStringLiteral("-")
                    : action->text() + (action->isChecked() ? QStringLiteral("*") : QString()));
        }
        QCOMPARE(entries,
            QStringList({ "Leaderboard*", "Top8", "MultiLane", "LaneGroup", "SingleLane", "Custom",
                "Operations", "Finals", "-", "Push Playlist", "Change TV Number", "Disconnect" }));
    }

    // The application's theme pads every push button for its text; the fixed box of the number
    // badge is drawn whole only with that padding taken away.
    void numberBadgesShowTheirWholeNumberUnderTheApplicationsTheme()
    {
        PanelRig rig;
        rig.window.setStyleSheet(tarvex::shell::darkStyleSheet());
        // A new style sheet only posts its layout work. Delivering it here makes the measured
        // sizes those of the theme.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QStringList badges;
        for (const tarvex::test::LayoutFault& fault : tarvex::test::layoutFaults(rig.window)) {
            // The whole window is examined but only faults of the badges count; a fault elsewhere
            // does not fail this test.
            if (fault.widget && fault.widget->objectName() == QStringLiteral("tvNumberBadge")) {
                badges.append(fault.detail);
            }
        }
        QVERIFY2(badges.isEmpty(), qPrintable(badges.join(QLatin1Char('\n'))));
        // Keeps the check above from passing merely because no badge was found.
        QCOMPARE(rig.window.findChildren<QPushButton*>(QStringLiteral("tvNumberBadge")).size(), 2);
        // Each number reads on its blue or grey (white read at 2.5 : 1 on the blue).
        for (QPushButton* badge : rig.window.findChildren<QPushButton*>(QStringLiteral("tvNumberBadge"))) {
            // Inside its rounded corners, where the page shows.
            const double contrast
                = tarvex::test::drawnContrastWithin(*badge, badge->rect().adjusted(8, 6, -8, -6));
            QVERIFY2(contrast >= 4.5,
                qPrintable(badge->text() + QStringLiteral(": ") + QString::number(contrast)));
        }
    }

    // 0 and 31 are the nearest values outside the allowed range, text that is no number gets the
    // same message as they do, and 9 is the number Hall already holds.
    void refusedNumbersKeepTheDialogOpen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("held by a live TV") << "9"
                                           << "TV #9 is already in use";
        QTest::newRow("zero") << "0"
                              << "Number must be between 1 and 30";
        QTest::newRow("above 30") << "31"
                                  << "Number must be between 1 and 30";
        QTest::newRow("not a number") << "x"
                                      << "Number must be between 1 and 30";
    }

    void refusedNumbersKeepTheDialogOpen()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        PanelRig rig;
        // Here the dialog is opened by a click on the badge; the test of a free number opens it
        // from the row menu.
        QTest::mouseClick(rig.panel->rowOf(QStringLiteral("tv-door"))
                              ->findChild<QPushButton*>(QStringLiteral("tvNumberBadge")),
            Qt::LeftButton);
        QVERIFY(rig.shown<QLabel>(QStringLiteral("tvNumberDialogTitle")) != nullptr);
        QCOMPARE(rig.shown<QLabel>(QStringLiteral("tvNumberDialogTitle"))->text(),
            QStringLiteral("Set TV Number — Door"));
        // For a TV without a number the field starts empty, not with "0".
        QCOMPARE(rig.shown<QLineEdit>(QStringLiteral("tvNumberField"))->text(), QString());
        rig.shown<QLineEdit>(QStringLiteral("tvNumberField"))->setText(typed);
        QTest::mouseClick(rig.shown<QPushButton>(QStringLiteral("tvNumberDialogConfirm")), Qt::LeftButton);
        QCOMPARE(rig.snack(), message);
        QCOMPARE(rig.snackColour(), tv_colours::red);
        QVERIFY(tarvex::test::openOverlay(rig.window) != nullptr);
        // That something was not sent can only be told after giving it time to arrive. The overlay
        // still being open shows that the refusal did not close the dialog.
        tarvex::test::spinFor(100);
        QCOMPARE(rig.door.countOfType(QStringLiteral("number_assigned")), 0);
        // The server's own record is checked as well, since a number could change there without a
        // frame going out.
        QCOMPARE(rig.server.tvById(QStringLiteral("tv-door"))->tvNumber, 0);
    }

    void aFreeNumberIsSentAndReordersTheRows()
    {
        PanelRig rig;
        rig.choose(QStringLiteral("tv-door"), QStringLiteral("tvMenuChangeNumber"));
        QLineEdit* field = rig.shown<QLineEdit>(QStringLiteral("tvNumberField"));
        QVERIFY(field != nullptr);
        field->setText(QStringLiteral("4"));
        QTest::mouseClick(rig.shown<QPushButton>(QStringLiteral("tvNumberDialogConfirm")), Qt::LeftButton);
        // waitForType() gives the position of the frame, negative when none came, so it is checked
        // before it is used as an index.
        const int at = rig.door.waitForType(QStringLiteral("number_assigned"));
        QVERIFY(at >= 0);
        // The default of 0 makes a frame without the number fail the comparison instead of
        // throwing.
        QCOMPARE(rig.door.frames().at(at).value("tvNumber", 0), 4);
        QVERIFY(waitUntil([&] { return tarvex::test::openOverlay(rig.window) == nullptr; }));
        // Door now has 4 and Hall 9, so the rows have changed places.
        QCOMPARE(
            rig.panel->rowTvIds(), QStringList({ QStringLiteral("tv-door"), QStringLiteral("tv-hall") }));
        // A TV's own number is not taken from it.
        rig.panel->openRenumberDialog(QStringLiteral("tv-hall"));
        // The field opens with the TV's present number. Confirming it unchanged must go through,
        // although 9 is in use, because the holder is this same TV.
        QCOMPARE(rig.shown<QLineEdit>(QStringLiteral("tvNumberField"))->text(), QStringLiteral("9"));
        QTest::mouseClick(rig.shown<QPushButton>(QStringLiteral("tvNumberDialogConfirm")), Qt::LeftButton);
        QVERIFY(rig.hall.waitForType(QStringLiteral("number_assigned")) >= 0);
    }

    // Follows one TV through two role changes: first a group with lanes, then a role without any,
    // whose frame must not carry the earlier lanes along.
    void aLaneGroupSendsItsLanesAndALaterRoleDropsThem()
    {
        PanelRig rig;
        rig.choose(QStringLiteral("tv-hall"), QStringLiteral("tvMenu_laneGroup"));
        QCOMPARE(rig.shown<QLabel>(QStringLiteral("tvLaneRangeDialogTitle"))->text(),
            QStringLiteral("Select Lane Range"));
        // The dialog's defaults, 1 and 10, are confirmed untouched and so decide the lanes
        // expected below.
        QCOMPARE(rig.shown<QLineEdit>(QStringLiteral("tvLaneFromField"))->text(), QStringLiteral("1"));
        QCOMPARE(rig.shown<QLineEdit>(QStringLiteral("tvLaneToField"))->text(), QStringLiteral("10"));
        QTest::mouseClick(rig.shown<QPushButton>(QStringLiteral("tvLaneRangeDialogConfirm")), Qt::LeftButton);
        int at = rig.hall.waitForType(QStringLiteral("role_assigned"));
        QVERIFY(at >= 0);
        Json frame = rig.hall.frames().at(at);
        QCOMPARE(QString::fromStdString(frame["role"].get<std::string>()), QStringLiteral("laneGroup"));
        // The range goes out as a list naming each lane, not as its two ends.
        QCOMPARE(QString::fromStdString(frame["filter"].dump()),
            QStringLiteral("{\"lanes\":[1,2,3,4,5,6,7,8,9,10]}"));
        QCOMPARE(
            QString::fromStdString(frame["assignedBy"].get<std::string>()), QStringLiteral("controller"));
        QVERIFY(waitUntil(
            [&] { return rig.roleLabel(QStringLiteral("tv-hall")) == QStringLiteral("LaneGroup"); }));

        rig.choose(QStringLiteral("tv-hall"), QStringLiteral("tvMenu_leaderboard"));
        // The search starts after the first answer; from the beginning it would find the lane
        // group's frame again.
        at = rig.hall.waitForType(QStringLiteral("role_assigned"), 5000, at + 1);
        QVERIFY(at >= 0);
        // The filter is sent as an explicit null, so the second role arrives with no lanes.
        QVERIFY(rig.hall.frames().at(at)["filter"].is_null());
    }

    // The filter column holds the exact compact JSON expected in the frame. Letters fall back to
    // what each dialog starts with: lane 1, or the range 1 to 10.
    void laneDialogsReadTheirFields_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("filter");
        QTest::newRow("single lane") << "tvMenu_singleLane" << QStringList { "tvLaneField" }
                                     << QStringList { "12" } << "{\"lane\":12}";
        QTest::newRow("single lane, letters") << "tvMenu_singleLane" << QStringList { "tvLaneField" }
                                              << QStringList { "abc" } << "{\"lane\":1}";
        QTest::newRow("range, letters")
            << "tvMenu_laneGroup" << QStringList { "tvLaneFromField", "tvLaneToField" }
            << QStringList { "x", "y" } << "{\"lanes\":[1,2,3,4,5,6,7,8,9,10]}";
        // The upper end is cut to 999, so 997 to 1000000000 gives three lanes rather than a list
        // of nearly a billion.
        QTest::newRow("range above 999")
            << "tvMenu_laneGroup" << QStringList { "tvLaneFromField", "tvLaneToField" }
            << QStringList { "997", "1000000000" } << "{\"lanes\":[997,998,999]}";
    }

    void laneDialogsReadTheirFields()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, typed);
        QFETCH(QString, filter);
        PanelRig rig;
        rig.choose(QStringLiteral("tv-door"), action);
        for (int i = 0; i < fields.size(); ++i) {
            QLineEdit* field = rig.shown<QLineEdit>(fields.at(i));
            QVERIFY(field != nullptr);
            field->setText(typed.at(i));
        }
        // The number of fields tells the two dialogs apart: one for a single lane, two for a
        // range. The confirm button's name is the dialog's name with "Confirm" added.
        const QString dialog
            = fields.size() == 1 ? QStringLiteral("tvLaneDialog") : QStringLiteral("tvLaneRangeDialog");
        QTest::mouseClick(rig.shown<QPushButton>(dialog + QStringLiteral("Confirm")), Qt::LeftButton);
        const int at = rig.door.waitForType(QStringLiteral("role_assigned"));
        QVERIFY(at >= 0);
        QCOMPARE(QString::fromStdString(rig.door.frames().at(at)["filter"].dump()), filter);
    }

    // A range from 8 to 3 is refused with a notice and the dialog stays; the ends are not swapped
    // silently.
    void aRangeEndingBelowItsStartIsRefused()
    {
        PanelRig rig;
        rig.panel->openLaneRangeDialog(QStringLiteral("tv-door"));
        rig.shown<QLineEdit>(QStringLiteral("tvLaneFromField"))->setText(QStringLiteral("8"));
        rig.shown<QLineEdit>(QStringLiteral("tvLaneToField"))->setText(QStringLiteral("3"));
        QTest::mouseClick(rig.shown<QPushButton>(QStringLiteral("tvLaneRangeDialogConfirm")), Qt::LeftButton);
        QCOMPARE(rig.snack(), QStringLiteral("\"To\" must not be below \"From\""));
        QVERIFY(tarvex::test::openOverlay(rig.window) != nullptr);
        tarvex::test::spinFor(100);
        QCOMPARE(rig.door.countOfType(QStringLiteral("role_assigned")), 0);
    }

    void customPushesAPlaylistFromTheLibrary()
    {
        PanelRig rig;
        // Saved first and therefore older by the stepping clock. The library lists the newest
        // first, so "Hall loop" is expected at the top.
        rig.stored(QStringLiteral("Old loop"), 1);
        rig.stored(QStringLiteral("Hall loop"), 2);
        // The custom role opens the push flow: no role goes out without a playlist.
        rig.choose(QStringLiteral("tv-door"), QStringLiteral("tvMenu_custom"));
        auto* dialog = rig.shown<PushPlaylistDialog>(QStringLiteral("pushPlaylistDialog"));
        QVERIFY(dialog != nullptr);
        QCOMPARE(rig.shown<QLabel>(QStringLiteral("pushPlaylistTitle"))->text(),
            QStringLiteral("Push Playlist to Door"));
        QCOMPARE(dialog->playlists().size(), 2);
        QCOMPARE(dialog->playlists().first().name, std::optional<QString>(QStringLiteral("Hall loop")));
        QList<QPushButton*> picks = dialog->findChildren<QPushButton*>(QStringLiteral("pushPlaylistPick"));
        QCOMPARE(picks.first()->text(), QStringLiteral("Hall loop\n2 steps, 40s loop"));
        // Each row leads with the kit's list sign, not the trigram character the range machine's fonts
        // draw in colour or as an empty box.
        QCOMPARE(picks.first()->property("sign").toInt(), static_cast<int>(tarvex::shell::KitIcon::menu));
        QVERIFY(!picks.first()->icon().isNull());
        QVERIFY2(tarvex::test::shownPictureCharacters(*dialog).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*dialog).join(QLatin1Char('|'))));
        // The click runs through pick(), which closes the overlay with this playlist and lets the
        // awaiting push flow go on.
        QTest::mouseClick(picks.first(), Qt::LeftButton);
        const int at = rig.door.waitForType(QStringLiteral("push_playlist"));
        QVERIFY(at >= 0);
        const Json pushed = rig.door.frames().at(at)["playlist"];
        QCOMPARE(QString::fromStdString(pushed["name"].get<std::string>()), QStringLiteral("Hall loop"));
        QCOMPARE(pushed["steps"].size(), std::size_t(2));
        // The push frame is the only message about the change: no separate role frame follows it,
        // although the panel's label turns to the custom role.
        QCOMPARE(rig.door.countOfType(QStringLiteral("role_assigned")), 0);
        // The label names the playlist beside the role, so the row shows what the TV was given.
        QVERIFY(waitUntil([&] {
            return rig.roleLabel(QStringLiteral("tv-door")) == QStringLiteral("Custom (Hall loop)");
        }));
        QCOMPARE(rig.snack(), QStringLiteral("Pushed \"Hall loop\" to Door"));
        QCOMPARE(rig.snackColour(), tv_colours::green);
    }

    // Deleting the only row empties the chooser, which then dismisses itself. For the flow that
    // opened it this counts as no choice.
    void deletingTheLastLibraryRowClosesTheDialog()
    {
        PanelRig rig;
        rig.stored(QStringLiteral("Only"), 1);
        rig.panel->openPushPlaylistFlow(QStringLiteral("tv-hall"));
        auto* remove = rig.shown<QToolButton>(QStringLiteral("pushPlaylistDelete"));
        QVERIFY(remove != nullptr);
        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return tarvex::test::openOverlay(rig.window) == nullptr; }));
        // The closed dialog alone would not prove the deletion, so the library is read again.
        QVERIFY(tarvex::storage::test::run(rig.repo.listTvPlaylists())->value.value().isEmpty());
        tarvex::test::spinFor(50);
        // Counted after a short wait: a playlist that was just deleted must not be pushed to the
        // TV.
        QCOMPARE(rig.hall.countOfType(QStringLiteral("push_playlist")), 0);
    }

    void anEmptyLibraryGivesTheOrangeNotice()
    {
        PanelRig rig;
        rig.choose(QStringLiteral("tv-hall"), QStringLiteral("tvMenuPushPlaylist"));
        // The library is read asynchronously, so the notice comes some time after the menu entry
        // is triggered.
        QVERIFY(waitUntil([&] { return !rig.snack().isEmpty(); }));
        QCOMPARE(
            rig.snack(), QStringLiteral("No saved playlists. TVs can share playlists to build a library."));
        QCOMPARE(rig.snackColour(), tv_colours::orange);
        // With nothing to choose from, no chooser opens at all.
        QVERIFY(tarvex::test::openOverlay(rig.window) == nullptr);
    }

    // The officer asks for the chooser and closes the panel before the library is read: what arrives
    // then opens no chooser over the dashboard and shows no notice, whether the library holds
    // playlists or none.
    void aPanelClosedWhileTheLibraryLoadsShowsNothing_data()
    {
        // The two cases cover the two ways the flow can end: the notice for an empty library and
        // the chooser for one with playlists. Neither may appear once the panel is hidden.
        QTest::addColumn<int>("saved");
        QTest::newRow("empty library") << 0;
        QTest::newRow("one playlist") << 1;
    }

    void aPanelClosedWhileTheLibraryLoadsShowsNothing()
    {
        QFETCH(int, saved);
        PanelRig rig;
        if (saved > 0) {
            rig.stored(QStringLiteral("Hall loop"), 2);
        }
        // The store open, so that the library arrives within the wait below.
        QCOMPARE(tarvex::storage::test::run(rig.repo.listTvPlaylists())->value.value().size(), saved);
        rig.choose(QStringLiteral("tv-hall"), QStringLiteral("tvMenuPushPlaylist"));
        // Hiding the panel right after the request stands for the officer closing it, before the
        // event loop has run again in this test.
        rig.panel->hide();
        // Long enough for the library's answer to arrive while the panel is hidden, so the checks
        // below do not pass just because nothing has come yet.
        tarvex::test::spinFor(200);
        QCOMPARE(rig.snack(), QString());
        QVERIFY(tarvex::test::openOverlay(rig.window) == nullptr);
        QVERIFY(rig.shown<PushPlaylistDialog>(QStringLiteral("pushPlaylistDialog")) == nullptr);
        // Shown again, the panel's next request opens the chooser as before.
        rig.panel->show();
        rig.choose(QStringLiteral("tv-hall"), QStringLiteral("tvMenuPushPlaylist"));
        // Each case ends with the outcome that was held back before, which shows that the earlier
        // silence came from the hidden panel and not from a broken request.
        if (saved > 0) {
            QVERIFY(waitUntil([&] {
                return rig.shown<PushPlaylistDialog>(QStringLiteral("pushPlaylistDialog")) != nullptr;
            }));
        } else {
            QVERIFY(waitUntil([&] { return !rig.snack().isEmpty(); }));
        }
    }

    // The panel's title and the chooser's delete buttons draw the kit's painted signs, not emoji in
    // their own colours, and each reads on the face behind it.
    void theTitleAndTheDeleteButtonsDrawTheKitsSigns()
    {
        PanelRig rig;
        // The picture is grabbed from the window and not from the widget, so that it includes the
        // face behind a sign without a background of its own. The widget's place is first mapped
        // to window coordinates; the grabbed picture then starts at (0, 0).
        const auto drawnContrastOf = [&rig](QWidget* widget) {
            const QRect area(widget->mapTo(&rig.window, QPoint(0, 0)), widget->size());
            return tarvex::test::pictureContrastWithin(
                rig.window.grab(area).toImage(), QRect(QPoint(0, 0), area.size()));
        };
        auto* sign = rig.panel->findChild<QLabel*>(QStringLiteral("tvDisplaysIcon"));
        QVERIFY(sign != nullptr);
        // No text but a pixmap: the sign is a painted picture and does not depend on a font.
        QVERIFY(sign->text().isEmpty());
        QVERIFY(!sign->pixmap().isNull());
        QVERIFY2(drawnContrastOf(sign) >= 4.5, qPrintable(QString::number(drawnContrastOf(sign))));

        rig.stored(QStringLiteral("Hall loop"), 1);
        rig.choose(QStringLiteral("tv-hall"), QStringLiteral("tvMenuPushPlaylist"));
        auto* remove = rig.shown<QToolButton>(QStringLiteral("pushPlaylistDelete"));
        QVERIFY(remove != nullptr);
        // The delete button has no text, so the tooltip checked below is what tells the user its
        // purpose.
        QVERIFY(remove->text().isEmpty());
        QVERIFY(!remove->icon().isNull());
        QCOMPARE(remove->toolTip(), QStringLiteral("Delete"));
        QVERIFY2(drawnContrastOf(remove) >= 4.5, qPrintable(QString::number(drawnContrastOf(remove))));
    }

    void disconnectClosesTheSocketAtOnce()
    {
        PanelRig rig;
        rig.choose(QStringLiteral("tv-hall"), QStringLiteral("tvMenuDisconnect"));
        QVERIFY(rig.hall.waitClosed());
        // The connection ends without any frame being sent first.
        QCOMPARE(rig.hall.frameCount(), 0);
        // Read without waiting: by the time the TV sees its socket closed, the panel must already
        // have dropped the row.
        QCOMPARE(rig.panel->rowTvIds(), QStringList({ QStringLiteral("tv-door") }));
        QCOMPARE(rig.panel->countText(), QStringLiteral("1 connected"));
        // Disconnecting one TV leaves the other connected.
        QVERIFY(rig.door.isOpen());
        rig.choose(QStringLiteral("tv-door"), QStringLiteral("tvMenuDisconnect"));
        QVERIFY(rig.door.waitClosed());
        // With the last TV gone the panel puts up its empty notice in place of rows.
        QVERIFY(rig.window.findChild<QLabel*>(QStringLiteral("tvDisplaysEmpty")) != nullptr);
        QCOMPARE(rig.panel->countText(), QStringLiteral("0 connected"));
    }

    // The row menu's last entry, the one that ends the TV's link, is drawn in red.
    void disconnectIsTheMenusRedEntry()
    {
        PanelRig rig;
        QWidget* row = rig.panel->rowOf(QStringLiteral("tv-hall"));
        QVERIFY(row != nullptr);
        // The menu is really popped up through the row's button, because the colour can only be
        // judged from a drawn picture.
        const tarvex::test::PoppedMenu seen
            = tarvex::test::popMenu(row->findChild<QAbstractButton*>(QStringLiteral("tvRowMenu")));
        QVERIFY(seen.opened);
        QCOMPARE(seen.texts.last(), QStringLiteral("Disconnect"));
        int red = 0;
        for (int y = 0; y < seen.picture.height(); ++y) {
            for (int x = 0; x < seen.picture.width(); ++x) {
                const QColor pixel = seen.picture.pixelColor(x, y);
                // A pixel counts when its red is strong and both other channels stay below half.
                // White or grey text has all three channels about equal and does not count, while
                // a colour such as (255, 82, 82) does.
                red += pixel.red() > 0xD0 && pixel.green() < 0x80 && pixel.blue() < 0x80 ? 1 : 0;
            }
        }
        // A minimum of more than 20 pixels keeps a few stray coloured edge pixels from passing for
        // a red entry.
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
    }

    // The event is broadcast, so it must reach the TV with a number and the one without alike.
    void relayCompleteReachesEveryTv()
    {
        PanelRig rig;
        rig.server.tvSessions().broadcastRelayComplete(3);
        for (TvTestClient* tv : { &rig.hall, &rig.door }) {
            const int at = tv->waitForType(QStringLiteral("relay_event"));
            QVERIFY(at >= 0);
            // The whole frame is compared as text, which fixes its keys, their order and the relay
            // number, and fails on any extra field.
            QCOMPARE(QString::fromStdString(tv->frames().at(at).dump()),
                QStringLiteral("{\"type\":\"relay_event\",\"event\":\"relay_complete\",\"relay\":3}"));
        }
    }
};

TARVEX_TEST_MAIN(tst_TvDisplaysPanel)
#include "tst_tv_displays_panel.moc"
