/*
 * Turns a band's readings into lane messages and hands them to the send callback. Between
 * startLaneUplink and stopLaneUplink, one timer sends live messages, faster for a while after a
 * shot, and another sends stream rows. Finished shot windows wait in a bounded list until the
 * socket is open, and a change of the band's connection sends a pairing message and re-times the
 * live timer.
 */
#include "lane_display/lane_biometric_uplink.h"

#include "biometrics/recording/lane_biometric_messages.h"
#include "biometrics/recording/shot_window_queue.h"

#include <QDateTime>

namespace tarvex::lane_display
{

LaneBiometricUplink::LaneBiometricUplink(VelorinBandService& band, Send send, LaneOf lane, QString tabletId,
    LaneBiometricsTiming timing, Clock nowMs, SocketOpen socketOpen, QObject* parent)
    : QObject(parent)
    , m_band(&band)
    , m_send(std::move(send))
    , m_lane(std::move(lane))
    , m_tabletId(std::move(tabletId))
    , m_timing(timing)
    , m_now(std::move(nowMs))
    , m_socketOpen(std::move(socketOpen))
    , m_windows(new biometrics::ShotWindowQueue(band, timing.windowDelayMs, this))
{
    // Single-shot, and restarted by each shot, so a burst ends burstLengthMs after the last shot
    // rather than the first.
    m_burstEnd.setSingleShot(true);
    connect(&m_live, &QTimer::timeout, this, [this] { sendLive(); });
    connect(&m_stream, &QTimer::timeout, this, [this] { sendStream(); });
    connect(&m_burstEnd, &QTimer::timeout, this, [this] {
        m_burst = false;
        rescheduleLive();
    });
    m_windows->onReady = [this](const Json& window) { onWindow(window); };
}

LaneBiometricUplink::~LaneBiometricUplink()
{
    stopLaneUplink();
}

void LaneBiometricUplink::startLaneUplink()
{
    if (m_started || !m_band) {
        return;
    }
    m_started = true;
    connect(m_band.data(), &VelorinBandService::connectionStateChanged, this, &LaneBiometricUplink::onConnectionState);
    m_windows->start();
    // The band keeps this callback and may outlive the uplink, hence the guarded pointer.
    QPointer<LaneBiometricUplink> self(this);
    m_band->setShotCallback([self](qint64) {
        if (self) {
            self->onShot();
        }
    });
    rescheduleLive();
    m_stream.start(m_timing.streamMs);
}

// Also run by the destructor; a second call does nothing. Clearing the callback and the connection
// keeps the band from calling into a stopped uplink.
void LaneBiometricUplink::stopLaneUplink()
{
    if (!m_started) {
        return;
    }
    m_started = false;
    if (m_band) {
        disconnect(m_band.data(), &VelorinBandService::connectionStateChanged, this, nullptr);
        m_band->setShotCallback({});
    }
    m_windows->stop();
    m_live.stop();
    m_burstEnd.stop();
    m_stream.stop();
    m_burst = false;
}

// Each call starts the interval anew, at the burst or normal rate. While the band is disconnected
// the timer stays off, until onConnectionState calls here again.
void LaneBiometricUplink::rescheduleLive()
{
    m_live.stop();
    if (!m_started || !m_band || !m_band->isBandConnected()) {
        return;
    }
    m_live.start(m_burst ? m_timing.burstMs : m_timing.liveMs);
}

void LaneBiometricUplink::onConnectionState()
{
    if (!m_started) {
        return;
    }
    // Sent on loss as well as on connection, so the receiver hears of both.
    if (m_send) {
        m_send(pairingMessage());
    }
    rescheduleLive();
}

void LaneBiometricUplink::onShot()
{
    if (!m_started) {
        return;
    }
    m_burst = true;
    m_burstEnd.start(m_timing.burstLengthMs);
    rescheduleLive();
}

Json LaneBiometricUplink::liveMessage() const
{
    if (!m_band) {
        return Json::object();
    }
    return biometrics::buildLaneBiometrics(
        *m_band, lane(), m_tabletId, m_now ? m_now() : QDateTime::currentMSecsSinceEpoch());
}

Json LaneBiometricUplink::pairingMessage() const
{
    if (!m_band) {
        return Json::object();
    }
    return biometrics::buildLaneBiometricPairing(*m_band, lane(), m_tabletId);
}

void LaneBiometricUplink::sendLive()
{
    if (m_started && m_band && m_band->isBandConnected() && m_send) {
        m_send(liveMessage());
    }
}

void LaneBiometricUplink::sendStream()
{
    // The socket is tested before the drain, so no rows are taken from the band while they cannot
    // be sent.
    if (!m_started || !m_band || !m_send || !socketOpen()) {
        return;
    }
    sendWaitingWindows();
    const biometrics::LiveRows rows = m_band->drainLiveRows();
    if (rows.empty()) {
        return;
    }
    m_send(biometrics::buildLaneBiometricStream(rows, lane(), m_tabletId));
}

void LaneBiometricUplink::onWindow(const Json& window)
{
    if (!m_started || !m_send) {
        return;
    }
    // Lane and tablet ID are stamped when the window arrives, not when it is sent.
    m_waitingWindows.append(biometrics::buildLaneBiometricWindow(window, lane(), m_tabletId));
    // Beyond kWindowsWaiting the oldest window is dropped, so a long outage cannot grow the list
    // without limit.
    while (m_waitingWindows.size() > kWindowsWaiting) {
        m_waitingWindows.removeFirst();
    }
    if (socketOpen()) {
        sendWaitingWindows();
    }
}

// Callers must have checked m_send. The list is moved out first, so a window added while sending
// lands in the emptied member and does not disturb the loop.
void LaneBiometricUplink::sendWaitingWindows()
{
    const QList<Json> waiting = std::move(m_waitingWindows);
    m_waitingWindows.clear();
    for (const Json& window : waiting) {
        m_send(window);
    }
}

} // namespace tarvex::lane_display

#include "moc_lane_biometric_uplink.cpp"
