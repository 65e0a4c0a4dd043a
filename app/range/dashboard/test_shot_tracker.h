#pragma once

#include "platform/json.h"

#include <QList>
#include <QObject>
#include <QTimer>

namespace tarvex::range
{

class LaneDisplayRegistry;

// The acknowledgements of the dashboard's test shot: recorded only during the
// window after a shot was sent (6 s unless told), so a late answer changes
// nothing. One per dashboard, reused for every test shot.
class TestShotTracker : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWindowMs = 6000;
    static constexpr int kSlowAboveMs = 200;

    explicit TestShotTracker(int windowMs = kWindowMs, QObject* parent = nullptr);

    void startTestShot(const QList<int>& lanes);
    // A tablet's render time in ms (-1 when it named none); ignored outside the window.
    void recordTestAck(qint64 renderedMs);

    const QList<qint64>& acks() const { return m_acks; }
    const QList<int>& expectedLanes() const { return m_expectedLanes; }
    bool isRunning() const { return m_running; }
    int responded() const { return static_cast<int>(m_acks.size()); }
    int expected() const { return static_cast<int>(m_expectedLanes.size()); }
    int slow() const;

    // {"type":"test_shot","lane":..,"x":0.0,"y":0.0,"score":10,"decimalScore":10.9,"isTestShot":true,"ttl_ms":5000}
    static Json testShotMessage(int lane);
    // Starts the window for the registry's lanes and sends every tablet of them the
    // test shot (nothing is sent without a registry); the lanes it went to.
    QList<int> sendTestShot(LaneDisplayRegistry* registry);

Q_SIGNALS:
    void changed();

private:
    QList<qint64> m_acks;
    QList<int> m_expectedLanes;
    bool m_running = false;
    QTimer m_window;
};

// The lines of the results dialog, its title first.
QStringList testShotResultLines(const TestShotTracker& tracker);

} // namespace tarvex::range
