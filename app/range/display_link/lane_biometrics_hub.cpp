/*
 * Turns the biometric messages of the lane tablets into state held per lane, in hashes keyed by
 * lane number. Each handler parses its message first and drops one that does not parse. What
 * passes is stored if its kind is kept, handed on through an optional callback, and announced with
 * changed(). Samples share one timer for all lanes, so their announcements are gathered, while a
 * stream message is only passed on. Readers get copies, and a lane's entries stay until
 * clearLaneBiometrics removes them.
 */
#include "range/display_link/lane_biometrics_hub.h"

#include "platform/debug_log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tarvex::range
{

namespace
{

// Readings no headband gives: a heart beyond the fastest a person's can beat, a focus far outside its
// percent scale (a little over or under it is the device's rounding and is kept).
constexpr double kMostBpm = 300.0;
constexpr double kFocusLowest = -100.0;
constexpr double kFocusHighest = 200.0;

// Gives the reason a sample is refused, or nothing when it may be kept. Finiteness is tested first
// because NaN compares false with both limits and would slip through the range tests. A bpm of
// exactly 300 passes and 300.5 does not; a focus of 104 is kept.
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

} // namespace

std::optional<LaneBiometricSample> LaneBiometricSample::fromMessage(const Json& message, QDateTime receivedAt)
{
    std::optional<display_protocol::LaneBiometrics> live = display_protocol::laneBiometricsFromJson(message);
    if (!live) {
        return std::nullopt;
    }
    LaneBiometricSample sample;
    // The cast assigns only the protocol part of the sample, so the two fields added by this
    // struct are filled separately below.
    static_cast<display_protocol::LaneBiometrics&>(sample) = std::move(*live);
    sample.receivedAt = std::move(receivedAt);
    sample.raw = message;
    return sample;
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
    // Stored before onSample runs, so a callback that asks the hub for this lane already finds the
    // new sample.
    m_latest.insert(sample->lane, *sample);
    std::deque<int>& history = m_focus[sample->lane];
    // The history holds whole percents within 0 to 100, while m_latest keeps the value as read:
    // 103.6 rounds to 104 and enters the history as 100, and -3 enters as 0.
    const double rounded = std::isfinite(sample->focus) ? std::round(sample->focus) : 0.0;
    history.push_back(static_cast<int>(std::clamp(rounded, 0.0, 100.0)));
    while (history.size() > static_cast<std::size_t>(kFocusHistory)) {
        history.pop_front();
    }
    if (onSample) {
        onSample(*sample);
    }
    // A running timer is left alone. Restarting it for each sample would push the timeout ahead,
    // and samples closer together than 250 ms would then never be announced.
    if (!m_notifyTimer.isActive()) {
        m_notifyTimer.start();
    }
}

void LaneBiometricsHub::onLaneBiometricWindow(const Json& message)
{
    const std::optional<display_protocol::LaneBiometricWindow> window
        = display_protocol::laneBiometricWindowFromJson(message);
    if (!window) {
        return;
    }
    std::deque<Json>& windows = m_windows[window->lane];
    windows.push_back(message);
    while (windows.size() > static_cast<std::size_t>(kWindowsKept)) {
        windows.pop_front();
    }
    // Counts windows since the lane was last cleared, not those still held: after 35 windows the
    // count is 35 while windows() returns the latest 30.
    m_windowCount[window->lane] += 1;
    if (onWindow) {
        onWindow(message);
    }
    Q_EMIT changed();
}

void LaneBiometricsHub::onLaneBiometricPairing(const Json& message, QDateTime receivedAt)
{
    const std::optional<display_protocol::LaneBiometricPairing> read
        = display_protocol::laneBiometricPairingFromJson(message);
    if (!read) {
        return;
    }
    LanePairingState pairing;
    pairing.lane = read->lane;
    pairing.state = read->state;
    pairing.device = read->device;
    pairing.at = receivedAt;
    m_pairing.insert(read->lane, pairing);
    if (onPairing) {
        onPairing(pairing);
    }
    Q_EMIT changed();
}

void LaneBiometricsHub::onLaneBiometricStream(const Json& message)
{
    // Parsed only as a check; the message itself is what goes on, and nothing of it is stored.
    if (!display_protocol::laneBiometricStreamFromJson(message)) {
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
    // Joined with + and not ||, which would stop at the first hash that held the lane and leave
    // the others filled. The sum is non-zero when at least one entry went.
    const bool held = m_latest.remove(lane) + m_pairing.remove(lane) + m_windows.remove(lane)
        + m_focus.remove(lane) + m_windowCount.remove(lane);
    if (held) {
        Q_EMIT changed();
    }
}

void LaneBiometricsHub::dispose()
{
    // Stopping the timer drops an announcement still waiting, and the disconnect then detaches the
    // receivers of changed(). The stored state stays readable.
    m_notifyTimer.stop();
    QObject::disconnect(this, &LaneBiometricsHub::changed, nullptr, nullptr);
}

} // namespace tarvex::range

#include "moc_lane_biometrics_hub.cpp"
