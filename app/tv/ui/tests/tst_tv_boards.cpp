/*
 * Drives the TV's leaderboard and finals board with scripted data and checks their texts, colours,
 * scrolling, contrast and finished pictures. Leaderboard tests put a view alone in a window and
 * hand it inputs directly, with the data serial counted up for each new message. Finals tests
 * either do the same with a typed state or send JSON through a running server to a connected TV,
 * and then wait for the board to reach the expected screen. The helpers at the top make the rows
 * and states, and many expected values below are worked out from their numbers. Layout, scrolling
 * and network messages need the event loop, so checks that depend on them wait for a condition or
 * let the loop run for a while first.
 */
#include "tv/ui/tv_bio_chip.h"
#include "tv/ui/tv_finals_board.h"
#include "tv/ui/tv_finals_pieces.h"
#include "tv/ui/tv_leaderboard_view.h"
#include "tv/ui/tv_link_widgets.h"
#include "tv/ui/tv_main.h"
#include "tv/ui/tv_setup_screen.h"
#include "tv/ui/tv_ui_kit.h"
#include "tv/ui/tv_view_chooser.h"

#include "lane_display/ui/lane_ui_kit.h"
#include "range/display_link/tv_sessions.h"
#include "range/display_link/ws_server.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/event_loop.h"
#include "tests/support/painted_texts.h"
#include "tests/support/picture_characters.h"
#include "tests/support/picture_compare.h"
#include "tests/support/test_home.h"
#include "tests/support/window_contrast.h"
#include "tv/ui/tests/tv_display_rig.h"
#include <QApplication>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

#include "tests/support/test_runner.h"

using namespace tarvex::display_protocol;
using namespace tarvex::tv;
using tarvex::Json;
using tarvex::test::spinFor;
using tarvex::test::waitUntil;

namespace
{

// Makes one leaderboard row with its series. Start number, club, inner tens and biometrics keep
// their defaults, and a test that needs them sets them on the returned row.
TvRankingEntry boardRow(
    int lane, const QString& name, double score, QList<double> series, const char* event = "airRifle10m")
{
    TvRankingEntry row;
    row.lane = lane;
    row.name = name;
    row.score = score;
    // The whole-number score is cut, not rounded: 312.4 gives 312. A row with useDecimal off shows
    // scores without decimals, so a test that turns it off uses scores such as 208.0, where
    // cutting and rounding agree.
    row.scoreInt = static_cast<int>(score);
    row.eventType = QString::fromLatin1(event);
    for (double s : series) {
        TvSeriesScore one;
        one.score = s;
        one.scoreInt = static_cast<int>(s);
        row.seriesScores.append(one);
    }
    return row;
}

// Wraps the rows in a message with a fixed event and relay, so tests differ only in what they set
// themselves. The list is taken by value and moved on; a caller that still needs its rows passes a
// copy, as the update tests do.
TvLeaderboardData boardData(QList<TvRankingEntry> rows, bool finals = false)
{
    TvLeaderboardData data;
    data.event = QStringLiteral("10m Air Rifle Men");
    data.relay = 2;
    data.rankings = std::move(rows);
    data.isFinals = finals;
    return data;
}

// Rows enough to overflow the 1280 × 800 board by some 190 pixels: about 160 scroll steps.
constexpr int kScrolledRows = 28;

// A leaderboard view alone in a window of the TV's size.
struct BoardRig : tarvex::tv::test::TvViewWindow<TvLeaderboardView> {
    // The smaller default size lets a long table overflow early; tests that compare whole pictures
    // ask for 1920 × 1080. The timing is given at construction because the automatic scroll starts
    // by itself.
    explicit BoardRig(TvLeaderboardData data, TvAutoScrollTiming timing = {}, QSize size = QSize(1280, 800))
        : TvViewWindow(size, boardInputs(std::move(data)), timing)
    {
    }
    static TvLeaderboardView::Inputs boardInputs(TvLeaderboardData data)
    {
        TvLeaderboardView::Inputs inputs;
        inputs.data = std::move(data);
        // The first message counts as serial 1. A test that sends further data raises it to 2 and
        // then 3, so the view can tell new data from a change of the timer alone.
        inputs.dataSerial = 1;
        return inputs;
    }
};

Json pictureShot(double s, double x, double y, bool dnf = false)
{
    Json shot { { "s", s }, { "x", x }, { "y", y } };
    // The "d" key is written only for a shot that was not finished; for the others it is absent
    // rather than false.
    if (dnf) {
        shot["d"] = true;
    }
    return shot;
}

// Eight finalists of an air rifle final, with the three shots of the current series.
Json pictureRanking(int shotsFired, bool eliminateTail = false, bool finalRanks = false)
{
    // The finalists stand in ranking order, and each is 1.3 behind the one before: the totals run
    // from 128.4 over 127.1 down to 119.3. The lanes are shuffled on purpose, so place and lane
    // differ for most of them and a board that mixed up the two would show it.
    const char* names[] = { "Ada Lindqvist", "Bea Moreau", "Cleo Tanaka", "Dana Okafor", "Eva Novak",
        "Fay Brennan", "Gia Rossi", "Hana Kim" };
    const int lanes[] = { 3, 5, 1, 7, 2, 8, 4, 6 };
    Json ranking = Json::array();
    for (int i = 0; i < 8; ++i) {
        Json entry { { "name", names[i] }, { "lane", lanes[i] }, { "cumulative", 128.4 - i * 1.3 },
            { "shotsFired", shotsFired }, { "lastShot", 10.6 - i * 0.2 }, { "club", "SK Riga" },
            { "s1", 52.4 - i * 0.4 }, { "eliminated", eliminateTail && i >= 6 } };
        // The three shots are the same whatever shotsFired says. Only the last finalist, on lane
        // 6, gets an unfinished third shot, which the scripted final below expects to see as
        // "DNF".
        entry["seriesShots"] = Json::array({ pictureShot(10.6, 0.4 + i * 0.3, -0.8),
            pictureShot(10.1, -1.5, 1.2 + i * 0.2), pictureShot(9.8, 2.1, 1.9, i == 7) });
        // Final ranks are 1 to 8 when all are asked for. With just the tail eliminated, only the
        // last two have one, 7 and 8, and the other entries lack the key.
        if (finalRanks || (eliminateTail && i >= 6)) {
            entry["finalRank"] = i + 1;
        }
        ranking.push_back(entry);
    }
    return ranking;
}

// The scripted final's state that brings the board to screen: the tiles, standings, shoot-off, medal
// duel or champion reveal (held for holdSeconds), and the results after it.
Json finalsScriptState(FinalsScreen screen)
{
    // This base is the state for the tiles screen: third shot, open window, 45 on the countdown.
    // The branches below overwrite only what differs, so a change here reaches the other screens
    // too.
    Json state { { "stage", "series1" }, { "shotNumber", 3 }, { "windowOpen", true }, { "countdown", 45 },
        { "commandLine", "For the 4th competition shot — LOAD" }, { "weapon", "airRifle10m" },
        { "competitionName", "Riga Open" }, { "ranking", pictureRanking(3) } };
    if (screen == FinalsScreen::standings) {
        state["stage"] = "singles";
        state["shotNumber"] = 12;
        state["windowOpen"] = false;
        state["countdown"] = 8;
        state["ranking"] = pictureRanking(12, true);
    } else if (screen == FinalsScreen::duel || screen == FinalsScreen::reveal
        || screen == FinalsScreen::results) {
        // Duel, reveal and results all start from the medal match, between the first two of the
        // ranking on lanes 3 and 5. The last two keep medalDuel in their state, which a caller may
        // erase to get a reveal without a duel.
        state["stage"] = "medalMatch";
        state["shotNumber"] = 23;
        state["medalDuel"] = Json::array({ 5, 3 });
        state["ranking"] = pictureRanking(23, true);
        if (screen != FinalsScreen::duel) {
            state["stage"] = "complete";
            state["windowOpen"] = false;
            state["countdown"] = -1;
            // A hold of 600 keeps the reveal on screen long enough to be examined, while 0 lets
            // the board pass on to the results at once.
            state["holdSeconds"] = screen == FinalsScreen::reveal ? 600 : 0;
            state["champion"] = Json { { "goldName", "Ada Lindqvist" }, { "silverName", "Bea Moreau" } };
            state["ranking"] = pictureRanking(24, true, true);
        }
    }
    return state;
}

} // namespace

class tst_TvBoards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The boards as the application shows them, under its own style sheet.
    void initTestCase() { tarvex::tv::test::setUpTvDrawing(); }

    // Four rows cover three coloured places and one plain one. The number of series columns comes
    // from the row with most series, the first with three; the others fill their missing series
    // with "-".
    void rowsShowRankColoursStartNumbersAndMissingSeries()
    {
        TvRankingEntry first = boardRow(4, QStringLiteral("Ada"), 312.4, { 104.1, 104.0, 104.3 });
        // Start numbers are padded to three digits, 7 becoming "007"; a row without one leaves the
        // cell empty.
        first.bibNumber = 7;
        TvRankingEntry second = boardRow(9, QStringLiteral("Bea"), 208.0, { 104.0, 104.0 });
        second.useDecimal = false;
        TvRankingEntry third = boardRow(2, QStringLiteral("Cleo"), 207.5, { 103.0 });
        const TvRankingEntry fourth = boardRow(11, QStringLiteral("Dana"), 200.2, {});
        BoardRig rig(boardData({ first, second, third, fourth }));
        // QTRY_VERIFY keeps the event loop running until the condition holds or its time is up, so
        // rows that appear a little later still count.
        QTRY_VERIFY(rig.view->rowCount() == 4);
        QCOMPARE(rig.view->titleText(), QStringLiteral("10m Air Rifle Men"));
        QCOMPARE(
            rig.view->headerLabels(), (QStringList { "RANK", "LANE", "SHOOTER", "S1", "S2", "S3", "TOTAL" }));
        QCOMPARE(rig.view->cell(0, "bib"), QStringLiteral("007"));
        QCOMPARE(rig.view->cell(1, "bib"), QString());
        QCOMPARE(rig.view->cell(0, "rank"), QStringLiteral("#1"));
        QCOMPARE(rig.view->cell(3, "lane"), QStringLiteral("L11"));
        QCOMPARE(rig.view->cellColour(0, "rank"), QColor(0xFF, 0xD7, 0x00));
        QCOMPARE(rig.view->cellColour(1, "rank"), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(rig.view->cellColour(2, "rank"), QColor(0xCD, 0x7F, 0x32));
        // QCOMPARE wants the same type on both sides, and alphaF gives a float, hence the cast of
        // the shade.
        QCOMPARE(rig.view->cellColour(3, "rank").alphaF(), static_cast<float>(tv_shades::muted));
        QCOMPARE(rig.view->cellColour(3, "total"), QColor(0xFF, 0x6B, 0x35));
        QCOMPARE(rig.view->cell(1, "s1"), QStringLiteral("104"));
        QCOMPARE(rig.view->cell(1, "s3"), QStringLiteral("-"));
        QCOMPARE(rig.view->cell(2, "s2"), QStringLiteral("-"));
        QCOMPARE(rig.view->cell(0, "s3"), QStringLiteral("104.3"));
        QCOMPARE(rig.view->cell(3, "s1"), QStringLiteral("-"));
        QCOMPARE(rig.view->cell(1, "total"), QStringLiteral("208"));
    }

    // The last column depends on the whole table. One 50 m rifle row is enough to give every row
    // an "X" figure, 0 where no inner tens were set. A final shows the gap to the leader instead:
    // a dash for the leader, "-0.0" for an equal score, and 249.1 - 250.4 = "-1.3" for the third.
    void theExtraColumn_data()
    {
        QTest::addColumn<bool>("finals");
        QTest::addColumn<QString>("secondEvent");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("10 m rows only") << false << "airPistol10m" << QString() << QStringList();
        QTest::newRow("one 50 m rifle row") << false << "rifleProne50m"
                                            << "X" << QStringList { "31", "12", "0" };
        QTest::newRow("a final") << true << "airRifle10m"
                                 << "GAP" << QStringList { "—", "-0.0", "-1.3" };
    }
    void theExtraColumn()
    {
        QFETCH(bool, finals);
        QFETCH(QString, secondEvent);
        QFETCH(QString, label);
        QFETCH(QStringList, values);
        TvRankingEntry a = boardRow(1, QStringLiteral("A"), 250.4, { 104.0 });
        a.innerTens = 31;
        // Only this second row changes its event; the two others stay air rifle, so the column
        // must come from any one row and not from the first. The temporary bytes live until the
        // end of the statement, by which time boardRow has copied them into a QString.
        TvRankingEntry b
            = boardRow(2, QStringLiteral("B"), 250.4, { 104.0 }, secondEvent.toLatin1().constData());
        b.innerTens = 12;
        TvRankingEntry c = boardRow(3, QStringLiteral("C"), 249.1, { 104.0 });
        c.useDecimal = false;
        BoardRig rig(boardData({ a, b, c }, finals));
        QTRY_VERIFY(rig.view->rowCount() == 3);
        // An empty label stands for no extra column: the header must end with TOTAL, the cell
        // reads as empty, and there are no values left to compare.
        if (label.isEmpty()) {
            QCOMPARE(rig.view->headerLabels().last(), QStringLiteral("TOTAL"));
            QCOMPARE(rig.view->cell(0, "extra"), QString());
            return;
        }
        QCOMPARE(rig.view->headerLabels().last(), label);
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(rig.view->cell(i, "extra"), values.at(i));
        }
    }

    // A message without rows still names its event, so the title stays while the waiting panel
    // takes the table's place. Only inputs with no data at all bring back the general title,
    // checked at the end.
    void noRowsShowTheWaitingPanel()
    {
        BoardRig rig(boardData({}));
        QVERIFY(rig.view->waitingShown());
        QCOMPARE(rig.view->titleText(), QStringLiteral("10m Air Rifle Men"));
        QCOMPARE(rig.view->waitingLines(),
            (QStringList { "Connecting to Controller...", "Connecting to Range Controller..." }));
        // The waiting hourglass is the kit's painted sign, large and faint; no picture character left.
        auto* glass = rig.view->findChild<QLabel*>(QStringLiteral("tv_wait_sign"));
        QVERIFY(glass != nullptr && glass->isVisible() && glass->text().isEmpty());
        const int side = glass->pixmap().width();
        QVERIFY2(side >= 48, qPrintable(QString::number(side)));
        // The expected icon is drawn at the width found on the label, so the two pictures can be
        // compared pixel by pixel whatever size the view has chosen; the smallest acceptable size
        // is checked separately above.
        QCOMPARE(glass->pixmap().toImage(),
            tarvex::shell::kitIcon(tarvex::shell::KitIcon::hourglass,
                tarvex::tv::tvFaded(Qt::white, tarvex::tv::tv_shades::faintest), side)
                .pixmap(side, side)
                .toImage());
        QVERIFY2(tarvex::test::shownPictureCharacters(*rig.view).isEmpty(),
            qPrintable(tarvex::test::shownPictureCharacters(*rig.view).join(QLatin1Char('|'))));
        TvLeaderboardView::Inputs none;
        rig.view->setInputs(none);
        QCOMPARE(rig.view->titleText(), QStringLiteral("TARVEX PRO"));
    }

    // The clock shows the time left, from the elapsed and the full seconds: 600 - 10 = 590 gives
    // "09:50", and 600 - 70 = 530 gives "08:50".
    void aPausedTimerTurnsTheClockOrange()
    {
        BoardRig rig(boardData({ boardRow(1, QStringLiteral("A"), 100, { 100 }) }));
        TvLeaderboardView::Inputs inputs;
        inputs.data = boardData({ boardRow(1, QStringLiteral("A"), 100, { 100 }) });
        inputs.data->timer = TvTimerUpdate { 10, 600, false, QString() };
        inputs.dataSerial = 2;
        rig.view->setInputs(inputs);
        QCOMPARE(rig.view->clockText(), std::optional<QString>(QStringLiteral("09:50")));
        QCOMPARE(rig.view->clockColour(), QColor(0x58, 0xA6, 0xFF));
        // A timer given beside the data takes the place of the one inside it. The serial stays at
        // 2, so the clock must follow a timer update that comes without a new table.
        inputs.timer = TvTimerUpdate { 70, 600, true, QString() };
        rig.view->setInputs(inputs);
        QCOMPARE(rig.view->clockText(), std::optional<QString>(QStringLiteral("08:50")));
        QCOMPARE(rig.view->clockColour(), QColor(0xFF, 0x98, 0x00));
        QVERIFY(rig.view->clockPaused());
    }

    void aLongTableScrollsWaitsAndReturns()
    {
        // A table a little longer than the screen, on the TV's timing a sixth as long: 1.2 every 10 ms,
        // a 400 ms wait at the end and a 200 ms return to the top.
        QList<TvRankingEntry> rows;
        for (int i = 0; i < kScrolledRows; ++i) {
            rows.append(boardRow(i + 1, QStringLiteral("Shooter %1").arg(i + 1), 600 - i, { 100, 100 }));
        }
        TvAutoScrollTiming timing;
        timing.tickMs = 10;
        timing.pauseMs = 400;
        timing.returnMs = 200;
        BoardRig rig(boardData(rows), timing);
        // The order of the waits follows the scroll's own cycle: first there is something to
        // scroll, then it moves, then it stops at the end. About 160 steps of 10 ms take under two
        // seconds; the 20 s limit leaves room for a slow machine.
        QVERIFY(waitUntil([&] { return rig.view->maxScrollOffset() > 0; }));
        QVERIFY(waitUntil([&] { return rig.view->scrollOffset() > 0; }));
        QVERIFY(waitUntil([&] { return rig.view->scrollPaused(); }, 20000));
        const double stopped = rig.view->scrollOffset();
        // Whole steps of 1.2, and the last one would have reached the end.
        QVERIFY(std::abs(std::remainder(stopped, 1.2)) < 1e-6);
        // With an end at 190, for instance, the scroll stops after 158 steps at 189.6, because the
        // next step would give 190.8. Both bounds are needed: the first rejects stopping too
        // early, the second passing the end.
        QVERIFY(stopped + 1.2 >= rig.view->maxScrollOffset());
        QVERIFY(stopped < rig.view->maxScrollOffset());
        // Still while it waits: ten ticks' time, well within the wait.
        spinFor(100);
        QCOMPARE(rig.view->scrollOffset(), stopped);
        QVERIFY(rig.view->scrollPaused());
        // Back towards the top, and scrolling again once there.
        QVERIFY(waitUntil([&] { return rig.view->scrollOffset() < stopped / 4; }, 5000));
        QVERIFY(waitUntil([&] { return !rig.view->scrollPaused(); }, 5000));
    }

    // The rows are chosen to bring out each optional part in one picture: the fifth is a 50 m
    // rifle row and opens the inner tens column, every third has a start number (7, 10, 13, 16),
    // and the second has biometrics. A change to any of these values changes the reference
    // picture.
    void theLeaderboardAsTheTvShowsIt()
    {
        QList<TvRankingEntry> rows;
        for (int i = 0; i < 12; ++i) {
            TvRankingEntry row = boardRow(i + 1, QStringLiteral("Shooter %1").arg(i + 1), 620.4 - i * 1.7,
                { 103.1, 104.2, 102.9, 103.5, 104.0, 102.7 }, i == 4 ? "rifleProne50m" : "airRifle10m");
            row.club = QStringLiteral("SK Riga");
            row.innerTens = 40 - i;
            if (i % 3 == 0) {
                row.bibNumber = i + 7;
            }
            if (i == 1) {
                row.bio = LaneBioStatus { 72, 64, true, 2 };
            }
            rows.append(row);
        }
        TvLeaderboardData data = boardData(rows);
        data.timer = TvTimerUpdate { 95, 3000, false, QString() };
        TvAutoScrollTiming still;
        // A tick of a million milliseconds, more than a quarter of an hour, keeps the table still
        // while its picture is taken.
        still.tickMs = 1000000;
        BoardRig rig(data, still, QSize(1920, 1080));
        // No link in this rig: the spinning reconnect card would make the picture move.
        rig.view->overlay()->hide();
        QTest::qWait(30);
        const QString mismatch = tarvex::test::referencePictureMismatch(
            rig.view->grab().toImage(), tarvex::tv::test::tvReferencePath(QStringLiteral("leaderboard")));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // With a tick of 2 ms there is time for dozens of steps in the 100 ms, so an offset of 0 shows
    // that a table that fits is left alone and not just that its first step was still to come.
    void aShortTableNeverScrolls()
    {
        TvAutoScrollTiming timing;
        timing.tickMs = 2;
        BoardRig rig(boardData({ boardRow(1, QStringLiteral("A"), 100, { 100 }) }), timing);
        spinFor(100);
        QCOMPARE(rig.view->scrollOffset(), 0.0);
        QVERIFY(!rig.view->scrollPaused());
    }

    // Row widgets follow their shooters: when two places are swapped, the same two widgets change
    // position and get the look of their new place. The widgets, the two tinted style sheets and
    // the number of labels are noted first, because after the update they could no longer be told
    // apart from newly built ones.
    void newDataUpdatesTheRowsInPlace()
    {
        TvRankingEntry ada = boardRow(4, QStringLiteral("Ada"), 312.4, { 104.1, 104.0, 104.3 });
        ada.bibNumber = 7;
        TvRankingEntry bea = boardRow(9, QStringLiteral("Bea"), 310.0, { 104.0, 103.0 });
        TvRankingEntry cleo = boardRow(2, QStringLiteral("Cleo"), 309.5, { 103.0 });
        TvRankingEntry dana = boardRow(11, QStringLiteral("Dana"), 300.2, { 100.0 });
        dana.club = QStringLiteral("SK Riga");
        BoardRig rig(boardData({ ada, bea, cleo, dana }));
        QCOMPARE(rig.view->rowCount(), 4);
        QList<QWidget*> rows;
        for (int i = 0; i < 4; ++i) {
            rows.append(rig.view->rowWidget(i));
        }
        const QString silverSheet = rows.at(1)->styleSheet();
        const QString bronzeSheet = rows.at(2)->styleSheet();
        const auto labels = rig.view->findChildren<QLabel*>().size();

        // A shot later Cleo passes Bea and Dana's club is mended.
        cleo.score = 310.6;
        // The new series is a copy of the first with its score replaced. The total is set by hand
        // and need not be the sum of the series; the board has to show both as they are given.
        cleo.seriesScores.append(cleo.seriesScores.first());
        cleo.seriesScores.last().score = 107.6;
        dana.club = QStringLiteral("SK Liepaja");
        TvLeaderboardView::Inputs inputs;
        inputs.data = boardData({ ada, cleo, bea, dana });
        inputs.dataSerial = 2;
        rig.view->setInputs(inputs);

        QCOMPARE(rig.view->rowCount(), 4);
        // The pointers prove reuse: the widget from the third place is now second and the one from
        // the second is third, while first and fourth stay where they were. An unchanged count of
        // labels shows that no cell was built again on the way.
        QCOMPARE(rig.view->rowWidget(0), rows.at(0));
        QCOMPARE(rig.view->rowWidget(1), rows.at(2));
        QCOMPARE(rig.view->rowWidget(2), rows.at(1));
        QCOMPARE(rig.view->rowWidget(3), rows.at(3));
        QCOMPARE(rig.view->findChildren<QLabel*>().size(), labels);
        QCOMPARE(rig.view->cell(1, "name"), QStringLiteral("Cleo"));
        QCOMPARE(rig.view->cell(1, "rank"), QStringLiteral("#2"));
        QCOMPARE(rig.view->cellColour(1, "rank"), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(rig.view->cellColour(1, "total"), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(rig.view->cell(1, "total"), QStringLiteral("310.6"));
        QCOMPARE(rig.view->cell(1, "s2"), QStringLiteral("107.6"));
        // QColor keeps its alpha as a whole number, so 0.70 comes back slightly off and is
        // compared with a tolerance.
        QVERIFY(std::abs(rig.view->cellColour(1, "s2").alphaF() - 0.70) < 0.01);
        QCOMPARE(rig.view->cell(1, "s3"), QStringLiteral("-"));
        QCOMPARE(rig.view->cell(2, "name"), QStringLiteral("Bea"));
        QCOMPARE(rig.view->cell(2, "rank"), QStringLiteral("#3"));
        QCOMPARE(rig.view->cellColour(2, "total"), QColor(0xCD, 0x7F, 0x32));
        QCOMPARE(rig.view->cell(3, "club"), QStringLiteral("SK Liepaja"));
        // The tint goes with the place, not with the shooter.
        QCOMPARE(rig.view->rowWidget(1)->styleSheet(), silverSheet);
        QCOMPARE(rig.view->rowWidget(2)->styleSheet(), bronzeSheet);
    }

    // The shooters of both messages are numbered in sequence: "some new and fewer" starts with 1
    // to 6 and goes on with 4 and 5, while "all shooters new" goes from 1 to 5 over to 10 to 14,
    // with nobody in common.
    void rowsComeAndGoWithTheRowCount_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // The first shooter of the second message; shooters before it have left.
        QTest::addColumn<int>("firstAfter");
        QTest::newRow("more shooters") << 4 << 7 << 1;
        QTest::newRow("fewer shooters") << 7 << 3 << 1;
        QTest::newRow("all shooters new") << 5 << 5 << 10;
        QTest::newRow("some new and fewer") << 6 << 2 << 4;
    }
    void rowsComeAndGoWithTheRowCount()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(int, firstAfter);
        const auto field = [](int first, int count) {
            QList<TvRankingEntry> rows;
            for (int i = first; i < first + count; ++i) {
                rows.append(boardRow(i, QStringLiteral("Shooter %1").arg(i), 600 - i, { 100, 100 }));
            }
            return boardData(rows);
        };
        BoardRig rig(field(1, before));
        // The first rows are kept as addresses only and are not used as widgets later, since some
        // of them may be gone after the update.
        QSet<QWidget*> built;
        for (int i = 0; i < before; ++i) {
            built.insert(rig.view->rowWidget(i));
        }
        TvLeaderboardView::Inputs inputs;
        inputs.data = field(firstAfter, after);
        inputs.dataSerial = 2;
        rig.view->setInputs(inputs);
        QCOMPARE(rig.view->rowCount(), after);
        int kept = 0;
        for (int i = 0; i < after; ++i) {
            QCOMPARE(rig.view->cell(i, "name"), QStringLiteral("Shooter %1").arg(firstAfter + i));
            QCOMPARE(rig.view->cell(i, "rank"), QStringLiteral("#%1").arg(i + 1));
            kept += built.contains(rig.view->rowWidget(i)) ? 1 : 0;
        }
        // As many widgets are kept as both messages have use for, even if no shooter stays: 4 to 7
        // keeps four and builds three, 7 to 3 keeps three, and 5 to 5 with new shooters keeps all
        // five.
        QCOMPARE(kept, std::min(before, after));
        // findChildren counts hidden children too, so surplus rows must have left the board by the
        // time setInputs returns; hiding them would not be enough.
        QCOMPARE(rig.view->findChildren<QWidget*>(QStringLiteral("tv_board_row")).size(), after);
    }

    // Goes from a change of figures alone to a change of the cells a row has. In the first case
    // the widget must stay the same; in the second only the content is checked, so the view is
    // free to rebuild the row.
    void aRowThatChangesShapeShowsItsNewCells()
    {
        TvRankingEntry ada = boardRow(1, QStringLiteral("Ada"), 210.0, { 105.0, 105.0 });
        ada.club = QStringLiteral("SK Riga");
        ada.bio = LaneBioStatus { 64, 72, true, 3 };
        TvRankingEntry bea = boardRow(2, QStringLiteral("Bea"), 209.0, { 104.5, 104.5 });
        BoardRig rig(boardData({ ada, bea }));
        QWidget* adaRow = rig.view->rowWidget(0);
        QCOMPARE(rig.view->bioFigures(0), (QStringList { "64", "72" }));

        // New figures of the same shape: the same row with a fresh chip.
        ada.bio->focus = 81;
        TvLeaderboardView::Inputs inputs;
        inputs.data = boardData({ ada, bea });
        inputs.dataSerial = 2;
        rig.view->setInputs(inputs);
        QCOMPARE(rig.view->rowWidget(0), adaRow);
        QCOMPARE(rig.view->bioFigures(0), (QStringList { "81", "72" }));

        // Ada's club and biometrics go, Bea starts a third series and shows a start number.
        ada.club.reset();
        ada.bio.reset();
        bea.bibNumber = 12;
        // The second shooter's third series widens the table for everyone: the header gains S3,
        // and the first shooter, who has two series, shows "-" there.
        bea.seriesScores.append(bea.seriesScores.first());
        inputs.data = boardData({ ada, bea });
        inputs.dataSerial = 3;
        rig.view->setInputs(inputs);
        QCOMPARE(
            rig.view->headerLabels(), (QStringList { "RANK", "LANE", "SHOOTER", "S1", "S2", "S3", "TOTAL" }));
        QCOMPARE(rig.view->cell(0, "club"), QString());
        QVERIFY(!rig.view->bioFigures(0));
        QCOMPARE(rig.view->cell(0, "s3"), QStringLiteral("-"));
        QCOMPARE(rig.view->cell(1, "s3"), QStringLiteral("104.5"));
        QCOMPARE(rig.view->cell(1, "bib"), QStringLiteral("012"));
        QCOMPARE(rig.view->cell(1, "name"), QStringLiteral("Bea"));
    }

    // A board kept up to date shows what a board built from the last message alone shows.
    void anUpdatedBoardLooksLikeOneBuiltFromItsData()
    {
        // The first state has start numbers, clubs, two biometric chips and the inner tens column,
        // so the update that follows has each kind of cell to change, and whatever it left stale
        // would show in the picture.
        QList<TvRankingEntry> rows;
        for (int i = 0; i < 10; ++i) {
            TvRankingEntry row = boardRow(i + 1, QStringLiteral("Shooter %1").arg(i + 1), 520.4 - i * 1.7,
                { 103.1, 104.2, 102.9, 103.5, 104.0 }, i == 4 ? "rifleProne50m" : "airRifle10m");
            row.club = QStringLiteral("SK Riga");
            row.innerTens = 30 - i;
            if (i % 3 == 0) {
                row.bibNumber = i + 7;
            }
            if (i == 1 || i == 6) {
                row.bio = LaneBioStatus { 60 + i, 70, true, 2 };
            }
            rows.append(row);
        }
        TvAutoScrollTiming still;
        still.tickMs = 1000000;
        BoardRig updated(boardData(rows), still, QSize(1920, 1080));

        // A shot later: new scores, two places swapped, one shooter replaced, one more series.
        for (TvRankingEntry& row : rows) {
            row.score += 10.3;
            row.seriesScores.append(row.seriesScores.first());
        }
        // The two swapped rows keep their scores, 525.6 now standing before 527.3, so the list is
        // no longer in falling order; both boards get it in the same order and must treat it
        // alike.
        rows.swapItemsAt(2, 3);
        rows[5] = boardRow(40, QStringLiteral("Late Entry"), 470.0, { 99.5 });
        // The second row must still have its biometrics here, or this access would be undefined;
        // the swap and the replacement above touch only the indexes 2, 3 and 5.
        rows[1].bio->focus = 93;
        TvLeaderboardView::Inputs inputs;
        inputs.data = boardData(rows);
        inputs.dataSerial = 2;
        updated.view->setInputs(inputs);
        BoardRig fresh(boardData(rows), still, QSize(1920, 1080));
        updated.view->overlay()->hide();
        fresh.view->overlay()->hide();
        QTest::qWait(30);
        // Below the header: its back button shows the focus of whichever window has it.
        const auto table = [](TvLeaderboardView* view) {
            const int top = view->findChild<QWidget*>(QStringLiteral("tv_board_header"))->height();
            return view->grab(QRect(0, top, view->width(), view->height() - top)).toImage();
        };
        const QImage kept = table(updated.view);
        const QImage built = table(fresh.view);
        // The two pictures are saved before the check, because a failing QVERIFY leaves the
        // function at once and they would be lost.
        if (kept != built) {
            kept.save(QStringLiteral("leaderboard_updated.actual.png"));
            built.save(QStringLiteral("leaderboard_built.actual.png"));
        }
        QVERIFY(kept == built);
    }

    void anUpdateKeepsTheScrollPosition()
    {
        QList<TvRankingEntry> rows;
        for (int i = 0; i < 60; ++i) {
            rows.append(boardRow(i + 1, QStringLiteral("Shooter %1").arg(i + 1), 600 - i, { 100, 100 }));
        }
        TvAutoScrollTiming timing;
        timing.tickMs = 5;
        BoardRig rig(boardData(rows), timing);
        // Scrolls well away from the top before the update, so that a jump back to 0 could not
        // pass for a small difference.
        QVERIFY(waitUntil([&] { return rig.view->scrollOffset() > 20; }));
        const double before = rig.view->scrollOffset();
        for (TvRankingEntry& row : rows) {
            // All scores rise by the same amount, so the order and the height of the table stay as
            // they were and only the kept position is on trial.
            row.score += 9.9;
        }
        TvLeaderboardView::Inputs inputs;
        inputs.data = boardData(rows);
        inputs.dataSerial = 2;
        rig.view->setInputs(inputs);
        QVERIFY(rig.view->scrollOffset() >= before);
        // Scrolling goes on from there at its next tick, however late a busy machine runs it: 60 rows
        // take far longer to scroll through than the guard.
        QVERIFY(waitUntil([&] { return rig.view->scrollOffset() > before; }));
        QVERIFY(!rig.view->scrollPaused());
    }

    // Lanes run from 1 to 999, and the last may not lie below the first. An emptied field takes
    // its default, 1 for the first lane and 10 for the last, and equal lanes are a valid range of
    // one.
    void laneDialogsAreBounded_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("defaults when emptied") << ""
                                               << "" << true << 1 << 10;
        QTest::newRow("one lane") << "5"
                                  << "5" << true << 5 << 5;
        QTest::newRow("to below from") << "12"
                                       << "11" << false << 12 << 11;
        QTest::newRow("far beyond the range") << "1"
                                              << "2000000000" << false << 1 << 2000000000;
        QTest::newRow("zero") << "0"
                              << "4" << false << 0 << 4;
        QTest::newRow("highest") << "990"
                                 << "999" << true << 990 << 999;
    }
    // A refused range still gives back the numbers as they were read, 12 and 11 for instance, with
    // ok() telling that they may not be used; a caller has to ask it first.
    void laneDialogsAreBounded()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, ok);
        QFETCH(int, first);
        QFETCH(int, last);
        const TvLaneRangeValue range = tvLaneRangeValue(from, to);
        QCOMPARE(range.ok(), ok);
        QCOMPARE(range.first, first);
        QCOMPARE(range.last, last);
        // A single field that holds no number falls back to the default passed with it, here 1. A
        // number past the highest lane is read but comes with an error text.
        QCOMPARE(tvLaneFieldValue(QStringLiteral("x"), 1).lane, 1);
        QVERIFY(!tvLaneFieldValue(QStringLiteral("1000"), 1).error.isEmpty());
    }

    // A tile creates its biometric block once and updates it, so the same pointer must come back
    // after new figures; a message without biometrics takes the block away.
    void aTileKeepsItsBiometricBlockAcrossMessages()
    {
        TvFinalsState state;
        state.stage = QStringLiteral("singles");
        TvFinalsEntry entry;
        entry.name = QStringLiteral("Ada");
        entry.lane = 3;
        entry.bio = LaneBioStatus { 64, 72, true, 3 };
        state.ranking = { entry };
        TvFinalsTileGrid grid;
        grid.resize(800, 600);
        grid.show();
        grid.setState(state);
        QCOMPARE(grid.tiles().size(), 1);
        const auto* block = grid.tiles().first()->bioBlock();
        QVERIFY(block != nullptr);
        state.ranking.first().bio->focus = 80;
        state.ranking.first().cumulative = 10.4;
        grid.setState(state);
        QCOMPARE(grid.tiles().first()->bioBlock(), block);
        state.ranking.first().bio.reset();
        grid.setState(state);
        QVERIFY(grid.tiles().first()->bioBlock() == nullptr);
        QCOMPARE(TvBioChip(LaneBioStatus { 64, 72, true, 3 }, 14).figures(), (QStringList { "64", "72" }));
        // A chip without a heart rate has one figure, and a focus above 100 is shown as it is.
        QCOMPARE(TvBioChip(LaneBioStatus { 101, std::nullopt, true, std::nullopt }, 14).figures(),
            (QStringList { "101" }));
        QVERIFY(TvBioChip(std::nullopt, 14).figures().isEmpty());
    }

    // The standings fill the board as it is laid out: a board that had its state before it was shown
    // full size, or that is made smaller, fits its rows at once, not at the next message.
    void theStandingsFitTheBoardAsItIsSized()
    {
        // The state is given once, when the window is built, and is not sent again. Whatever
        // changes on the board afterwards can therefore come only from its being laid out at
        // another size.
        TvFinalsBoard::Inputs inputs;
        TvFinalsState state;
        state.stage = QStringLiteral("running");
        state.shotNumber = 14;
        for (int i = 0; i < 4; ++i) {
            TvFinalsEntry entry;
            entry.name = QStringLiteral("Finalist %1").arg(i + 1);
            entry.lane = i + 1;
            entry.club = QStringLiteral("SK Riga");
            entry.cumulative = 150.0 - i;
            state.ranking.append(entry);
        }
        inputs.state = state;
        tarvex::tv::test::TvViewWindow<TvFinalsBoard> rig(QSize(1920, 1080), inputs);
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        QVERIFY(rig.view->shownTexts().contains(QStringLiteral("L4 · SK Riga")));
        // So low that the rows shrink under the scale that keeps the lane and club lines.
        rig.window.resize(1920, 360);
        QVERIFY(waitUntil([&] { return !rig.view->shownTexts().contains(QStringLiteral("L4 · SK Riga")); }));
    }

    void aTilesBoxesReadFromTheHall_data()
    {
        QTest::addColumn<bool>("missed");
        QTest::addColumn<bool>("total");
        QTest::addColumn<QString>("value");
        QTest::newRow("the last shot on the blue") << false << false << QStringLiteral("10.2");
        QTest::newRow("a missed shot on the red") << true << false << QStringLiteral("DNF");
        QTest::newRow("the total on the purple") << false << true << QStringLiteral("31.4");
    }

    // A finalist's tile while the window is open, as the hall sees it: the score and total boxes'
    // figures read on their own colour.
    void aTilesBoxesReadFromTheHall()
    {
        // One entry serves all three cases. The total agrees with its shots, 10.6 + 10.6 + 10.2 =
        // 31.4, and the flag on the third shot decides whether the score box shows 10.2 or "DNF":
        // a missed shot wins over the lastShot value that is still set.
        QFETCH(bool, missed);
        QFETCH(bool, total);
        QFETCH(QString, value);
        TvFinalsBoard::Inputs inputs;
        TvFinalsState state;
        state.stage = QStringLiteral("series1");
        state.shotNumber = 3;
        state.windowOpen = true;
        state.weapon = QStringLiteral("airRifle10m");
        TvFinalsEntry entry;
        entry.name = QStringLiteral("Cleo Tanaka");
        entry.lane = 1;
        entry.cumulative = 31.4;
        entry.shotsFired = 3;
        entry.lastShot = 10.2;
        entry.seriesShots
            = { { 10.6, 0.4, -0.8, false }, { 10.6, -1.5, 1.2, false }, { 10.2, 2.1, 1.9, missed } };
        state.ranking.append(entry);
        inputs.state = state;
        tarvex::tv::test::TvViewWindow<TvFinalsBoard> rig(QSize(1920, 1080), inputs);
        QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
        QVERIFY(rig.view->tiles() != nullptr && rig.view->tiles()->tiles().size() == 1);
        TvFinalsLaneTile* tile = rig.view->tiles()->tiles().first();
        // The tile hands out its boxes as const because they are its own to change; the cast is
        // there for the drawing helper below, which has to render the widget.
        auto* box = const_cast<TvLabelBox*>(total ? tile->totalBox() : tile->scoreBox());
        QCOMPARE(box->value(), value);
        QTest::qWait(30);
        // Inside the rounded corners, where only the box's colour and its words are drawn.
        const double contrast
            = tarvex::test::drawnContrastWithin(*box, box->rect().adjusted(10, 10, -10, -10));
        // 4.5 : 1 is the least contrast that the web accessibility guidelines ask of ordinary
        // text.
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast, 'f', 2)));
    }

    // Both parts are optional: an address without scheme and port comes back unchanged.
    void hostOfAddressDropsSchemeAndPort()
    {
        QCOMPARE(hostOfAddress(QStringLiteral("ws://192.168.1.50:12000")), QStringLiteral("192.168.1.50"));
        QCOMPARE(hostOfAddress(QStringLiteral("10.0.0.2")), QStringLiteral("10.0.0.2"));
    }

    // Every text of the finals board, its tiles' boxes and the losing tiles dimmed beside the winner's
    // included, reads on what it is drawn on (the whole losing tile drawn at 38 % read at 2.3 to
    // 3.4 : 1, white on the blue and gold score boxes at 2.1 and 1.4 : 1).
    void everyTextOfTheFinalsBoardReads_data()
    {
        // The screen travels as a plain int and is cast back in the test, so the enum need not be
        // known to Qt's type system. The variant singles out cases that share a screen, such as
        // the shoot-off, which is shown on the tiles screen.
        QTest::addColumn<int>("screenNumber");
        QTest::addColumn<QString>("variant");
        QTest::newRow("tiles") << int(FinalsScreen::tiles) << QString();
        QTest::newRow("shoot-off") << int(FinalsScreen::tiles) << QStringLiteral("shoot-off");
        QTest::newRow("standings") << int(FinalsScreen::standings) << QString();
        QTest::newRow("medal duel") << int(FinalsScreen::duel) << QString();
        QTest::newRow("champion reveal after the duel") << int(FinalsScreen::reveal) << QString();
        QTest::newRow("champion reveal over the tiles")
            << int(FinalsScreen::reveal) << QStringLiteral("no duel");
        QTest::newRow("results") << int(FinalsScreen::results) << QString();
    }

    void everyTextOfTheFinalsBoardReads()
    {
        // The board is reached as on a real TV: the rig takes the finals role, the board appears,
        // and its states arrive from the server. The state is made ready first and then adapted to
        // the variant, before anything is sent.
        QFETCH(int, screenNumber);
        const auto screen = FinalsScreen(screenNumber);
        QFETCH(QString, variant);
        tarvex::tv::test::TvDisplayRig rig(1000);
        QVERIFY(rig.showRole(TvDisplayRole::finals));
        QVERIFY(waitUntil([&] { return rig.main->finalsBoard() != nullptr; }));
        TvFinalsBoard* board = rig.main->finalsBoard();
        Json state = finalsScriptState(screen);
        if (variant == QLatin1String("no duel")) {
            state.erase("medalDuel");
        }
        if (variant == QLatin1String("shoot-off")) {
            state["stage"] = "shootOff";
            state["shotNumber"] = 22;
            state["shootOffLanes"] = Json::array({ 3, 5 });
            state["ranking"] = pictureRanking(22, true);
            // Only the leader, on lane 3, has a shoot-off shot; the opponent on lane 5 has none
            // yet, so a tile with a result and one without are both checked.
            state["ranking"][0]["shootOffs"]
                = Json::array({ Json { { "x", 0.5 }, { "y", 0.2 }, { "score", 10.7 } } });
        }
        if (screen == FinalsScreen::reveal || screen == FinalsScreen::results) {
            // The champion is revealed after the duel or the last series it ends.
            const bool duel = variant != QLatin1String("no duel");
            rig.server.tvSessions().broadcastFinalsData(
                finalsScriptState(duel ? FinalsScreen::duel : FinalsScreen::tiles));
            // Waiting for the earlier screen makes sure the board has really been there before the
            // final is declared complete; sent back to back, the two messages could leave no trace
            // of the first.
            QVERIFY(waitUntil(
                [&] { return board->screen() == (duel ? FinalsScreen::duel : FinalsScreen::tiles); }));
        }
        rig.server.tvSessions().broadcastFinalsData(state);
        QVERIFY(waitUntil([&] { return board->screen() == screen; }, 8000));
        spinFor(60);
        const QList<tarvex::test::PaintedText> texts = tarvex::test::paintedTexts(*board);
        // Standings and results may paint no text of their own, as their words can all be labels.
        // On the other screens an empty list would mean that nothing was examined, so it counts as
        // a failure.
        QVERIFY(!texts.isEmpty() || screen == FinalsScreen::standings || screen == FinalsScreen::results);
        QStringList faults = tarvex::test::unreadablePaintedTexts(*board);
        // The board's labels (the losing tile's name, lane and figures among them) by the widget check.
        faults += tarvex::test::lowContrastTexts(rig.window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A scripted final through the real server, each screen as the TV shows it at 1920 × 1080.
    void aScriptedFinalOnTheTv()
    {
        // Plays one final from start to finish on a single board, so each screen is also checked
        // for remains of the one before. The steps depend on their order: later states are copies
        // of earlier ones, and the results are reached only by way of the reveal.
        tarvex::test::TestHome home;
        tarvex::range::WsServer server(tarvex::tv::test::tvLoopbackServer());
        server.startWsServer();
        QWidget window;
        window.resize(1920, 1080);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        TvMainSettings settings;
        // The port is read from the server after its start, so the TV connects to the one in use
        // and no fixed number is needed.
        settings.controllerPort = server.port();
        settings.handshakeRoundMs = 10;
        // A second of the TV's time lasts 40 ms here, which shortens the hold of the champion
        // reveal.
        settings.secondMs = 40;
        settings.fullScreen = false;
        settings.preferencesPath = home.filePath(QStringLiteral("tv.ini"));
        auto* main = new TvMain(settings, &window);
        column->addWidget(main);
        window.show();
        // The setup screen is tested for null before it is asked anything, as it may not be there
        // yet. A number can be chosen only once it has loaded; after that come the connection, the
        // choice of role and the board, each waited for before the next is used.
        QVERIFY(waitUntil([&] { return main->setupScreen() && !main->setupScreen()->loading(); }));
        main->setupScreen()->selectNumber(1);
        main->setupScreen()->connectToChosenController(QStringLiteral("127.0.0.1"));
        QVERIFY(waitUntil([&] { return main->state() == TvState::rolePicker; }));
        main->viewChooser()->activate(TvDisplayRole::finals);
        QVERIFY(waitUntil([&] { return main->finalsBoard() != nullptr; }));
        TvFinalsBoard* board = main->finalsBoard();
        // A failing QVERIFY2 leaves only the lambda, so a picture that differs marks the test as
        // failed and the later screens are still compared.
        const auto picture = [&](const char* name) {
            QTest::qWait(30);
            const QString mismatch = tarvex::test::referencePictureMismatch(
                main->grab().toImage(), tarvex::tv::test::tvReferencePath(QString::fromLatin1(name)));
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        };
        // The wait watches the screen and not the message itself. Each call must therefore lead to
        // another screen than the one showing, as they all do below; otherwise the wait would end
        // at once and the checks would read the old state.
        const auto send = [&](Json state, FinalsScreen expected) {
            server.tvSessions().broadcastFinalsData(state);
            QVERIFY(waitUntil([&] { return board->screen() == expected; }));
        };
        picture("finals_waiting");

        // The later states are copied from this one and change only what differs, so its command
        // line, weapon and competition name run through the whole final.
        Json tiles { { "stage", "series1" }, { "shotNumber", 3 }, { "windowOpen", true }, { "countdown", 45 },
            { "commandLine", "For the 4th competition shot — LOAD" }, { "weapon", "airRifle10m" },
            { "competitionName", "Riga Open" }, { "ranking", pictureRanking(3) } };
        send(tiles, FinalsScreen::tiles);
        QCOMPARE(board->tiles()->tiles().size(), 8);
        QCOMPARE(board->countdownText(), std::optional<QString>(QStringLiteral("0:45")));
        QCOMPARE(board->countdownColour(), QColor(0x5B, 0x2D, 0x8E));
        QCOMPARE(board->stageChipText(), QStringLiteral("Series 1"));
        QCOMPARE(board->shotChipText(), QStringLiteral("Shot 3 / 24"));
        QCOMPARE(board->titleText(), QStringLiteral("Riga Open  ·  10m Air Rifle Final"));
        // Hana on lane 6 did not finish her third shot.
        TvFinalsLaneTile* last = board->tiles()->tiles().at(5);
        QCOMPARE(last->entry().lane, 6);
        QCOMPARE(last->scoreBox()->value(), QStringLiteral("DNF"));
        QCOMPARE(last->pips().at(2), (std::pair<QString, QString> { "pip_series1_2", "red" }));
        // The fourth pip belongs to a shot that has not been fired, so it has no colour yet.
        QCOMPARE(last->pips().at(3).second, QString());
        picture("finals_tiles");

        Json standings = tiles;
        standings["stage"] = "singles";
        standings["shotNumber"] = 12;
        standings["windowOpen"] = false;
        standings["countdown"] = 8;
        standings["ranking"] = pictureRanking(12, true);
        send(standings, FinalsScreen::standings);
        QVERIFY(board->shownTexts().contains(QStringLiteral("Standings after 12 shots")));
        QCOMPARE(board->countdownColour(), QColor(0xF8, 0x51, 0x49));
        picture("finals_standings");

        // Copied from the tiles and not from the standings, so the open window and the countdown
        // of 45 are back.
        Json shootOff = tiles;
        shootOff["stage"] = "shootOff";
        shootOff["shotNumber"] = 22;
        shootOff["shootOffLanes"] = Json::array({ 3, 5 });
        shootOff["ranking"] = pictureRanking(22, true);
        shootOff["ranking"][0]["shootOffs"]
            = Json::array({ Json { { "x", 0.5 }, { "y", 0.2 }, { "score", 10.7 } } });
        send(shootOff, FinalsScreen::tiles);
        // Only the lanes named in shootOffLanes get a tile, two of the eight finalists.
        QCOMPARE(board->tiles()->tiles().size(), 2);
        QCOMPARE(board->bannerText(), std::optional<QString>(QStringLiteral("SHOOT-OFF — Lane 3 vs Lane 5")));
        QVERIFY(board->tiles()->tiles().first()->shootOffView());
        // In a shoot-off the box shows the shoot-off shot, 10.7, and not the last shot of the
        // regular series, which is 10.6 in this ranking.
        QCOMPARE(board->tiles()->tiles().first()->scoreBox()->value(), QStringLiteral("10.7"));
        picture("finals_shootoff");

        Json duel = tiles;
        duel["stage"] = "medalMatch";
        duel["shotNumber"] = 23;
        duel["medalDuel"] = Json::array({ 5, 3 });
        duel["ranking"] = pictureRanking(23, true);
        send(duel, FinalsScreen::duel);
        // The gap between the two finalists: 127.1 - 128.4 = -1.3.
        QVERIFY(board->shownTexts().contains(QStringLiteral("-1.3")));
        picture("finals_duel");

        Json champion = duel;
        champion["stage"] = "complete";
        champion["windowOpen"] = false;
        champion["countdown"] = -1;
        // At 40 ms a second the four held seconds last about 160 ms. The checks and the picture of
        // the reveal have to fit in before the board moves on, so a longer wait among them needs a
        // longer hold.
        champion["holdSeconds"] = 4;
        champion["champion"] = Json { { "goldName", "Ada Lindqvist" }, { "silverName", "Bea Moreau" } };
        champion["ranking"] = pictureRanking(24, true, true);
        send(champion, FinalsScreen::reveal);
        QVERIFY(board->shownTexts().contains(QStringLiteral("CHAMPION")));
        QVERIFY(board->shownTexts().contains(QStringLiteral("Ada Lindqvist")));
        picture("finals_reveal");
        // Nothing is sent here: the board goes on to the results by itself when the hold has run
        // out.
        QVERIFY(waitUntil([&] { return board->screen() == FinalsScreen::results; }));
        QStringList badges;
        for (QWidget* each : board->findChildren<QWidget*>(QStringLiteral("tv_medal_badge"))) {
            const auto* badge = dynamic_cast<const TvMedalBadge*>(each);
            // The search by object name also finds badges on parts of the board that are not
            // showing; only those visible within the board count.
            if (badge != nullptr && badge->isVisibleTo(board)) {
                badges.append(badge->text());
            }
        }
        // Only the first four badges are compared, the three medals and the first plain place,
        // which is enough to show where the wording changes.
        QCOMPARE(badges.mid(0, 4), (QStringList { "GOLD", "SILVER", "BRONZE", "4 PLACE" }));
        QVERIFY(board->shownTexts().contains(QStringLiteral("Champion — Ada Lindqvist")));
        picture("finals_results");
        server.stopWsServer();
    }
};

TARVEX_TEST_MAIN(tst_TvBoards)
#include "tst_tv_boards.moc"
