#pragma once

#include "modes/range_simulation/records/tx_finals_clock_view.h"
#include "modes/range_simulation/records/tx_finals_standing.h"
#include "range/controller/lane_state.h"
#include "training/event_type.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace tarvex::range
{
class LaneBiometricsHub;
}

namespace tarvex::simulation
{

class TxFinalsLeaderboardRail;
class TxFinalsMedalDuel;
class TxFinalsTargetsGrid;
struct TxFinalsSeatCardInputs;

// What the window view is drawn from: the standings, the clock and each lane's shots (sighting or
// match; none for a lane the range does not have).
struct TxFinalsWindowInputs {
    QList<TxFinalsStanding> standings;
    TxFinalsClockView clock;
    training::EventType event = training::EventType::airPistol10m;
    std::function<range::ShotList(int lane, bool sighting)> shotsOf;
    // The final is over: the standings take the whole view.
    bool complete = false;
};

// The middle of the range officer's screen, chosen by the clock and the width: the sighting and
// open windows' targets (the medal window as a duel), the last window's targets in a break, the
// standings otherwise. Wide layouts keep the standings rail beside whatever shows.
class TxFinalsWindowView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideWidth = 900;
    enum class Content { noSeats, grid, duel, railOnly, nothing };

    explicit TxFinalsWindowView(QWidget* parent = nullptr);

    void setInputs(TxFinalsWindowInputs inputs);
    // The range's headband hub, when it has one: the real seats' cards show their headbands.
    void setHeadbandHub(range::LaneBiometricsHub* hub);
    Content content() const { return m_content; }
    bool isWide() const { return m_wide; }
    TxFinalsTargetsGrid* grid() const { return m_grid; }
    TxFinalsMedalDuel* duel() const { return m_duel; }
    TxFinalsLeaderboardRail* rail() const { return m_rail; }

    // The window a shot number belongs to: 0 sighting, 1 to 5 series 1, 6 to 10 series 2, 11 to
    // 22 single, 23 and above medal.
    static AcademyFinalsWindow windowOfShot(int shotNumber);

Q_SIGNALS:
    // A tap on a real seat's card.
    void realSeatTapped(int lane);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    QList<TxFinalsSeatCardInputs> cardsOf(AcademyFinalsWindow window, bool allSeats, bool breakMode) const;

    TxFinalsWindowInputs m_inputs;
    Content m_content = Content::noSeats;
    bool m_wide = false;
    QLabel* m_noSeats;
    TxFinalsTargetsGrid* m_grid;
    TxFinalsMedalDuel* m_duel;
    QWidget* m_blank;
    TxFinalsLeaderboardRail* m_rail;
};

} // namespace tarvex::simulation
