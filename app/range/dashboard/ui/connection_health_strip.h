#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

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
    QLabel* m_drops = nullptr;
};

} // namespace tarvex::range
