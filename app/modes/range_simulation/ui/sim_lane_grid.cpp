/*
 * Lays out the simulation's lanes as a grid of cards but keeps cards only for the rows inside the
 * visible part of the parent. layoutCards works out the visible index range on each resize, move
 * or parent change, puts cards that left it into m_spare and gives them to the lanes coming in.
 * refresh then only updates the cards on show, and fill skips a card whose inputs did not change.
 * m_cards maps each shown lane to its card, while m_cardLane and m_badges hold the lane cell and
 * ghost badge that belong to a card for good.
 */
#include "modes/range_simulation/ui/sim_lane_grid.h"

#include "range/controller/lane_manager.h"
#include "range/dashboard/ui/lane_card.h"

#include <QEvent>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace tarvex::simulation
{

namespace
{

// Two different objects with equal content count as the same, and so do two nulls; one null
// against an object does not.
template <typename T> bool samePointee(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b)
{
    return a == b || (a && b && *a == *b);
}

// Whether a card given b would draw what it drew for a. A shooter counts as the same only as the
// same record, since a player compares by id alone and a renamed one must be drawn again.
bool sameLaneView(const range::LaneState& a, const range::LaneState& b)
{
    // fill skips the redraw when this holds, so any lane field a card draws must be compared here,
    // or the card would keep an outdated picture. Plain values and container contents are both
    // covered.
    return a.lane == b.lane && a.targetIp == b.targetIp && a.targetPort == b.targetPort
        && samePointee(a.deviceInfo, b.deviceInfo) && a.shooter == b.shooter && a.eventType == b.eventType
        && a.sessionType == b.sessionType && a.matchShots.sameElements(b.matchShots)
        && a.sightingShots.sameElements(b.sightingShots) && a.series.sameElements(b.series)
        && a.currentSeriesIndex == b.currentSeriesIndex && a.connected == b.connected
        && a.targetIdentified == b.targetIdentified && a.isSessionActive == b.isSessionActive
        && a.isPaused == b.isPaused && a.phase == b.phase && a.totalScore == b.totalScore
        && a.totalScoreInt == b.totalScoreInt && a.matchShotCount == b.matchShotCount
        && a.sessionStartedAt == b.sessionStartedAt && a.sessionEndedAt == b.sessionEndedAt
        && a.statusMessage == b.statusMessage && a.useDecimal == b.useDecimal
        && a.timerStartedAt == b.timerStartedAt && a.phaseDuration == b.phaseDuration
        && a.accumulatedElapsed == b.accumulatedElapsed && a.sensorFailureCounts == b.sensorFailureCounts
        && a.sensorWarning == b.sensorWarning && a.motorSettings == b.motorSettings && a.rssi == b.rssi
        && a.displayConnected == b.displayConnected && a.lastDisplayContact == b.lastDisplayContact;
}

// The same rule holds for the card's own inputs. The lane state comes last, so a differing flag
// settles the answer before the long comparison.
bool sameCardInputs(const range::LaneCardInputs& a, const range::LaneCardInputs& b)
{
    return a.isFocused == b.isFocused && a.isChecked == b.isChecked && a.autoZoom == b.autoZoom
        && a.bibNumber == b.bibNumber && a.shooterClub == b.shooterClub && a.syncChipShown == b.syncChipShown
        && a.syncStatus == b.syncStatus && a.zeroReviewPending == b.zeroReviewPending
        && a.blackBoxArmed == b.blackBoxArmed && a.canAddShooter == b.canAddShooter
        && a.canLongPress == b.canLongPress && sameLaneView(a.laneState, b.laneState);
}

} // namespace

SimLaneGrid::SimLaneGrid(SimLaneGridInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("simLaneGrid"));
    // Real lanes come first, then the ghosts. A lane's index in m_order fixes its row and column.
    m_order = m_inputs.realLanes + m_inputs.ghostLanes;
    // The set gives a quick ghost test for the check box and the badge.
    m_ghosts = QSet<int>(m_inputs.ghostLanes.begin(), m_inputs.ghostLanes.end());
    m_empty = new QLabel(QStringLiteral("No lanes yet — bridge is still setting up."), this);
    m_empty->setObjectName(QStringLiteral("simLaneGridEmpty"));
    m_empty->setStyleSheet(QStringLiteral("color: #8b949e;"));
    m_empty->setVisible(m_order.isEmpty());
    watchParent();
    layoutCards();
}

// Picks the fewest columns that keep a card within the maximum width. One gap is added to the
// inner width because n cards have only n - 1 gaps. With a maximum of 300 and a gap of 10, for
// instance, an inner width of 700 gives ceil(710 / 310) = 3 columns of 226 each. The lower bounds
// keep a tiny width from giving zero columns.
int SimLaneGrid::columnsFor(int width) const
{
    const int inner = std::max(1, width - 2 * kMargin);
    return std::max(1, static_cast<int>(std::ceil(double(inner + kGap) / double(kMaxCardWidth + kGap))));
}

// The height covers all lanes, not just those with a card, so that the scroll range is right. Rows
// are rounded up: 10 lanes in 4 columns give (10 + 3) / 4 = 3 rows. Without lanes it leaves room
// for the 40 high message.
int SimLaneGrid::heightForWidth(int width) const
{
    if (m_order.isEmpty()) {
        return 2 * kMargin + 40;
    }
    const int columns = columnsFor(width);
    const int cardWidth = (width - 2 * kMargin - (columns - 1) * kGap) / columns;
    const int cardHeight = static_cast<int>(cardWidth / kAspect);
    const int rows = static_cast<int>((m_order.size() + columns - 1) / columns);
    return 2 * kMargin + rows * cardHeight + (rows - 1) * kGap;
}

QSize SimLaneGrid::sizeHint() const
{
    return { 4 * kMaxCardWidth, heightForWidth(4 * kMaxCardWidth) };
}

// Walks m_order rather than m_cards, so the lanes come back in the order they have on screen.
QList<int> SimLaneGrid::shownLanes() const
{
    QList<int> shown;
    for (int lane : m_order) {
        if (m_cards.contains(lane)) {
            shown.append(lane);
        }
    }
    return shown;
}

// A new parent means a new visible area, so the resize filter moves over before the cards are laid
// out again.
bool SimLaneGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        watchParent();
        layoutCards();
    }
    return QWidget::event(event);
}

bool SimLaneGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport growing taller shows more rows without resizing the grid.
    if (watched == m_watched && event->type() == QEvent::Resize) {
        layoutCards();
    }
    return QWidget::eventFilter(watched, event);
}

void SimLaneGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCards();
}

void SimLaneGrid::moveEvent(QMoveEvent* event)
{
    // The scroll area scrolls by moving the grid inside its viewport.
    QWidget::moveEvent(event);
    layoutCards();
}

// Repeated calls with the same parent do nothing. Otherwise the filter is taken off the old parent
// first, so that its resizes no longer reach this grid.
void SimLaneGrid::watchParent()
{
    if (m_watched == parentWidget()) {
        return;
    }
    if (m_watched) {
        m_watched->removeEventFilter(this);
    }
    m_watched = parentWidget();
    if (m_watched) {
        m_watched->installEventFilter(this);
    }
}

// The visible part in the grid's own coordinates. A grid scrolled to y = -300 in a viewport 600
// high sees y 300 to 899, cut to its own bounds. Without a parent all of it counts as visible;
// without an overlap the result is empty.
QRect SimLaneGrid::viewRect() const
{
    if (parentWidget() == nullptr) {
        return rect();
    }
    return QRect(-pos(), parentWidget()->size()).intersected(rect());
}

range::LaneCard* SimLaneGrid::takeCard()
{
    if (!m_spare.isEmpty()) {
        return m_spare.takeLast();
    }
    // A card's actions are set once, when it is built, yet the card serves many lanes. Both
    // closures share this number, and showLane overwrites it, so a click reports the lane shown
    // now.
    auto lane = std::make_shared<int>(0);
    range::LaneCardActions actions;
    actions.onTap = [this, lane] {
        if (m_inputs.select) {
            m_inputs.select(*lane);
        }
    };
    // A ghost lane is never part of the selection: its check box does nothing.
    actions.onToggleCheck = [this, lane] {
        if (!m_ghosts.contains(*lane) && m_inputs.toggleChecked) {
            m_inputs.toggleChecked(*lane);
        }
    };
    auto* card = new range::LaneCard(std::move(actions), this);
    auto* badge = new QLabel(QStringLiteral("GHOST"), card);
    // A lighter orange than its tint: the small bold word read under 4.5 : 1 in the tint's own colour.
    badge->setStyleSheet(QStringLiteral("QLabel { color: #ffa940; background: rgba(255,138,0,40); "
                                        "border-radius: 4px; padding: 1px 4px; "
                                        "font-size: 9px; font-weight: bold; }"));
    badge->adjustSize();
    m_cardLane.insert(card, lane);
    m_badges.insert(card, badge);
    return card;
}

// Binds a card to a lane: the shared lane number, the badge, the m_cards entry and the content all
// have to change together. It passes newLane as true, so the card is filled even if its old inputs
// compare equal.
void SimLaneGrid::showLane(range::LaneCard* card, int lane)
{
    *m_cardLane.value(card) = lane;
    const bool ghost = m_ghosts.contains(lane);
    QLabel* badge = m_badges.value(card);
    // Only a ghost card answers to the badge's name, whatever lane the card showed before.
    badge->setObjectName(ghost ? QStringLiteral("simGhostBadge_%1").arg(lane) : QString());
    badge->setVisible(ghost);
    m_cards.insert(lane, card);
    // Each callback may be unset: nothing is then selected or checked, and auto zoom counts as on.
    const std::optional<int> selected = m_inputs.selectedLane ? m_inputs.selectedLane() : std::nullopt;
    const QSet<int> checked = m_inputs.selection ? m_inputs.selection() : QSet<int>();
    fill(card, lane, selected, checked, !m_inputs.autoZoom || m_inputs.autoZoom(), true);
    card->show();
}

void SimLaneGrid::layoutCards()
{
    m_empty->setGeometry(kMargin, kMargin, std::max(0, width() - 2 * kMargin), 40);
    if (m_order.isEmpty()) {
        return;
    }
    const int columns = columnsFor(width());
    const int cardWidth = std::max(40, (width() - 2 * kMargin - (columns - 1) * kGap) / columns);
    const int cardHeight = static_cast<int>(cardWidth / kAspect);
    const int step = cardHeight + kGap;
    const QRect view = viewRect();
    // This pair is an empty range. If nothing is visible it stays so: the loops below do nothing
    // and all cards go to the spares.
    qsizetype first = 0;
    qsizetype last = -1;
    if (!view.isEmpty()) {
        // With a margin of 10, a step of 210 and 4 columns, for instance, a view from y 300 to 899
        // gives rows 1 to 4 and so indexes 4 to 19. Both ends are capped by the number of lanes,
        // which also handles a last row that is not full.
        const int firstRow = std::max(0, (view.top() - kMargin) / step);
        const int lastRow = std::max(0, (view.bottom() - kMargin) / step);
        first = std::min<qsizetype>(m_order.size(), qsizetype(firstRow) * columns);
        last = std::min<qsizetype>(m_order.size(), qsizetype(lastRow + 1) * columns) - 1;
    }
    // Cards that left the view go back first, so the lanes coming in reuse them.
    QSet<int> inView;
    for (qsizetype index = first; index <= last; ++index) {
        inView.insert(m_order[index]);
    }
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (inView.contains(it.key())) {
            ++it;
            continue;
        }
        // A waiting card answers to no lane's name.
        it.value()->hide();
        it.value()->setObjectName(QString());
        m_badges.value(it.value())->setObjectName(QString());
        m_spare.append(it.value());
        // erase returns the next entry, so the loop must not advance the iterator itself here.
        it = m_cards.erase(it);
    }
    for (qsizetype index = first; index <= last; ++index) {
        const int lane = m_order[index];
        range::LaneCard* card = m_cards.value(lane);
        if (card == nullptr) {
            card = takeCard();
            showLane(card, lane);
        }
        // Cards that stayed are placed again too, since a new width can change the columns and the
        // card size.
        const int column = static_cast<int>(index % columns);
        const int row = static_cast<int>(index / columns);
        card->setGeometry(kMargin + column * (cardWidth + kGap), kMargin + row * step, cardWidth, cardHeight);
        placeBadge(card);
    }
    // The minimum covers all rows, so a scroll area can reach lanes that have no card yet. If this
    // makes the grid taller, the resize lays the cards out again at the same width and arrives at
    // the same height.
    setMinimumHeight(heightForWidth(width()));
}

void SimLaneGrid::fill(range::LaneCard* card, int lane, std::optional<int> selected, const QSet<int>& checked,
    bool zoom, bool newLane) const
{
    range::LaneCardInputs inputs;
    const range::LaneState* state = m_inputs.lanes != nullptr ? m_inputs.lanes->lanePointer(lane) : nullptr;
    // A reused card must not keep the lane it showed before, even while the manager lacks this one.
    inputs.laneState = state != nullptr ? *state : range::LaneState::forLane(lane);
    // The club is optional in the player record; without a shooter or a club the input keeps its
    // default.
    if (state != nullptr && state->shooter && state->shooter->club) {
        inputs.shooterClub = *state->shooter->club;
    }
    // An empty selection never equals a lane number, so no card is focused then.
    inputs.isFocused = selected == lane;
    // A ghost is shown unchecked even if the selection contains its number, matching the check box
    // that ignores it.
    inputs.isChecked = !m_ghosts.contains(lane) && checked.contains(lane);
    inputs.autoZoom = zoom;
    // A redraw comes with every change of any lane; a card whose own lane did not change keeps
    // its picture.
    if (!newLane && sameCardInputs(card->inputs(), inputs)) {
        return;
    }
    card->setInputs(std::move(inputs), false);
    card->update();
    // The status word's width follows the lane's status.
    placeBadge(card);
}

// Called after each new geometry and each fill, because both can move the status word. The badge
// is moved even while hidden, and raised so that it stays on top of the card's other children.
void SimLaneGrid::placeBadge(range::LaneCard* card) const
{
    QLabel* badge = m_badges.value(card);
    if (badge == nullptr) {
        return;
    }
    // Left of the header's status word, centred on its line: both read whole.
    const QRectF status = card->statusBadgeRect();
    badge->move(static_cast<int>(status.left()) - badge->width() - 6,
        static_cast<int>(status.center().y()) - badge->height() / 2);
    badge->raise();
}

void SimLaneGrid::refresh()
{
    if (m_inputs.lanes == nullptr) {
        return;
    }
    // The selection and zoom are read once per refresh and shared by all cards, so they agree with
    // each other. Lanes out of view are left out; showLane reads the current state when they get a
    // card.
    const std::optional<int> selected = m_inputs.selectedLane ? m_inputs.selectedLane() : std::nullopt;
    const QSet<int> checked = m_inputs.selection ? m_inputs.selection() : QSet<int>();
    const bool zoom = !m_inputs.autoZoom || m_inputs.autoZoom();
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
        fill(it.value(), it.key(), selected, checked, zoom, false);
    }
}

} // namespace tarvex::simulation

#include "moc_sim_lane_grid.cpp"
