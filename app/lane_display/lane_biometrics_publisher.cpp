/*
 * Sends a band's state to the controller as four kinds of JSON message, all through the one send
 * callback. Repeating timers drive the live values and the drained rows; signals of the band drive
 * the pairing state and, after a delay, the shot window. A shot shortens the live period until the
 * burst timer ends it. Work happens between start() and stop(), and the send paths check m_started
 * as well as the band pointer, since the band can be destroyed first.
 */
#include "lane_display/lane_biometrics_publisher.h"

#include <QDateTime>

namespace tarvex::lane_display
{

namespace
{

// Found and connecting devices both read as "paired". Disconnected and error leave the switch and
// share the final return, which also catches a value outside the enum.
QString pairingStateName(VelorinConnectionState state)
{
    switch (state) {
    case VelorinConnectionState::scanning:
        return QStringLiteral("scanning");
    case VelorinConnectionState::deviceFound:
    case VelorinConnectionState::connecting:
        return QStringLiteral("paired");
    case VelorinConnectionState::connected:
        return QStringLiteral("connected");
    case VelorinConnectionState::reconnecting:
        return QStringLiteral("reconnecting");
    case VelorinConnectionState::disconnected:
    case VelorinConnectionState::error:
        break;
    }
    return QStringLiteral("disconnected");
}

// A reading the band does not report stays out of the message altogether, while one that is
// present as null is copied as null.
void copyReading(Json& to, const Json& from, const char* key)
{
    const auto found = from.find(key);
    if (found != from.end()) {
        to[key] = *found;
    }
}

} // namespace

LaneBiometricsPublisher::LaneBiometricsPublisher(VelorinBandService& band, Send send, LaneOf lane,
    QString tabletId, LaneBiometricsTiming timing, Clock nowMs, QObject* parent)
    : QObject(parent)
    , m_band(&band)
    , m_send(std::move(send))
    , m_lane(std::move(lane))
    , m_tabletId(std::move(tabletId))
    , m_timing(timing)
    , m_now(std::move(nowMs))
{
    // These two fire once per start, and starting either again while it runs pushes its end back
    // instead of adding a second one.
    m_window.setSingleShot(true);
    m_burstEnd.setSingleShot(true);
    connect(&m_live, &QTimer::timeout, this, [this] { sendLive(); });
    connect(&m_stream, &QTimer::timeout, this, [this] { sendStream(); });
    connect(&m_window, &QTimer::timeout, this, [this] { sendWindow(); });
    // The end of a burst changes only the period. The live timer keeps running, so there is no gap
    // in which nothing would restart it.
    connect(&m_burstEnd, &QTimer::timeout, this, [this] { m_live.setInterval(m_timing.liveMs); });
}

LaneBiometricsPublisher::~LaneBiometricsPublisher()
{
    stop();
}

void LaneBiometricsPublisher::start()
{
    if (m_started || !m_band) {
        return;
    }
    m_started = true;
    connect(m_band.data(), &VelorinBandService::connectionStateChanged, this,
        &LaneBiometricsPublisher::onConnectionState);
    // Each change restarts the delay, so close changes lead to one send: with 1000 ms, changes at
    // 0 and 600 ms give one window at 1600 ms.
    connect(m_band.data(), &VelorinBandService::shotWindowChanged, this,
        [this] { m_window.start(m_timing.windowDelayMs); });
    // The band holds this callback itself, outside Qt's connections, so the destruction of this
    // object would not remove it. The weak pointer turns a late call into nothing.
    QPointer<LaneBiometricsPublisher> self(this);
    m_band->setShotCallback([self](qint64) {
        if (self) {
            self->onTrigger();
        }
    });
    m_live.start(m_timing.liveMs);
    m_stream.start(m_timing.streamMs);
}

// Undoes all that start() set up, so that a later start() does not connect twice. Stopping the
// burst timer also ends the burst, because bursting() reads that timer.
void LaneBiometricsPublisher::stop()
{
    if (!m_started) {
        return;
    }
    m_started = false;
    if (m_band) {
        m_band->disconnect(this);
        m_band->setShotCallback({});
    }
    m_live.stop();
    m_stream.stop();
    m_window.stop();
    m_burstEnd.stop();
}

bool LaneBiometricsPublisher::bandConnected() const
{
    return m_band && m_band->isBandConnected();
}

void LaneBiometricsPublisher::onConnectionState()
{
    if (m_started && m_send) {
        m_send(pairingMessage());
    }
}

// A shot during a burst extends it: with 15000 ms, shots at 0 and 10 s keep the fast period until
// 25 s.
void LaneBiometricsPublisher::onTrigger()
{
    if (!m_started) {
        return;
    }
    m_live.start(m_timing.burstMs);
    m_burstEnd.start(m_timing.burstLengthMs);
}

// Can be built without a band too: the device is then null, the battery -1 and both "on" flags
// false.
Json LaneBiometricsPublisher::liveMessage() const
{
    const Json values = m_band ? m_band->liveValues() : Json::object();
    Json message = Json::object();
    message["type"] = "lane_biometrics";
    message["lane"] = m_lane ? m_lane() : 0;
    message["tablet_id"] = m_tabletId;
    const QString device = m_band ? m_band->connectedDeviceName.value().value_or(QString()) : QString();
    message["device"] = device.isEmpty() ? Json(nullptr) : Json(device);
    message["sent_at"] = m_now ? m_now() : QDateTime::currentMSecsSinceEpoch();
    for (const char* key : { "focus", "distraction", "blinks" }) {
        copyReading(message, values, key);
    }
    message["battery"] = m_band ? m_band->batteryLevel.value() : -1;
    message["ecg_on"] = values.value("ecg_on", false);
    for (const char* key : { "bpm", "ecg_q", "hrv_ready" }) {
        copyReading(message, values, key);
    }
    message["emg_on"] = values.value("emg_on", false);
    for (const char* key : { "emg_env", "emg_q" }) {
        copyReading(message, values, key);
    }
    return message;
}

Json LaneBiometricsPublisher::pairingMessage() const
{
    Json message = Json::object();
    message["type"] = "lane_biometric_pairing";
    message["lane"] = m_lane ? m_lane() : 0;
    message["tablet_id"] = m_tabletId;
    message["state"]
        = pairingStateName(m_band ? m_band->connectionState.value() : VelorinConnectionState::disconnected);
    // Unlike the live message, which sends null, this one leaves the device key out when there is
    // no name.
    if (m_band && m_band->connectedDeviceName.value()) {
        message["device"] = *m_band->connectedDeviceName.value();
    }
    message["battery"] = m_band ? m_band->batteryLevel.value() : -1;
    return message;
}

void LaneBiometricsPublisher::sendLive()
{
    if (m_started && bandConnected() && m_send) {
        m_send(liveMessage());
    }
}

void LaneBiometricsPublisher::sendStream()
{
    // The checks come before the drain, so rows are not taken from the band when there is no
    // callback to hand them to.
    if (!m_started || !m_band || !m_send) {
        return;
    }
    const biometrics::LiveRows rows = m_band->drainLiveRows();
    if (rows.empty()) {
        return;
    }
    Json message = Json::object();
    message["type"] = "lane_biometric_stream";
    message["lane"] = m_lane ? m_lane() : 0;
    message["tablet_id"] = m_tabletId;
    message["focus_rows"] = rows.focusRows;
    message["blink_events"] = rows.blinkTimes;
    message["rpeak_rows"] = rows.rrRows;
    message["ecg_rows"] = rows.bpmRows;
    message["emg_rows"] = rows.emgRows;
    m_send(message);
}

void LaneBiometricsPublisher::sendWindow()
{
    if (!m_started || !m_band || !m_send) {
        return;
    }
    // The window is read when the delay ends, not when the signal came, so it is the latest one by
    // then.
    const std::optional<Json> window = m_band->latestShotWindow();
    if (!window) {
        return;
    }
    Json message = Json::object();
    message["type"] = "lane_biometric_window";
    message["lane"] = m_lane ? m_lane() : 0;
    message["tablet_id"] = m_tabletId;
    // The window's own keys ("shot_ts" and its curves) travel at the top, as the controller reads them.
    if (window->is_object()) {
        for (auto it = window->begin(); it != window->end(); ++it) {
            // The envelope's keys win: a window with its own "lane" cannot replace the one set
            // above.
            if (it.key() != "type" && it.key() != "lane" && it.key() != "tablet_id") {
                message[it.key()] = it.value();
            }
        }
    }
    m_send(message);
}

} // namespace tarvex::lane_display
