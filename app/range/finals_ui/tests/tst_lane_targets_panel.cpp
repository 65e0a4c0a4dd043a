/*
 * Checks the panel of small targets that shows each finalist's recent shots, at three levels: the
 * values worked out for one tile, the live panel over a running session, and whole pictures of it.
 * The helpers build an engine state by hand; PanelRig stores it as a snapshot, resumes a session
 * from it and lays the panel over that session. Shots then enter through the session rig, while
 * lane connection, sighters and headbands come from the optional services given to the panel. What
 * a service does not supply must be left out of the tile or lane view and not shown as an error.
 */
#include "competition/finals/finals_snapshot.h"
#include "range/controller/lane_manager.h"
#include "range/display_link/ui/lane_headband_chip.h"
#include "range/finals_ui/finals_lane_view.h"
#include "range/finals_ui/lane_target_tile.h"
#include "range/finals_ui/lane_targets_panel.h"
#include "range/finals_ui/stage_pips.h"
#include "shell/service_locator.h"
#include "shell/ui/modal_overlay.h"
#include "target/ui/faces/painter_factory.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "competition/finals/tests/finals_session_rig.h"
#include "console_palette.h"
#include "finals_screen_rig.h"
#include "range/controller/tests/controller_fixture.h"
#include "tests/support/event_loop.h"
#include "tests/support/picture_compare.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_registry.h"
#include "tests/support/test_runner.h"

namespace lane_targets_panel_test
{

using tarvex::finals::FinalsEngineState;
using tarvex::finals::FinalsLaneShot;
using tarvex::finals::FinalsLaneState;
using tarvex::finals::FinalsStage;
using tarvex::range::finals_ui::LaneTargetInputs;
using tarvex::range::finals_ui::LaneTargetsPanel;
using tarvex::range::finals_ui::LaneTargetsServices;
using tarvex::range::finals_ui::LaneTargetTile;
using tarvex::range::finals_ui::PipMark;

// Shot n of every finalist: 10.n (n taken below ten), a little off centre.
FinalsLaneShot nthShot(int n, bool dnf = false)
{
    // The values follow from n alone, so expected texts can be read off the shot count: 13 shots
    // end on 10.3, and 30 end on 10.0 because n is taken modulo 10. Across, the shots step through
    // -1.8 to 1.8. A DNF keeps the default score and position and just carries its flag.
    FinalsLaneShot shot;
    if (!dnf) {
        shot.s = 10.0 + (n % 10) / 10.0;
        shot.x = (n % 5) * 0.9 - 1.8;
        shot.y = 1.5 - (n % 4) * 0.8;
    }
    shot.d = dnf;
    return shot;
}

// A finalist with the given number of shots, numbered from 1. The nth shot is the same for
// everyone, so two finalists with equally many shots also have equal totals, which the shoot-off
// tests use for their ties. lastDnf turns the last shot into a DNF and has no effect when there
// are no shots.
FinalsLaneState finalist(int lane, int shots, bool lastDnf = false)
{
    FinalsLaneState f;
    f.lane = lane;
    f.name = QStringLiteral("Finalist %1").arg(lane);
    f.startRank = lane;
    for (int n = 1; n <= shots; ++n) {
        f.shots.append(nthShot(n, lastDnf && n == shots));
    }
    // The total is stored beside the shots and does not follow them, so a test that changes a
    // score afterwards has to work it out again.
    f.cumulative = tarvex::finals::cumulativeOf(f.shots);
    return f;
}

// Wraps finalists in an engine state that fits the stage, so tests need to set no more than what
// they are about. An empty armed list means that no window is open.
FinalsEngineState stateOf(FinalsStage stage, const QList<FinalsLaneState>& entries, QList<int> armed = {})
{
    FinalsEngineState state;
    state.stage = stage;
    state.entries = entries;
    state.armedLanes = std::move(armed);
    // Sighting counts as closed in every stage apart from setup and presentation.
    state.sightingClosed = stage != FinalsStage::setup && stage != FinalsStage::presentation;
    // -1 stands for "nobody counted yet". It is needed because 0 shots is a real minimum that a
    // later finalist must not replace.
    int fewest = -1;
    for (const FinalsLaneState& f : entries) {
        // Eliminated finalists have stopped shooting; counting them would hold the shot number
        // back for the whole final.
        if (!f.eliminated && (fewest < 0 || f.shots.size() < fewest)) {
            fewest = int(f.shots.size());
        }
    }
    // The shot number is that of the slowest finalist still in: 7, 6, 5 and 6 shots give 5. With
    // nobody left, the -1 becomes 0.
    state.shotNumber = std::max(0, fewest);
    return state;
}

// One letter for each pip, so a whole row compares as a word: G is fired, R is a DNF and o is
// still to come. "GGGoo" is three shots of five.
QString pipText(const QList<PipMark>& marks)
{
    QString text;
    for (PipMark mark : marks) {
        text += mark == PipMark::fired ? QLatin1Char('G')
            : mark == PipMark::dnf     ? QLatin1Char('R')
                                       : QLatin1Char('o');
    }
    return text;
}

tarvex::training::Shot rangeSighter(double score, double x, double y)
{
    tarvex::training::Shot shot = tarvex::range::finals_ui::test::sighterShot(score, x, y);
    // The time is derived from the score, so sighters with different scores get different times:
    // 10.1 comes 400 ms after 9.7.
    shot.timestamp = QDateTime::fromMSecsSinceEpoch(1767261600000 + qint64(score * 1000));
    return shot;
}

// A real session over a real database, resumed from a stored state, and the panel over it.
struct PanelRig {
    // The order of these members matters: the session rig is built on the three above it, so they
    // have to outlive it.
    tarvex::finals::test::FinalsFixture fx;
    tarvex::finals::test::RangeRecord range;
    std::shared_ptr<tarvex::finals::test::ManualFinalsClock> clock
        = std::make_shared<tarvex::finals::test::ManualFinalsClock>();
    std::unique_ptr<tarvex::finals::test::SessionRig> rig;
    // Points at the service that the rig owns and does not keep it alive.
    std::shared_ptr<tarvex::finals::FinalsSessionService> session;
    std::unique_ptr<QWidget> window;
    LaneTargetsPanel* panel = nullptr;

    PanelRig()
    {
        rig = std::make_unique<tarvex::finals::test::SessionRig>(fx, clock, range);
        rig->service->setConfirmGateEnabled(false);
        // The empty deleter leaves the service to the rig, while the panel still gets the shared
        // pointer it asks for.
        session = std::shared_ptr<tarvex::finals::FinalsSessionService>(rig->service.get(), [](auto*) {});
    }

    ~PanelRig()
    {
        // The panel goes first because it uses the session, then the pointer to the service, and
        // last the rig that owns the service. Dropping the rig earlier would leave the panel with
        // a dangling session.
        window.reset();
        session.reset();
        rig.reset();
    }

    // Stores the state as a running final with its entries and snapshot, then resumes from it as
    // after a restart. Returns true when resume reports no error text. The ids are fixed, so a rig
    // is meant to hold one final.
    bool resumeWith(const FinalsEngineState& state, const QString& weapon = QStringLiteral("airRifle10m"))
    {
        tarvex::finals::Final f = tarvex::finals::newFinal(QStringLiteral("c1"), weapon);
        f.id = QStringLiteral("f1");
        f.status = tarvex::finals::FinalsStatus::running;
        fx.db->insert(QStringLiteral("finals"), tarvex::finals::finalToMap(f));
        // The rows hold name, lane and rank; shots, stage and eliminations are in the snapshot
        // alone. Both are filled from the same state, so they agree.
        for (const FinalsLaneState& one : state.entries) {
            tarvex::finals::FinalsEntry e
                = tarvex::finals::newFinalsEntry(f.id, one.name, tarvex::finals::QualSource::issfElectronic);
            e.id = QStringLiteral("f1-e%1").arg(one.lane);
            e.startRank = one.startRank;
            e.lane = one.lane;
            e.qualScore = 600.0;
            fx.db->insert(QStringLiteral("finals_entries"), tarvex::finals::finalsEntryToMap(e));
        }
        tarvex::finals::FinalsSessionSnapshot snapshot;
        snapshot.engine = state;
        // Waited for, because resume reads the snapshot back from the database.
        fx.await(fx.repo->saveSnapshot(f.id, tarvex::finals::sessionSnapshotText(snapshot)));
        return rig->resume(f.id).isEmpty();
    }

    // Call it after resumeWith. The window is larger than the panel because a tapped tile opens
    // its lane view in the window, and the tests look for the view there. The panel belongs to the
    // window.
    LaneTargetsPanel* open(LaneTargetsServices services = {}, QSize size = QSize(380, 1000))
    {
        window = std::make_unique<QWidget>();
        window->setPalette(tarvex::range::finals_ui::test::consolePalette());
        window->setAutoFillBackground(true);
        window->resize(1280, 1000);
        panel = new LaneTargetsPanel(session, std::move(services), window.get());
        // Placed by hand, without a layout, so that tile sizes and the reference pictures depend
        // on the given size alone.
        panel->setGeometry(QRect(QPoint(0, 0), size));
        window->show();
        QTest::qWait(10);
        return panel;
    }

    // Null for a lane without a tile, such as that of an eliminated finalist.
    LaneTargetTile* tile(int lane) const { return panel->tileForLane(lane); }
};

} // namespace lane_targets_panel_test

using namespace lane_targets_panel_test;

// The first test calls the calculation directly; the others go through a panel, most of them with
// a PanelRig opened on a stored state.
class tst_LaneTargetsPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row sets a stage, a shot count and the window, and expects how the shots split into
    // shown and hidden, then the pips and the text. The text is the latest shot's score, so it may
    // come from a hidden shot.
    void aTileShowsTheShotsOfTheStage_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("shots");
        QTest::addColumn<bool>("lastDnf");
        QTest::addColumn<bool>("windowOpen");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<QString>("pips");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        // Stages and tones travel as plain ints, which test columns take without registering the
        // enums.
        const int blue = int(tarvex::range::finals_ui::ShotTextTone::blue);
        const int red = int(tarvex::range::finals_ui::ShotTextTone::red);
        const int grey = int(tarvex::range::finals_ui::ShotTextTone::grey);
        const int series1 = int(FinalsStage::series1);
        const int series2 = int(FinalsStage::series2);
        const int singles = int(FinalsStage::singles);
        const int medal = int(FinalsStage::medalMatch);
        QTest::newRow("series 1 before the first shot")
            << series1 << 0 << false << true << false << 0 << 0 << "ooooo"
            << "—" << blue;
        // Five pips for a series of five: three fired and two waiting.
        QTest::newRow("series 1 after three") << series1 << 3 << false << true << false << 3 << 0 << "GGGoo"
                                              << "10.3" << blue;
        // The five shots of series 1 are hidden, which leaves shots 6 and 7 on the face.
        QTest::newRow("series 2 with seven shots numbers from 6")
            << series2 << 7 << false << true << false << 2 << 5 << "GGooo"
            << "10.7" << blue;
        // An open window clears the face for the coming shot: all 12 are hidden and the pip waits,
        // while the text still shows shot 12, a 10.2.
        QTest::newRow("shot 13's window open, not fired yet")
            << singles << 12 << false << true << false << 0 << 12 << "o"
            << "10.2" << blue;
        QTest::newRow("shot 13 fired in the open window")
            << singles << 13 << false << true << false << 1 << 12 << "G"
            << "10.3" << blue;
        // A missed shot still takes its place: it counts as shown, its pip is red and the text
        // says DNF.
        QTest::newRow("shot 13 filled as DNF") << singles << 13 << true << false << false << 1 << 12 << "R"
                                               << "DNF" << red;
        // Same shots and armed lanes as in the "not fired yet" row, but a pause counts as no open
        // window, so shot 12 stays on the face and 11 are hidden.
        QTest::newRow("paused with the window armed")
            << singles << 12 << false << true << true << 1 << 11 << "G"
            << "10.2" << blue;
        // Between windows the last shot remains: of 23, number 23 is shown and 22 are hidden.
        QTest::newRow("between windows of the medal match")
            << medal << 23 << false << false << false << 1 << 22 << "G"
            << "10.3" << blue;
        // With 30 shots the hidden count stops at 24 and not at 29, and still just the last shot
        // is drawn.
        QTest::newRow("numbering is held to 24 hidden")
            << medal << 30 << false << false << false << 1 << 24 << "G"
            << "10.0" << blue;
        // Before the match there are no pips and the text counts sighters. Without a registry that
        // count is 0.
        QTest::newRow("presentation without a registry")
            << int(FinalsStage::presentation) << 0 << false << false << false << 0 << 0 << ""
            << "0 sighters" << grey;
        // Once the final is complete the face is empty and has no pips, but the last score, 10.4
        // for shot 24, remains.
        QTest::newRow("complete") << int(FinalsStage::complete) << 24 << false << false << false << 0 << 24
                                  << ""
                                  << "10.4" << blue;
    }

    void aTileShowsTheShotsOfTheStage()
    {
        QFETCH(int, stage);
        QFETCH(int, shots);
        QFETCH(bool, lastDnf);
        QFETCH(bool, windowOpen);
        QFETCH(bool, paused);
        QFETCH(int, shown);
        QFETCH(int, hidden);
        QFETCH(QString, pips);
        QFETCH(QString, text);
        QFETCH(int, tone);
        // Finalist 1 as given; the others one shot behind, as shotNumber counts the slowest.
        QList<FinalsLaneState> entries { finalist(1, shots, lastDnf), finalist(2, std::max(0, shots - 1)) };
        if (stage == int(FinalsStage::singles) && shots == 12) {
            // For the open window of shot 13 both finalists need 12 shots. One shot behind, the
            // other would pull the shot number down to 11, and the window would then be that of
            // shot 12.
            entries[1] = finalist(2, 12);
        }
        FinalsEngineState state = stateOf(
            static_cast<FinalsStage>(stage), entries, windowOpen ? QList<int> { 1, 2 } : QList<int> {});
        state.isPaused = paused;
        // The null stands for no lane registry. Without one a lane's connection is unknown, and it
        // must not be shown as offline.
        const LaneTargetInputs in = tarvex::range::finals_ui::laneTargetInputs(
            state, state.entries.at(0), tarvex::training::EventType::airRifle10m, nullptr);
        QCOMPARE(in.stageShots.size(), shown);
        QCOMPARE(in.drawnShots.size(), shown);
        QCOMPARE(in.hiddenCount, hidden);
        QCOMPARE(pipText(in.pips), pips);
        QCOMPARE(in.shotText, text);
        QCOMPARE(int(in.shotTone), tone);
        QVERIFY(!in.offline);
        if (shown > 0) {
            // The face's shots are the last ones fired, in order.
            QCOMPARE(in.drawnShots.last().decimalScore, state.entries.at(0).shots.last().s);
        }
    }

    // The finalists are stored out of lane order, with lane 4 eliminated, so the result shows that
    // the panel both sorts by lane and leaves out those who are gone.
    void thePanelHoldsTheFinalistsStillInByLane()
    {
        PanelRig r;
        QList<FinalsLaneState> entries { finalist(3, 5), finalist(1, 5), finalist(4, 5), finalist(2, 5) };
        entries[2].eliminated = true;
        entries[2].finalRank = 8;
        QVERIFY(r.resumeWith(stateOf(FinalsStage::series2, entries)));
        r.open();
        QCOMPARE(r.panel->findChild<QLabel*>(QStringLiteral("laneTargetsCaption"))->text(),
            QStringLiteral("LANE TARGETS"));
        QList<int> lanes;
        for (LaneTargetTile* tile : r.panel->tiles()) {
            lanes.append(tile->lane());
        }
        QCOMPARE(lanes, (QList<int> { 1, 2, 3 }));
        // An eliminated finalist has no tile at all, not an empty one.
        QVERIFY(!r.tile(4));
        // Two columns, 8 apart, each tile 0.82 as wide as high.
        const QRect first = r.tile(1)->geometry();
        const QRect second = r.tile(2)->geometry();
        QCOMPARE(second.top(), first.top());
        // QRect::right() is the last pixel inside, hence the extra 1 when a gap is measured: a
        // tile ending at pixel 99 and one starting at 108 are 8 apart.
        QCOMPARE(second.left() - first.right() - 1, 8);
        // Sizes are whole pixels, so the ratio can miss 0.82 slightly; 0.02 allows for that.
        QVERIFY2(qAbs(first.width() / double(first.height()) - 0.82) < 0.02,
            qPrintable(QStringLiteral("%1x%2").arg(first.width()).arg(first.height())));
        QCOMPARE(r.tile(3)->geometry().top() - first.bottom() - 1, 8);
    }

    // A shot must change the existing tile and not build a new one. The guarded pointer and the
    // comparison with tile(1) would both reveal a replacement.
    void aShotInTheOpenWindowUpdatesItsTileInPlace()
    {
        PanelRig r;
        QVERIFY(r.resumeWith(stateOf(FinalsStage::singles, { finalist(1, 12), finalist(2, 12) }, { 1, 2 })));
        r.open();
        const QPointer<LaneTargetTile> one = r.tile(1);
        QCOMPARE(one->statusIcon(), LaneTargetTile::StatusIcon::armed);
        // Green frames a lane whose window is open.
        QCOMPARE(one->borderColour(), QColor(0x4c, 0xaf, 0x50));
        QCOMPARE(pipText(one->pips()->marks()), QStringLiteral("o"));
        // Shot 13 is awaited, so the 12 earlier shots are off the face.
        QCOMPARE(one->inputs().drawnShots.size(), 0);

        r.rig->shot(1, 10.6);
        QVERIFY(one);
        QCOMPARE(r.tile(1), one.data());
        QCOMPARE(pipText(one->pips()->marks()), QStringLiteral("G"));
        QCOMPARE(one->findChild<QLabel*>(QStringLiteral("tileShot"))->text(), QStringLiteral("10.6"));
        QCOMPARE(one->inputs().drawnShots.size(), 1);
        // The new shot goes on the face and the hidden count stays 12: 13 shots in all, one of
        // them drawn.
        QCOMPARE(one->inputs().hiddenCount, 12);
        QVERIFY(one->findChild<QWidget*>(QStringLiteral("pip_singles_0")));
        // The other finalist has not fired: its pip waits.
        QCOMPARE(pipText(r.tile(2)->pips()->marks()), QStringLiteral("o"));
        // Finalist 2 still shows shot 12, so a shot on one lane does not touch another.
        QCOMPARE(r.tile(2)->findChild<QLabel*>(QStringLiteral("tileShot"))->text(), QStringLiteral("10.2"));
    }

    // Lanes 1 and 2 are tied after 12 shots, while lane 3 stands above them. The tied tiles wait
    // for an extra shot; the third keeps its last score and takes no part.
    void aShootOffTileWaitsForItsShot()
    {
        PanelRig r;
        QList<FinalsLaneState> entries { finalist(1, 12), finalist(2, 12), finalist(3, 12) };
        entries[2].shots.last().s = 10.9;
        // The last shot was raised from 10.2 to 10.9, so the total is worked out again; otherwise
        // lane 3 would still be level with the other two.
        entries[2].cumulative = tarvex::finals::cumulativeOf(entries[2].shots);
        FinalsEngineState state = stateOf(FinalsStage::shootOff, entries, { 1, 2 });
        state.shootOff = tarvex::finals::ShootOffState();
        state.shootOff->tiedLanes = { 1, 2 };
        state.pendingEliminationAfter = 12;
        QVERIFY(r.resumeWith(state));
        r.open();
        LaneTargetTile* tied = r.tile(1);
        QCOMPARE(tied->statusIcon(), LaneTargetTile::StatusIcon::shootOff);
        QVERIFY(tied->showsShootOffBadge());
        QCOMPARE(tied->borderColour(), QColor(0xe5, 0x39, 0x35));
        QCOMPARE(tied->borderWidth(), 1.5);
        // The dash says that no shoot-off shot has come yet. The score of shot 12 is not shown
        // here, as it could be taken for the shoot-off result.
        QCOMPARE(tied->findChild<QLabel*>(QStringLiteral("tileShot"))->text(), QStringLiteral("SO —"));
        QCOMPARE(pipText(tied->pips()->marks()), QStringLiteral("o"));
        QCOMPARE(tied->pips()->keyAt(0), QStringLiteral("pip_shootOff_0"));

        r.rig->shot(1, 10.4);
        // The shoot-off shot replaces the dash and is the one shot on the face.
        QCOMPARE(tied->findChild<QLabel*>(QStringLiteral("tileShot"))->text(), QStringLiteral("SO 10.4"));
        QCOMPARE(pipText(tied->pips()->marks()), QStringLiteral("G"));
        QCOMPARE(tied->inputs().drawnShots.size(), 1);

        LaneTargetTile* out = r.tile(3);
        QCOMPARE(out->statusIcon(), LaneTargetTile::StatusIcon::idle);
        QVERIFY(!out->showsShootOffBadge());
        QCOMPARE(out->findChild<QLabel*>(QStringLiteral("tileShot"))->text(), QStringLiteral("10.9"));
        QVERIFY(out->pips()->marks().isEmpty());
        // No pips and an empty face, although the score label keeps 10.9: the lane is not being
        // waited for.
        QVERIFY(out->inputs().drawnShots.isEmpty());
    }

    void aDisconnectedTargetShowsOfflineAtOnce()
    {
        // Declared before the panel's rig, so the lane registry is still there when the panel
        // goes.
        tarvex::range::test::ControllerFixture range;
        tarvex::test::FakeTarget& one = range.addTarget(1, 41);
        tarvex::test::FakeTarget& two = range.addTarget(2, 42);
        QVERIFY(range.registerTarget(one, QStringLiteral("Lane 01"), 1));
        QVERIFY(range.registerTarget(two, QStringLiteral("Lane 02"), 2));
        PanelRig r;
        QVERIFY(
            r.resumeWith(stateOf(FinalsStage::series1, { finalist(1, 2), finalist(2, 2), finalist(3, 2) })));
        // Lanes 1 and 2 have a connected target, and lane 3 was never registered.
        LaneTargetsServices services;
        services.lanes = &range.controller->lanes();
        r.open(services);
        QCOMPARE(r.tile(2)->nameText(), QStringLiteral("Finalist 2"));
        QCOMPARE(r.tile(2)->statusIcon(), LaneTargetTile::StatusIcon::idle);
        // A lane the registry does not know counts as offline.
        QCOMPARE(r.tile(3)->nameText(), QStringLiteral("OFFLINE — Finalist 3"));

        two.closeClient();
        // The closed connection is noticed through the event loop, so the first check retries; the
        // ones after it can compare directly.
        QTRY_COMPARE(r.tile(2)->nameText(), QStringLiteral("OFFLINE — Finalist 2"));
        QCOMPARE(r.tile(2)->statusIcon(), LaneTargetTile::StatusIcon::offline);
        QCOMPARE(r.tile(2)->borderColour(), QColor(0xe5, 0x39, 0x35));
        QCOMPARE(r.tile(2)->findChild<QLabel*>(QStringLiteral("tileLane"))->styleSheet(),
            QStringLiteral("color: #e53935;"));
        // Losing lane 2 must leave its neighbour as it was.
        QCOMPARE(r.tile(1)->nameText(), QStringLiteral("Finalist 1"));
    }

    // A headband reading belongs to one lane, so it may appear on that lane's tile and no other.
    void aFinalistsTileShowsTheLanesHeadband()
    {
        PanelRig r;
        QVERIFY(
            r.resumeWith(stateOf(FinalsStage::series1, { finalist(1, 2), finalist(2, 2), finalist(3, 2) })));
        tarvex::range::LaneBiometricsHub hub;
        // Reported before the panel opens, so the tile has to pick up the reading the hub already
        // holds and cannot rely on a later update. A battery of 15 is low enough for the alert.
        hub.onLaneBiometrics(
            Json { { "lane", 2 }, { "focus", 64.0 }, { "battery", 15 }, { "ecg_on", false } });
        LaneTargetsServices services;
        services.biometricsHub = &hub;
        r.open(services);
        auto* chip = r.tile(2)->findChild<tarvex::range::LaneHeadbandChip*>();
        QVERIFY(chip && chip->isVisible());
        QVERIFY(chip->batteryAlertShown());
        // Lane 1 has a chip too, but it stays hidden without a reading.
        QVERIFY(r.tile(1)->findChild<tarvex::range::LaneHeadbandChip*>()->isHidden());
        QVERIFY(chip->onTap);
        hub.dispose();
    }

    // Sighters are not part of the session's snapshot; they come from the lane registry. Without
    // it the count is 0 and the tile still does not call the lane offline.
    void thePresentationShowsTheRangesSighters_data()
    {
        QTest::addColumn<bool>("registry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("offline");
        QTest::newRow("with the lane registry") << true << "2 sighters" << false;
        QTest::newRow("without one") << false << "0 sighters" << false;
    }

    void thePresentationShowsTheRangesSighters()
    {
        QFETCH(bool, registry);
        QFETCH(QString, text);
        QFETCH(bool, offline);
        tarvex::range::LaneManager lanes;
        for (int lane : { 1, 2 }) {
            lanes.addOrUpdateLane(lane, QStringLiteral("127.0.0.%1").arg(lane));
        }
        // One sighter is there before the panel opens and one follows after it, so "2 sighters"
        // covers both the first reading and the live update.
        lanes.addShot(1, rangeSighter(9.7, 1.0, 2.0), true);
        PanelRig r;
        QVERIFY(r.resumeWith(stateOf(FinalsStage::presentation, { finalist(1, 0), finalist(2, 0) })));
        LaneTargetsServices services;
        if (registry) {
            services.lanes = &lanes;
        }
        r.open(services);
        lanes.addShot(1, rangeSighter(10.1, -0.5, 0.4), true);
        LaneTargetTile* tile = r.tile(1);
        QCOMPARE(tile->findChild<QLabel*>(QStringLiteral("tileShot"))->text(), text);
        QCOMPARE(tile->inputs().offline, offline);
        // In the presentation there is no fixed number of shots to wait for, so the row of pips is
        // hidden.
        QVERIFY(tile->pips()->isHidden());
        const int drawn = registry ? 2 : 0;
        QCOMPARE(tile->inputs().drawnShots.size(), drawn);
        tarvex::target::BasicFaceOptions options;
        options.paperTint = true;
        // The expected face carries the sighting mark, as the shots on it do not count; the match
        // face in the next test is built without it.
        options.sightingMark = true;
        const auto expected = tarvex::target::targetFaceFor(
            tarvex::training::EventType::airRifle10m, tile->inputs().drawnShots, tile->faceZoom(), options);
        // Compares the painter's settings with one built here from the tile's own shots and zoom,
        // so a wrong event or option shows without comparing pixels.
        QVERIFY(!tile->facePainter()->differsFrom(*expected));
    }

    void theWeaponPicksTheFace_data()
    {
        QTest::addColumn<QString>("weapon");
        QTest::addColumn<int>("event");
        QTest::newRow("air rifle") << "airRifle10m" << int(tarvex::training::EventType::airRifle10m);
        // A weapon name that matches no event falls back to the air pistol face, so the tile still
        // has a target to draw.
        QTest::newRow("a weapon of no event") << "crossbow" << int(tarvex::training::EventType::airPistol10m);
    }

    void theWeaponPicksTheFace()
    {
        QFETCH(QString, weapon);
        QFETCH(int, event);
        PanelRig r;
        // The weapon is stored as free text in the final's row, which is how an unknown name can
        // reach the panel.
        QVERIFY(r.resumeWith(stateOf(FinalsStage::series1, { finalist(1, 4), finalist(2, 4) }), weapon));
        r.open();
        LaneTargetTile* tile = r.tile(1);
        QCOMPARE(int(tile->inputs().event), event);
        tarvex::target::BasicFaceOptions options;
        options.paperTint = true;
        const auto expected = tarvex::target::targetFaceFor(static_cast<tarvex::training::EventType>(event),
            tile->inputs().drawnShots, tile->faceZoom(), options);
        QVERIFY(!tile->facePainter()->differsFrom(*expected));
    }

    void theZoomSwitchReachesTilesAndTheLaneView()
    {
        PanelRig r;
        QList<FinalsLaneState> entries { finalist(1, 3), finalist(2, 3) };
        // Pulled in to a fifth, so x stays within 0.36 of the centre where it could reach 1.8.
        // Such a tight group gives automatic zoom a reason to enlarge the face.
        for (FinalsLaneShot& shot : entries[0].shots) {
            shot.x *= 0.2;
            shot.y *= 0.2;
        }
        QVERIFY(r.resumeWith(stateOf(FinalsStage::series1, entries, { 1, 2 })));
        r.open();
        QVERIFY(r.tile(1)->faceZoom() > 1.0);
        const int updates = r.tile(1)->faceUpdates();
        r.panel->setAutoZoom(false);
        QVERIFY(!r.panel->autoZoom());
        QCOMPARE(r.tile(1)->faceZoom(), 1.0);
        // Exactly one more update: the switch redraws the face, and does so once.
        QCOMPARE(r.tile(1)->faceUpdates(), updates + 1);
        // The lane view is given the panel's setting, so tile and view do not zoom differently.
        QCOMPARE(r.panel->laneViewInputs(1).autoZoom, false);
    }

    // Both tied lanes fire before the tap, so the view has to pick out the shots of the tapped
    // lane.
    void aTapOpensThatFinalistsLaneView()
    {
        PanelRig r;
        // Lane 3 has 13 shots and the others 12, so the slowest count, and with it the shot
        // number, is 12.
        QList<FinalsLaneState> entries { finalist(1, 12), finalist(2, 12), finalist(3, 13) };
        FinalsEngineState state = stateOf(FinalsStage::shootOff, entries, { 1, 2 });
        state.shootOff = tarvex::finals::ShootOffState();
        state.shootOff->tiedLanes = { 1, 2 };
        QVERIFY(r.resumeWith(state));
        r.open();
        r.rig->shot(2, 9.9);
        r.rig->shot(1, 10.4);
        QTest::mouseClick(r.tile(1), Qt::LeftButton);
        auto* view = r.window->findChild<tarvex::range::finals_ui::FinalsLaneView*>();
        QVERIFY(view);
        const tarvex::range::finals_ui::FinalsLaneViewInputs& in = view->inputs();
        QCOMPARE(in.finalist.lane, 1);
        // Still 12: a shoot-off shot is kept apart and does not lengthen the finalist's own list.
        QCOMPARE(in.finalist.shots.size(), 12);
        QCOMPARE(in.eventType, tarvex::training::EventType::airRifle10m);
        QVERIFY(!in.isPreShooting);
        // In a shoot-off all match shots count as earlier ones, so none is shown and 12 are
        // hidden.
        QVERIFY(in.shownShots.isEmpty());
        QCOMPARE(in.hiddenEarlier, 12);
        // One row, although two shoot-off shots were fired: lane 2's 9.9 is left out. The row also
        // says after which match shot the tie arose.
        QCOMPARE(in.laneShootOffRows.size(), 1);
        QCOMPARE(in.laneShootOffRows.at(0).at("score").get<double>(), 10.4);
        QCOMPARE(in.laneShootOffRows.at(0).at("afterShot").get<int>(), 12);
        // No range controller here: no tools.
        QVERIFY(!in.sendToLane);
        QVERIFY(!in.motorAction);
        QVERIFY(!in.syncAction);
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("laneViewTitle"))->text(),
            QStringLiteral("L1 — Finalist 1"));
    }

    // Each tool appears when the service behind it is present. Sending and motor settings are
    // given here and reconcileLane is not, so the view offers no sync.
    void theToolsFollowTheRangeServices()
    {
        tarvex::range::test::ControllerFixture range;
        tarvex::test::FakeTarget& target = range.addTarget(2, 52);
        QVERIFY(range.registerTarget(target, QStringLiteral("Lane 02"), 2));
        PanelRig r;
        QVERIFY(r.resumeWith(stateOf(FinalsStage::series1, { finalist(1, 1), finalist(2, 1) }, { 1, 2 })));
        LaneTargetsServices services;
        services.lanes = &range.controller->lanes();
        services.sendToLane = [&range](int lane, const tarvex::Json& command) {
            return range.controller->links().sendToLane(lane, command);
        };
        QList<int> motorLanes;
        // Records the lane instead of opening a dialog, so the test can tell which lane was asked
        // for.
        services.motorSettings = [&motorLanes](QWidget*, int lane) { motorLanes.append(lane); };
        r.open(services);
        QTest::mouseClick(r.tile(2), Qt::LeftButton);
        auto* view = r.window->findChild<tarvex::range::finals_ui::FinalsLaneView*>();
        QVERIFY(view);
        QVERIFY(!view->inputs().offline);
        QVERIFY(!view->inputs().syncAction);
        QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("laneViewPaperTest")), Qt::LeftButton);
        // The command crosses a real connection to the fake target, so its arrival is waited for;
        // exactly one may arrive.
        QTRY_COMPARE(target.countReceived(QStringLiteral("{\"TEST\":6}")), 1);
        const QPointer<tarvex::range::finals_ui::FinalsLaneView> watched(view);
        QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("laneViewMotor")), Qt::LeftButton);
        // The button acts on the tapped tile's lane.
        QCOMPARE(motorLanes, QList<int> { 2 });
        // The motor settings open on the console; the view steps aside.
        QTRY_VERIFY(!watched);
        // Lane 1 has no target: its view opens with the tools off.
        QVERIFY(r.panel->laneViewInputs(1).offline);
    }

    // registered() fills the services from the locator and leaves empty what is not registered
    // there, so the panel also works on a console with just part of the range running.
    void theConsoleFindsTheLaneRegistryItself()
    {
        tarvex::shell::ServiceLocator& locator = tarvex::test::registry();
        // The locator is shared by the tests of this process, so it is emptied before use.
        locator.reset();
        LaneTargetsServices none = LaneTargetsServices::registered(tarvex::test::registry());
        QVERIFY(!none.lanes);
        QVERIFY(!none.sendToLane);
        QVERIFY(!none.motorSettings);
        QVERIFY(!none.reconcileLane);

        auto lanes = std::make_shared<tarvex::range::LaneManager>();
        lanes->addOrUpdateLane(2, QStringLiteral("127.0.0.2"));
        locator.registerInstance<tarvex::range::LaneManager>(lanes);
        // No range controller runs: the registry, but no target tools.
        LaneTargetsServices some = LaneTargetsServices::registered(tarvex::test::registry());
        QCOMPARE(some.lanes.data(), lanes.get());
        // Knowing the lanes is not enough to send to them; that takes the range controller.
        QVERIFY(!some.sendToLane);

        PanelRig r;
        QVERIFY(r.resumeWith(stateOf(FinalsStage::series1, { finalist(1, 1), finalist(2, 1) })));
        // The window is not shown: the labels must be right as soon as the panel is built, without
        // a pass of the event loop.
        r.window = std::make_unique<QWidget>();
        r.panel = new LaneTargetsPanel(r.session,
            LaneTargetsServices::registered(tarvex::test::registry()), r.window.get());
        QCOMPARE(r.tile(1)->nameText(), QStringLiteral("OFFLINE — Finalist 1"));
        QCOMPARE(r.tile(2)->nameText(), QStringLiteral("Finalist 2"));
        // The registry reports the change directly, so the tile is compared at once, without a
        // wait.
        lanes->setLaneConnected(2, false);
        QCOMPARE(r.tile(2)->nameText(), QStringLiteral("OFFLINE — Finalist 2"));
        // The panel goes before the services it was built from; the locator is then emptied so
        // that a later test does not find this registry.
        r.window.reset();
        locator.reset();
    }

    // One picture that covers several tiles at once: two, one and no shots of series 2, and a DNF.
    // Lane 4 is missing from the registry, so its tile is offline as well.
    void theConsolesLaneTargetsInSeriesTwo()
    {
        tarvex::range::LaneManager lanes;
        for (int lane : { 1, 2, 3 }) {
            lanes.addOrUpdateLane(lane, QStringLiteral("127.0.0.%1").arg(lane));
        }
        PanelRig r;
        // Series 2 starts at shot 6, so 7, 6 and 5 shots leave two, one and none on the face. The
        // slowest finalist puts the shot number at 5.
        QList<FinalsLaneState> entries { finalist(1, 7), finalist(2, 6), finalist(3, 5),
            finalist(4, 6, true) };
        // A long name, to check that the text is kept within a narrow tile.
        entries[1].name = QStringLiteral("Maximiliane Oberhofer-Lindqvist");
        QVERIFY(r.resumeWith(stateOf(FinalsStage::series2, entries, { 2, 3, 4 })));
        LaneTargetsServices services;
        services.lanes = &lanes;
        // The picture has this fixed size; a change here needs a new reference picture.
        r.open(services, QSize(360, 940));
        QTest::qWait(30);
        const QString mismatch = tarvex::test::referencePictureMismatch(r.panel->grab().toImage(),
            tarvex::test::testDataPath(QStringLiteral("lane_targets_series2.png")));
        // The helper returns an empty text on a match and otherwise says what differs, which
        // becomes the failure message.
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Lanes 1 and 2 are in the shoot-off and lane 5 is not. Lane 2 has fired its 10.4 and lane 1
    // has not, so the picture holds a tile in each of the three states.
    void theConsolesLaneTargetsInAShootOff()
    {
        PanelRig r;
        QList<FinalsLaneState> entries { finalist(1, 12), finalist(2, 12), finalist(5, 12) };
        FinalsEngineState state = stateOf(FinalsStage::shootOff, entries, { 1, 2 });
        state.shootOff = tarvex::finals::ShootOffState();
        state.shootOff->tiedLanes = { 1, 2 };
        QVERIFY(r.resumeWith(state));
        r.open({}, QSize(360, 480));
        r.rig->shot(2, 10.4);
        // Gives the tiles time to settle after the shot before the panel is grabbed.
        QTest::qWait(30);
        const QString mismatch = tarvex::test::referencePictureMismatch(r.panel->grab().toImage(),
            tarvex::test::testDataPath(QStringLiteral("lane_targets_shoot_off.png")));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

TARVEX_TEST_MAIN(tst_LaneTargetsPanel)
#include "tst_lane_targets_panel.moc"
