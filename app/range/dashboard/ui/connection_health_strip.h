#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace tarvex
{
class CoalescedCall;
} // namespace tarvex

namespace tarvex::target
{
class ConnectionHealth;
} // namespace tarvex::target

namespace tarvex::range
{

class LaneManager;

// One line above the lane grid: connected lanes, the lanes down or with a
// falling signal, the drops since start and the uptime. With drops or a lane
// down a tap opens the connection log.
class ConnectionHealthStrip : public QWidget
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    ConnectionHealthStrip(
        LaneManager& lanes, target::ConnectionHealth& health, Clock now = {}, QWidget* parent = nullptr);

    // At once; lane changes ask for it a few times a second at most, as a shot changes a lane.
    void refresh();
    QString statusText() const;
    bool isTappable() const { return m_tappable; }
    // The connection log over the window; its content follows the health service.
    void openConnectionLog();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    LaneManager& m_lanes;
    QPointer<target::ConnectionHealth> m_health;
    Clock m_now;
    bool m_tappable = false;
    QLabel* m_icon = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_uptime = nullptr;
    QLabel* m_dropsSign = nullptr;
    QLabel* m_drops = nullptr;
    CoalescedCall* m_laneRefresh = nullptr;
    // The tone the style sheets were set for: they are set again only when it changes.
    int m_styledTone = -1;
    int m_styledDrops = -1;
    // The lanes and connected lanes shown: a change of either is shown at once, a shot is not.
    int m_shownLanes = -1;
    int m_shownConnected = -1;
};

} // namespace tarvex::range
