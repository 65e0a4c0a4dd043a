#include "range/display_link/lane_biometrics_hub.h"

#include "platform/debug_log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvex::range
{

namespace
{

std::optional<int> numericLane(const Json& message)
{
    const auto lane = message.find("lane");
    if (lane == message.end() || !lane->is_number()) {
        return std::nullopt;
    }
    const double value = std::trunc(lane->get<double>());
    if (value < 0 || value > 1e6) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

double realOr(const Json& message, const char* key, double fallback)
{
    const auto found = message.find(key);
    if (found == message.end() || found->is_null()) {
        return fallback;
    }
    if (!found->is_number()) {
        throw std::runtime_error(std::string(key) + " is not a number");
    }
    return found->get<double>();
}

qint64 intOr(const Json& message, const char* key, qint64 fallback)
{
    const double value = realOr(message, key, static_cast<double>(fallback));
    return static_cast<qint64>(std::clamp(std::trunc(value), -9e15, 9e15));
}

// Readings no headband gives: a heart beyond the fastest a person's can beat, a focus far outside its
// percent scale (a little over or under it is the device's rounding and is kept).
constexpr double kMostBpm = 300.0;
constexpr double kFocusLowest = -100.0;
constexpr double kFocusHighest = 200.0;

std::optional<QString> impossibleReading(const LaneBiometricSample& sample)
{
    if (!std::isfinite(sample.bpm) || sample.bpm < 0.0 || sample.bpm > kMostBpm) {
        return QStringLiteral("bpm %1 is not a heart rate").arg(sample.bpm);
    }
    if (!std::isfinite(sample.focus) || sample.focus < kFocusLowest || sample.focus > kFocusHighest) {
        return QStringLiteral("focus %1 is outside its scale").arg(sample.focus);
    }
    return std::nullopt;
}

bool isTrue(const Json& message, const char* key)
{
    const auto found = message.find(key);
    return found != message.end() && found->is_boolean() && found->get<bool>();
}

} // namespace

std::optional<LaneBiometricSample> LaneBiometricSample::fromMessage(const Json& message, QDateTime receivedAt)
{
    if (!message.is_object()) {
        return std::nullopt;
    }
    const std::optional<int> lane = numericLane(message);
    if (!lane) {
        return std::nullopt;
    }
    try {
        LaneBiometricSample sample;
        sample.lane = *lane;
        const auto tablet = message.find("tablet_id");
        if (tablet != message.end() && !tablet->is_string() && !tablet->is_null()) {
            return std::nullopt;
        }
        const auto device = message.find("device");
        if (device != message.end() && device->is_string()) {
            sample.device = QString::fromStdString(device->get<std::string>());
        }
        sample.sentAt = intOr(message, "sent_at", 0);
        sample.focus = realOr(message, "focus", 0);
        sample.distraction = realOr(message, "distraction", 0);
        sample.blinks = intOr(message, "blinks", 0);
        sample.battery = intOr(message, "battery", -1);
        sample.ecgOn = isTrue(message, "ecg_on");
        sample.bpm = realOr(message, "bpm", 0);
        sample.ecgQuality = realOr(message, "ecg_q", 0);
        sample.hrvReady = isTrue(message, "hrv_ready");
        sample.emgOn = isTrue(message, "emg_on");
        sample.emgEnvelope = realOr(message, "emg_env", 0);
        sample.emgQuality = realOr(message, "emg_q", 0);
        sample.receivedAt = receivedAt;
        sample.raw = message;
        return sample;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

LaneBiometricsHub::LaneBiometricsHub(QObject* parent)
    : QObject(parent)
{
    m_notifyTimer.setSingleShot(true);
    m_notifyTimer.setInterval(250);
    connect(&m_notifyTimer, &QTimer::timeout, this, &LaneBiometricsHub::changed);
}

LaneBiometricsHub::~LaneBiometricsHub()
{
    m_notifyTimer.stop();
}

void LaneBiometricsHub::onLaneBiometrics(const Json& message, QDateTime receivedAt)
{
    const std::optional<LaneBiometricSample> sample = LaneBiometricSample::fromMessage(message, receivedAt);
    if (!sample) {
        return;
    }
    // Kept, it would reach the TVs' lane boards, the finals and the recording as a number.
    if (const std::optional<QString> impossible = impossibleReading(*sample)) {
        debugPrint(
            QStringLiteral("[Biometrics] Lane %1 sample ignored: %2").arg(sample->lane).arg(*impossible));
        return;
    }
    m_latest.insert(sample->lane, *sample);
    std::deque<int>& history = m_focus[sample->lane];
    const double rounded = std::isfinite(sample->focus) ? std::round(sample->focus) : 0.0;
    history.push_back(static_cast<int>(std::clamp(rounded, 0.0, 100.0)));
    while (history.size() > static_cast<std::size_t>(kFocusHistory)) {
        history.pop_front();
    }
    if (onSample) {
        onSample(*sample);
    }
    if (!m_notifyTimer.isActive()) {
        m_notifyTimer.start();
    }
}

void LaneBiometricsHub::onLaneBiometricWindow(const Json& message)
{
    const std::optional<int> lane = numericLane(message);
    // A shot time that is not a number is as good as none.
    const auto shotTs = message.find("shot_ts");
    if (!lane || shotTs == message.end() || !shotTs->is_number()) {
        return;
    }
    std::deque<Json>& windows = m_windows[*lane];
    windows.push_back(message);
    while (windows.size() > static_cast<std::size_t>(kWindowsKept)) {
        windows.pop_front();
    }
    m_windowCount[*lane] += 1;
    if (onWindow) {
        onWindow(message);
    }
    Q_EMIT changed();
}

void LaneBiometricsHub::onLaneBiometricPairing(const Json& message, QDateTime receivedAt)
{
    const std::optional<int> lane = numericLane(message);
    const auto state = message.find("state");
    if (!lane || state == message.end() || !state->is_string()) {
        return;
    }
    const auto battery = message.find("battery");
    if (battery != message.end() && !battery->is_number()) {
        return;
    }
    LanePairingState pairing;
    pairing.lane = *lane;
    pairing.state = QString::fromStdString(state->get<std::string>());
    const auto device = message.find("device");
    if (device != message.end() && device->is_string()) {
        pairing.device = QString::fromStdString(device->get<std::string>());
    }
    pairing.at = receivedAt;
    m_pairing.insert(*lane, pairing);
    if (onPairing) {
        onPairing(pairing);
    }
    Q_EMIT changed();
}

void LaneBiometricsHub::onLaneBiometricStream(const Json& message)
{
    if (!numericLane(message)) {
        return;
    }
    if (onStream) {
        onStream(message);
    }
}

std::optional<LaneBiometricSample> LaneBiometricsHub::laneBiometrics(int lane) const
{
    const auto found = m_latest.constFind(lane);
    return found == m_latest.constEnd() ? std::nullopt : std::optional<LaneBiometricSample>(*found);
}

std::optional<LanePairingState> LaneBiometricsHub::laneBiometricsStatus(int lane) const
{
    const auto found = m_pairing.constFind(lane);
    return found == m_pairing.constEnd() ? std::nullopt : std::optional<LanePairingState>(*found);
}

QList<Json> LaneBiometricsHub::windows(int lane) const
{
    const std::deque<Json> kept = m_windows.value(lane);
    return QList<Json>(kept.begin(), kept.end());
}

QList<int> LaneBiometricsHub::focusHistory(int lane) const
{
    const std::deque<int> kept = m_focus.value(lane);
    return QList<int>(kept.begin(), kept.end());
}

void LaneBiometricsHub::clearLaneBiometrics(int lane)
{
    const bool held = m_latest.remove(lane) + m_pairing.remove(lane) + m_windows.remove(lane)
        + m_focus.remove(lane) + m_windowCount.remove(lane);
    if (held) {
        Q_EMIT changed();
    }
}

void LaneBiometricsHub::dispose()
{
    m_notifyTimer.stop();
    QObject::disconnect(this, &LaneBiometricsHub::changed, nullptr, nullptr);
}

} // namespace tarvex::range

#include "moc_lane_biometrics_hub.cpp"
