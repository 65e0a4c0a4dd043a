#pragma once

#include "modes/range_simulation/records/tx_finals_clock_view.h"
#include "modes/range_simulation/records/tx_finals_standing.h"
#include "range/controller/lane_state.h"
#include "training/event_type.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace tarvex::range::finals_ui
{
class StagePips;
}
namespace tarvex::range
{
class LaneBiometricsHub;
class LaneHeadbandChip;
} // namespace tarvex::range
namespace tarvex::target
{
class TargetFaceView;
class TargetPainter;
} // namespace tarvex::target

namespace tarvex::simulation
{

// What one seat's card is drawn from. In sighting mode the shots are the lane's sighting shots,
// else its match shots, of which the card shows the window's.
struct TxFinalsSeatCardInputs {
    TxFinalsStanding standing;
    range::ShotList shots;
    training::EventType event = training::EventType::airPistol10m;
    TxFinalsClockView clock;
    AcademyFinalsWindow window = AcademyFinalsWindow::sighting;
    bool sighting = false;
    bool breakMode = false;
};

// One seat's live target on the range officer's screen: badge, name and time chip, the face with
// the window's shots, the window sum and total, a pip per shot owed and the medal or OUT mark.
// It keeps what it was last given and touches only what changed.
class TxFinalsSeatCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kAspect = 0.8;

    explicit TxFinalsSeatCard(bool large, QWidget* parent = nullptr);
    ~TxFinalsSeatCard() override;

    void setInputs(const TxFinalsSeatCardInputs& inputs);
    // The range's headband hub: a real seat's card then shows its lane's headband chip.
    void setHeadbandHub(range::LaneBiometricsHub* hub);
    range::LaneHeadbandChip* headbandChip() const { return m_headband; }
    const TxFinalsSeatCardInputs& inputs() const { return m_inputs; }
    int lane() const { return m_inputs.standing.seat.lane; }
    bool isLarge() const { return m_large; }
    const QList<training::Shot>& shownShots() const { return m_shown; }
    int expectedShots() const { return m_expected; }
    bool chipIsRed() const { return m_chipRed; }
    const target::TargetPainter* facePainter() const;
    double faceZoom() const { return m_zoom; }
    // How often the face was given a new picture.
    int faceUpdates() const { return m_faceUpdates; }
    range::finals_ui::StagePips* pips() const { return m_pips; }

    // "" while the seat is still in, "GOLD", "SILVER", else "OUT — " and the rank as an ordinal.
    static QString markText(std::optional<int> finalRank);
    // The mark's colour: gold, silver, or the red of an out seat.
    static QColor markColour(std::optional<int> finalRank);
    // "REAL" or "GHOST" in the seat kind's colours.
    static QLabel* makeBadge(SeatKind kind, QWidget* parent);
    static void styleBadge(QLabel* badge, SeatKind kind);
    // In break mode "HOLD" (armed at 0) or "BREAK mm:ss", else the remaining "mm:ss".
    static QString chipText(const TxFinalsClockView& clock, bool breakMode);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    // Only a real seat's card answers a tap.
    void tapped(int lane);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void elideName();
    void placeHeadbandChip();

    bool m_large = false;
    bool m_hasInputs = false;
    TxFinalsSeatCardInputs m_inputs;
    QList<training::Shot> m_shown;
    int m_expected = 0;
    bool m_chipRed = false;
    double m_zoom = 1.0;
    int m_faceUpdates = 0;
    bool m_pressed = false;
    QLabel* m_badge = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_chip = nullptr;
    QLabel* m_nation = nullptr;
    target::TargetFaceView* m_face = nullptr;
    QLabel* m_noSighting = nullptr;
    QLabel* m_line = nullptr;
    QLabel* m_total = nullptr;
    range::finals_ui::StagePips* m_pips = nullptr;
    QLabel* m_mark = nullptr;
    QPointer<range::LaneBiometricsHub> m_hub;
    range::LaneHeadbandChip* m_headband = nullptr;
    int m_headbandLane = 0;
};

} // namespace tarvex::simulation
