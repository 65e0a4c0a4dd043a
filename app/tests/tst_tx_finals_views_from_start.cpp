#include "tx_finals_app.h"

#include "modes/range_simulation/ui/tx_finals_leaderboard_rail.h"
#include "modes/range_simulation/ui/tx_finals_medal_duel.h"
#include "modes/range_simulation/ui/tx_finals_seat_card.h"
#include "modes/range_simulation/ui/tx_finals_targets_grid.h"
#include "modes/range_simulation/ui/tx_finals_window_view.h"

#include "tests/support/test_runner.h"

namespace tst_tx_finals_views_from_start
{

using namespace tarvex;
using namespace tarvex::test;

namespace tx_views_from_start
{

// The text a lane's card on show gives its label; empty when the lane has no card on show.
QString seatText(QWidget* live, int lane, const char* label)
{
    auto* card
        = live->findChild<simulation::TxFinalsSeatCard*>(QStringLiteral("tx_finals_target_%1").arg(lane));
    if (card == nullptr || !card->isVisible()) {
        return {};
    }
    auto* text = card->findChild<QLabel*>(QString::fromLatin1(label));
    return text != nullptr && text->isVisible() ? text->text() : QString();
}

} // namespace tx_views_from_start

using namespace tx_views_from_start;

class TstTxFinalsViewsFromStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { SimulationRun::end(); }

    // The whole final on the range officer's screen: the seats' cards in sighting, "HOLD" on them in
    // a MANUAL wait until NEXT, the live seats' targets in the singles and two cards side by side
    // in the medal windows once both real shooters are out.
    void theSeatCardsFollowTheFinalToTheMedalDuel()
    {
        using namespace tarvex::shell;
        using W = simulation::AcademyFinalsWindow;
        using Content = simulation::TxFinalsWindowView::Content;
        SimulationRun run;
        Navigator* nav = run.start();
        QVERIFY(nav != nullptr);
        SimulationTargets fakes(QList<int> { 3, 4 });
        const QStringList ids = makePlayers({ "Ada Quill", "Bea Marsh" });
        simulation::TxFinalsLiveScreen* live = startTwoLaneFinal(run.app, nav, ids);
        QVERIFY(live != nullptr);
        simulation::AcademyFinalsSessionService& engine = live->engine();
        range::LaneManager& lanes = range::runningControllerService()->lanes();
        auto* view = live->findChild<simulation::TxFinalsWindowView*>();
        QVERIFY(view != nullptr);

        // Sighting: every seat's card, the real ones badged, the rail of eight beside.
        QCOMPARE(engine.clockView().window, W::sighting);
        QVERIFY(view->isWide());
        QCOMPARE(view->content(), Content::grid);
        QCOMPARE(view->grid()->cards().size(), 8);
        QCOMPARE(seatText(live, 3, "txSeatBadge"), QStringLiteral("REAL"));
        QCOMPARE(seatText(live, 3, "txSeatLine"), QStringLiteral("Sighting · 0 shots"));
        QCOMPARE(seatText(live, 7, "txSeatBadge"), QStringLiteral("GHOST"));
        QCOMPARE(view->rail()->rowCount(), 8);

        // MANUAL in the break after sighting: the cards wait at 0 with HOLD until NEXT.
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsSkipSighting")));
        QCOMPARE(engine.clockView().window, W::breakGap);
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsPacing")));
        QCOMPARE(engine.clock().pacing(), simulation::TxFinalsPacing::manual);
        QCOMPARE(seatText(live, 3, "txSeatChip"), QStringLiteral("BREAK 01:00"));
        for (int second = 0; second < 65; ++second) {
            run.ticks->advance(1000);
            QCoreApplication::processEvents();
        }
        QCOMPARE(engine.clockView().remainingSeconds, 0);
        QCOMPARE(engine.clockView().window, W::breakGap);
        QCOMPARE(seatText(live, 3, "txSeatChip"), QStringLiteral("HOLD"));
        QCOMPARE(seatText(live, 8, "txSeatChip"), QStringLiteral("HOLD"));
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsNext")));
        QCOMPARE(engine.clockView().commandPhase, simulation::TxFinalsCommandPhase::loadGap);
        QCOMPARE(seatText(live, 3, "txSeatChip"), QStringLiteral("BREAK 00:10"));
        QVERIFY(clickWhenShown(live, QStringLiteral("txFinalsPacing")));
        QCOMPARE(engine.clock().pacing(), simulation::TxFinalsPacing::autoPacing);

        // Through the match: the real shooters fire low every window they are in, so both go out.
        FakeTarget* targets[] = { &fakes.lane(1), &fakes.lane(2) };
        bool singlesShownAsGrid = false;
        int ticks = 0;
        for (; ticks < 4000; ++ticks) {
            const simulation::TxFinalsClockView clock = engine.clockView();
            if (clock.window == W::medal && clock.windowOpen) {
                break;
            }
            if (clock.windowOpen && clock.window != W::sighting) {
                QVERIFY(waitUntil(
                    [&] {
                        return phaseSent(*targets[0], QStringLiteral("match"))
                            && phaseSent(*targets[1], QStringLiteral("match"));
                    },
                    15000));
                for (int i = 0; i < 2; ++i) {
                    const int lane = 3 + i;
                    if (engine.rules().finalRankOf(lane).has_value()) {
                        continue;
                    }
                    while (int(lanes.getLane(lane)->matchShots.size()) < clock.shotNumber) {
                        const int fired = int(lanes.getLane(lane)->matchShots.size());
                        targets[i]->sendShot(30.0 + 10.0 * i, 0.2 * fired);
                        QVERIFY(waitUntil(
                            [&] { return int(lanes.getLane(lane)->matchShots.size()) > fired; }, 15000));
                    }
                }
                if (clock.window == W::single) {
                    QCOMPARE(view->content(), Content::grid);
                    singlesShownAsGrid = true;
                }
            }
            QVERIFY2(!engine.isWindowHeld(), "a window was held");
            run.ticks->advance(1000);
            QCoreApplication::processEvents();
        }
        QVERIFY(singlesShownAsGrid);
        QCOMPARE(engine.clockView().window, W::medal);
        QCOMPARE(engine.rules().finalRankOf(4), std::optional<int>(8));
        QCOMPARE(engine.rules().finalRankOf(3), std::optional<int>(7));

        // The medal window: the two seats still in side by side, the real seats' cards gone.
        QCOMPARE(view->content(), Content::duel);
        const QList<simulation::TxFinalsSeatCard*> duel = view->duel()->cards();
        QCOMPARE(duel.size(), 2);
        for (simulation::TxFinalsSeatCard* card : duel) {
            QCOMPARE(card->inputs().standing.seat.kind, simulation::SeatKind::ghost);
            QCOMPARE(card->objectName(), QStringLiteral("tx_finals_target_%1").arg(card->lane()));
            QVERIFY(card->isVisible());
            QVERIFY(card->isLarge());
        }
        QVERIFY(duel.at(0)->geometry().right() < duel.at(1)->geometry().left());
        QVERIFY(seatText(live, 3, "txSeatBadge").isEmpty());
        // The rail marks the real shooters out in their places.
        QStringList marks;
        for (int row = 0; row < view->rail()->rowCount(); ++row) {
            QFrame* frame = view->rail()->row(row);
            marks.append(frame->findChild<QLabel*>(QStringLiteral("txRailName"))->toolTip() + QLatin1Char(':')
                + frame->findChild<QLabel*>(QStringLiteral("txRailMark"))->text());
        }
        QVERIFY2(
            marks.contains(QStringLiteral("Bea Marsh:OUT — 8th")), qPrintable(marks.join(QLatin1Char('|'))));
        QVERIFY2(
            marks.contains(QStringLiteral("Ada Quill:OUT — 7th")), qPrintable(marks.join(QLatin1Char('|'))));

        // The break after the first medal shot keeps the duel, in break mode.
        for (int second = 0; second < 60 && engine.clockView().window != W::breakGap; ++second) {
            run.ticks->advance(1000);
            QCoreApplication::processEvents();
        }
        QCOMPARE(engine.clockView().window, W::breakGap);
        QCOMPARE(view->content(), Content::duel);
        QVERIFY(view->duel()->cards().at(0)->inputs().breakMode);
        QVERIFY(view->duel()
                    ->cards()
                    .at(0)
                    ->findChild<QLabel*>(QStringLiteral("txSeatChip"))
                    ->text()
                    .startsWith(QStringLiteral("BREAK ")));
    }
};

TARVEX_TEST_MAIN(TstTxFinalsViewsFromStart)
} // namespace tst_tx_finals_views_from_start
#include "tst_tx_finals_views_from_start.moc"
