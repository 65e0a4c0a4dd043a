#include "modes/range_simulation/ui/sim_lane_grid.h"
#include "range/controller/lane_manager.h"
#include "range/controller/virtual_lane_feed.h"
#include "range/dashboard/ui/lane_card.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "tests/support/test_runner.h"

using namespace tarvex;
using namespace tarvex::simulation;

namespace
{

constexpr int kRealLanes = 2;
constexpr int kGhosts = 120;
constexpr int kLastLane = kRealLanes + kGhosts;

// Two real lanes and a 120-competitor ghost field in the live screen's scroll area.
struct GridRig {
    GridRig()
    {
        for (int lane = 1; lane <= kLastLane; ++lane) {
            lanes.registerVirtualLane(
                lane, training::EventType::airRifle10m, range::SessionType::match60, players::Player {}, false);
            (lane <= kRealLanes ? real : ghosts).append(lane);
        }
        SimLaneGridInputs inputs;
        inputs.lanes = &lanes;
        inputs.realLanes = real;
        inputs.ghostLanes = ghosts;
        inputs.selectedLane = [this] { return selected; };
        inputs.selection = [this] { return checked; };
        inputs.select = [this](int lane) { selected = lane; };
        inputs.toggleChecked = [this](int lane) {
            if (!checked.remove(lane)) {
                checked.insert(lane);
            }
        };
        scroll.setWidgetResizable(true);
        grid = new SimLaneGrid(std::move(inputs));
        scroll.setWidget(grid);
        scroll.resize(1000, 700);
        scroll.show();
        QCoreApplication::processEvents();
    }

    void scrollTo(int value)
    {
        scroll.verticalScrollBar()->setValue(value);
        QCoreApplication::processEvents();
    }

    // Every lane whose card lies at least partly inside the viewport.
    QList<int> lanesInView() const
    {
        const QRect view(-grid->pos(), scroll.viewport()->size());
        const int columns = static_cast<int>(
            std::ceil(double(grid->width() - 2 * SimLaneGrid::kMargin + SimLaneGrid::kGap)
                / double(SimLaneGrid::kMaxCardWidth + SimLaneGrid::kGap)));
        const int cardWidth
            = (grid->width() - 2 * SimLaneGrid::kMargin - (columns - 1) * SimLaneGrid::kGap) / columns;
        const int cardHeight = static_cast<int>(cardWidth / SimLaneGrid::kAspect);
        QList<int> inView;
        for (int index = 0; index < kLastLane; ++index) {
            const QRect at(SimLaneGrid::kMargin + (index % columns) * (cardWidth + SimLaneGrid::kGap),
                SimLaneGrid::kMargin + (index / columns) * (cardHeight + SimLaneGrid::kGap), cardWidth,
                cardHeight);
            if (at.intersects(view)) {
                inView.append(index + 1);
            }
        }
        return inView;
    }

    range::LaneManager lanes;
    QList<int> real;
    QList<int> ghosts;
    std::optional<int> selected;
    QSet<int> checked;
    QScrollArea scroll;
    SimLaneGrid* grid = nullptr;
};

// How often each card in view was painted since the last reset.
class CardPaints : public QObject
{
public:
    explicit CardPaints(const QList<range::LaneCard*>& cards)
    {
        for (range::LaneCard* card : cards) {
            card->installEventFilter(this);
            m_paints.insert(card->lane(), 0);
        }
    }

    int of(int lane) const { return m_paints.value(lane); }
    // The lanes painted at least once, ascending.
    QList<int> painted() const
    {
        QList<int> lanes;
        for (auto it = m_paints.cbegin(); it != m_paints.cend(); ++it) {
            if (it.value() > 0) {
                lanes.append(it.key());
            }
        }
        std::sort(lanes.begin(), lanes.end());
        return lanes;
    }
    void reset()
    {
        for (int& paints : m_paints) {
            paints = 0;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++m_paints[static_cast<range::LaneCard*>(watched)->lane()];
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QHash<int, int> m_paints;
};

training::Shot shotAt(double x)
{
    return range::ghostShotToShot(range::GhostShot { 1, 10.2, false, x, 0.0 }, QStringLiteral("AR"));
}

// Lets every posted paint happen.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
    }
}

void click(range::LaneCard* card, bool checkBox)
{
    QVERIFY(card != nullptr);
    const QPoint at = checkBox ? card->checkBoxRect().center().toPoint() : card->rect().center();
    QTest::mouseClick(card, Qt::LeftButton, {}, at);
}

} // namespace

class TstSimLaneGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A field of 120 ghosts builds the cards in view only, reuses them as the view scrolls, and a
    // shot on a lane out of view shows once that lane scrolls in.
    void onlyTheCardsInViewAreBuiltAndScrollingReusesThem()
    {
        GridRig rig;
        const QList<int> top = rig.lanesInView();
        QVERIFY(!top.isEmpty() && top.size() < kLastLane / 3);
        QCOMPARE(rig.grid->shownLanes(), top);
        const int built = rig.grid->builtCardCount();
        QVERIFY(built <= top.size() + 8);
        QCOMPARE(rig.grid->findChildren<range::LaneCard*>().size(), built);
        QVERIFY(rig.grid->findChild<QLabel*>(QStringLiteral("simGhostBadge_3")) != nullptr);
        QVERIFY(rig.grid->findChild<QLabel*>(QStringLiteral("simGhostBadge_3"))->isVisible());
        QVERIFY(rig.grid->findChild<QLabel*>(QStringLiteral("simGhostBadge_1")) == nullptr);
        QVERIFY(rig.grid->card(kLastLane) == nullptr);

        // A shot on the last ghost lane, out of view: the redraw builds nothing.
        QVERIFY(rig.lanes.addShot(kLastLane,
            range::ghostShotToShot(range::GhostShot { 1, 10.2, false, 0.0, 0.0 }, QStringLiteral("AR"))));
        rig.grid->refresh();
        QVERIFY(rig.grid->card(kLastLane) == nullptr);
        QCOMPARE(rig.grid->builtCardCount(), built);

        // Scrolled to the end: the last lanes, on the cards the first ones left, with the shot.
        rig.scrollTo(rig.scroll.verticalScrollBar()->maximum());
        const QList<int> bottom = rig.lanesInView();
        QVERIFY(bottom.contains(kLastLane) && !bottom.contains(1));
        QCOMPARE(rig.grid->shownLanes(), bottom);
        QVERIFY(rig.grid->builtCardCount() <= std::max(built, static_cast<int>(bottom.size())) + 8);
        QCOMPARE(rig.grid->findChildren<range::LaneCard*>().size(), rig.grid->builtCardCount());
        range::LaneCard* last = rig.grid->card(kLastLane);
        QVERIFY(last != nullptr && last->isVisible());
        QCOMPARE(last->lane(), kLastLane);
        QCOMPARE(last->objectName(), QStringLiteral("laneCard%1").arg(kLastLane));
        QCOMPARE(last->shownShots(), 1);
        QVERIFY(rig.grid->card(1) == nullptr);
        QVERIFY(rig.grid->findChild<range::LaneCard*>(QStringLiteral("laneCard1")) == nullptr);
        QVERIFY(rig.grid->findChild<QLabel*>(QStringLiteral("simGhostBadge_%1").arg(kLastLane))->isVisible());

        // A reused card acts on the lane it shows now; a ghost's check box does nothing.
        click(last, false);
        QCOMPARE(rig.selected, std::optional<int>(kLastLane));
        click(last, true);
        QVERIFY(rig.checked.isEmpty());
        rig.grid->refresh();
        QVERIFY(last->inputs().isFocused);

        // Back to the top: lane 1 again without a badge, its check box in the selection.
        rig.scrollTo(0);
        QCOMPARE(rig.grid->shownLanes(), top);
        range::LaneCard* first = rig.grid->card(1);
        QVERIFY(first != nullptr);
        QCOMPARE(first->lane(), 1);
        QCOMPARE(first->shownShots(), 0);
        QVERIFY(!first->inputs().isFocused);
        QVERIFY(rig.grid->findChild<QLabel*>(QStringLiteral("simGhostBadge_1")) == nullptr);
        click(first, true);
        QCOMPARE(rig.checked, QSet<int> { 1 });
        rig.grid->refresh();
        QVERIFY(first->inputs().isChecked);

        // A taller view shows more rows on more cards, still far fewer than the field.
        rig.scroll.resize(1000, 1100);
        QCoreApplication::processEvents();
        QCOMPARE(rig.grid->shownLanes(), rig.lanesInView());
        QVERIFY(rig.grid->shownLanes().size() > top.size());
        QVERIFY(rig.grid->builtCardCount() < kLastLane / 2);
    }

    // A redraw follows every change of any lane; only the cards whose own lane, selection or check
    // changed paint again, once however many changes came before the frame.
    void aRedrawPaintsOnlyTheCardsWhoseLaneChanged()
    {
        GridRig rig;
        const QList<int> inView = rig.grid->shownLanes();
        QVERIFY(inView.contains(1) && inView.contains(5));
        QList<range::LaneCard*> cards;
        for (int lane : inView) {
            cards.append(rig.grid->card(lane));
        }
        CardPaints paints(cards);
        rig.grid->refresh();
        settle();
        paints.reset();

        // Nothing changed: nothing is painted.
        rig.grid->refresh();
        settle();
        QCOMPARE(paints.painted(), QList<int>());

        // Three shots on two ghost lanes and a redraw after each, within one frame: one paint each.
        QVERIFY(rig.lanes.addShot(3, shotAt(0.1)));
        rig.grid->refresh();
        QVERIFY(rig.lanes.addShot(3, shotAt(0.2)));
        rig.grid->refresh();
        QVERIFY(rig.lanes.addShot(4, shotAt(0.3)));
        rig.grid->refresh();
        settle();
        QCOMPARE(paints.painted(), (QList<int> { 3, 4 }));
        QCOMPARE(paints.of(3), 1);
        QCOMPARE(paints.of(4), 1);
        QCOMPARE(rig.grid->card(3)->shownShots(), 2);

        // A shot on a lane out of view paints no card in view.
        paints.reset();
        QVERIFY(rig.lanes.addShot(kLastLane, shotAt(0.4)));
        rig.grid->refresh();
        settle();
        QCOMPARE(paints.painted(), QList<int>());

        // Selecting lane 5 repaints it alone; selecting lane 1 instead repaints both; checking
        // real lane 2 repaints lane 2 alone.
        rig.selected = 5;
        rig.grid->refresh();
        settle();
        QCOMPARE(paints.painted(), QList<int> { 5 });
        paints.reset();
        rig.selected = 1;
        rig.grid->refresh();
        settle();
        QCOMPARE(paints.painted(), (QList<int> { 1, 5 }));
        QVERIFY(rig.grid->card(1)->inputs().isFocused && !rig.grid->card(5)->inputs().isFocused);
        paints.reset();
        rig.checked.insert(2);
        rig.grid->refresh();
        settle();
        QCOMPARE(paints.painted(), QList<int> { 2 });
        QVERIFY(rig.grid->card(2)->inputs().isChecked);

        // A lane going offline is drawn again.
        paints.reset();
        rig.lanes.setLaneConnected(4, false);
        rig.grid->refresh();
        settle();
        QCOMPARE(paints.painted(), QList<int> { 4 });
    }
};

TARVEX_TEST_MAIN(TstSimLaneGrid)
#include "tst_sim_lane_grid.moc"
