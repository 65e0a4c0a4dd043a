/*
 * Checks the Top 8 board of the TV display at three levels: the free functions for slot geometry
 * and tile identity, the single widgets, and the whole TV fed by a real display link server. The
 * widget tests set entries, shots or timers directly and read back texts, colours and opacities.
 * The end-to-end tests send rankings as JSON through the server and wait for the view to change,
 * because delivery runs through the event loop. They keep pointers to tiles and empty slots across
 * updates, so that equality afterwards shows that a widget was moved and not rebuilt.
 */
#include "tv/ui/tv_top8_clock_badge.h"
#include "tv/ui/tv_top8_empty_slot_tile.h"
#include "tv/ui/tv_top8_shot_list.h"
#include "tv/ui/tv_top8_shot_list_row.h"
#include "tv/ui/tv_top8_tile.h"
#include "tv/ui/tv_top8_view.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/dark_theme.h"
#include "tests/support/event_loop.h"
#include "tests/support/painted_texts.h"
#include "tv/ui/tests/tv_display_rig.h"
#include "tv/ui/tv_mini_target_face.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using namespace tarvex::tv;
using tarvex::Json;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// The horizontal position follows from the value, so 10.6 lies at x = 0.6 and 9.0 at x = -1.0. The
// whole score is cut, not rounded: 10.6 gives 10. Whether it is an inner ten is the caller's
// choice and does not follow from the value.
TvShot top8Shot(double value, bool inner = false)
{
    TvShot shot;
    shot.x = value - 10.0;
    shot.y = 0.3;
    shot.decimalScore = value;
    shot.score = static_cast<int>(value);
    shot.isInnerTen = inner;
    return shot;
}

// Unlike top8Shot, this derives the inner ten from the value: 10.5 and above counts, 10.4 does
// not.
Json shotJson(double value, double x)
{
    return Json { { "x", x }, { "y", -0.4 }, { "score", static_cast<int>(value) }, { "decimalScore", value },
        { "isInnerTen", value >= 10.5 } };
}

// A ranking entry as the controller sends it, with its shots so far.
Json rankingJson(int lane, const char* name, double score, int shots)
{
    // The entry has no bib, so its tile is found by lane and name, as in "lane:7|name:Bea". The
    // whole score is cut, so 312.4 is sent as 312 beside the decimal score.
    Json entry { { "lane", lane }, { "name", name }, { "score", score },
        { "scoreInt", static_cast<int>(score) }, { "eventType", "airRifle10m" }, { "shotCount", shots },
        { "shotsInSeries", 10 }, { "status", "shooting" } };
    Json list = Json::array();
    for (int i = 0; i < shots; ++i) {
        // The values run from 10.0 to 10.8 and start again at the tenth shot, while x moves right
        // by 0.2 from -0.5. Each shot depends on its index alone, so a list of three begins with
        // the same two shots as a list of two and reads as that list with one shot added.
        list.push_back(shotJson(10.0 + (i % 9) / 10.0, 0.2 * i - 0.5));
    }
    entry["shots"] = list;
    return entry;
}

// Sends a leaderboard the way the controller does, to the TVs connected to this server. The call
// does not wait for a TV to take it, so callers must wait for the view to change before they check
// it. Without a timer argument the update is routed with an empty optional.
void routeRankings(
    tarvex::range::WsServer& server, const Json& rankings, const std::optional<Json>& timer = {})
{
    server.tvSessions().routeScoreUpdate(
        Json::array(), rankings, QStringLiteral("10m Air Rifle Men"), false, 1, timer);
}

// Names in the order in which the view returns its tiles, which the tests compare with the ranking
// order. They are the names as shown, so "Ada" comes back as "ADA".
QStringList tileNames(const TvTop8View* view)
{
    QStringList names;
    for (const TvTop8Tile* tile : view->tiles()) {
        names.append(tile->nameText());
    }
    return names;
}

// The base builds the view with these inputs, a default Top8Timing and its own window as the last
// argument. The window is the view's parent, so the view lives exactly as long as the rig.
struct Top8Rig : tarvex::tv::test::TvViewWindow<TvTop8View> {
    explicit Top8Rig(TvTop8View::Inputs inputs = {}, QSize size = QSize(1920, 1080))
        : TvViewWindow(size, std::move(inputs), Top8Timing {})
    {
    }
};

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table. QFETCH finds a column by name and type, so both must match the
// addColumn call. A failed QVERIFY or QCOMPARE returns from the current function, which is why
// pointers and sizes are checked before they are used.
class tst_TvTop8 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other tests, so all widgets are drawn with the bundled fonts and the
    // dark style sheet in place.
    void initTestCase() { tarvex::tv::test::setUpTvDrawing(); }

    // Covers both ways the board can be limited, by its width and by its height. Tiles keep a
    // ratio of 1.3 to 1, and the space left over is split evenly on the two sides.
    void theBoardHasFourColumnsAndTwoRows_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<double>("gap");
        QTest::addColumn<QRectF>("first");
        QTest::addColumn<QRectF>("sixth");
        // Wide: w = (1920 - 96) / 4 = 456, h = 456 / 1.3 = 350.77, centred vertically.
        const double h = 456 / 1.3;
        // Two rows of 350.77 and one gap of 32 leave 166.46 of the 900, so the board starts 83.23
        // down.
        const double y0 = (900 - 2 * h - 32) / 2;
        QTest::newRow("wide") << QSizeF(1920, 900) << 32.0 << QRectF(0, y0, 456, h)
                              << QRectF(456 + 32, y0 + h + 32, 456, h);
        // Low: the height decides, h = (600 - 32) / 2 = 284, w = 369.2, centred across.
        const double x0 = (1920 - 4 * 369.2 - 96) / 2;
        // Four tiles of 369.2 and three gaps of 32 leave 347.2 of the 1920, so the first tile
        // starts at 173.6.
        QTest::newRow("low") << QSizeF(1920, 600) << 32.0 << QRectF(x0, 0, 369.2, 284)
                             << QRectF(x0 + 369.2 + 32, 284 + 32, 369.2, 284);
    }
    void theBoardHasFourColumnsAndTwoRows()
    {
        QFETCH(QSizeF, area);
        QFETCH(double, gap);
        QFETCH(QRectF, first);
        QFETCH(QRectF, sixth);
        const QList<QRectF> slotRects = top8SlotRects(area, gap);
        // Eight slots are needed before the fixed indexes below may be read. They run row by row:
        // 0 to 3 on top, 4 to 7 beneath, so index 5 is the second tile of the lower row.
        QCOMPARE(slotRects.size(), 8);
        // The sizes come from dividing and multiplying by 1.3, which leaves rounding in the last
        // digits, so the rectangles are compared with a small tolerance.
        const auto near = [](const QRectF& a, const QRectF& b) {
            return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6
                && std::abs(a.width() - b.width()) < 1e-6 && std::abs(a.height() - b.height()) < 1e-6;
        };
        QVERIFY2(near(slotRects.at(0), first),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                           .arg(slotRects.at(0).x())
                           .arg(slotRects.at(0).y())
                           .arg(slotRects.at(0).width())
                           .arg(slotRects.at(0).height())));
        QVERIFY(near(slotRects.at(5), sixth));
        QCOMPARE(slotRects.at(3).top(), slotRects.at(0).top());
        // The right margin must equal the left one. In the low case the fourth tile ends at 173.6
        // + 4 * 369.2 + 96 = 1746.4, which is 1920 - 173.6.
        QVERIFY(std::abs(slotRects.at(3).right() - (area.width() - slotRects.at(0).left())) < 1e-6);
    }

    // The identity decides which tile an entry belongs to when the order changes. A bib wins over
    // lane and name; without one, another name on the same lane is another shooter and so another
    // tile.
    void aTileIsKnownByItsBibElseItsLaneAndName_data()
    {
        QTest::addColumn<int>("bib");
        QTest::addColumn<int>("lane");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("identity");
        QTest::newRow("bib") << 12 << 3 << "Ada"
                             << "bib:12";
        QTest::newRow("no bib") << -1 << 3 << "Ada"
                                << "lane:3|name:Ada";
        QTest::newRow("same lane, other name") << -1 << 3 << "Bea"
                                               << "lane:3|name:Bea";
    }
    void aTileIsKnownByItsBibElseItsLaneAndName()
    {
        QFETCH(int, bib);
        QFETCH(int, lane);
        QFETCH(QString, name);
        QFETCH(QString, identity);
        TvRankingEntry entry;
        entry.lane = lane;
        entry.name = name;
        // The table's -1 means no bib; the field is then left unset instead of holding a negative
        // number.
        if (bib >= 0) {
            entry.bibNumber = bib;
        }
        QCOMPARE(top8TileIdentity(entry), identity);
    }

    // The inner ten count is added to the score for the prone event when there are any, but not
    // for air rifle, even with the same 21. The footer lists the series, or the number of shots
    // when there are none yet.
    void theScoreAndTheFooter_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<int>("innerTens");
        QTest::addColumn<bool>("withSeries");
        QTest::addColumn<bool>("useDecimal");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QStringList>("footer");
        QTest::newRow("50 m prone with inner tens")
            << "rifleProne50m" << 21 << true << false << "583-21x" << QStringList { "S1: 97", "S2: 99" };
        QTest::newRow("air rifle") << "airRifle10m" << 21 << true << false << "583"
                                   << QStringList { "S1: 97", "S2: 99" };
        QTest::newRow("prone without inner tens")
            << "rifleProne50m" << 0 << false << false << "583" << QStringList { "7 shots" };
        // The decimal flag switches the total and the series together: 583.4 with 97.6 and 99.1
        // instead of 583 with 97 and 99.
        QTest::newRow("decimal series")
            << "airRifle10m" << 0 << true << true << "583.4" << QStringList { "S1: 97.6", "S2: 99.1" };
    }
    void theScoreAndTheFooter()
    {
        QFETCH(QString, event);
        QFETCH(int, innerTens);
        QFETCH(bool, withSeries);
        QFETCH(bool, useDecimal);
        QFETCH(QString, score);
        QFETCH(QStringList, footer);
        TvRankingEntry entry;
        entry.lane = 4;
        entry.name = QStringLiteral("Ada Lindqvist");
        entry.eventType = event;
        // The decimal and the whole score are both filled in, so the text shows which of the two
        // the tile chose.
        entry.score = 583.4;
        entry.scoreInt = 583;
        entry.useDecimal = useDecimal;
        entry.innerTens = innerTens;
        entry.shotCount = 7;
        if (withSeries) {
            TvSeriesScore s1;
            s1.score = 97.6;
            s1.scoreInt = 97;
            TvSeriesScore s2;
            s2.score = 99.1;
            s2.scoreInt = 99;
            entry.seriesScores = { s1, s2 };
        }
        TvTop8Tile tile;
        tile.resize(456, 350);
        // Rank 5 is outside the first three, so the tile takes the common orange and the thin
        // frame checked below.
        tile.setEntry(entry, 5);
        QCOMPARE(tile.scoreText(), score);
        QCOMPARE(tile.footerTexts(), footer);
        QCOMPARE(tile.nameText(), QStringLiteral("ADA LINDQVIST"));
        QCOMPARE(tile.rankColour(), QColor(0xFF, 0x6B, 0x35));
        QCOMPARE(tile.frameWidth(), 1.0);
    }

    // The first three ranks have their own colours and a frame twice as wide as the others. Gold
    // also has the stronger background tint.
    void theRankColoursFrameTheTiles_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("tint");
        QTest::newRow("gold") << 1 << QColor(0xFF, 0xD7, 0x00) << 0.12;
        QTest::newRow("silver") << 2 << QColor(0xC0, 0xC0, 0xC0) << 0.08;
        QTest::newRow("bronze") << 3 << QColor(0xCD, 0x7F, 0x32) << 0.08;
    }
    void theRankColoursFrameTheTiles()
    {
        QFETCH(int, rank);
        QFETCH(QColor, colour);
        QFETCH(double, tint);
        TvRankingEntry entry;
        entry.name = QStringLiteral("A");
        TvTop8Tile tile;
        tile.setEntry(entry, rank);
        QCOMPARE(tile.rankColour(), colour);
        QCOMPARE(tile.frameWidth(), 2.0);
        // rgb() leaves the opacity out, so the colour is compared exactly here and the alpha
        // separately. Alpha is stored as an integer and may not come back as exactly 0.5 or 0.12,
        // hence the tolerance.
        QCOMPARE(tile.frameColour().rgb(), colour.rgb());
        QVERIFY(std::abs(tile.frameColour().alphaF() - 0.5) < 0.01);
        QCOMPARE(tile.backgroundColour().rgb(), colour.rgb());
        QVERIFY(std::abs(tile.backgroundColour().alphaF() - tint) < 0.01);
    }

    // With a duration the badge counts down, and it changes colour once less than 300 seconds
    // remain: 600 - 300 is still white, 600 - 301 = 299 is orange.
    void theClockBadge_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("phaseColour");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QColor>("timeColour");
        const QColor blue(0x58, 0xA6, 0xFF);
        const QColor green(0x3F, 0xB9, 0x50);
        QTest::newRow("300 s left") << "SIGHTING" << 300 << 600 << "SIGHT" << blue << "05:00"
                                    << QColor(Qt::white);
        QTest::newRow("299 s left") << "SIGHTING" << 301 << 600 << "SIGHT" << blue << "04:59"
                                    << QColor(0xFF, 0x6B, 0x35);
        // Elapsed time past the duration gives words instead of a negative time; here the clock is
        // 50 seconds over.
        QTest::newRow("time up") << "MATCH" << 650 << 600 << "MATCH" << green << "TIME UP"
                                 << QColor(0xF8, 0x51, 0x49);
        // Without a duration there is nothing to count down to, so the badge shows the elapsed
        // time: 75 seconds read 01:15. The warning colour does not apply.
        QTest::newRow("open clock") << "MATCH" << 75 << -1 << "MATCH" << green << "01:15"
                                    << QColor(Qt::white);
        // The phase is compared with its case, so "sighting" is not taken for SIGHTING and gets
        // the match label and colour.
        QTest::newRow("lower-case phase is the match")
            << "sighting" << 10 << 600 << "MATCH" << green << "09:50" << QColor(Qt::white);
    }
    void theClockBadge()
    {
        QFETCH(QString, phase);
        QFETCH(int, elapsed);
        QFETCH(int, duration);
        QFETCH(QString, label);
        QFETCH(QColor, phaseColour);
        QFETCH(QString, time);
        QFETCH(QColor, timeColour);
        TvTimerUpdate timer;
        timer.phase = phase;
        timer.elapsed = elapsed;
        // A duration that is not positive stays unset, which is how an open clock reaches the
        // badge.
        if (duration > 0) {
            timer.duration = duration;
        }
        QWidget page;
        // The badge's tint is translucent over the page, so the page needs a definite colour for
        // the readability check to judge the texts against.
        page.setStyleSheet(QStringLiteral("background: #0D1117;"));
        auto* shown = new TvClockBadge(&page);
        TvClockBadge& badge = *shown;
        badge.setTimer(timer, 24);
        QCOMPARE(badge.label(), label);
        QCOMPARE(badge.phaseColour(), phaseColour);
        QCOMPARE(badge.timeText(), time);
        QCOMPARE(badge.timeColour(), timeColour);
        QVERIFY(!badge.pauseMark());
        // Its phase and time read on its tint over the page.
        badge.resize(badge.sizeHint());
        // The page is 8 pixels larger than the badge, which leaves 4 pixels of page visible on
        // every side once the badge is moved to (4, 4).
        page.resize(badge.size() + QSize(8, 8));
        badge.move(4, 4);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(tarvex::test::paintedTexts(badge).size(), 2);
        const QStringList faults = tarvex::test::unreadablePaintedTexts(badge);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Follows one list through three updates: the first showing, a new shot, and a correction. A
    // flash depends on the count of shots growing past those already seen, not on the values
    // changing.
    void theShotListFlashesItsNewestRow()
    {
        TvTop8ShotList list(200);
        list.resize(160, 300);
        list.show();
        list.setShots({ top8Shot(9.0), top8Shot(10.6, true) }, true, QColor(0xFF, 0xD7, 0x00));
        QCOMPARE(list.rows().size(), 2);
        QCOMPARE(list.rows().at(0)->text(), QStringLiteral("9.0"));
        // An inner ten is marked with an x after its value, and rows are numbered from 1, so index
        // 1 holds shot 2.
        QCOMPARE(list.rows().at(1)->text(), QStringLiteral("10.6x"));
        QCOMPARE(list.rows().at(1)->number(), 2);
        QVERIFY(list.rows().at(1)->highlighted() && !list.rows().at(0)->highlighted());
        // First shown: the newest row stays tinted until a shot arrives.
        QVERIFY(!list.rows().at(0)->carriesFlash());
        QCOMPARE(list.rows().at(1)->tintOpacity(), 0.55);
        spinFor(300);
        QCOMPARE(list.rows().at(1)->tintOpacity(), 0.55);

        // Going from two shots to three starts the flash. It moves to the new row, and the row
        // that was tinted before gives it up.
        list.setShots(
            { top8Shot(9.0), top8Shot(10.6, true), top8Shot(10.2) }, true, QColor(0xFF, 0xD7, 0x00));
        QCOMPARE(list.flash().state(), QAbstractAnimation::Running);
        QCOMPARE(list.rows().at(2)->text(), QStringLiteral("10.2"));
        QVERIFY(list.rows().at(2)->carriesFlash() && !list.rows().at(1)->carriesFlash());
        // Once the animation stops, the row has no tint left, unlike the steady 0.55 of the first
        // showing.
        QVERIFY(waitUntil([&] { return list.flash().state() == QAbstractAnimation::Stopped; }));
        QCOMPARE(list.rows().at(2)->tintOpacity(), 0.0);

        // A corrected value without a new shot does not flash again.
        list.setShots(
            { top8Shot(9.0), top8Shot(10.6, true), top8Shot(10.3) }, false, QColor(0xFF, 0xD7, 0x00));
        // There are still three shots, so the animation stays stopped. The same call turns
        // decimals off, so the row for 10.3 now reads 10.
        QCOMPARE(list.flash().state(), QAbstractAnimation::Stopped);
        QCOMPARE(list.rows().at(2)->text(), QStringLiteral("10"));
        QCOMPARE(list.seenCount(), 3);
    }

    // With more shots than fit, the list drops the oldest rows from view. The newest row sits on
    // the bottom edge, and the topmost visible row is not cut off.
    void aLongShotListKeepsTheNewestInView()
    {
        TvTop8ShotList list;
        list.resize(160, 120);
        list.show();
        QList<TvShot> shots;
        for (int i = 0; i < 30; ++i) {
            shots.append(top8Shot(9.0 + (i % 10) / 10.0));
        }
        list.setShots(shots, true, Qt::white);
        const QList<const TvShotListRow*> visible = list.visibleRows();
        QVERIFY(!visible.isEmpty() && visible.size() < 30);
        QCOMPARE(visible.last()->number(), 30);
        QCOMPARE(visible.last()->geometry().bottom(), list.rect().bottom());
        QVERIFY(visible.first()->geometry().top() >= 0);
    }

    // Samples the opacities while the animation runs, since a single reading could not tell a
    // moving outline from a still one.
    void emptySlotsBreathe()
    {
        TvEmptySlotTile slot(100);
        slot.resize(300, 230);
        slot.show();
        QVERIFY(waitUntil([&] { return slot.breathing(); }));
        // The starting values are reversed on purpose, so the first sample replaces both.
        double low = 1.0;
        double high = 0.0;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 600) {
            low = std::min(low, slot.outlineOpacity());
            high = std::max(high, slot.outlineOpacity());
            // The outline must stay between 0.05 and 0.18, and the text between 0.11 and 0.24. The
            // 1e-9 allows for floating-point rounding at the two ends.
            QVERIFY(slot.outlineOpacity() >= 0.05 - 1e-9 && slot.outlineOpacity() <= 0.18 + 1e-9);
            QVERIFY(slot.textOpacity() >= 0.11 - 1e-9 && slot.textOpacity() <= 0.24 + 1e-9);
            spinFor(10);
        }
        // Together these show that the outline swings through nearly its whole range and does not
        // rest at one value within the limits.
        QVERIFY(low < 0.07);
        QVERIFY(high > 0.16);
        QCOMPARE(slot.text(), QStringLiteral("Waiting…"));
    }

    // Without data the view falls back to its own title and fills all eight places with waiting
    // tiles. A timer alone is enough for the clock badge, but only if it names a phase.
    void beforeAnyLeaderboardEightSlotsWait()
    {
        Top8Rig rig;
        QCOMPARE(rig.view->titleText(), QStringLiteral("TOP 8 — LIVE"));
        QCOMPARE(rig.view->emptySlots().size(), 8);
        QVERIFY(rig.view->tiles().isEmpty());
        QVERIFY(!rig.view->clockBadge());
        TvTop8View::Inputs inputs;
        TvTimerUpdate timer;
        // The phase is empty although time has passed, so no badge may appear; the same timer with
        // a phase brings it up.
        timer.phase = QString();
        timer.elapsed = 12;
        inputs.timer = timer;
        rig.view->setInputs(inputs);
        QVERIFY(!rig.view->clockBadge());
        timer.phase = QStringLiteral("SIGHTING");
        inputs.timer = timer;
        rig.view->setInputs(inputs);
        QVERIFY(rig.view->clockBadge());
        QCOMPARE(rig.view->clockBadge()->label(), QStringLiteral("SIGHT"));
    }

    // An event type that the target face does not know must not cost the shooter the tile. The
    // face stays without an event, while the shot list and the footer still show both shots.
    void anUnknownEventLeavesTheFaceEmpty()
    {
        TvTop8View::Inputs inputs;
        TvLeaderboardData data;
        data.event = QStringLiteral("Open");
        TvRankingEntry entry;
        entry.lane = 2;
        entry.name = QStringLiteral("Cleo");
        entry.eventType = QStringLiteral("crossbow");
        entry.shots = { top8Shot(9.5), top8Shot(10.1) };
        entry.shotCount = 2;
        data.rankings = { entry };
        inputs.data = data;
        Top8Rig rig(inputs);
        // The entry has no bib, so the view keeps its tile under lane and name. The one tile takes
        // one place, which leaves seven empty slots of the eight.
        const TvTop8Tile* tile = rig.view->tileFor(QStringLiteral("lane:2|name:Cleo"));
        QVERIFY(tile);
        QVERIFY(!tile->face()->faceEvent());
        QCOMPARE(tile->shotList()->rows().size(), 2);
        QCOMPARE(tile->footerTexts(), QStringList { "2 shots" });
        QCOMPARE(rig.view->emptySlots().size(), 7);
    }

    // Through the controller's leaderboard to a TV in the Top 8 role: three shooters, then places
    // 2 and 3 change; the tiles glide and keep their shot lists, the empty slots keep breathing.
    void theTop8TvGlidesTheTilesOfAChangedOrder()
    {
        // The rig shortens the TV's second to 40 ms and goes through setup and view chooser, so
        // the view exists only after showRole has succeeded and the wait below has passed.
        test::TvDisplayRig rig;
        QVERIFY(rig.showRole(TvDisplayRole::top8));
        QVERIFY(waitUntil([&] { return rig.main->top8View() && rig.main->top8View()->isVisible(); }));
        TvTop8View* view = rig.main->top8View();
        QCOMPARE(view->emptySlots().size(), 8);

        routeRankings(rig.server,
            Json::array({ rankingJson(4, "Ada", 312.4, 3), rankingJson(7, "Bea", 310.0, 3),
                rankingJson(2, "Cleo", 309.1, 2) }),
            Json { { "elapsed", 1 }, { "duration", 600 }, { "phase", "SIGHTING" } });
        QVERIFY(waitUntil([&] { return view->tiles().size() == 3; }));
        QCOMPARE(view->titleText(), QStringLiteral("10m Air Rifle Men"));
        QCOMPARE(tileNames(view), (QStringList { "ADA", "BEA", "CLEO" }));
        QCOMPARE(view->emptySlots().size(), 5);
        // These pointers are compared again after the reorder, to show that the empty slots were
        // not replaced and their breathing not restarted from new widgets.
        const QList<const TvEmptySlotTile*> empties = view->emptySlots();
        // Three shooters fill the slots with index 0 to 2, so the first empty tile belongs in
        // index 3.
        QCOMPARE(empties.first()->geometry(), view->slotRect(3).toRect());
        QVERIFY(waitUntil([&] { return empties.first()->breathing(); }));
        QVERIFY(view->clockBadge());
        QCOMPARE(view->clockBadge()->label(), QStringLiteral("SIGHT"));

        const TvTop8Tile* bea = view->tileFor(QStringLiteral("lane:7|name:Bea"));
        const TvTop8Tile* cleo = view->tileFor(QStringLiteral("lane:2|name:Cleo"));
        QCOMPARE(bea->geometry(), view->slotRect(1).toRect());
        QCOMPARE(cleo->geometry(), view->slotRect(2).toRect());
        // No flash runs when a list is first shown, so a running one after the next update must
        // come from Cleo's added shot.
        QCOMPARE(cleo->shotList()->flash().state(), QAbstractAnimation::Stopped);
        // Kept as the baseline: Bea's shots do not change in this test, so her target face must
        // not be built again when she moves.
        const int beaFaceBuilds = bea->face()->faceBuilds();

        // Cleo's third shot takes her past Bea.
        routeRankings(rig.server,
            Json::array({ rankingJson(4, "Ada", 312.4, 3), rankingJson(2, "Cleo", 311.0, 3),
                rankingJson(7, "Bea", 310.0, 3) }));
        // Compares with the old pointer, so it passes only if Cleo's existing tile has taken
        // second place with 311.0 against Bea's 310.0. The glide checks must follow at once, while
        // the tiles are still moving.
        QVERIFY(waitUntil([&] { return view->tiles().size() == 3 && view->tiles().at(1) == cleo; }));
        QCOMPARE(view->tileFor(QStringLiteral("lane:7|name:Bea")), bea);
        QVERIFY(view->gliding(cleo));
        QVERIFY(view->gliding(bea));
        QCOMPARE(cleo->rank(), 2);
        QCOMPARE(cleo->rankColour(), QColor(0xC0, 0xC0, 0xC0));
        // Her list grew: its flash runs, on the same list, through the glide.
        QCOMPARE(cleo->shotList()->flash().state(), QAbstractAnimation::Running);
        QCOMPARE(cleo->shotList()->rows().size(), 3);
        QVERIFY(waitUntil([&] { return !view->gliding(cleo) && !view->gliding(bea); }));
        // The tiles come to rest exactly on each other's former slots.
        QCOMPARE(cleo->geometry(), view->slotRect(1).toRect());
        QCOMPARE(bea->geometry(), view->slotRect(2).toRect());
        QCOMPARE(bea->shotList()->seenCount(), 3);
        QCOMPARE(bea->face()->faceBuilds(), beaFaceBuilds);
        QCOMPARE(view->emptySlots(), empties);
        QVERIFY(empties.first()->breathing());

        // The running clock redraws the display each second; the tiles take nothing anew.
        spinFor(200);
        // At 40 ms to the second, the 200 ms spent above cover several ticks of the clock. Bea's
        // tile must stay the same widget, with no new face and no new glide.
        QCOMPARE(view->tiles().at(2), bea);
        QCOMPARE(bea->face()->faceBuilds(), beaFaceBuilds);
        QVERIFY(!view->gliding(bea));
    }

    // One malformed entry makes the TV drop the whole message: neither the title "Broken" nor the
    // valid entry for Ada in it may change the board.
    void aBadLeaderboardKeepsTheBoard()
    {
        test::TvDisplayRig rig;
        QVERIFY(rig.showRole(TvDisplayRole::top8));
        routeRankings(
            rig.server, Json::array({ rankingJson(4, "Ada", 312.4, 3), rankingJson(7, "Bea", 310.0, 3) }));
        QVERIFY(waitUntil([&] { return rig.main->top8View() && rig.main->top8View()->tiles().size() == 2; }));
        TvTop8View* view = rig.main->top8View();
        const QList<const TvTop8Tile*> tiles = view->tiles();

        Json bad = rankingJson(5, "Dana", 320.0, 4);
        // The lane becomes a string where the other entries have a number, which makes this entry
        // unreadable.
        bad["lane"] = "5";
        // Goes straight to the TV's socket instead of through routeRankings, so the malformed
        // message arrives just as it is written here.
        rig.sendToTvs(Json { { "type", "leaderboard_data" }, { "event", "Broken" },
            { "rankings", Json::array({ bad, rankingJson(4, "Ada", 312.4, 3) }) } });
        // A good message after the bad one: once it shows, the bad one has been read and dropped.
        QVERIFY(!view->clockBadge());
        // Messages on one connection arrive in order, so the badge can serve as the sign that the
        // earlier one was handled. This works because there was no badge before.
        rig.sendToTvs(Json { { "type", "timer_update" }, { "elapsed", 3 }, { "phase", "MATCH" } });
        QVERIFY(waitUntil([&] { return view->clockBadge() != nullptr; }));
        QCOMPARE(view->titleText(), QStringLiteral("10m Air Rifle Men"));
        QCOMPARE(view->tiles(), tiles);
        QCOMPARE(tileNames(view), (QStringList { "ADA", "BEA" }));

        // The dropped message must not block later ones: a valid leaderboard still reorders the
        // tiles, now with Bea's 313.0 ahead of Ada's 312.4.
        routeRankings(
            rig.server, Json::array({ rankingJson(7, "Bea", 313.0, 4), rankingJson(4, "Ada", 312.4, 3) }));
        QVERIFY(waitUntil([&] { return tileNames(view) == QStringList { "BEA", "ADA" }; }));
    }
};

// The class with Q_OBJECT is defined in this source and not in a header, so its generated moc code
// has to be included here, after the class.
TARVEX_TEST_MAIN(tst_TvTop8)
#include "tst_tv_top8.moc"
