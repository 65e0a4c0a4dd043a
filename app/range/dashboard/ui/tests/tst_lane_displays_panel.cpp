/*
 * Opens the dashboard's panel of lane displays over a display link, connects client tablets to it
 * and checks both what the operator sees and what the tablets are sent. Each case builds a rig,
 * opens the panel through its app bar button and finds rows by tablet id. Rows follow the link's
 * registry, and questions and sheets are overlays on the navigator. Both change while the event
 * loop runs, so results are mostly waited for rather than read at once. Kicks, moves and test
 * shots are followed from the button through the dialog to the JSON frame on the tablet.
 */
#include "range/dashboard/test_shot_tracker.h"
#include "range/dashboard/ui/dashboard_app_bar.h"
#include "range/dashboard/ui/dashboard_operations.h"
#include "range/dashboard/ui/lane_displays_panel.h"
#include "range/dashboard/ui/range_dashboard_screen.h"
#include "range/dashboard/ui/tests/operations_dashboard_rig.h"
#include "range/display_link/lane_display_registry.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include "tests/support/app_window.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/lane_tablet_client.h"
#include "tests/support/picture_characters.h"
#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::range;
using tarvex::test::LaneTabletClient;
using tarvex::test::waitUntil;

namespace
{

// The dashboard over the real display link, and tablets on loopback.
struct TabletPanelRig : range::test::OperationsDashboardRig {
    // Owns the clients that connect() hands out as plain pointers. Those stay good while the
    // vector grows, because it moves the unique_ptrs and not the clients.
    std::vector<std::unique_ptr<LaneTabletClient>> tablets;

    // The window for test shot answers is handed on to the base rig, so a case that needs another
    // length can set it before the dashboard exists.
    explicit TabletPanelRig(int testShotWindowMs = 6000)
        : OperationsDashboardRig(QSize(1280, 800), testShotWindowMs)
    {
        for (int lane : { 5, 12, 13 }) {
            f.lanes.addOrUpdateLane(lane);
        }
        // Lane 13 is left unconnected, which makes it the offline lane that the lane picker shows
        // but does not let the operator choose.
        f.lanes.setLaneConnected(5, true);
        f.lanes.setLaneConnected(12, true);
        open();
    }

    // Returns once the tablet's first lane_snapshot is in, so the link has taken it on by then.
    // Null when the port cannot be opened or no snapshot comes, and the client is then dropped.
    // The tablet's row may appear later still, which is why callers wait for the row as well.
    LaneTabletClient* connect(int lane, const QString& id)
    {
        auto tablet = std::make_unique<LaneTabletClient>(lane, id);
        if (!tablet->open(f.port())) {
            return nullptr;
        }
        tablet->hello(0);
        if (tablet->waitForType(QStringLiteral("lane_snapshot")) < 0) {
            return nullptr;
        }
        tablets.push_back(std::move(tablet));
        return tablets.back().get();
    }

    // Null when the app bar has no such tool button or the panel does not come up before the wait
    // runs out. The panel is asked for again after the wait, so the wait's own result is not
    // needed.
    LaneDisplaysPanel* openPanel()
    {
        auto* button = qobject_cast<QToolButton*>(screen->appBar()->control(AppBarControl::laneDisplays));
        if (button == nullptr) {
            return nullptr;
        }
        button->click();
        waitUntil([this] { return screen->operations()->laneDisplaysPanel() != nullptr; });
        return screen->operations()->laneDisplaysPanel();
    }

    // Looks up the panel and the row anew at each call, so it gives null once either is gone. A
    // caller that keeps the result while rows may change needs a QPointer. The tablet id is part
    // of the object name, so two tablets in one rig must not share an id.
    QWidget* row(const QString& tabletId) const
    {
        LaneDisplaysPanel* panel = screen->operations()->laneDisplaysPanel();
        return panel ? panel->findChild<QWidget*>(QStringLiteral("laneDisplayRow_") + tabletId) : nullptr;
    }

    // Empty text for a missing row as well as a missing label, so it can be polled while rows come
    // and go.
    QString nameShown(const QString& tabletId) const
    {
        QWidget* found = row(tabletId);
        auto* label = found ? found->findChild<QLabel*>(QStringLiteral("laneDisplayName")) : nullptr;
        return label ? label->text() : QString();
    }

    shell::ModalOverlay* overlay() { return tarvex::test::openOverlay(navigator); }

    // Waits for an overlay that has the named button, not for just any overlay, since one dialog
    // may still be giving way to the next. The overlay is fetched afresh at every poll. False when
    // the button never turns up, so a case fails on its own check and does not press a null
    // button.
    bool click(const QString& name)
    {
        shell::ModalOverlay* open = nullptr;
        waitUntil([&] {
            open = overlay();
            return open && open->findChild<QAbstractButton*>(name);
        });
        auto* button = open ? open->findChild<QAbstractButton*>(name) : nullptr;
        if (button == nullptr) {
            return false;
        }
        button->click();
        return true;
    }
};

} // namespace

// Each case builds its own rig, and with it its own dashboard, link and tablets, so a kick or a
// move in one cannot disturb another. Widgets are found by object name, so a name changed in the
// panel or its dialogs has to be changed here too.
class tst_LaneDisplaysPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The panel's close, sync and test-shot buttons are the kit's painted signs with their names as
    // tooltips, reading on the panel: the range machine's fonts drew the characters as boxes.
    void theButtonsDrawTheKitsSigns()
    {
        TabletPanelRig rig;
        LaneDisplaysPanel* panel = rig.openPanel();
        QVERIFY(panel && panel->isReady());
        // With no tablet connected the sync and test-shot buttons are disabled, and the contrast
        // check below would pass them over.
        QVERIFY(rig.connect(5, QStringLiteral("front")));
        tarvex::test::spinFor(30);
        for (const auto& [name, tip] :
            { std::pair { QStringLiteral("laneDisplaysClose"), QStringLiteral("Close") },
                std::pair { QStringLiteral("laneDisplaysSyncAll"), QStringLiteral("Sync All") },
                std::pair { QStringLiteral("laneDisplaysTestShot"), QStringLiteral("Send Test Shot") } }) {
            auto* button = panel->findChild<QToolButton*>(name);
            QVERIFY2(button != nullptr, qPrintable(name));
            QVERIFY(button->text().isEmpty());
            QVERIFY(!button->icon().isNull());
            QCOMPARE(button->toolTip(), tip);
            // Disabled buttons are not measured, so the contrast is asked only of what the
            // operator can press.
            if (button->isEnabled()) {
                QWidget* window = button->window();
                // The picture is cut from the whole window and not grabbed from the button alone,
                // so it has the panel's real background behind the sign. mapTo gives the button's
                // place in the window's coordinates.
                const QRect area(button->mapTo(window, QPoint(0, 0)), button->size());
                const double ratio = tarvex::test::pictureContrastWithin(
                    window->grab(area).toImage(), QRect(QPoint(0, 0), area.size()));
                QVERIFY2(ratio >= 4.5, qPrintable(name + QLatin1Char(' ') + QString::number(ratio)));
            }
        }
        // Searches the whole panel, not just the three buttons, and the failure lists the
        // characters it found.
        QVERIFY2(tarvex::test::shownPictureCharacters(*panel).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*panel).join(QLatin1Char('|'))));
    }

    void namesEachTabletOfALane()
    {
        TabletPanelRig rig;
        LaneDisplaysPanel* panel = rig.openPanel();
        QVERIFY(panel && panel->isReady());
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("laneDisplaysEmpty")) != nullptr);
        // With nobody to sync or to send a shot to, both actions are off.
        QVERIFY(!panel->findChild<QToolButton*>(QStringLiteral("laneDisplaysSyncAll"))->isEnabled());
        QVERIFY(!panel->findChild<QToolButton*>(QStringLiteral("laneDisplaysTestShot"))->isEnabled());
        LaneTabletClient* first = rig.connect(5, QStringLiteral("front"));
        // Names on a lane go by the order of connecting, so the pauses keep the moments of
        // connecting apart. Going by id would have put back first and given it the plain name.
        QTest::qWait(5);
        QVERIFY(rig.connect(5, QStringLiteral("middle")));
        QTest::qWait(5);
        QVERIFY(rig.connect(5, QStringLiteral("back")));
        QVERIFY(rig.connect(12, QStringLiteral("far")));
        QVERIFY(first);
        QVERIFY(waitUntil([&] { return rig.row(QStringLiteral("back")) != nullptr; }));
        QCOMPARE(rig.nameShown(QStringLiteral("front")), QStringLiteral("Lane05"));
        QCOMPARE(rig.nameShown(QStringLiteral("middle")), QStringLiteral("Lane05a"));
        QCOMPARE(rig.nameShown(QStringLiteral("back")), QStringLiteral("Lane05b"));
        QCOMPARE(rig.nameShown(QStringLiteral("far")), QStringLiteral("Lane12"));
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("laneDisplaysCount"))->text(),
            QStringLiteral("Lane Displays (4)"));
        auto* fresh
            = rig.row(QStringLiteral("front"))->findChild<QLabel*>(QStringLiteral("laneDisplayFreshness"));
        QCOMPARE(fresh->property("plainText").toString(), QStringLiteral("Synced"));

        first->close();
        QVERIFY(waitUntil([&] { return rig.row(QStringLiteral("front")) == nullptr; }));
        // A name is not tied to a tablet: when the first of a lane leaves, those behind it move
        // up, so Lane05a becomes Lane05 and Lane05b becomes Lane05a.
        QCOMPARE(rig.nameShown(QStringLiteral("middle")), QStringLiteral("Lane05"));
        QCOMPARE(rig.nameShown(QStringLiteral("back")), QStringLiteral("Lane05a"));

        // A plain tap opens nothing; a long press opens the tablet's details.
        QWidget* row = rig.row(QStringLiteral("back"));
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, 10));
        // The right outcome is that nothing opens, and there is nothing to wait for in that, so a
        // sheet opened by mistake is given a moment to appear.
        tarvex::test::spinFor(30);
        QVERIFY(rig.overlay() == nullptr);
        QTest::mousePress(row, Qt::LeftButton, {}, QPoint(60, 10));
        // The wait runs the event loop while the button is still down, which lets the press grow
        // long enough. Releasing it any earlier would make it a plain tap.
        QVERIFY(waitUntil([&] { return rig.overlay() != nullptr; }, 2000));
        QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(60, 10));
        shell::ModalOverlay* sheet = rig.overlay();
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("tabletDetailsName"))->text(),
            QStringLiteral("Lane05a"));
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("tabletDetail_TabletID"))->text(),
            QStringLiteral("back"));
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("tabletDetail_Connectedsince"))->text(),
            QStringLiteral("0m ago"));
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("tabletDetail_Signal"))->text(),
            QStringLiteral("unavailable"));
        sheet->dismiss();

        // Closing the panel only clears the flag.
        panel->findChild<QToolButton*>(QStringLiteral("laneDisplaysClose"))->click();
        // The panel goes away some time after the click, so its absence is waited for before the
        // presenter's flag is read.
        QVERIFY(waitUntil([&] { return rig.screen->operations()->laneDisplaysPanel() == nullptr; }));
        QVERIFY(!rig.screen->presenter().showLaneDisplaysPanel());
    }

    // The tablets' answers to a sync check tell the registry's listeners: answers that change nothing a
    // row shows leave the rows, and a press the operator holds on one for its details, as they are.
    void aSyncAnswerThatChangesNoRowLeavesTheRowsAndAHeldPress()
    {
        TabletPanelRig rig;
        LaneDisplaysPanel* panel = rig.openPanel();
        QVERIFY(panel);
        for (const auto& [lane, id] : { std::pair { 5, "front" }, { 5, "back" }, { 12, "far" } }) {
            QVERIFY(rig.connect(lane, QString::fromLatin1(id)));
        }
        QVERIFY(waitUntil([&] { return rig.row(QStringLiteral("far")) != nullptr; }));
        // QPointers, so that a row deleted and built again shows up as null. A plain pointer would
        // dangle, and could even equal a new row placed at the same address.
        const QPointer<QWidget> front = rig.row(QStringLiteral("front"));
        const QPointer<QWidget> far = rig.row(QStringLiteral("far"));
        // The press goes down before the sync is asked for and is let go only when the details are
        // open, so a row rebuilt in between would lose it.
        QTest::mousePress(front, Qt::LeftButton, {}, QPoint(4, front->height() / 2));
        // Counts the registry's notices. Without it the case could also pass because no listener
        // had been told anything.
        QSignalSpy told(rig.f.link->registry(), &LaneDisplayRegistry::changed);
        panel->findChild<QToolButton*>(QStringLiteral("laneDisplaysSyncAll"))->click();
        // Three things must have happened before the rows are looked at: every tablet was asked,
        // every client in the registry has an acknowledged number, and at least one notice went
        // out. Checked sooner, the rows might be unchanged merely because the answers were not in
        // yet.
        QVERIFY(waitUntil([&] {
            return std::all_of(rig.tablets.begin(), rig.tablets.end(),
                       [](const auto& tablet) {
                           return tablet->countOfType(QStringLiteral("sync_check")) > 0;
                       })
                && std::all_of(rig.f.link->registry()->clients().begin(),
                    rig.f.link->registry()->clients().end(),
                    [](const LaneDisplayClientPtr& client) { return client->lastAckedSeq.has_value(); })
                && told.count() >= 1;
        }));
        // A row dropped with deleteLater lives on until the event loop gets to it. Carrying out
        // these deletions now makes such a row null for the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(front && far);
        // Being alive is not enough: the panel must still be showing these same widgets under
        // their tablets' names.
        QCOMPARE(rig.row(QStringLiteral("front")), front.data());
        QCOMPARE(rig.row(QStringLiteral("far")), far.data());
        // The press held through the answers still opens the tablet's details.
        QVERIFY(waitUntil([&] {
            shell::ModalOverlay* open = rig.overlay();
            return open && open->findChild<QWidget*>(QStringLiteral("tabletDetailsSheet"));
        }));
        QTest::mouseRelease(front, Qt::LeftButton, {}, QPoint(4, front->height() / 2));
        QCOMPARE(rig.overlay()->findChild<QLabel*>(QStringLiteral("tabletDetailsName"))->text(),
            QStringLiteral("Lane05"));

        // A change a row shows still shows.
        QVERIFY(rig.f.link->registry()->reassignLaneDisplay(QStringLiteral("far"), 13));
        // The move went straight to the registry and not through the picker, so the offline lane
        // 13 could be its goal.
        QVERIFY(waitUntil([&] { return rig.nameShown(QStringLiteral("far")) == QStringLiteral("Lane13"); }));
        // The row is looked up again and not taken from the pointer kept above, as this change may
        // have put a new widget in its place.
        QCOMPARE(rig.row(QStringLiteral("far"))->property("lane").toInt(), 13);
        QCOMPARE(
            rig.row(QStringLiteral("far"))->findChild<QLabel*>(QStringLiteral("laneDisplayBadge"))->text(),
            QStringLiteral("13"));
    }

    void theRowButtonsReadOnTheApplicationsLook()
    {
        TabletPanelRig rig;
        // The application's own look, which fills every button orange unless it says otherwise.
        rig.navigator.setStyleSheet(shell::darkStyleSheet());
        QVERIFY(rig.openPanel());
        QVERIFY(rig.connect(5, QStringLiteral("looks")));
        QVERIFY(waitUntil([&] { return rig.row(QStringLiteral("looks")) != nullptr; }));
        tarvex::test::spinFor(50);
        // The stylesheet's orange, written out here. If the application's button fill changes,
        // this must follow, or the check below would pass without proving anything.
        const QColor appFill(0xFF, 0x6B, 0x35);
        for (const QString& name :
            { QStringLiteral("laneDisplayKick"), QStringLiteral("laneDisplayReassign") }) {
            auto* button = rig.row(QStringLiteral("looks"))->findChild<QPushButton*>(name);
            QVERIFY(button != nullptr);
            // Taken at half width but only 3 below the top, away from the text in the middle. The
            // differences of the three channels are added up: a dark grey of 0x20 in each would be
            // 223 + 75 + 21 = 319 away from the orange, well over the 60 asked for.
            const QColor fill = button->grab().toImage().pixelColor(button->width() / 2, 3);
            // Outlined: the panel shows through, not the filled look under the coloured text.
            QVERIFY2(qAbs(fill.red() - appFill.red()) + qAbs(fill.green() - appFill.green())
                        + qAbs(fill.blue() - appFill.blue())
                    > 60,
                qPrintable(name + QStringLiteral(" ") + fill.name()));
        }
    }

    void kicksATabletAfterTheQuestion()
    {
        TabletPanelRig rig;
        QVERIFY(rig.openPanel());
        // The order of connecting matters: kept comes first and is Lane05, which makes kicked
        // Lane05a, the name the question must give.
        LaneTabletClient* kept = rig.connect(5, QStringLiteral("kept"));
        LaneTabletClient* kicked = rig.connect(5, QStringLiteral("kicked"));
        QVERIFY(kept && kicked);
        QVERIFY(waitUntil([&] { return rig.row(QStringLiteral("kicked")) != nullptr; }));

        // Cancel keeps it.
        rig.row(QStringLiteral("kicked"))
            ->findChild<QPushButton*>(QStringLiteral("laneDisplayKick"))
            ->click();
        QVERIFY(waitUntil([&] { return rig.overlay() != nullptr; }));
        QCOMPARE(rig.overlay()->findChild<QLabel*>(QStringLiteral("kickTabletDialogText"))->text(),
            QStringLiteral("Lane05a will be disconnected. It will auto-reconnect unless the operator removes "
                           "it from the network."));
        QVERIFY(rig.click(QStringLiteral("kickTabletDialogCancel")));
        // A kick sent by mistake gets time to arrive before its absence is counted.
        tarvex::test::spinFor(50);
        QCOMPARE(kicked->countOfType(QStringLiteral("kick")), 0);

        rig.row(QStringLiteral("kicked"))
            ->findChild<QPushButton*>(QStringLiteral("laneDisplayKick"))
            ->click();
        // No separate wait for the dialog is needed, since click() polls until the button is
        // there.
        QVERIFY(rig.click(QStringLiteral("kickTabletDialogConfirm")));
        QVERIFY(kicked->waitForType(QStringLiteral("kick")) >= 0);
        // The whole frame is compared as text, so an added field, another order of fields or a
        // different reason fails here.
        QCOMPARE(QString::fromStdString(kicked->framesOfType(QStringLiteral("kick")).first().dump()),
            QStringLiteral(R"({"type":"kick","reason":"kicked by admin"})"));
        // The connection must close after the kick frame, and the row must be gone within a second
        // of that. The other tablet on the same lane must get no kick and stay connected.
        QVERIFY(kicked->waitClosed());
        QVERIFY(waitUntil([&] { return rig.row(QStringLiteral("kicked")) == nullptr; }, 1000));
        QCOMPARE(kept->countOfType(QStringLiteral("kick")), 0);
        QVERIFY(kept->isOpen());
    }

    void reassignsThroughTheLanePicker()
    {
        TabletPanelRig rig;
        QVERIFY(rig.openPanel());
        LaneTabletClient* mover = rig.connect(5, QStringLiteral("mover"));
        LaneTabletClient* other = rig.connect(5, QStringLiteral("other"));
        QVERIFY(mover && other);
        QVERIFY(waitUntil([&] { return rig.row(QStringLiteral("mover")) != nullptr; }));
        // Opens the picker from the tablet's row and waits for its sheet. It is called twice, as
        // the first sheet is cancelled, and finds the row afresh each time.
        const auto reassign = [&] {
            rig.row(QStringLiteral("mover"))
                ->findChild<QPushButton*>(QStringLiteral("laneDisplayReassign"))
                ->click();
            return waitUntil([&] {
                return rig.overlay()
                    && rig.overlay()->findChild<QWidget*>(QStringLiteral("moveLaneDisplaySheet"));
            });
        };

        // The sheet: every lane, the current one and the offline one not selectable.
        QVERIFY(reassign());
        shell::ModalOverlay* sheet = rig.overlay();
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("laneMoveTitle"))->text(),
            QStringLiteral("Move Lane05 to:"));
        QVERIFY(sheet->findChild<QPushButton*>(QStringLiteral("laneMoveTile13")) != nullptr);
        sheet->findChild<QPushButton*>(QStringLiteral("laneMoveTile13"))->click();
        sheet->findChild<QPushButton*>(QStringLiteral("laneMoveTile5"))->click();
        tarvex::test::spinFor(30);
        // The same overlay is still the open one, so neither click closed the sheet or brought up
        // the question.
        QCOMPARE(rig.overlay(), sheet);
        QVERIFY(rig.click(QStringLiteral("laneMoveCancel")));
        tarvex::test::spinFor(50);
        QVERIFY(rig.overlay() == nullptr);

        // The tablet already holds the lane_snapshot from its connecting. Clearing the frames
        // makes the positions found below belong to this move.
        mover->clearFrames();
        QVERIFY(reassign());
        QVERIFY(rig.click(QStringLiteral("laneMoveTile12")));
        QVERIFY(waitUntil([&] {
            return rig.overlay()
                && rig.overlay()->findChild<QWidget*>(QStringLiteral("reassignTabletDialog"));
        }));
        QCOMPARE(rig.overlay()->findChild<QLabel*>(QStringLiteral("reassignTabletDialogText"))->text(),
            QStringLiteral("Reassign Lane05 from Lane 05 → Lane 12?"));
        QVERIFY(rig.click(QStringLiteral("reassignTabletDialogConfirm")));
        // waitForType gives the frame's position in frames(), negative when none came, so it must
        // be checked before it is used as an index.
        const int moved = mover->waitForType(QStringLiteral("reassign_lane"));
        QVERIFY(moved >= 0);
        QCOMPARE(QString::fromStdString(mover->frames()[moved].dump()),
            QStringLiteral(R"({"type":"reassign_lane","new_lane":12})"));
        // The search starts behind the reassign_lane frame: if that is frame 0, it starts at 1.
        // Only a snapshot that follows the order to move can therefore count as the new lane's.
        const int snapshot = mover->waitForType(QStringLiteral("lane_snapshot"), 5000, moved + 1);
        QVERIFY(snapshot > moved);
        QCOMPARE(jsonInt(mover->frames()[snapshot], "lane"), 12);
        // It shares lane 5 with the mover and must not be told to move along.
        QCOMPARE(other->countOfType(QStringLiteral("reassign_lane")), 0);
        // The row moves to lane 12's place, after lane 5's.
        QVERIFY(
            waitUntil([&] { return rig.nameShown(QStringLiteral("mover")) == QStringLiteral("Lane12"); }));
        QCOMPARE(rig.row(QStringLiteral("mover"))->property("lane").toInt(), 12);
        // This tablet was Lane05a while the mover was there; alone on lane 5 it takes the plain
        // name.
        QCOMPARE(rig.nameShown(QStringLiteral("other")), QStringLiteral("Lane05"));
    }

    // The lane picker opens at 60 % of the window and is dragged by its handle between 40 % and 90 %;
    // dragged well below its least it closes with no lane. Each drag is a share of the window, up
    // negative; the share it ends at, or none when the sheet closed.
    void theLanePickerIsDraggedBetweenItsLeastAndMostHeight_data()
    {
        // A share of 0.0 marks the row in which the sheet closes, since no open sheet can have it.
        QTest::addColumn<QList<double>>("drags");
        QTest::addColumn<double>("share");
        QTest::newRow("opens at 60 %") << QList<double> {} << 0.6;
        QTest::newRow("up a little") << QList<double> { -0.1 } << 0.7;
        // 0.6 + 0.5 would be 1.1 of the window, so the sheet is held at its most.
        QTest::newRow("up stops at 90 %") << QList<double> { -0.5 } << 0.9;
        // 0.6 - 0.3 = 0.3 is below the least height but not far enough to close, so the sheet
        // settles at 0.4. The last row's drag goes all the way to 0.6 - 0.6 = 0 and does close it.
        QTest::newRow("down stops at 40 %") << QList<double> { 0.3 } << 0.4;
        // 0.6 + 0.2 - 0.1 = 0.7: the second drag goes on from where the first one ended, not from
        // the opening height.
        QTest::newRow("drags add up") << QList<double> { -0.2, 0.1 } << 0.7;
        QTest::newRow("down past 40 % closes") << QList<double> { 0.6 } << 0.0;
    }

    void theLanePickerIsDraggedBetweenItsLeastAndMostHeight()
    {
        QFETCH(QList<double>, drags);
        QFETCH(double, share);
        TabletPanelRig rig;
        QVERIFY(rig.openPanel());
        LaneTabletClient* mover = rig.connect(5, QStringLiteral("mover"));
        QVERIFY(mover);
        QVERIFY(waitUntil([&] { return rig.row(QStringLiteral("mover")) != nullptr; }));
        rig.row(QStringLiteral("mover"))
            ->findChild<QPushButton*>(QStringLiteral("laneDisplayReassign"))
            ->click();
        // A drag may close the sheet and delete it. The QPointer then reads null, which ends the
        // loop, where a plain pointer would dangle.
        QPointer<shell::ModalOverlay> sheet;
        QVERIFY(waitUntil([&] {
            sheet = rig.overlay();
            return sheet && sheet->findChild<QWidget*>(QStringLiteral("moveLaneDisplaySheet"));
        }));
        // The overlay's full height is what the shares are measured against; the part that the
        // handle resizes is its surface().
        const int window = sheet->height();
        for (const double drag : drags) {
            auto* handle = sheet->findChild<QWidget*>(QStringLiteral("laneMoveHandle"));
            QVERIFY(handle && handle->isVisible());
            const QPoint at = handle->rect().center();
            // Down is positive on the screen, so a drag of -0.1 with a window 800 high moves the
            // pointer up by 80.
            const QPoint to = at + QPoint(0, qRound(drag * window));
            QTest::mousePress(handle, Qt::LeftButton, {}, at);
            QTest::mouseMove(handle, to);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
            // The sheet resizes or closes while the event loop runs, so it gets a turn before the
            // pointer is tested.
            tarvex::test::spinFor(30);
            if (!sheet) {
                break;
            }
        }
        // An exact comparison will do, as the 0.0 comes straight from the table and is not
        // computed.
        if (share == 0.0) {
            QVERIFY(waitUntil([&] { return rig.overlay() == nullptr; }));
            QCOMPARE(mover->countOfType(QStringLiteral("reassign_lane")), 0);
            return;
        }
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->surface()->height(), qRound(share * window));
        // The surface keeps its lower edge on the window's, so a drag moves only its top.
        QCOMPARE(sheet->surface()->geometry().bottom(), sheet->rect().bottom());
        // Whatever its height, its lanes still answer.
        QVERIFY(rig.click(QStringLiteral("laneMoveTile12")));
        QVERIFY(waitUntil([&] {
            return rig.overlay()
                && rig.overlay()->findChild<QWidget*>(QStringLiteral("reassignTabletDialog"));
        }));
    }

    void reportsTheTabletsThatDrewATestShot()
    {
        // The dashboard's own window: the two answers go out only once both tablets have read the
        // shot, and on a busy machine that took longer than a shortened window, which then closed
        // before the answers were in.
        TabletPanelRig rig(TestShotTracker::kWindowMs);
        LaneDisplaysPanel* panel = rig.openPanel();
        QVERIFY(panel);
        LaneTabletClient* quick = rig.connect(5, QStringLiteral("quick"));
        LaneTabletClient* slow = rig.connect(5, QStringLiteral("slow"));
        QVERIFY(quick && slow);
        auto* send = panel->findChild<QToolButton*>(QStringLiteral("laneDisplaysTestShot"));
        // The button comes on only after the panel has learned of a tablet, and a click on a
        // disabled button does nothing.
        QVERIFY(waitUntil([&] { return send->isEnabled(); }));
        send->click();
        QVERIFY(waitUntil([&] {
            return rig.overlay()
                && rig.overlay()->findChild<QWidget*>(QStringLiteral("testShotConfirmDialog"));
        }));
        QCOMPARE(rig.overlay()->findChild<QLabel*>(QStringLiteral("testShotConfirmBody"))->text(),
            QStringLiteral("Test shot will:\n  • Render at center of target (10.9 / X)\n  • Show TEST SHOT "
                           "badge (red, unmissable)\n"
                           "  • Auto-clear from all tablets after 5 sec\n  • NOT count in any score / series "
                           "/ database"));
        QVERIFY(rig.click(QStringLiteral("testShotSend")));
        QVERIFY(quick->waitForType(QStringLiteral("test_shot")) >= 0);
        QVERIFY(slow->waitForType(QStringLiteral("test_shot")) >= 0);
        QCOMPARE(jsonInt(quick->framesOfType(QStringLiteral("test_shot")).first(), "lane"), 5);
        // The two times lie on either side of the 200 ms border, so each line of the results gets
        // one tablet.
        quick->sendJson(Json { { "type", "test_ack" }, { "lane", 5 }, { "rendered_at_ms", 150 } });
        slow->sendJson(Json { { "type", "test_ack" }, { "lane", 5 }, { "rendered_at_ms", 250 } });
        QVERIFY(waitUntil([&] {
            return rig.overlay() && rig.overlay()->findChild<QLabel*>(QStringLiteral("testShotResultsTitle"));
        }));
        QLabel* title = rig.overlay()->findChild<QLabel*>(QStringLiteral("testShotResultsTitle"));
        QLabel* lines = rig.overlay()->findChild<QLabel*>(QStringLiteral("testShotResultsLines"));
        // The sheet can come up before both answers are in, so its title is polled until it counts
        // two. The lines are read only after that.
        QVERIFY(waitUntil(
            [&] { return title->text() == QStringLiteral("Test shot results — 2 / 1 tablets responded"); }));
        QCOMPARE(lines->text(),
            QStringLiteral(
                "  OK 1 tablets rendered in < 200 ms\n  WARNING: 1 tablets rendered slowly (> 200 ms)"));

        // After the window an answer changes nothing.
        TestShotTracker* tracker = rig.screen->operations()->testShotTracker();
        // Asks the tracker whether its window is over and does not sleep for a fixed time. The
        // limit is the window and 5000 ms more, for a slow machine.
        QVERIFY(waitUntil([&] { return !tracker->isRunning(); }, TestShotTracker::kWindowMs + 5000));
        quick->sendJson(Json { { "type", "test_ack" }, { "lane", 5 }, { "rendered_at_ms", 20 } });
        // The late answer gets time to arrive, so the unchanged count and title mean that it was
        // left out and not merely still on its way.
        tarvex::test::spinFor(100);
        QCOMPARE(tracker->responded(), 2);
        QCOMPARE(title->text(), QStringLiteral("Test shot results — 2 / 1 tablets responded"));
        QVERIFY(rig.click(QStringLiteral("testShotDone")));
    }

    void matchesItsReferencePicture()
    {
        TabletPanelRig rig;
        LaneDisplaysPanel* panel = rig.openPanel();
        QVERIFY(panel);
        // These two tablets on two lanes are what the reference picture shows, so other lanes or
        // another number of tablets need a new picture.
        QVERIFY(rig.connect(5, QStringLiteral("ref-a")));
        QVERIFY(rig.connect(12, QStringLiteral("ref-b")));
        QVERIFY(waitUntil([&] { return rig.row(QStringLiteral("ref-b")) != nullptr; }));
        tarvex::test::spinFor(50);
        // Carries out the layout requests still waiting, so the picture is not taken between the
        // adding of a row and its being put in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Empty text means the pictures match; otherwise it is the reason, which becomes the
        // failure message.
        const QString why = tarvex::test::referencePictureMismatch(
            panel->grab().toImage(), tarvex::test::testDataPath(QStringLiteral("lane_displays_panel.png")));
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
};

TARVEX_TEST_MAIN(tst_LaneDisplaysPanel)
#include "tst_lane_displays_panel.moc"
