/*
 * Feeds hand-built standings, clocks and shot lists to the live finals widgets and checks the
 * texts, colours, layout and taps that come out. The helpers in tx_live_views make the inputs; a
 * test passes them in through a setter such as setInputs or setView, then reads the result from
 * accessors or from child labels found by object name. Those object names are therefore part of
 * what the widgets must keep. A slot ending in _data fills a table, and Qt Test runs the slot of
 * the same name once for each row. No state passes between tests, since each builds its own
 * widgets.
 */
#include "range/finals_ui/stage_pips.h"
#include "modes/range_simulation/ui/tx_finals_clock_bar.h"
#include "modes/range_simulation/ui/tx_finals_leaderboard_rail.h"
#include "modes/range_simulation/ui/tx_finals_medal_duel.h"
#include "modes/range_simulation/ui/tx_finals_seat_card.h"
#include "modes/range_simulation/ui/tx_finals_targets_grid.h"
#include "modes/range_simulation/ui/tx_finals_window_view.h"
#include "range/display_link/lane_biometrics_hub.h"
#include "range/display_link/ui/lane_headband_chip.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

// The test tables carry these enums as column types through Qt's meta-type system. The macro has
// to stand at global scope, hence the fully qualified names ahead of the helper namespace.
Q_DECLARE_METATYPE(tarvex::simulation::AcademyFinalsWindow)
Q_DECLARE_METATYPE(tarvex::simulation::TxFinalsWindowView::Content)

namespace tx_live_views
{

// Builds one seat's standing. A final rank alone does not put a seat out: ranks 1 and 2 stay in as
// the medal places, rank 3 and below count as eliminated, and no rank means the seat is still
// shooting.
TxFinalsStanding liveStanding(
    int lane, SeatKind kind, double total, std::optional<int> finalRank = std::nullopt)
{
    TxFinalsStanding standing;
    standing.seat.lane = lane;
    standing.seat.kind = kind;
    standing.seat.name = kind == SeatKind::real ? QStringLiteral("Ada Quill %1").arg(lane)
                                                : QStringLiteral("Historic Finalist %1").arg(lane);
    // Real seats get no nation, so the tests can expect an empty nation label for them and NOR for
    // ghosts.
    standing.seat.nation = kind == SeatKind::real ? QString() : QStringLiteral("NOR");
    standing.total = total;
    standing.finalRank = finalRank;
    // has_value() comes first because reading an empty optional is undefined; the && skips the
    // comparison when there is no rank.
    standing.eliminated = finalRank.has_value() && *finalRank > 2;
    return standing;
}

// Real lanes 3 and 4 against ghost lanes 5 to 10; the last `out` seats of the order are out.
QList<TxFinalsStanding> eightSeats(int out = 0)
{
    QList<TxFinalsStanding> seats;
    for (int lane = 3; lane <= 10; ++lane) {
        // Totals fall as lanes rise, from 97.0 on lane 3 to 90.0 on lane 10, so the list is
        // already in ranking order.
        seats.append(liveStanding(lane, lane <= 4 ? SeatKind::real : SeatKind::ghost, 100.0 - lane));
    }
    // Works inwards from the end of the list: with out = 2, lane 10 gets rank 8 and lane 9 rank 7.
    // With out = 6 only lanes 3 and 4 are left in, both without a rank. More than eight would
    // index before the start of the list.
    for (int i = 0; i < out; ++i) {
        TxFinalsStanding& standing = seats[seats.size() - 1 - i];
        standing.eliminated = true;
        standing.finalRank = 8 - i;
    }
    return seats;
}

// Every shot scores 10.1, so expected sums follow from the count alone: three shots make 30.3 and
// five make 50.5.
range::ShotList tenPointShots(int count)
{
    std::vector<training::Shot> shots;
    for (int i = 0; i < count; ++i) {
        training::Shot shot;
        shot.index = i;
        shot.decimalScore = 10.1;
        shot.score = 10;
        shot.x = 0.5 * i;
        shot.y = -0.5;
        // The index doubles as the seconds of the time, which keeps the shots in order one second
        // apart. QTime accepts seconds up to 59, so the count must not go above 60.
        shot.timestamp = QDateTime(QDate(2026, 3, 1), QTime(10, 0, i));
        shots.push_back(shot);
    }
    return range::ShotList(std::move(shots));
}

// Fills a clock from independent values and does not check that they fit together. A caller that
// wants a real break has to pass both breakGap and open = false.
TxFinalsClockView clockAt(AcademyFinalsWindow window, int shotNumber, int remaining, bool open,
    bool armed = false, TxFinalsCommandPhase phase = TxFinalsCommandPhase::idle)
{
    TxFinalsClockView clock;
    clock.window = window;
    clock.shotNumber = shotNumber;
    clock.remainingSeconds = remaining;
    clock.windowOpen = open;
    clock.armed = armed;
    clock.commandPhase = phase;
    return clock;
}

QString cardLabel(QWidget* card, const char* name)
{
    auto* label = card->findChild<QLabel*>(QString::fromLatin1(name));
    // isVisibleTo(card) asks whether the label would show if the card did, so it works on cards
    // that are never put on screen. A missing label, a hidden one and a blank one all read as an
    // empty string, which is how the tests check that something is not shown.
    return label != nullptr && label->isVisibleTo(card) ? label->text() : QString();
}

} // namespace tx_live_views

using namespace tx_live_views;

class TstTxFinalsLiveViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The card's chip, window line, total, "No sighting record" and pips for each state it is drawn in.
    void aSeatCardShowsItsWindowAndTime_data()
    {
        // The first seven columns are inputs, the last seven, from chip on, are expected results.
        // Each row must stream its values in this order and with these types.
        QTest::addColumn<bool>("real");
        QTest::addColumn<AcademyFinalsWindow>("window");
        QTest::addColumn<int>("shotNumber");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<bool>("breakMode");
        QTest::addColumn<int>("shots");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<bool>("chipRed");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("noSighting");
        QTest::addColumn<int>("pips");
        QTest::addColumn<int>("firedPips");
        // The "No sighting record" note needs both a ghost and zero shots; the next two rows
        // change one of these each and expect no note. In sighting the total is a dash although
        // the standing holds 95.54.
        QTest::newRow("ghost sighting without record")
            << false << AcademyFinalsWindow::sighting << 0 << 300 << false << false << 0 << "05:00" << false
            << "Sighting · 0 shots"
            << "—" << true << 0 << 0;
        QTest::newRow("real sighting without shots")
            << true << AcademyFinalsWindow::sighting << 0 << 300 << false << false << 0 << "05:00" << false
            << "Sighting · 0 shots"
            << "—" << false << 0 << 0;
        QTest::newRow("ghost sighting with shots")
            << false << AcademyFinalsWindow::sighting << 0 << 125 << false << false << 4 << "02:05" << false
            << "Sighting · 4 shots"
            << "—" << false << 0 << 0;
        // Three shots of 10.1 give 30.3 for the window, and the series has five pips with three
        // fired.
        QTest::newRow("series 1 three of five") << true << AcademyFinalsWindow::series1 << 0 << 200 << false
                                                << false << 3 << "03:20" << false << "This window: 30.3"
                                                << "95.5" << false << 5 << 3;
        // Thirteen shots are passed in, but a single window counts just its own: shot 13 gives
        // 10.1 and one fired pip. Ten seconds is the first value at which the chip is red.
        QTest::newRow("single shot 13, ten seconds left")
            << false << AcademyFinalsWindow::single << 13 << 10 << false << false << 13 << "00:10" << true
            << "This window: 10.1"
            << "95.5" << false << 1 << 1;
        // The same thirteen shots with the clock on shot 14: none of them belongs to this window,
        // so the sum is 0.0 and its one pip is not fired. At eleven seconds the chip is not red
        // yet.
        QTest::newRow("single shot 14 not fired yet")
            << false << AcademyFinalsWindow::single << 14 << 11 << false << false << 13 << "00:11" << false
            << "This window: 0.0"
            << "95.5" << false << 1 << 0;
        // The card keeps showing the series just shot during the break, 5 x 10.1 = 50.5, while the
        // chip counts down the break.
        QTest::newRow("break after series 1") << true << AcademyFinalsWindow::series1 << 5 << 20 << false
                                              << true << 5 << "BREAK 00:20" << false << "This window: 50.5"
                                              << "95.5" << false << 5 << 5;
        // Being armed does not change the chip while time is left; the next row shows that armed
        // at zero turns it into HOLD.
        QTest::newRow("manual break with time left")
            << true << AcademyFinalsWindow::series1 << 5 << 20 << true << true << 5 << "BREAK 00:20" << false
            << "This window: 50.5"
            << "95.5" << false << 5 << 5;
        // Ten shots are passed but series 2 owns only the last five, so the line reads 50.5 and
        // not 101.0.
        QTest::newRow("manual wait at zero") << true << AcademyFinalsWindow::series2 << 10 << 0 << true
                                             << true << 10 << "HOLD" << false << "This window: 50.5"
                                             << "95.5" << false << 5 << 5;
        QTest::newRow("break after sighting") << false << AcademyFinalsWindow::sighting << 0 << 45 << false
                                              << true << 2 << "BREAK 00:45" << false << "Sighting · 2 shots"
                                              << "—" << false << 0 << 0;
    }
    void aSeatCardShowsItsWindowAndTime()
    {
        QFETCH(bool, real);
        QFETCH(AcademyFinalsWindow, window);
        QFETCH(int, shotNumber);
        QFETCH(int, remaining);
        QFETCH(bool, armed);
        QFETCH(bool, breakMode);
        QFETCH(int, shots);
        TxFinalsSeatCardInputs inputs;
        // 95.54 has a second decimal so that the expected 95.5 also proves the total is shown to
        // one place.
        inputs.standing = liveStanding(real ? 3 : 6, real ? SeatKind::real : SeatKind::ghost, 95.54);
        inputs.shots = tenPointShots(shots);
        // In a break the clock itself says breakGap, while inputs.window below still names the
        // window just shot. The card needs both: one for the chip, the other for the line and the
        // pips.
        inputs.clock = clockAt(
            breakMode ? AcademyFinalsWindow::breakGap : window, shotNumber, remaining, !breakMode, armed);
        inputs.window = window;
        inputs.sighting = window == AcademyFinalsWindow::sighting;
        inputs.breakMode = breakMode;
        TxFinalsSeatCard card(false);
        card.resize(300, 375);
        card.setInputs(inputs);
        // The object name carries the lane number, and other tests look cards up by it.
        QCOMPARE(card.objectName(), QStringLiteral("tx_finals_target_%1").arg(real ? 3 : 6));
        QCOMPARE(cardLabel(&card, "txSeatBadge"), real ? QStringLiteral("REAL") : QStringLiteral("GHOST"));
        // QTEST compares with the named column of the current row, so these expected values need
        // no QFETCH.
        QTEST(cardLabel(&card, "txSeatChip"), "chip");
        QTEST(card.chipIsRed(), "chipRed");
        QTEST(cardLabel(&card, "txSeatLine"), "line");
        QTEST(cardLabel(&card, "txSeatTotal"), "total");
        QTEST(!cardLabel(&card, "txSeatNoSighting").isEmpty(), "noSighting");
        QCOMPARE(cardLabel(&card, "txSeatNation"), real ? QString() : QStringLiteral("NOR"));
        QFETCH(int, pips);
        QFETCH(int, firedPips);
        QCOMPARE(card.pips()->marks().size(), pips);
        QCOMPARE(card.pips()->marks().count(range::finals_ui::PipMark::fired), firedPips);
        // The face draws exactly the shots the card counts.
        QVERIFY(card.facePainter() != nullptr);
        // Sighting has no pips, so there the face must show every shot passed in. In a match
        // window it shows only that window's shots: for single shot 13 that is one of thirteen.
        QCOMPARE(card.shownShots().size(), inputs.sighting ? shots : firedPips);
    }

    // The mark on the card and in the rail: none while in, GOLD, SILVER, else OUT with the ordinal.
    void theMarkNamesTheMedalOrThePlaceOut_data()
    {
        // Zero stands for "no rank yet", as a plain int column cannot be empty; the test turns it
        // into nullopt.
        QTest::addColumn<int>("finalRank");
        QTest::addColumn<QString>("mark");
        QTest::newRow("still in") << 0 << "";
        QTest::newRow("gold") << 1 << "GOLD";
        QTest::newRow("silver") << 2 << "SILVER";
        QTest::newRow("third") << 3 << "OUT — 3rd";
        QTest::newRow("eighth") << 8 << "OUT — 8th";
        // 11, 12 and 13 take "th" although they end in 1, 2 and 3. A suffix chosen from the last
        // digit alone would give 11st, 12nd and 13rd.
        QTest::newRow("eleventh") << 11 << "OUT — 11th";
        QTest::newRow("twelfth") << 12 << "OUT — 12th";
        QTest::newRow("thirteenth") << 13 << "OUT — 13th";
    }
    void theMarkNamesTheMedalOrThePlaceOut()
    {
        QFETCH(int, finalRank);
        QFETCH(QString, mark);
        const std::optional<int> rank = finalRank > 0 ? std::optional<int>(finalRank) : std::nullopt;
        TxFinalsSeatCardInputs inputs;
        inputs.standing = liveStanding(5, SeatKind::ghost, 230.2, rank);
        inputs.window = AcademyFinalsWindow::medal;
        inputs.clock = clockAt(AcademyFinalsWindow::done, 24, 0, false);
        TxFinalsSeatCard card(true);
        card.setInputs(inputs);
        QCOMPARE(cardLabel(&card, "txSeatMark"), mark);
        TxFinalsLeaderboardRail rail;
        // The seat under test is placed second, behind a real seat that is still in, so one rail
        // covers both kinds of row.
        rail.setStandings({ liveStanding(3, SeatKind::real, 240.0), inputs.standing });
        QCOMPARE(rail.rowCount(), 2);
        QCOMPARE(cardLabel(rail.row(1), "txRailMark"), mark);
        // The position comes from the place in the list and not from the final rank: it is 2 even
        // in the row where the rank is 8.
        QCOMPARE(cardLabel(rail.row(1), "txRailPosition"), QStringLiteral("2"));
        QCOMPARE(cardLabel(rail.row(1), "txRailTotal"), QStringLiteral("230.2"));
        QCOMPARE(cardLabel(rail.row(1), "txRailNation"), QStringLiteral("NOR"));
        // Bold type sets real shooters apart from ghosts in the rail.
        QVERIFY(rail.row(0)->findChild<QLabel*>(QStringLiteral("txRailName"))->font().bold());
        QVERIFY(!rail.row(1)->findChild<QLabel*>(QStringLiteral("txRailName"))->font().bold());
    }

    // The clock turns red with the bar in the last 10 s of a window or a break, not once done.
    void theClockTurnsRedAtTenSeconds_data()
    {
        QTest::addColumn<AcademyFinalsWindow>("window");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("urgent");
        // The limit includes ten: 11 s is calm, 10 s is urgent, in a window and in a break alike.
        // Zero stays urgent while a window is held, but not once the final is done.
        QTest::newRow("window at 11 s") << AcademyFinalsWindow::series1 << 11 << "00:11" << false;
        QTest::newRow("window at 10 s") << AcademyFinalsWindow::series1 << 10 << "00:10" << true;
        QTest::newRow("break at 10 s") << AcademyFinalsWindow::breakGap << 10 << "00:10" << true;
        QTest::newRow("break at 75 s") << AcademyFinalsWindow::breakGap << 75 << "01:15" << false;
        QTest::newRow("held at 0 s") << AcademyFinalsWindow::single << 0 << "00:00" << true;
        QTest::newRow("done") << AcademyFinalsWindow::done << 0 << "00:00" << false;
    }
    void theClockTurnsRedAtTenSeconds()
    {
        QFETCH(AcademyFinalsWindow, window);
        QFETCH(int, remaining);
        TxFinalsClockBar bar;
        bar.setView({ QStringLiteral("START"), false, 3, 10, clockAt(window, 3, remaining, true) });
        QTEST(bar.findChild<QLabel*>(QStringLiteral("txFinalsClockTime"))->text(), "time");
        QTEST(bar.isUrgent(), "urgent");
        QFETCH(bool, urgent);
        // The state is checked in three places, the accessor, the colour of the time label and the
        // background of the bar, so that the flag cannot change without the paint following. The
        // colour strings must match the widget's style sheet exactly.
        QCOMPARE(bar.findChild<QLabel*>(QStringLiteral("txFinalsClockTime"))
                     ->styleSheet()
                     .contains(QStringLiteral("#ff5252")),
            urgent);
        QCOMPARE(bar.styleSheet().contains(QStringLiteral("rgba(198,40,40")), urgent);
    }

    // One bar is used for both views, so the second setView also has to undo what the first one
    // set.
    void theClockBarCountsTheWindowAndTintsThePause()
    {
        TxFinalsClockBar bar;
        bar.setView(
            { QStringLiteral("START"), false, 7, 40, clockAt(AcademyFinalsWindow::series1, 0, 200, true) });
        // The third and fourth values of the view become the shot count, here "7 / 40".
        QCOMPARE(bar.commandText(), QStringLiteral("START"));
        QVERIFY(!bar.isPausedTint());
        QCOMPARE(
            bar.findChild<QLabel*>(QStringLiteral("txFinalsShotCount"))->text(), QStringLiteral("7 / 40"));
        bar.setView(
            { QStringLiteral("PAUSED"), true, 0, 0, clockAt(AcademyFinalsWindow::breakGap, 5, 40, false) });
        QVERIFY(bar.isPausedTint());
        // With a total of zero there is nothing to count and the label goes away. isHidden() is
        // used because the bar is never shown, and isVisible() would be false in either case.
        QVERIFY(bar.findChild<QLabel*>(QStringLiteral("txFinalsShotCount"))->isHidden());
    }

    // What the window view shows for the clock and its width; at desktop sizes the watch also
    // reads every text of it.
    void theWindowViewFollowsTheClockAndTheWidth_data()
    {
        // Width to load are inputs; content, lanes and breakMode are expected. The lanes are
        // compared in order, so they also fix the sequence of the cards.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("out");
        QTest::addColumn<AcademyFinalsWindow>("window");
        QTest::addColumn<int>("shotNumber");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("load");
        QTest::addColumn<TxFinalsWindowView::Content>("content");
        QTest::addColumn<QList<int>>("lanes");
        QTest::addColumn<bool>("breakMode");
        using C = TxFinalsWindowView::Content;
        using W = AcademyFinalsWindow;
        const QList<int> all { 3, 4, 5, 6, 7, 8, 9, 10 };
        QTest::newRow("sighting, every seat")
            << 1280 << 800 << 0 << W::sighting << 0 << true << false << C::grid << all << false;
        QTest::newRow("familiarisation, every seat")
            << 1920 << 1080 << 0 << W::sighting << 0 << false << false << C::grid << all << false;
        QTest::newRow("series 2 open, live seats")
            << 1920 << 1080 << 0 << W::series2 << 6 << true << false << C::grid << all << false;
        // Seats that are out lose their card: two out removes lanes 9 and 10 from the grid.
        QTest::newRow("single open, two out") << 1280 << 800 << 2 << W::single << 13 << true << false
                                              << C::grid << QList<int> { 3, 4, 5, 6, 7, 8 } << false;
        // With six out and the medal window open, the last two seats move from the grid to the
        // duel.
        QTest::newRow("medal open, two seats in")
            << 1280 << 800 << 6 << W::medal << 23 << true << false << C::duel << QList<int> { 3, 4 } << false;
        QTest::newRow("medal open, wide screen") << 1920 << 1080 << 6 << W::medal << 24 << true << false
                                                 << C::duel << QList<int> { 3, 4 } << false;
        // A break keeps the layout of the shooting around it: after shot 12 the grid stays, and
        // after shot 23, with two seats in, the duel stays.
        QTest::newRow("break after shot 12") << 1280 << 800 << 1 << W::breakGap << 12 << false << false
                                             << C::grid << QList<int> { 3, 4, 5, 6, 7, 8, 9 } << true;
        QTest::newRow("break after sighting")
            << 1280 << 800 << 0 << W::breakGap << 0 << false << false << C::grid << all << true;
        QTest::newRow("LOAD after series 1")
            << 1920 << 1080 << 0 << W::breakGap << 5 << false << true << C::grid << all << true;
        QTest::newRow("break after shot 23") << 1280 << 800 << 6 << W::breakGap << 23 << false << false
                                             << C::duel << QList<int> { 3, 4 } << true;
        // Without room for both, a narrow view gives a break to the standings. No cards are on
        // show, so lanes is empty and breakMode is never compared in this row.
        QTest::newRow("narrow break, standings") << 800 << 700 << 1 << W::breakGap << 12 << false << false
                                                 << C::railOnly << QList<int> {} << false;
        QTest::newRow("narrow open window, targets")
            << 800 << 700 << 0 << W::series1 << 0 << true << false << C::grid << all << false;
        QTest::newRow("done, standings beside")
            << 1280 << 800 << 6 << W::done << 24 << false << false << C::nothing << QList<int> {} << false;
    }
    void theWindowViewFollowsTheClockAndTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, out);
        QFETCH(AcademyFinalsWindow, window);
        QFETCH(int, shotNumber);
        QFETCH(bool, open);
        QFETCH(bool, load);
        QFETCH(QList<int>, lanes);
        QFETCH(bool, breakMode);
        TxFinalsWindowView view;
        view.resize(width, height);
        view.show();
        // The checks below read real visibility and sizes, which hold only once the window is on
        // screen and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        TxFinalsWindowInputs inputs;
        inputs.standings = eightSeats(out);
        inputs.clock = clockAt(window, shotNumber, 42, open, false,
            load ? TxFinalsCommandPhase::loadGap : TxFinalsCommandPhase::idle);
        // Gives each lane one to three shots by its number: lane 3 gets 1, lane 4 gets 2, lane 5
        // gets 3. The sighting flag is ignored.
        inputs.shotsOf = [](int lane, bool) { return tenPointShots(lane % 3 + 1); };
        view.setInputs(inputs);
        QTEST(view.content(), "content");
        QCOMPARE(view.isWide(), width >= 900);
        // Stays empty when neither grid nor duel is showing; the loop is then skipped and the
        // comparison after it expects no lanes.
        QList<TxFinalsSeatCard*> cards;
        if (view.content() == TxFinalsWindowView::Content::grid) {
            cards = view.grid()->cards();
        } else if (view.content() == TxFinalsWindowView::Content::duel) {
            cards = view.duel()->cards();
        }
        QList<int> shown;
        for (TxFinalsSeatCard* card : cards) {
            shown.append(card->lane());
            QCOMPARE(card->inputs().breakMode, breakMode);
            QCOMPARE(card->isLarge(), view.content() == TxFinalsWindowView::Content::duel);
            QVERIFY(card->isVisible());
            // The width limit applies to grid cards only; the large duel cards may exceed it.
            QVERIFY(card->width() <= TxFinalsTargetsGrid::kMaxCardWidth || card->isLarge());
            // Width and height are whole pixels, so the aspect ratio can only be kept to within
            // one pixel.
            QVERIFY(qAbs(card->width() - card->height() * TxFinalsSeatCard::kAspect) <= 1.0);
            // Each lane's key names the one card on show.
            QCOMPARE(
                view.findChildren<TxFinalsSeatCard*>(QStringLiteral("tx_finals_target_%1").arg(card->lane()))
                    .size(),
                1);
        }
        QCOMPARE(shown, lanes);
        // Wide layouts keep the 360 px standings beside; narrow ones show them only instead of targets.
        const bool railShown = view.rail()->isVisible();
        QCOMPARE(railShown, width >= 900 || view.content() == TxFinalsWindowView::Content::railOnly);
        if (width >= 900) {
            QCOMPARE(view.rail()->width(), TxFinalsLeaderboardRail::kRailWidth);
        }
        if (railShown) {
            // The rail lists finalists who are out as well, so it has eight rows whatever the
            // value of out.
            QCOMPARE(view.rail()->rowCount(), 8);
        }
        // Runs the event loop for 400 ms with the view still up, so paints and timers due in that
        // time happen before it is destroyed.
        QTest::qWait(400);
    }

    // Two different kinds of empty: the view without any standings, and a grid that was handed no
    // cards. Each has its own message.
    void noSeatsAndNoLiveShootersSaySo()
    {
        TxFinalsWindowView view;
        view.resize(1280, 800);
        view.setInputs({});
        QCOMPARE(view.content(), TxFinalsWindowView::Content::noSeats);
        QCOMPARE(view.findChild<QLabel*>(QStringLiteral("txFinalsNoSeats"))->text(),
            QStringLiteral("No seats yet — session is still setting up."));
        TxFinalsTargetsGrid grid;
        grid.setCards({});
        QCOMPARE(grid.findChild<QLabel*>(QStringLiteral("txFinalsNoLiveShooters"))->text(),
            QStringLiteral("Window open — no live shooters."));
        QVERIFY(!grid.findChild<QLabel*>(QStringLiteral("txFinalsNoLiveShooters"))->isHidden());
    }

    // A redraw with nothing new keeps the cards and their faces; a new shot repaints only its card.
    void aRedrawRepaintsOnlyWhatChanged()
    {
        TxFinalsWindowView view;
        view.resize(1280, 800);
        // Lanes 3 and 4 start with two shots; the others fall back to the default of one in
        // value().
        QHash<int, int> shotCount { { 3, 2 }, { 4, 2 } };
        TxFinalsWindowInputs inputs;
        inputs.standings = eightSeats();
        inputs.clock = clockAt(AcademyFinalsWindow::series1, 0, 200, true);
        // The map is captured by reference, so changing it later changes what the same inputs
        // deliver without building new ones.
        inputs.shotsOf = [&shotCount](int lane, bool) { return tenPointShots(shotCount.value(lane, 1)); };
        view.setInputs(inputs);
        const QList<TxFinalsSeatCard*> before = view.grid()->cards();
        QList<int> faces;
        for (TxFinalsSeatCard* card : before) {
            faces.append(card->faceUpdates());
        }
        // This redraw changes nothing and must add no face update. Then lane 4 goes from two shots
        // to three and is drawn again, so over both redraws its face may count one update and the
        // others none.
        view.setInputs(inputs);
        shotCount[4] = 3;
        view.setInputs(inputs);
        // Compares pointers: the cards must be the same objects, not equal ones built anew.
        QCOMPARE(view.grid()->cards(), before);
        for (qsizetype i = 0; i < before.size(); ++i) {
            QCOMPARE(before.at(i)->faceUpdates(), faces.at(i) + (before.at(i)->lane() == 4 ? 1 : 0));
        }
    }

    // With the range's headband hub a real seat's card shows its lane's headband, a ghost's none.
    void aRealSeatsCardShowsItsHeadband()
    {
        // Declared before the view, so it is destroyed after it; the view is given its address.
        range::LaneBiometricsHub hub;
        // The reading arrives before the view is given the hub, so a new card has to pick up what
        // the hub already holds and not wait for the next message.
        hub.onLaneBiometrics(
            Json { { "lane", 3 }, { "focus", 64.0 }, { "battery", 15 }, { "ecg_on", false } });
        TxFinalsWindowView view;
        view.resize(1280, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setHeadbandHub(&hub);
        TxFinalsWindowInputs inputs;
        // Leaves the two real lanes in. In series 1 they still appear in the grid, as two seats
        // alone do not make a duel.
        inputs.standings = eightSeats(6);
        inputs.clock = clockAt(AcademyFinalsWindow::series1, 0, 200, true);
        view.setInputs(inputs);
        QCOMPARE(view.grid()->cards().size(), 2);
        range::LaneHeadbandChip* chip = view.grid()->cards().at(0)->headbandChip();
        QVERIFY(chip != nullptr);
        QVERIFY(chip->isVisible());
        QVERIFY(chip->batteryAlertShown());
        // Lane 4 has sent nothing: its chip takes no room.
        QVERIFY(view.grid()->cards().at(1)->headbandChip()->isHidden());
        // The medal duel's cards follow their seats: a ghost there carries no chip.
        QList<TxFinalsStanding> duel = eightSeats(6);
        // Turns lane 4's place into ghost lane 5. The old lane 5 entry, now at index 2, is removed
        // next so that no lane is listed twice.
        duel[1] = liveStanding(5, SeatKind::ghost, 120.0);
        duel.removeAt(2);
        inputs.standings = duel;
        inputs.clock = clockAt(AcademyFinalsWindow::medal, 23, 50, true);
        view.setInputs(inputs);
        QVERIFY(view.duel()->cards().at(0)->headbandChip() != nullptr);
        // A ghost's card has no chip object at all, unlike a real lane without data, whose chip
        // exists but is hidden.
        QVERIFY(view.duel()->cards().at(1)->headbandChip() == nullptr);
    }

    // Only a real seat's card answers a tap, in the grid and in the medal duel.
    void onlyARealSeatsCardOpensItsLane()
    {
        TxFinalsWindowView view;
        view.resize(1280, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy taps(&view, &TxFinalsWindowView::realSeatTapped);
        TxFinalsWindowInputs inputs;
        QList<TxFinalsStanding> seats = eightSeats(6);
        // One real lane against a ghost for the gold.
        seats[1] = liveStanding(5, SeatKind::ghost, 120.0);
        // Drops the original, eliminated lane 5, since the ghost put in above uses the same lane
        // number.
        seats.removeAt(2);
        inputs.standings = seats;
        inputs.clock = clockAt(AcademyFinalsWindow::medal, 23, 50, true);
        view.setInputs(inputs);
        QCOMPARE(view.content(), TxFinalsWindowView::Content::duel);
        const QList<TxFinalsSeatCard*> duel = view.duel()->cards();
        QCOMPARE(duel.size(), 2);
        QVERIFY(duel.at(0)->geometry().right() < duel.at(1)->geometry().left());
        // The ghost is clicked first, so the count of zero belongs to that click alone. The click
        // on the real seat then shows that the spy does receive taps.
        QTest::mouseClick(duel.at(1), Qt::LeftButton);
        QCOMPARE(taps.size(), 0);
        QTest::mouseClick(duel.at(0), Qt::LeftButton);
        QCOMPARE(taps.size(), 1);
        // The signal's first argument is the lane number, not the position of the card.
        QCOMPARE(taps.at(0).at(0).toInt(), 3);
        // The real seat out: only ghosts remain, and their cards carry no panel.
        seats[0].eliminated = true;
        seats[0].finalRank = 3;
        // Index 2 held lane 6 as eliminated; replacing it with a seat that is still in makes lanes
        // 5 and 6 the two duellists once lane 3 is out.
        seats[2] = liveStanding(6, SeatKind::ghost, 119.0);
        inputs.standings = seats;
        view.setInputs(inputs);
        for (TxFinalsSeatCard* card : view.duel()->cards()) {
            QCOMPARE(card->inputs().standing.seat.kind, SeatKind::ghost);
            QTest::mouseClick(card, Qt::LeftButton);
        }
        // The spy counts over the whole test, so one means that the ghost clicks added nothing.
        QCOMPARE(taps.size(), 1);
    }
};

TARVEX_TEST_MAIN(TstTxFinalsLiveViews)
#include "tst_tx_finals_live_views.moc"
