#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace tarvex::lane_display
{

class LaneDisplayWS;

enum class SyncIndicatorState { outOfSync, synced, resyncing };

// Whether the tablet holds everything the controller has sent for its lane, for
// the screens' sync badge. Told on every change of the client; a synced
// evaluation always tells, so lastSyncedAt stays fresh.
class SyncIndicatorModel : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit SyncIndicatorModel(LaneDisplayWS* client, Clock now = {}, QObject* parent = nullptr);
    ~SyncIndicatorModel() override;

    SyncIndicatorState state() const { return m_state; }
    const std::optional<QDateTime>& lastSyncedAt() const { return m_lastSyncedAt; }
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void evaluate();

    QPointer<LaneDisplayWS> m_client;
    Clock m_now;
    SyncIndicatorState m_state = SyncIndicatorState::outOfSync;
    std::optional<QDateTime> m_lastSyncedAt;
};

} // namespace tarvex::lane_display
