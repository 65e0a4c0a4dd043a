#pragma once

#include "range/display_link/lane_biometrics_hub.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QLabel;

namespace tarvex::range
{

// A lane's headband at a glance: focus, the heart rate (grey "--" until trusted) and a low-battery
// sign; dimmed when the band is disconnected or the tablet has been silent for more than 6 s (judged
// at each redraw). Takes no space while the lane has sent nothing. Redrawn on every hub change.
class LaneHeadbandChip : public QWidget
{
    Q_OBJECT

public:
    LaneHeadbandChip(LaneBiometricsHub& hub, int lane, QWidget* parent = nullptr);

    std::function<void()> onTap;
    void refresh();
    bool dimmed() const { return m_dimmed; }
    bool batteryAlertShown() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    // On a card it keeps to the card's top right corner as the card is resized.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void anchor();

    QPointer<LaneBiometricsHub> m_hub;
    int m_lane;
    QWidget* m_row;
    QGraphicsOpacityEffect* m_opacity;
    QLabel* m_focus;
    QLabel* m_heartSign;
    QLabel* m_heart;
    QLabel* m_battery;
    bool m_dimmed = false;
};

} // namespace tarvex::range
