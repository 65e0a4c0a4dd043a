#pragma once

#include "range/display_link/lane_display_client.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace tarvex::range
{

class LaneDisplayRegistry;
class LaneJournal;

enum class LaneSyncStatus { none, pending, synced, behind };

// Asks tablets to confirm they hold their lane's last message: 30 s after the
// last registry change and every 30 s while nothing changes.
class LaneSyncChecker : public QObject
{
    Q_OBJECT

public:
    LaneSyncChecker(LaneDisplayRegistry& registry, LaneJournal& journal, int periodMs = 30000,
        QObject* parent = nullptr);
    ~LaneSyncChecker() override;

    void checkAll();
    void checkLane(int lane);
    void checkSingle(const LaneDisplayClientPtr& client);
    LaneSyncStatus laneSyncStatus(int lane) const;
    bool isArmed() const { return m_timer.isActive(); }
    void stop() { m_timer.stop(); }

private:
    void onRegistryChanged();

    LaneDisplayRegistry& m_registry;
    QPointer<LaneJournal> m_journal;
    QTimer m_timer;
};

} // namespace tarvex::range
