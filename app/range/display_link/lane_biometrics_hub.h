#pragma once

#include "display_protocol/lane_biometric_messages.h"
#include "platform/json.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

namespace tarvex::range
{

// A lane's live values as the controller read them, with when they came and the message itself (which
// the lane's snapshot hands on).
struct LaneBiometricSample : display_protocol::LaneBiometrics {
    QDateTime receivedAt;
    Json raw;

    // Nothing when the lane is missing or below 0, or a field has the wrong type.
    static std::optional<LaneBiometricSample> fromMessage(const Json& message, QDateTime receivedAt);
};

struct LanePairingState {
    int lane = 0;
    QString state;
    std::optional<QString> device;
    QDateTime at;
};

// The latest biometric state of every lane, from what the lane tablets send.
// Samples notify at most every 250 ms; windows and pairings at once. The four
// hand-offs to the recorder stay empty until the recorder exists.
class LaneBiometricsHub : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWindowsKept = 30;
    static constexpr int kFocusHistory = 60;

    explicit LaneBiometricsHub(QObject* parent = nullptr);
    ~LaneBiometricsHub() override;

    void onLaneBiometrics(const Json& message, QDateTime receivedAt = QDateTime::currentDateTime());
    void onLaneBiometricWindow(const Json& message);
    void onLaneBiometricPairing(const Json& message, QDateTime receivedAt = QDateTime::currentDateTime());
    void onLaneBiometricStream(const Json& message);

    std::optional<LaneBiometricSample> laneBiometrics(int lane) const;
    std::optional<LanePairingState> laneBiometricsStatus(int lane) const;
    QList<Json> windows(int lane) const;
    QList<int> focusHistory(int lane) const;
    int windowCount(int lane) const { return m_windowCount.value(lane, 0); }

    // Forgets everything the lane's headband gave: its shooter has left the lane.
    void clearLaneBiometrics(int lane);

    std::function<void(const LaneBiometricSample&)> onSample;
    std::function<void(const Json&)> onWindow;
    std::function<void(const LanePairingState&)> onPairing;
    std::function<void(const Json&)> onStream;

    void dispose();

Q_SIGNALS:
    void changed();

private:
    QHash<int, LaneBiometricSample> m_latest;
    QHash<int, LanePairingState> m_pairing;
    QHash<int, std::deque<Json>> m_windows;
    QHash<int, std::deque<int>> m_focus;
    QHash<int, int> m_windowCount;
    QTimer m_notifyTimer;
};

} // namespace tarvex::range
