/*
 * Switches one area between a target grid, a duel, a message and a blank, with a standings rail
 * beside it or in its place. New inputs and a crossing of the wide-layout threshold both lead to
 * refresh, which picks the content from the stored inputs and m_wide, builds the cards through
 * cardsOf and hands them to the one view that will show them. Taps from the grid and the duel
 * leave through the same signal, so a listener need not know which view was up.
 */
#include "modes/range_simulation/ui/tx_finals_window_view.h"

#include "modes/range_simulation/ui/tx_finals_leaderboard_rail.h"
#include "modes/range_simulation/ui/tx_finals_medal_duel.h"
#include "modes/range_simulation/ui/tx_finals_targets_grid.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

namespace tarvex::simulation
{

namespace
{

// Sighting and breaks are left out on purpose: refresh treats each in a branch of its own.
bool isScoredWindow(AcademyFinalsWindow window)
{
    return window == AcademyFinalsWindow::series1 || window == AcademyFinalsWindow::series2
        || window == AcademyFinalsWindow::single || window == AcademyFinalsWindow::medal;
}

} // namespace

TxFinalsWindowView::TxFinalsWindowView(QWidget* parent)
    : QWidget(parent)
    , m_noSeats(new QLabel(QStringLiteral("No seats yet — session is still setting up."), this))
    , m_grid(new TxFinalsTargetsGrid(this))
    , m_duel(new TxFinalsMedalDuel(this))
    , m_blank(new QWidget(this))
    , m_rail(new TxFinalsLeaderboardRail(this))
{
    setObjectName(QStringLiteral("txFinalsWindowView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(TxFinalsTargetsGrid::kSpacing);
    m_noSeats->setObjectName(QStringLiteral("txFinalsNoSeats"));
    m_noSeats->setAlignment(Qt::AlignCenter);
    // All four contents share the row with stretch 1 and start hidden; refresh then shows at most
    // one of them. The blank widget takes up the stretch when there is nothing to show, so the
    // rail keeps its place at the far end.
    for (QWidget* content : { static_cast<QWidget*>(m_noSeats), static_cast<QWidget*>(m_grid),
             static_cast<QWidget*>(m_duel), m_blank }) {
        content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        content->hide();
        row->addWidget(content, 1);
    }
    m_rail->hide();
    row->addWidget(m_rail);
    connect(m_grid, &TxFinalsTargetsGrid::seatTapped, this, &TxFinalsWindowView::realSeatTapped);
    connect(m_duel, &TxFinalsMedalDuel::seatTapped, this, &TxFinalsWindowView::realSeatTapped);
    // The width class has to be set before the first refresh, which reads it to place the rail.
    m_wide = width() >= kWideWidth;
    refresh();
}

AcademyFinalsWindow TxFinalsWindowView::windowOfShot(int shotNumber)
{
    if (shotNumber < 1) {
        return AcademyFinalsWindow::sighting;
    }
    if (shotNumber <= 5) {
        return AcademyFinalsWindow::series1;
    }
    if (shotNumber <= 10) {
        return AcademyFinalsWindow::series2;
    }
    return shotNumber <= 22 ? AcademyFinalsWindow::single : AcademyFinalsWindow::medal;
}

void TxFinalsWindowView::setInputs(TxFinalsWindowInputs inputs)
{
    m_inputs = std::move(inputs);
    refresh();
}

void TxFinalsWindowView::setHeadbandHub(range::LaneBiometricsHub* hub)
{
    m_grid->setHeadbandHub(hub);
    m_duel->setHeadbandHub(hub);
}

void TxFinalsWindowView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= kWideWidth;
    // Only crossing the threshold rebuilds: going from 880 to 920 refreshes, going from 920 to
    // 1000 does not.
    if (wide != m_wide) {
        m_wide = wide;
        refresh();
    }
}

QList<TxFinalsSeatCardInputs> TxFinalsWindowView::cardsOf(
    AcademyFinalsWindow window, bool allSeats, bool breakMode) const
{
    QList<TxFinalsStanding> seats;
    for (const TxFinalsStanding& standing : m_inputs.standings) {
        if (allSeats || !standing.eliminated) {
            seats.append(standing);
        }
    }
    // Sorting by lane keeps each card in its place when the standings change order during the
    // final, and lets the grid skip its layout while the seats stay the same.
    std::stable_sort(seats.begin(), seats.end(),
        [](const TxFinalsStanding& a, const TxFinalsStanding& b) { return a.seat.lane < b.seat.lane; });
    const bool sighting = window == AcademyFinalsWindow::sighting;
    QList<TxFinalsSeatCardInputs> cards;
    for (const TxFinalsStanding& standing : seats) {
        TxFinalsSeatCardInputs card;
        card.standing = standing;
        // Calling an empty std::function would throw, so inputs without a shot source get an empty
        // list instead.
        card.shots = m_inputs.shotsOf ? m_inputs.shotsOf(standing.seat.lane, sighting) : range::ShotList();
        card.event = m_inputs.event;
        card.clock = m_inputs.clock;
        card.window = window;
        card.sighting = sighting;
        card.breakMode = breakMode;
        cards.append(card);
    }
    return cards;
}

// The order of the branches is the priority. No standings wins over everything, then a finished
// final, then the clock. The narrow check comes after the open windows, so a narrow view still
// shows live targets but falls back to the standings between them. A wide view that is in neither
// a break nor a load gap, with its scored window closed, keeps Content::nothing and shows the
// blank beside the rail.
void TxFinalsWindowView::refresh()
{
    const TxFinalsClockView& clock = m_inputs.clock;
    QList<TxFinalsSeatCardInputs> cards;
    Content content = Content::nothing;
    if (m_inputs.standings.isEmpty()) {
        content = Content::noSeats;
    } else if (m_inputs.complete) {
        // Whenever it ended (End Now in the sighting too), a finished final shows its standings.
        content = Content::railOnly;
    } else if (clock.window == AcademyFinalsWindow::sighting) {
        content = Content::grid;
        cards = cardsOf(AcademyFinalsWindow::sighting, true, false);
    } else if (isScoredWindow(clock.window) && clock.windowOpen) {
        content = clock.window == AcademyFinalsWindow::medal ? Content::duel : Content::grid;
        cards = cardsOf(clock.window, false, false);
    } else if (!m_wide) {
        content = Content::railOnly;
    } else if (clock.window == AcademyFinalsWindow::breakGap
        || clock.commandPhase == TxFinalsCommandPhase::loadGap) {
        // The clock no longer names the window just shot, so it is worked out from the shot
        // number: 10 brings back the series 2 grid, 23 the duel. Shot 0 means the sighting came
        // last, and then eliminated seats are included as they were there.
        const AcademyFinalsWindow last = windowOfShot(clock.shotNumber);
        content = last == AcademyFinalsWindow::medal ? Content::duel : Content::grid;
        cards = cardsOf(last, last == AcademyFinalsWindow::sighting, true);
    }
    m_content = content;
    // The view that is not shown gives its cards up, so each lane's key names one card.
    m_grid->setCards(content == Content::grid ? cards : QList<TxFinalsSeatCardInputs> {});
    m_duel->setCards(content == Content::duel ? cards : QList<TxFinalsSeatCardInputs> {});
    m_noSeats->setVisible(content == Content::noSeats);
    m_grid->setVisible(content == Content::grid);
    m_duel->setVisible(content == Content::duel);
    m_blank->setVisible(content == Content::nothing);
    m_rail->setStandings(m_inputs.standings);
    const bool railOnly = content == Content::railOnly;
    m_rail->setVisible(m_wide || railOnly);
    // setFixedWidth pins both the minimum and the maximum, so both must be released before the
    // rail can fill the view.
    if (railOnly) {
        m_rail->setMinimumWidth(0);
        m_rail->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_rail->setFixedWidth(TxFinalsLeaderboardRail::kRailWidth);
    }
}

} // namespace tarvex::simulation

#include "moc_tx_finals_window_view.cpp"
