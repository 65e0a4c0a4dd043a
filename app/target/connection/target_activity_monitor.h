#pragma once

#include <QObject>
#include <QTimer>

namespace tarvex::target
{

// The training screen's traffic mark: set by every message line of its target
// link, cleared a fixed time after the last one, so the status bar can show
// the target talking.
class TargetActivityMonitor : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultHoldMs = 300;

    explicit TargetActivityMonitor(int holdMs = kDefaultHoldMs, QObject* parent = nullptr);
    ~TargetActivityMonitor() override;

    // Sets the mark and starts the hold time again.
    void markTraffic();
    // Clears the mark at once (the link went down, the screen closes).
    void clear();
    bool isActive() const { return m_active; }

Q_SIGNALS:
    void activeChanged(bool active);

private:
    void setActive(bool active);

    QTimer m_hold;
    bool m_active = false;
};

} // namespace tarvex::target
