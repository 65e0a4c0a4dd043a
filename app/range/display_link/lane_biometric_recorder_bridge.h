#pragma once

#include "biometrics/recording/biometrics_writer.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::range
{

class LaneBiometricsHub;

// Stores what the lane tablets' headbands send: takes the hub's four hand-offs and feeds one writer
// under the controller's session id, with the lane's shooter, flushing it every 2 s.
class LaneBiometricRecorderBridge : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFlushMs = 2000;
    using PlayerOfLane = std::function<std::optional<QString>(int lane)>;

    LaneBiometricRecorderBridge(QPointer<storage::DatabaseHelper> helper, LaneBiometricsHub& hub,
        PlayerOfLane playerOfLane, biometrics::BiometricsWriter::SessionIdSource sessionId, int flushMs = kFlushMs,
        QObject* parent = nullptr);
    ~LaneBiometricRecorderBridge() override;

    void startRecorderBridge();
    // Unhooks only the hand-offs that are still its own, then flushes once more (not awaited).
    void stopRecorderBridge();
    bool started() const { return m_started; }
    biometrics::BiometricsWriter& writer() { return m_writer; }

private:
    struct Slot;
    void unhook();

    QPointer<LaneBiometricsHub> m_hub;
    PlayerOfLane m_playerOfLane;
    biometrics::BiometricsWriter m_writer;
    int m_flushMs;
    bool m_started = false;
    QTimer m_flush;
};

} // namespace tarvex::range
