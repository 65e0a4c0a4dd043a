/*
 * Exercises the parts of the shooting screen one by one: banner, header, series list, shot table,
 * status bar, overlays, dialogs and the watchers that present a mode's result. Widgets are mainly
 * given their inputs directly and then read back through accessors or named child widgets, while
 * timers, network states and coroutines are driven by running the event loop for a bounded time.
 * Callbacks write into locals captured by reference, which the checks then read. The bundled fonts
 * are registered once, ahead of all the tests. The last tests depend on object lifetime, as the
 * watchers hold listeners on modes that may already be destroyed.
 */
#include "lane_display/tests/networked_fixture.h"
#include "lane_display/ui/connection_indicators.h"
#include "lane_display/ui/lane_status_bar.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/mode_result_watchers.h"
#include "lane_display/ui/review_overlays.h"
#include "lane_display/ui/series_shot_list.h"
#include "lane_display/ui/shooting_header_bar.h"
#include "lane_display/ui/shooting_rules.h"
#include "lane_display/ui/shot_table_panel.h"
#include "platform/one_shot_gate.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "solo/views/sensor_reading_tile.h"
#include "solo/views/zero_score_dialog.h"
#include "storage/tests/task_runner.h"
#include "tests/support/event_loop.h"
#include "tests/support/painted_texts.h"
#include "tests/support/picture_characters.h"

#include "tests/support/test_runner.h"
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <optional>

using namespace tarvex::lane_display;
using tarvex::training::EventType;
using tarvex::training::MatchMode;
using tarvex::training::MatchPhase;
using tarvex::training::Shot;

namespace
{

Shot piecesShot(double x, double y, int score, double decimal, bool inner = false)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    shot.decimalScore = decimal;
    shot.isInnerTen = inner;
    return shot;
}

QList<Shot> piecesShots(int count, double decimal = 10.1)
{
    QList<Shot> shots;
    for (int i = 0; i < count; ++i) {
        // Positions run along a line away from the centre, so no two shots coincide. The whole
        // score is the decimal cut down, 10.1 giving 10, and no shot is marked as an inner ten.
        shots.append(piecesShot(0.5 * i, -0.25 * i, static_cast<int>(decimal), decimal));
    }
    return shots;
}

QList<int> slotCounts(const SeriesShotList& list)
{
    QList<int> counts;
    for (const SeriesShotList::Row& row : list.rows()) {
        // Counts slots, filled or empty, so a list without shots still tells how its rows are
        // divided.
        counts.append(static_cast<int>(row.cells.size()));
    }
    return counts;
}

tarvex::Json shootOff(std::optional<int> after, std::optional<int> round, std::optional<double> score)
{
    tarvex::Json entry = tarvex::Json::object();
    // An absent value leaves its key out of the object instead of storing a null, so the list's
    // handling of missing keys is what gets tried.
    if (after) {
        entry["afterShot"] = *after;
    }
    if (round) {
        entry["round"] = *round;
    }
    if (score) {
        entry["score"] = *score;
    }
    return entry;
}

// A mode with one result notifier, of the kind given.
class PiecesResultMode : public LaneModeAdapter
{
public:
    explicit PiecesResultMode(QString kind)
        : m_kind(std::move(kind))
    {
    }
    QString soloModeKey() const override { return m_kind; }
    void attach(SoloModeHost*) override { }
    void stop(SoloModeStopReason) override { }
    // Only records the call; the notifier stays usable afterwards.
    void dispose() override { disposed = true; }
    // Hands out the address of a member, so the pointer is good only as long as this mode exists.
    // The last watcher test relies on that.
    QList<ModeResultNotifier*> resultNotifiers() override { return { &result }; }
    bool isDisposed() const override { return disposed; }

    ModeResultNotifier result;
    bool disposed = false;

private:
    QString m_kind;
};

} // namespace

class tst_ShootingPieces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test, so texts are measured and painted with the
    // bundled fonts throughout.
    void initTestCase() { tarvex::shell::registerBundledFonts(); }

    // The state travels as an int and is cast back in the test. Idle and live expect an empty text
    // with an invalid colour, the look of a banner that has nothing to say.
    void controllerBannerFollowsTheClientState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("idle") << int(LaneDisplayConnState::idle) << QString() << QColor();
        QTest::newRow("live") << int(LaneDisplayConnState::live) << QString() << QColor();
        QTest::newRow("connecting") << int(LaneDisplayConnState::connecting)
                                    << QStringLiteral("Connecting to Controller\u2026")
                                    << QColor(0x18, 0xFF, 0xFF);
        QTest::newRow("reconnecting")
            << int(LaneDisplayConnState::reconnecting)
            << QStringLiteral("DISCONNECTED \u2014 reconnecting\u2026") << QColor(0xFF, 0xC1, 0x07);
        QTest::newRow("offline") << int(LaneDisplayConnState::offline)
                                 << QStringLiteral("CONTROLLER UNREACHABLE") << laneColours::red;
    }

    void controllerBannerFollowsTheClientState()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        const ControllerBanner::Look look
            = ControllerBanner::lookFor(static_cast<LaneDisplayConnState>(state));
        QCOMPARE(look.text, text);
        QCOMPARE(look.colour, colour);
    }

    void controllerBannerShowsALostControllerAndHidesWhenIdle()
    {
        // A port nobody listens on: the client keeps trying.
        QTcpServer probe;
        // Port 0 lets the system pick a free one. Closing the probe right after reading the number
        // leaves a port where a connection is refused at once.
        QVERIFY(probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        const quint16 port = probe.serverPort();
        probe.close();
        tarvex::lane_display::test::TabletDb t;
        LaneDisplayCache cache(*t.db);
        // The client refers to the cache, and the cache to the database, so they are declared in
        // that order and destroyed in reverse. The host, declared later still, takes the banner
        // down before the client goes.
        LaneDisplayWS client(cache, QStringLiteral("ws://127.0.0.1:%1").arg(port), 3, QStringLiteral("Mac-x"),
            tarvex::lane_display::test::quickWsTiming());
        QWidget host;
        host.resize(800, 100);
        auto* banner = new ControllerBanner(&client, &host);
        host.show();
        // Showing the host also shows children that were not explicitly hidden, so being hidden
        // here is the banner's own choice for an idle client.
        QVERIFY(banner->isHidden());
        tarvex::storage::test::run(client.connect());
        // Waits for the state instead of a fixed time, since the refused connection is reported
        // through the event loop. The banner must have followed by the time the state reads
        // reconnecting.
        QVERIFY(tarvex::test::waitUntil(
            [&] { return client.state() == LaneDisplayConnState::reconnecting; }, 3000));
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->text(), QStringLiteral("DISCONNECTED \u2014 reconnecting\u2026"));
        // Closing ends the attempts and returns the client to idle, which has to hide the banner
        // again without any call to it.
        tarvex::storage::test::run(client.close());
        QCOMPARE(client.state(), LaneDisplayConnState::idle);
        QVERIFY(banner->isHidden());
    }

    // The rows fix the edges and the order. Width 1100 is desktop and 1099 is not; 1200x1600 is
    // desktop although it is portrait, so the width is decided first. Below that width portrait
    // means phone, even at 700x1100, and landscape means tablet, even at 500x400.
    void layoutTierFollowsTheDecisionOrder_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<LayoutTier>("tier");
        QTest::newRow("portrait phone") << 599 << 900 << LayoutTier::phone;
        QTest::newRow("landscape phone") << 900 << 599 << LayoutTier::tablet;
        QTest::newRow("desktop edge") << 1100 << 700 << LayoutTier::desktop;
        QTest::newRow("just below desktop") << 1099 << 700 << LayoutTier::tablet;
        QTest::newRow("portrait tablet") << 700 << 1100 << LayoutTier::phone;
        QTest::newRow("large portrait") << 1200 << 1600 << LayoutTier::desktop;
        QTest::newRow("small landscape") << 500 << 400 << LayoutTier::tablet;
    }

    void layoutTierFollowsTheDecisionOrder()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(LayoutTier, tier);
        QCOMPARE(layoutTierFor(width, height), tier);
    }

    void seriesRowsFollowModeAndEvent_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<EventType>("event");
        QTest::addColumn<int>("shots");
        QTest::addColumn<QList<int>>("cells");
        // Round brackets build a list of six entries of value 10. Braces, as in the 10 m final
        // below, would list the values themselves.
        QTest::newRow("match60 air rifle")
            << MatchMode::match60 << EventType::airRifle10m << 0 << QList<int>(6, 10);
        QTest::newRow("match60 standard pistol")
            << MatchMode::match60 << EventType::standardPistol25m << 0 << QList<int>(12, 5);
        QTest::newRow("rapid-fire final")
            << MatchMode::finals << EventType::rapidFire25m << 0 << QList<int>(12, 5);
        QTest::newRow("sports pistol final")
            << MatchMode::finals << EventType::sportsPistol25m << 0 << QList<int>(9, 5);
        // Two rows of five and seven of two make the 24 shots of this final. The 25 m finals above
        // keep rows of five throughout.
        QTest::newRow("10 m final") << MatchMode::finals << EventType::airRifle10m << 0
                                    << QList<int> { 5, 5, 2, 2, 2, 2, 2, 2, 2 };
        // 73 shots need eight rows of ten, as seven hold only 70. Practice has no fixed length
        // here, so the row count follows the shots.
        QTest::newRow("practice with 73 shots")
            << MatchMode::practice << EventType::airPistol10m << 73 << QList<int>(8, 10);
    }

    void seriesRowsFollowModeAndEvent()
    {
        QFETCH(MatchMode, mode);
        QFETCH(EventType, event);
        QFETCH(int, shots);
        QFETCH(QList<int>, cells);
        SeriesShotList list;
        // The inputs are given by position: match shots first, sighting shots second, shoot-off
        // entries last. Adding a field in between shifts the values that follow it in each such
        // call.
        list.setInputs({ piecesShots(shots), {}, event, mode, MatchPhase::match, false, true, 1.0, {} });
        QCOMPARE(slotCounts(list), cells);
        if (shots == 73) {
            // Row 8 holds three shots and seven empty slots.
            const SeriesShotList::Row& last = list.rows().last();
            QCOMPARE(std::count_if(last.cells.begin(), last.cells.end(),
                         [](const SeriesShotList::Slot& slot) { return slot.filled; }),
                3);
        }
    }

    // Every text the series list paints (headers, totals, shot values, empty slots, the current row)
    // reads on what it is drawn on.
    void everySeriesListTextReads_data()
    {
        QTest::addColumn<MatchMode>("mode");
        QTest::addColumn<EventType>("event");
        QTest::addColumn<int>("shots");
        QTest::newRow("match60 air rifle, 25 shots") << MatchMode::match60 << EventType::airRifle10m << 25;
        QTest::newRow("rapid-fire final, 7 shots") << MatchMode::finals << EventType::rapidFire25m << 7;
        QTest::newRow("10 m final, 12 shots") << MatchMode::finals << EventType::airRifle10m << 12;
        QTest::newRow("practice with 73 shots") << MatchMode::practice << EventType::airPistol10m << 73;
    }

    void everySeriesListTextReads()
    {
        QFETCH(MatchMode, mode);
        QFETCH(EventType, event);
        QFETCH(int, shots);
        QWidget window;
        // Gives the list a dark ground to be drawn on, against which its texts are judged.
        window.setStyleSheet(QStringLiteral("background: #0D1117;"));
        window.resize(320, 900);
        auto* list = new SeriesShotList(&window);
        list->setInputs({ piecesShots(shots), {}, event, mode, MatchPhase::match, false, true, 1.0, {} });
        list->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Guards the check below: a list that painted nothing would have no unreadable text and
        // pass for the wrong reason.
        QVERIFY(tarvex::test::paintedTexts(*list).size() >= 6);
        const QStringList faults = tarvex::test::unreadablePaintedTexts(*list);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A current of -1 stands for no highlighted row. With rows of ten, nine shots leave row 0
    // current and the tenth moves it to row 1, where the next shot will land. Sixty fill all six
    // rows, so none is left to highlight.
    void currentRowMovesAfterTheTenthShot_data()
    {
        QTest::addColumn<int>("shots");
        QTest::addColumn<MatchPhase>("phase");
        QTest::addColumn<int>("current");
        QTest::newRow("no shots in the match") << 0 << MatchPhase::match << 0;
        QTest::newRow("nine shots") << 9 << MatchPhase::match << 0;
        QTest::newRow("ten shots") << 10 << MatchPhase::match << 1;
        QTest::newRow("sixty shots") << 60 << MatchPhase::match << -1;
        QTest::newRow("not in the match phase") << 3 << MatchPhase::sighting << -1;
    }

    void currentRowMovesAfterTheTenthShot()
    {
        QFETCH(int, shots);
        QFETCH(MatchPhase, phase);
        QFETCH(int, current);
        SeriesShotList list;
        // The sixty-shot row really passes 61 shots, to see that one beyond the match neither
        // shows nor brings a highlight back.
        list.setInputs({ piecesShots(shots + (shots == 60 ? 1 : 0)), {}, EventType::airRifle10m,
            MatchMode::match60, phase, false, true, 1.0, {} });
        int highlighted = -1;
        for (int j = 0; j < list.rows().size(); ++j) {
            if (list.rows().at(j).current) {
                // Fails on a second highlighted row, so the loop proves that there is at most one
                // besides finding its index.
                QCOMPARE(highlighted, -1);
                highlighted = j;
            }
        }
        QCOMPARE(highlighted, current);
        // A 61st shot is not listed.
        int filled = 0;
        for (const SeriesShotList::Row& row : list.rows()) {
            for (const SeriesShotList::Slot& slot : row.cells) {
                filled += slot.filled ? 1 : 0;
            }
        }
        // Also holds outside the match phase: the row with 3 shots while sighting lists all three,
        // though no row is current.
        QCOMPARE(filled, std::min(shots, 60));
    }

    void shootOffsSitBesideTheirSeries()
    {
        SeriesShotList list;
        // Round 2 is given ahead of round 1 on purpose: the labels below must come out as R1, R2,
        // so the list orders by round and not by arrival.
        const QList<tarvex::Json> entries { shootOff(16, 2, 9.8), shootOff(16, 1, 10.1), shootOff(13, 1, 9.0),
            shootOff(std::nullopt, std::nullopt, std::nullopt) };
        list.setInputs({ piecesShots(16), {}, EventType::airRifle10m, MatchMode::finals, MatchPhase::match,
            true, true, 1.0, entries });
        // Shots 15 and 16 of a final sit in the row with badge 5.
        const SeriesShotList::Row& row = list.rows().at(4);
        QCOMPARE(row.badge, 5);
        // The rows of this final end at shots 5, 10, 12, 14, 16 and so on. An entry after shot 16
        // belongs to the row ending there, at index 4, while 13 ends no row and finds no place
        // beside one.
        QCOMPARE(row.shootOffs.size(), 2);
        QCOMPARE(SeriesShotList::shootOffLabel(row.shootOffs.at(0)), QStringLiteral("R1"));
        QCOMPARE(SeriesShotList::shootOffScore(row.shootOffs.at(0)), QStringLiteral("10.1"));
        QCOMPARE(SeriesShotList::shootOffLabel(row.shootOffs.at(1)), QStringLiteral("R2"));
        QCOMPARE(SeriesShotList::shootOffScore(row.shootOffs.at(1)), QStringLiteral("9.8"));
        // An odd afterShot and a bare entry go to the bottom row.
        QCOMPARE(list.shootOffRow().size(), 2);
        // The bare entry comes second, behind the one after shot 13. Without a round its label
        // falls back to SO, and without a score it shows a dash, not zero.
        QCOMPARE(SeriesShotList::shootOffLabel(list.shootOffRow().at(1)), QStringLiteral("SO"));
        QCOMPARE(SeriesShotList::shootOffScore(list.shootOffRow().at(1)), QStringLiteral("\u2014"));
        for (int j = 0; j < list.rows().size(); ++j) {
            // Shows that no entry was also placed in a row beside the right one.
            QCOMPARE(list.rows().at(j).shootOffs.isEmpty(), j != 4);
        }
    }

    void sightingSectionAndTileColours()
    {
        SeriesShotList list;
        list.setInputs({ {}, {}, EventType::airRifle10m, MatchMode::match60, MatchPhase::preparation, false,
            true, 1.0, {} });
        // Preparation hides the section; sighting shows it even with no shots, the total then
        // being a dash.
        QVERIFY(!list.showsSightingSection());
        list.setInputs({ {}, {}, EventType::airRifle10m, MatchMode::match60, MatchPhase::sighting, false,
            true, 1.0, {} });
        QVERIFY(list.showsSightingSection());
        QCOMPARE(list.sightingTotalText(), QStringLiteral("\u2014"));
        // The first is an inner ten and gets the star. Together they make 10 + 9 = 19 whole and
        // 10.4 + 9.5 = 19.9 in decimals, the total expected below.
        const QList<Shot> sighters { piecesShot(0, 0, 10, 10.4, true), piecesShot(1, 1, 9, 9.5) };
        list.setInputs({ { piecesShot(0, 0, 10, 10.5), piecesShot(0, 0, 10, 10.1) }, sighters,
            EventType::airRifle10m, MatchMode::match60, MatchPhase::sighting, false, true, 1.0, {} });
        QCOMPARE(list.sightingTileTexts(),
            (QStringList { QStringLiteral("10 (10.4)*"), QStringLiteral("9 (9.5)") }));
        QCOMPARE(list.sightingTotalText(), QStringLiteral("19 (19.9)"));
        const SeriesShotList::Row& first = list.rows().first();
        // Neither match shot is marked as an inner ten, so the colour here follows the decimal
        // value: 10.5 is gold and 10.1 green.
        QCOMPARE(first.cells.at(0).colour, laneColours::gold);
        QCOMPARE(first.cells.at(1).colour, laneColours::green);
        // Sums 10 + 10 and 10.5 + 10.1. The next row has no shots and so shows a dash.
        QCOMPARE(first.total, QStringLiteral("20 (20.6)"));
        QCOMPARE(list.rows().at(1).total, QStringLiteral("\u2014"));
        // A narrow compact list keeps the smallest tile.
        QCOMPARE(list.tileSize(150), 20.0);
        QCOMPARE(list.tileHeight(20), 14.0);
        QCOMPARE(SeriesShotList::tileTextSize(20), 8.0);
    }

    void shotTableReadsOneShot_data()
    {
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QString>("score");
        QTest::newRow("decimal") << true << QStringLiteral("10.3");
        QTest::newRow("integer") << false << QStringLiteral("10 (10.3)");
    }

    void shotTableReadsOneShot()
    {
        QFETCH(bool, decimal);
        QFETCH(QString, score);
        ShotTablePanel panel;
        // Braces group the fields of one input value, with the shot list as its first.
        panel.setInputs(
            { { piecesShot(-1.234, 0.5, 10, 10.3, true) }, QStringLiteral("MATCH SHOTS"), decimal, 1.0 });
        QCOMPARE(panel.rows().size(), 1);
        const ShotTablePanel::Row row = panel.rows().first();
        QCOMPARE(row.number, QStringLiteral("#1"));
        QCOMPARE(row.score, score);
        QCOMPARE(row.colour, laneColours::gold);
        QVERIFY(row.bold);
        // Positions carry a sign and two decimals, so -1.234 is cut to -1.23 and a positive 0.5
        // gets its plus.
        QCOMPARE(panel.statistic(QStringLiteral("Windage")), QStringLiteral("-1.23"));
        QCOMPARE(panel.statistic(QStringLiteral("Elevation")), QStringLiteral("+0.50"));
        // One shot has no distance to another or to its own mean point, so both values must come
        // out as zero and not as an invalid number.
        QCOMPARE(panel.statistic(QStringLiteral("Max Spread")), QStringLiteral("0.00"));
        QCOMPARE(panel.statistic(QStringLiteral("Mean Radius")), QStringLiteral("0.00"));
        // The average keeps two decimals in both rows; switching to whole scores changes the row
        // and the last shot, not this.
        QCOMPARE(panel.statistic(QStringLiteral("Average")), QStringLiteral("10.30"));
        QCOMPARE(panel.statistic(QStringLiteral("Last Shot")), score);
    }

    void shotTableListsNewestFirstWithStatistics()
    {
        ShotTablePanel panel;
        // Checked before any setInputs call: a new panel starts in its empty state and already
        // answers for its statistics.
        QVERIFY(panel.showsEmptyState());
        QCOMPARE(panel.statistic(QStringLiteral("Total")), QStringLiteral("\u2014"));
        QList<Shot> shots;
        // Eleven shots on the right and one on the left make the newest differ from the oldest in
        // number, colour and arrow.
        for (int i = 0; i < 11; ++i) {
            shots.append(piecesShot(3.0, 0.0, 9, 9.5));
        }
        shots.append(piecesShot(-3.0, 0.0, 10, 10.1));
        panel.setInputs({ shots, QStringLiteral("SIGHTING SHOTS"), false, 1.0 });
        QVERIFY(!panel.showsEmptyState());
        QCOMPARE(panel.countText(), QStringLiteral("12"));
        QCOMPARE(panel.rows().first().number, QStringLiteral("#12"));
        QCOMPARE(panel.rows().first().colour, laneColours::green);
        QVERIFY(!panel.rows().first().bold);
        // The angle is that of the shot's position: 180 degrees to the left, 0 to the right and,
        // checked at the end, 90 for a shot with positive y.
        QCOMPARE(panel.rows().first().arrowDegrees, 180.0);
        QCOMPARE(panel.rows().last().number, QStringLiteral("#1"));
        QCOMPARE(panel.rows().last().arrowDegrees, 0.0);
        // The sides lie at x = 3 and x = -3, hence 6.00.
        QCOMPARE(panel.statistic(QStringLiteral("Max Spread")), QStringLiteral("6.00"));
        // 11 x 9 + 10 = 109, and 11 x 9.5 + 10.1 = 114.6.
        QCOMPARE(panel.statistic(QStringLiteral("Total")), QStringLiteral("109 (114.6)"));
        QCOMPARE(ShotTablePanel::rowFor(piecesShot(0, 2, 8, 8.0), 1, false).arrowDegrees, 90.0);
    }

    void statisticsSurviveBadPositions()
    {
        // The infinite position still counts as a shot but must stay out of the averages. The
        // windage of +1.00 comes from the second shot alone; counting the first as 0 would give
        // +0.50.
        const ShotStatistics stats
            = shotStatistics({ piecesShot(qInf(), qInf(), 9, 9.1), piecesShot(1, 1, 10, 10.0) });
        QCOMPARE(stats.count, 2);
        QVERIFY(std::isfinite(stats.maxSpread));
        QVERIFY(std::isfinite(stats.meanRadius));
        QCOMPARE(signedMillimetres(stats.windage), QStringLiteral("+1.00"));
    }

    // Placeholder names are kept out of the header. "Lane" and a number is one in any letter case
    // and with any spacing tried here, but further characters, as in "Lanes 7" or "Lane 7b", make
    // it a real name. "Unknown" is matched with its capital only, so "unknown" is shown.
    void headerTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Unknown") << QStringLiteral("Unknown") << false;
        QTest::newRow("Lane 7") << QStringLiteral("Lane 7") << false;
        QTest::newRow("lane7") << QStringLiteral("lane7") << false;
        QTest::newRow("LANE  12") << QStringLiteral("LANE  12") << false;
        QTest::newRow("Lanes 7") << QStringLiteral("Lanes 7") << true;
        QTest::newRow("Lane 7b") << QStringLiteral("Lane 7b") << true;
        QTest::newRow("unknown") << QStringLiteral("unknown") << true;
    }

    void headerTexts()
    {
        QFETCH(QString, name);
        QFETCH(bool, shown);
        ShooterConfig shooter;
        shooter.name = name;
        QCOMPARE(hasRealShooterName(shooter), shown);
        DisplayState state;
        state.shooter = shooter;
        // The 7 here is where the lane label comes from, so it reads LANE 7 whatever the shooter
        // is called.
        state.connection = DisplayConnectionInfo { QStringLiteral("127.0.0.1"), 10901, {}, 7, {} };
        ShootingHeaderBar header({});
        header.setState(state, LayoutTier::desktop);
        // A placeholder leaves the label in place with an empty text, so the lookup works for both
        // outcomes.
        QCOMPARE(
            header.findChild<QLabel*>(QStringLiteral("headerShooterName"))->text(), shown ? name : QString());
        QCOMPARE(header.findChild<QLabel*>(QStringLiteral("headerLane"))->text(), QStringLiteral("LANE 7"));
    }

    void theConnectionSettingsButtonCarriesThePaintedGear()
    {
        bool opened = false;
        // The callback writes to a local by reference; the flag is declared first so that it
        // outlives the header.
        ShootingHeaderBar header({ .onConnectionSettings = [&opened] { opened = true; } });
        auto* gear = header.findChild<QPushButton*>(QStringLiteral("live_gear_button"));
        QVERIFY(gear != nullptr);
        QVERIFY(gear->text().isEmpty());
        QCOMPARE(gear->toolTip(), QStringLiteral("Connection settings"));
        // The icon is compared as painted pixels, so sign, colour and size must all match. The
        // expected one is made at the button's own icon size, since another size would differ
        // through scaling alone.
        QCOMPARE(gear->icon().pixmap(gear->iconSize()).toImage(),
            tarvex::shell::kitIcon(tarvex::shell::KitIcon::gear, laneSurface::text, gear->iconSize().width())
                .pixmap(gear->iconSize())
                .toImage());
        gear->click();
        QVERIFY(opened);
    }

    // Rank 0 and a remaining time of -1 stand for nothing to show and hide their chips. For rank 3
    // the gaps 1.44 and 5.26 are rounded to one decimal and written as deficits, -1.4 and -5.3.
    void positionAndFinalsClockChips_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<double>("gapNext");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<bool>("red");
        QTest::newRow("third, 65 s") << 3 << 1.44 << 65 << QStringLiteral("POS 3 / 12  -1.4 (-5.3)")
                                     << QStringLiteral("1:05 \u00B7 SIGHTING") << false;
        // The gap to the leader is set to 5.26 in this row too, yet rank 1 shows no gaps.
        QTest::newRow("leader, 10 s") << 1 << 0.0 << 10 << QStringLiteral("POS 1 / 12")
                                      << QStringLiteral("0:10 \u00B7 SIGHTING") << true;
        // The clock is urgent at 10 s but no longer at 0, so a run-out clock stays visible without
        // the alarm colour.
        QTest::newRow("0 s is blue again") << 1 << 0.0 << 0 << QStringLiteral("POS 1 / 12")
                                           << QStringLiteral("0:00 \u00B7 SIGHTING") << false;
        QTest::newRow("no clock") << 0 << 0.0 << -1 << QString() << QString() << false;
    }

    void positionAndFinalsClockChips()
    {
        QFETCH(int, rank);
        QFETCH(double, gapNext);
        QFETCH(int, remaining);
        QFETCH(QString, position);
        QFETCH(QString, clock);
        QFETCH(bool, red);
        DisplayState state;
        state.positionRank = rank;
        state.positionTotal = 12;
        state.gapNext = gapNext;
        state.gapLeader = 5.26;
        state.finalsTimerRemaining = remaining;
        // Given in lower case, while the chip is expected to show it in capitals.
        state.finalsTimerLabel = QStringLiteral("sighting");
        ShootingHeaderBar header({});
        header.setState(state, LayoutTier::tablet);
        auto* chip = header.findChild<QLabel*>(QStringLiteral("headerPositionChip"));
        // The header itself is never shown, so isVisible() would be false for any child.
        // isVisibleTo() asks whether the chip would show if the header did.
        QCOMPARE(chip->isVisibleTo(&header), !position.isEmpty());
        if (!position.isEmpty()) {
            QCOMPARE(chip->text(), position);
        }
        auto* clockChip = header.findChild<QLabel*>(QStringLiteral("headerFinalsClock"));
        QCOMPARE(clockChip->isVisibleTo(&header), !clock.isEmpty());
        if (!clock.isEmpty()) {
            QCOMPARE(clockChip->text(), clock);
            QCOMPARE(clockChip->property("urgent").toBool(), red);
        }
    }

    void phaseBadgeNamesPauseFirst()
    {
        // The same phase is asked with and without the pause, so the first answer can come only
        // from the pause flag. A completed match keeps the badge MATCH.
        QCOMPARE(ShootingHeaderBar::phaseBadgeText(true, MatchPhase::sighting), QStringLiteral("PAUSED"));
        QCOMPARE(ShootingHeaderBar::phaseBadgeText(false, MatchPhase::sighting), QStringLiteral("SIGHT"));
        QCOMPARE(ShootingHeaderBar::phaseBadgeText(false, MatchPhase::complete), QStringLiteral("MATCH"));
    }

    void syncIndicatorAges_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("syncing");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // The kit's sign before the words: the tablet's fonts drew the check, warning and turning
        // characters in colour or as empty boxes.
        QTest::addColumn<int>("sign");
        using tarvex::shell::KitIcon;
        QTest::newRow("exactly 10 s") << true << qint64(10000) << false << QStringLiteral("10s ago")
                                      << laneColours::green << int(KitIcon::check);
        // The age is compared in milliseconds but written in whole seconds: 10500 is already over
        // the limit and red, though it reads 10s like the green row above.
        QTest::newRow("10.5 s") << true << qint64(10500) << false << QStringLiteral("10s ago")
                                << laneColours::red << int(KitIcon::warning);
        QTest::newRow("11 s") << true << qint64(11000) << false << QStringLiteral("11s ago")
                              << laneColours::red << int(KitIcon::warning);
        // An age of -1 means no sync time at all, turned into an empty optional in the test. While
        // syncing, the same missing time no longer counts: the row below expects the running text.
        QTest::newRow("never") << true << qint64(-1) << false << QStringLiteral("Not synced")
                               << laneColours::red << int(KitIcon::warning);
        QTest::newRow("syncing") << true << qint64(-1) << true << QStringLiteral("Syncing...")
                                 << QColor(0xFF, 0x98, 0x00) << int(KitIcon::refresh);
        // The indicator hides itself when not connected, and the test returns before it would use
        // the text, colour or sign of this row.
        QTest::newRow("not connected") << false << qint64(1000) << false << QString() << QColor() << -1;
    }

    void syncIndicatorAges()
    {
        QFETCH(bool, connected);
        QFETCH(qint64, ageMs);
        QFETCH(bool, syncing);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        int taps = 0;
        SyncIndicator indicator;
        const qint64 now = 1'000'000;
        // The clock is passed in as a fixed number, so ages are exact and the edge at 10 s does
        // not depend on how fast the test runs.
        indicator.setInputs({ connected, ageMs < 0 ? std::nullopt : std::optional<qint64>(now - ageMs),
            syncing, now, [&taps] { ++taps; } });
        QCOMPARE(indicator.isHidden(), !connected);
        if (!connected) {
            return;
        }
        QCOMPARE(indicator.text(), text);
        QCOMPARE(indicator.colour(), colour);
        auto* sign = indicator.findChild<QLabel*>(QStringLiteral("syncIndicatorSign"));
        // QTEST reads the expected value from the column by name. A QFETCH would need a variable
        // called sign, which the label already is.
        QTEST(sign->property("sign").toInt(), "sign");
        QCOMPARE(sign->pixmap().toImage(),
            tarvex::shell::kitIcon(
                static_cast<tarvex::shell::KitIcon>(sign->property("sign").toInt()), colour, 13)
                .pixmap(13, 13)
                .toImage());
        QCOMPARE(indicator.findChild<QLabel*>(QStringLiteral("syncIndicatorText"))->text(), text);
        indicator.show();
        QTest::mouseClick(&indicator, Qt::LeftButton);
        // A tap while a sync is running must not ask for another one.
        QCOMPARE(taps, syncing ? 0 : 1);
    }

    void statusChipLabelAndTooltip()
    {
        LaneStatusChip chip;
        chip.setInputs({ QStringLiteral("direct"), 4, std::nullopt, std::nullopt, {}, {} });
        // The link's sign is the kit's, drawn before the lane: the tablet's fonts drew the globe and
        // the dish in colour or as empty boxes.
        QCOMPARE(chip.label(), QStringLiteral("L4"));
        QCOMPARE(chip.sign(), tarvex::shell::KitIcon::globe);
        // The label is looked up once and read again after the second setInputs, so the chip has
        // to change it in place and not build a new one.
        auto* sign = chip.findChild<QLabel*>(QStringLiteral("laneStatusChipSign"));
        QCOMPARE(sign->property("sign").toInt(), int(tarvex::shell::KitIcon::globe));
        QVERIFY(!sign->pixmap().isNull());
        QCOMPARE(chip.toolTip().split(QLatin1Char('\n')).size(), 3);
        QCOMPARE(chip.dotColour(), QColor(0x8B, 0x94, 0x9E));
        // Three inputs change at once: the mode is now in capitals, and the address and the 11 are
        // filled in. Sign, dot colour and the number of tooltip lines are all expected to follow,
        // while the lane label stays the same.
        chip.setInputs({ QStringLiteral("DIRECT"), 4, QStringLiteral("127.0.0.1"), 11, {}, {} });
        QCOMPARE(chip.label(), QStringLiteral("L4"));
        QCOMPARE(chip.sign(), tarvex::shell::KitIcon::accessPoint);
        QCOMPARE(sign->property("sign").toInt(), int(tarvex::shell::KitIcon::accessPoint));
        chip.show();
        QVERIFY2(tarvex::test::shownPictureCharacters(chip).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(chip).join(QLatin1Char('|'))));
        QCOMPARE(chip.toolTip().split(QLatin1Char('\n')).size(), 4);
        QCOMPARE(chip.dotColour(), QColor(0xFF, 0x98, 0x00));
    }

    void connectionChoiceRunsTheTappedMode()
    {
        int direct = 0;
        int networked = 0;
        // The direct callback comes first and the networked one second. Both are of the same form,
        // so swapping them would compile and show only in the counts at the end.
        LaneConnectionChoice choice([&direct] { ++direct; }, [&networked] { ++networked; });
        choice.resize(1000, 700);
        choice.show();
        QCOMPARE(choice.findChild<QLabel*>(QStringLiteral("connectionChoiceTitle"))->text(),
            QStringLiteral("Tarvex Lane Display"));
        auto* directCard = choice.findChild<ConnectionModeCard*>(QStringLiteral("directModeCard"));
        auto* networkedCard = choice.findChild<ConnectionModeCard*>(QStringLiteral("networkedModeCard"));
        QVERIFY(!directCard->highlighted());
        // The networked card is the one put forward; exactly one of the two is highlighted.
        QVERIFY(networkedCard->highlighted());
        QCOMPARE(networkedCard->findChild<QLabel*>(QStringLiteral("connectionModeTitle"))->text(),
            QStringLiteral("Networked Mode"));
        // Each card leads with the kit's sign in white: the access point, the globe.
        for (const auto& [card, icon] : { std::pair { directCard, tarvex::shell::KitIcon::accessPoint },
                 std::pair { networkedCard, tarvex::shell::KitIcon::globe } }) {
            auto* mark = card->findChild<QLabel*>(QStringLiteral("connectionModeSign"));
            QVERIFY(mark != nullptr && mark->isVisible());
            QCOMPARE(mark->property("sign").toInt(), int(icon));
            QCOMPARE(mark->pixmap().toImage(),
                tarvex::shell::kitIcon(icon, Qt::white, 56).pixmap(56, 56).toImage());
        }
        QVERIFY2(tarvex::test::shownPictureCharacters(choice).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(choice).join(QLatin1Char('|'))));
        // The description's text is read from a property, which makes the comparison independent
        // of how the label itself formats it.
        QVERIFY(directCard->findChild<QLabel*>(QStringLiteral("connectionModeDescription"))
                    ->property("plainText")
                    .toString()
                    .startsWith(QStringLiteral("Connect straight to a Target via its WiFi.\n\nBest for:")));
        QTest::mouseClick(networkedCard, Qt::LeftButton);
        // Both counters are read after the first tap, so a card that ran the other mode as well
        // would be caught.
        QCOMPARE(networked, 1);
        QCOMPARE(direct, 0);
        QTest::mouseClick(directCard, Qt::LeftButton);
        QCOMPARE(direct, 1);
    }

    // An asked value of -1.0 means that the callback must not be called. The steps are 0.25 in
    // either direction, from 1.25 to 1.0 and from 3.0 to 3.25; at 1.0 and 4.0 the button for going
    // further is disabled. Fit asks for 1.0 from wherever the zoom stands.
    void zoomControlsKeepTheirBounds_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<double>("asked");
        QTest::newRow("out at 1.0") << 1.0 << QStringLiteral("zoomOutButton") << false << -1.0;
        QTest::newRow("out at 1.25") << 1.25 << QStringLiteral("zoomOutButton") << true << 1.0;
        QTest::newRow("in at 3.0") << 3.0 << QStringLiteral("zoomInButton") << true << 3.25;
        QTest::newRow("in at 4.0") << 4.0 << QStringLiteral("zoomInButton") << false << -1.0;
        QTest::newRow("fit") << 2.5 << QStringLiteral("zoomFitButton") << true << 1.0;
    }

    void zoomControlsKeepTheirBounds()
    {
        QFETCH(double, zoom);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        QFETCH(double, asked);
        // Starts at a value no zoom can have, so a press without effect leaves it and matches the
        // rows for disabled buttons.
        double got = -1.0;
        // Only the zoom callback is given; the other three stay empty, as their buttons are not
        // pressed here.
        LaneStatusBar bar({ [&got](double value) { got = value; }, {}, {}, {} });
        LaneStatusBar::Inputs inputs;
        inputs.options.zoom = zoom;
        inputs.phaseLabel = QStringLiteral("MATCH");
        inputs.phaseColour = laneColours::green;
        bar.setInputs(inputs);
        bar.show();
        auto* pressed = bar.findChild<QPushButton*>(button);
        QCOMPARE(pressed->isEnabled(), enabled);
        QTest::mouseClick(pressed, Qt::LeftButton);
        QCOMPARE(got, asked);
        // The bar asks for a zoom and does not take it over itself: after the click the label
        // still shows the value from the inputs.
        QCOMPARE(
            bar.findChild<QLabel*>(QStringLiteral("zoomLevel"))->text(), QString::number(zoom, 'f', 1) + "x");
    }

    void phoneBarHasNoPhaseBadge()
    {
        LaneStatusBar bar({});
        LaneStatusBar::Inputs inputs;
        inputs.phone = true;
        bar.setInputs(inputs);
        // The bar is never shown, so isHidden() is used: it tells whether the badge itself was
        // hidden, apart from the state of its parent.
        QVERIFY(bar.findChild<QWidget*>(QStringLiteral("phaseClockBadge"))->isHidden());
        inputs.phone = false;
        // An empty clock text hides only the text; the badge around it stays. The two are hidden
        // for separate reasons.
        inputs.clockText = QString();
        bar.setInputs(inputs);
        QVERIFY(!bar.findChild<QWidget*>(QStringLiteral("phaseClockBadge"))->isHidden());
        QVERIFY(bar.findChild<QLabel*>(QStringLiteral("phaseClockText"))->isHidden());
    }

    void reshootBannerClearsAfterItsTime()
    {
        int cleared = 0;
        QWidget host;
        host.resize(600, 400);
        // The last argument is the banner's time, set to 60 ms here so that the test need not wait
        // for the normal one.
        ReviewStatusOverlay overlay([&cleared] { ++cleared; }, &host, 60);
        host.show();
        // Held without a shot number, so the text names no shot.
        overlay.setInputs({ true, std::nullopt, std::nullopt });
        QVERIFY(overlay.showsHold());
        QCOMPARE(overlay.holdShotText(), QStringLiteral("Shot under Range Officer review"));
        overlay.setInputs({ false, 12, QStringLiteral("reshoot") });
        QVERIFY(overlay.showsReshootBanner());
        QCOMPARE(
            overlay.bannerText(), QStringLiteral("RESHOOT GRANTED \u2014 shot 12, continue when instructed"));
        QVERIFY(overlay.reshootTimerActive());
        // The same decision again does not restart the timer.
        tarvex::test::spinFor(40);
        overlay.setInputs({ false, 12, QStringLiteral("reshoot") });
        // 40 of the 60 ms have passed, which leaves about 20. A timer restarted by the repeated
        // inputs would need 60 more and miss this limit of 50, so the short wait is what proves
        // that it kept running.
        QVERIFY(tarvex::test::waitUntil([&] { return cleared == 1; }, 50));
        // Another decision takes the overlay away. It must not start the timer either, or the
        // callback would come a second time.
        overlay.setInputs({ false, std::nullopt, QStringLiteral("accept") });
        QVERIFY(!overlay.isVisible());
        QVERIFY(!overlay.reshootTimerActive());
    }

    // The countdown rounds up: 500 ms left reads 1s, and 0s appears only when nothing is left. A
    // lifetime of 0 must still end through the callback, once, like any other.
    void testShotCountsDownOnce_data()
    {
        QTest::addColumn<int>("ttl");
        QTest::addColumn<QString>("first");
        QTest::newRow("five seconds") << 500 << QStringLiteral("Auto-clearing in 1s");
        QTest::newRow("nothing to live") << 0 << QStringLiteral("Auto-clearing in 0s");
    }

    void testShotCountsDownOnce()
    {
        QFETCH(int, ttl);
        QFETCH(QString, first);
        int done = 0;
        TestShotOverlay overlay(
            10.9, ttl, [&done] { ++done; }, nullptr, 5);
        overlay.show();
        QCOMPARE(overlay.scoreText(), QStringLiteral("TEST SHOT \u2014 10.9"));
        QCOMPARE(overlay.countdownText(), first);
        QVERIFY(tarvex::test::waitUntil([&] { return overlay.done(); }, 1000));
        // Runs on past the end, so that a timer left active would get the chance to call back
        // again.
        tarvex::test::spinFor(30);
        QCOMPARE(done, 1);
        QCOMPARE(overlay.remainingMs(), 0);
    }

    void zeroScoreDialogTakesTheFirstTap()
    {
        QWidget host;
        host.resize(700, 600);
        host.show();
        // South, west and the paper fields are left unset. North at 0 is a reading of zero and not
        // a missing one, and the tiles must keep the two apart.
        tarvex::solo::ZeroShotDetails details;
        details.shotNumber = 4;
        details.sighting = true;
        details.x = 1.5;
        details.y = -2.25;
        details.north = 0;
        details.east = 120;
        // The dialog is already up when this call returns and is found in the next line. The task
        // is kept and finishes only once an answer is given.
        auto task = tarvex::solo::askZeroScore(&host, details);
        auto* overlay = host.findChild<tarvex::shell::ModalOverlay*>(QStringLiteral("zeroReviewDialog"));
        QVERIFY(overlay != nullptr);
        // Without this a tap beside the dialog could close it with no decision; the Escape key
        // below is tried for the same reason.
        QVERIFY(!overlay->isBarrierDismissible());
        QCOMPARE(overlay->findChild<QLabel*>(QStringLiteral("zeroScoreTitle"))->text(),
            QStringLiteral("ZERO SCORE \u2014 Shot 4"));
        QVERIFY(overlay->findChild<QLabel*>(QStringLiteral("zeroScoreSightingTag")) != nullptr);
        QCOMPARE(overlay->findChild<QLabel*>(QStringLiteral("zeroScorePosition"))->text(),
            QStringLiteral("Score: 0.0    x: 1.50 mm   y: -2.25 mm"));
        QCOMPARE(overlay->findChild<QLabel*>(QStringLiteral("zeroScorePaper"))->text(),
            QStringLiteral("Paper: \u2014"));
        auto* north
            = overlay->findChild<tarvex::solo::SensorReadingTile*>(QStringLiteral("sensorReadingTile_N"));
        QVERIFY(north->isDead());
        // A reading of 0 marks the sensor as dead, whereas south, without a reading, shows a dash.
        QCOMPARE(north->noteText(), QStringLiteral("SENSOR DEAD"));
        QCOMPARE(overlay->findChild<tarvex::solo::SensorReadingTile*>(QStringLiteral("sensorReadingTile_S"))
                     ->readingText(),
            QStringLiteral("\u2014"));
        QTest::keyClick(overlay, Qt::Key_Escape);
        QVERIFY(!overlay->isFinished());
        auto* reshoot = overlay->findChild<QPushButton*>(QStringLiteral("zeroReviewReshoot"));
        auto* content = overlay->findChild<tarvex::solo::ZeroScoreDialog*>();
        // Must listen before the first click, or an early signal would be missed and the count of
        // one at the end would mean nothing.
        QSignalSpy finished(overlay, &tarvex::shell::ModalOverlay::finished);
        reshoot->click();
        // The second click on the same button and the one on Accept both come after the answer.
        // Neither may change it: the decision stays reshoot and the overlay finishes once.
        reshoot->click();
        overlay->findChild<QPushButton*>(QStringLiteral("zeroReviewAccept"))->click();
        QVERIFY(content == nullptr || content->answered());
        // Runs the event loop until the task has its result. The task is moved in and cannot be
        // used afterwards.
        const auto done = tarvex::storage::test::run(std::move(task));
        QVERIFY(done->done);
        QCOMPARE(done->value.value(), std::optional(tarvex::solo::ZeroReviewDecision::reshoot));
        QCOMPARE(finished.size(), 1);
    }

    void paperSettingTexts()
    {
        // The first field picks the wording and with it the numbers that are read: steps and count
        // when true, milliseconds when false. The numbers of the other kind are 0 here and do not
        // appear.
        QCOMPARE(tarvex::solo::paperSettingText({ true, 0, 3, 2 }),
            QStringLiteral("Birch \u00B7 3 step / 2 count"));
        QCOMPARE(tarvex::solo::paperSettingText({ false, 500, 0, 0 }), QStringLiteral("Alder \u00B7 500 ms"));
    }

    // The rows show which case wins. A match count of -1 means that the target gave no answer.
    // Recovered shots are told even though synced is false and the counts are 12 and 3. The
    // in-sync row has the same unequal counts, so it follows the flag alone.
    void blackBoxTexts_data()
    {
        QTest::addColumn<bool>("synced");
        QTest::addColumn<int>("espMatch");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("text");
        QTest::newRow("silent") << false << -1 << 0 << QStringLiteral("Black Box: target not responding");
        QTest::newRow("recovered") << false << 12 << 2 << QStringLiteral("Black Box: 2 shots recovered");
        QTest::newRow("in sync") << true << 12 << 0
                                 << QStringLiteral(
                                        "Black Box: in sync \u2014 target archive matches this session");
        QTest::newRow("differ") << false << 12 << 0
                                << QStringLiteral("Black Box: counts differ \u2014 target has 12/3");
    }

    void blackBoxTexts()
    {
        QFETCH(bool, synced);
        QFETCH(int, espMatch);
        QFETCH(int, sent);
        QFETCH(QString, text);
        QCOMPARE(blackBoxSyncText({ synced, espMatch, 3, {}, sent }), text);
    }

    void modeResultIsPresentedOnceAndCleared()
    {
        QWidget screen;
        PiecesResultMode mode(QStringLiteral("rankMe"));
        // The watchers ask for the active mode through a callback that reads this variable, so
        // changing it takes effect at the next refresh().
        LaneModeAdapter* active = &mode;
        QList<tarvex::Json> presented;
        // Keeps the presentation open until the test lets it go. It is shared because the callback
        // holds it too.
        auto gate = std::make_shared<tarvex::OneShotGate>();
        ModeResultWatchers watchers(
            &screen, [&active] { return active; },
            [&presented, gate](QWidget*, LaneModeAdapter*, int, tarvex::Json result) -> QCoro::Task<> {
                presented.append(result);
                co_await gate->wait();
            });
        // A result already set when the screen opens is presented once after the frame.
        mode.result.set(tarvex::Json { { "score", 583.7 } });
        watchers.refresh();
        QCOMPARE(watchers.attached(QStringLiteral("rankMe")), &mode);
        // Busy is set at once while the presentation itself waits for a later turn of the event
        // loop, so nothing has been presented yet. Were busy set only then, a second refresh in
        // between could start another one.
        QVERIFY(watchers.busy(QStringLiteral("rankMe")));
        QVERIFY(presented.isEmpty());
        tarvex::test::spinFor(20);
        QCOMPARE(presented.size(), 1);
        // Published again while open: not presented a second time.
        mode.result.set(tarvex::Json { { "score", 590.0 } });
        tarvex::test::spinFor(20);
        QCOMPARE(presented.size(), 1);
        gate->open();
        QVERIFY(tarvex::test::waitUntil([&] { return !watchers.busy(QStringLiteral("rankMe")); }, 500));
        // Finishing the presentation clears the notifier, including the 590.0 published meanwhile.
        // The extra turn below shows that this value is not presented late.
        QVERIFY(!mode.result.value().has_value());
        tarvex::test::spinFor(20);
        QCOMPARE(presented.size(), 1);
        // Another kind takes over: the old adapter's listener goes first.
        PiecesResultMode other(QStringLiteral("catchMe"));
        // Nothing moves until refresh() is called; that call takes the listener off the old mode
        // and puts one on the new.
        active = &other;
        watchers.refresh();
        QCOMPARE(mode.result.listenerCount(), 0);
        QCOMPARE(watchers.attached(QStringLiteral("catchMe")), &other);
        QCOMPARE(watchers.attached(QStringLiteral("rankMe")), nullptr);
        // The second mode is declared after the watchers and so is destroyed before them. Stopping
        // here takes the listener off while the mode is still alive.
        watchers.stop();
        QCOMPARE(other.result.listenerCount(), 0);
    }

    // The lane destroys a mode as it ends it, perhaps in the turn its result was published: the
    // watch reaches it no more, and a next mode made at the same address is a mode of its own.
    void aModeThatLeftIsNeverReachedAgain_data()
    {
        QTest::addColumn<bool>("nextInItsPlace");
        QTest::newRow("ended with its result waiting") << false;
        QTest::newRow("the next mode made where it was") << true;
    }

    void aModeThatLeftIsNeverReachedAgain()
    {
        QFETCH(bool, nextInItsPlace);
        QWidget screen;
        // An optional keeps its value in its own storage, so emplacing again after a reset builds
        // the next mode at the same address without relying on the allocator.
        std::optional<PiecesResultMode> slot;
        slot.emplace(QStringLiteral("rankMe"));
        LaneModeAdapter* active = &*slot;
        QList<LaneModeAdapter*> presentedWith;
        ModeResultWatchers watchers(
            &screen, [&active] { return active; },
            [&presentedWith](QWidget*, LaneModeAdapter* adapter, int, tarvex::Json) -> QCoro::Task<> {
                presentedWith.append(adapter);
                co_return;
            });
        watchers.refresh();
        QCOMPARE(slot->result.listenerCount(), 1);
        // Publishing starts the presentation's way through the event loop. The mode is destroyed
        // before the loop runs again, so what is pending must find out that its mode is gone.
        slot->result.set(tarvex::Json { { "score", 583.7 } });
        // Only the address is kept, for the comparison below; it is not followed after the reset.
        LaneModeAdapter* const ended = &*slot;
        slot.reset();
        active = nullptr;
        if (nextInItsPlace) {
            slot.emplace(QStringLiteral("rankMe"));
            // Makes sure that the case is the one meant: at a different address a plain pointer
            // comparison in the watchers would already tell the modes apart.
            QCOMPARE(static_cast<LaneModeAdapter*>(&*slot), ended);
            active = &*slot;
        }
        watchers.refresh();
        tarvex::test::spinFor(20);
        // Neither the ended mode nor the one in its place may be presented with the old result of
        // 583.7.
        QVERIFY(presentedWith.isEmpty());
        if (!nextInItsPlace) {
            QCOMPARE(watchers.attached(QStringLiteral("rankMe")), nullptr);
            return;
        }
        // The new mode has a listener of its own. Taking it for the old one because of the equal
        // address would leave the count at 0.
        QCOMPARE(slot->result.listenerCount(), 1);
        QCOMPARE(watchers.attached(QStringLiteral("rankMe")), &*slot);
        // A result of the new mode goes the whole way: it is presented once and then cleared, so
        // the earlier ending left nothing blocked.
        slot->result.set(tarvex::Json { { "score", 590.0 } });
        QVERIFY(tarvex::test::waitUntil([&] { return presentedWith.size() == 1; }, 500));
        QVERIFY(tarvex::test::waitUntil([&] { return !slot->result.value().has_value(); }, 500));
        watchers.stop();
        QCOMPARE(slot->result.listenerCount(), 0);
    }

    void championshipRanksShareTies()
    {
        QList<ChampionshipStandingRow> rows;
        const auto row = [](const char* name, double score, int inner) {
            ChampionshipStandingRow r;
            r.name = QString::fromLatin1(name);
            r.score = score;
            r.innerTens = inner;
            return r;
        };
        // C, B and D share a score, and C and B the inner tens as well. C is put in ahead of B, so
        // the order expected below also shows that full ties keep the order of input.
        rows << row("C", 580.0, 20) << row("A", 583.7, 21) << row("B", 580.0, 20) << row("D", 580.0, 19)
             << row("E", 570.0, 5);
        const QList<ChampionshipStandingRow> ranked = rankChampionshipRows(rows);
        QStringList order;
        QList<int> ranks;
        for (const ChampionshipStandingRow& r : ranked) {
            order << r.name;
            ranks << r.rank;
        }
        QCOMPARE(order, (QStringList { "A", "C", "B", "D", "E" }));
        // Rows equal in score and inner tens share a rank, and the next rank skips the places
        // taken: 1, 2, 2, then 4. D has the same score but 19 inner tens against 20, so it stands
        // behind the tie and not in it.
        QCOMPARE(ranks, (QList<int> { 1, 2, 2, 4, 5 }));
        // The last argument asks for whole scores: false keeps one decimal, true writes the total
        // without a fraction.
        QCOMPARE(championshipShotLabel(583.7, 21, false), QStringLiteral("583.7-21x"));
        QCOMPARE(championshipShotLabel(583.0, 21, true), QStringLiteral("583-21x"));
    }
};

TARVEX_TEST_MAIN(tst_ShootingPieces)
#include "tst_shooting_pieces.moc"
