#pragma once

#include "lane_display/display_state.h"
#include "lane_display/ui/shooting_rules.h"

#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QVariantAnimation;

namespace tarvex::target
{
class ZoomableTargetView;
}

namespace tarvex::lane_display
{

class DisplayStateService;
class LaneModeViews;
class FinalsStandingsPanel;
class ModeTargetMount;
class SeriesShotList;
class ShotTablePanel;

// The target of the lane display's shooting screen.
using LaneTargetView = target::ZoomableTargetView;

// What every piece of a body reads, taken once per notification.
struct BodyInputs {
    const DisplayState* state = nullptr;
    qint64 nowMs = 0;
    bool focus = false;
    bool landscape = true;
    double scale = 1.0;
    // The per-shot minimum of a trainer mode, when one runs.
    std::optional<double> minimumPerShot;
    std::function<void(double)> onZoomChanged;
    // The lane whose mode may bring its own target view, and the views of the modes' kinds (none:
    // the plain face always).
    DisplayStateService* service = nullptr;
    const LaneModeViews* modeViews = nullptr;
};

// The match total and the number of match shots, pinned on the target.
class ScoreChip : public QWidget
{
    Q_OBJECT

public:
    explicit ScoreChip(QWidget* parent = nullptr);
    void setValues(int count, bool decimal, int integerTotal, double decimalTotal);

private:
    QLabel* m_total;
    QLabel* m_count;
};

// "LAST", the score, an X for an inner ten and the direction of the shot.
class LastShotCard : public QWidget
{
    Q_OBJECT

public:
    explicit LastShotCard(QWidget* parent = nullptr);
    void setShot(const training::Shot& shot, bool decimal, std::optional<double> minimum);
    QString scoreText() const;
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_score;
    QLabel* m_x;
    QColor m_colour;
    double m_degrees = 0.0;
};

// The target with the score chip and the last-shot card on it.
class TargetPart : public QWidget
{
    Q_OBJECT

public:
    explicit TargetPart(QWidget* parent = nullptr);
    void setInputs(const BodyInputs& inputs, bool withOverlays);
    LaneTargetView* targetView() const { return m_view; }
    ModeTargetMount* targetMount() const { return m_mount; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    LaneTargetView* m_view;
    ModeTargetMount* m_mount;
    ScoreChip* m_chip;
    LastShotCard* m_card;
};

// The series list in its scroll view, or the standings between finals series.
class SeriesArea : public QWidget
{
    Q_OBJECT

public:
    explicit SeriesArea(QWidget* parent = nullptr);
    void setInputs(const BodyInputs& inputs, bool compact);
    SeriesShotList* list() const { return m_list; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // After the frame: to the top at once, or to the end in 300 ms.
    void jumpToTop();
    void animateToEnd();

private:
    QScrollArea* m_scroll;
    SeriesShotList* m_list;
    FinalsStandingsPanel* m_standings;
    QVariantAnimation* m_animation;
};

// One body of the shooting screen for a layout tier.
class ShootingBody : public QWidget
{
    Q_OBJECT

public:
    explicit ShootingBody(LayoutTier tier, QWidget* parent = nullptr);
    void setInputs(const BodyInputs& inputs);
    LayoutTier tier() const { return m_tier; }
    SeriesArea* seriesArea() const { return m_series; }
    TargetPart* targetPart() const { return m_target; }
    ShotTablePanel* shotTable() const { return m_table; }

private:
    LayoutTier m_tier;
    QBoxLayout* m_row;
    TargetPart* m_target;
    SeriesArea* m_series;
    // Desktop only.
    ShotTablePanel* m_table = nullptr;
    QWidget* m_centre = nullptr;
    QWidget* m_right = nullptr;
    QWidget* m_totals = nullptr;
    QLabel* m_totalValue = nullptr;
    QLabel* m_shotsValue = nullptr;
    QLabel* m_innerValue = nullptr;
    QLabel* m_tensValue = nullptr;
    QWidget* m_average = nullptr;
    QLabel* m_averageValue = nullptr;
    QWidget* m_banner = nullptr;
    QLabel* m_bannerScore = nullptr;
    QLabel* m_bannerInner = nullptr;
    QLabel* m_phaseSign = nullptr;
    QLabel* m_phaseTitle = nullptr;
    QLabel* m_phaseClock = nullptr;
};

// The target across the whole screen with the total, the count, the clock and the last shot.
class FullView : public QWidget
{
    Q_OBJECT

public:
    explicit FullView(QWidget* parent = nullptr);
    void setInputs(const BodyInputs& inputs);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    LaneTargetView* m_view;
    ModeTargetMount* m_mount;
    QWidget* m_box;
    QLabel* m_total;
    QLabel* m_shots;
    QLabel* m_clock;
    LastShotCard* m_card;
};

} // namespace tarvex::lane_display
