/*
 * Builds the notice's text, colour and duration from one event. A drop stays on screen twice as
 * long as a return, 4000 ms against 2000 ms.
 */
#include "target/connection_toast.h"

namespace tarvex::target
{

namespace
{

constexpr quint32 kDropColor = 0xF85149;
constexpr quint32 kReturnColor = 0x3FB950;
constexpr int kDropMs = 4000;
constexpr int kReturnMs = 2000;

} // namespace

ConnectionToast ConnectionToast::forEvent(const ConnectionEvent& event)
{
    const QString lane = QStringLiteral("Lane ") + QString::number(event.laneNumber);
    ConnectionToast toast;
    if (event.eventType == ConnectionEventType::disconnected) {
        toast.text = lane + QStringLiteral(" DISCONNECTED");
        if (event.rssiDbm) {
            toast.text
                += QStringLiteral(" (RSSI: ") + QString::number(*event.rssiDbm) + QStringLiteral(" dBm)");
        }
        // An event that does not say whether a session ran counts as without one.
        if (event.sessionActive.value_or(false)) {
            toast.text += QStringLiteral(" — SESSION ACTIVE");
        }
        toast.linkUp = false;
        toast.background = kDropColor;
        toast.durationMs = kDropMs;
        return toast;
    }
    toast.text = lane + QStringLiteral(" RECONNECTED");
    // Recovered shots appear only inside the downtime bracket, so an event without a downtime
    // shows neither. Lane 4 back after 7900 ms with 3 shots reads "Lane 4 RECONNECTED (down 7s, 3
    // shots recovered)".
    if (event.downtime) {
        toast.text
            += QStringLiteral(" (down ") + QString::number(event.downtime->count() / 1000) + QLatin1Char('s');
        if (event.shotsRecovered.value_or(0) >= 1) {
            toast.text += QStringLiteral(", ") + QString::number(*event.shotsRecovered)
                + QStringLiteral(" shots recovered");
        }
        toast.text += QLatin1Char(')');
    }
    toast.linkUp = true;
    toast.background = kReturnColor;
    toast.durationMs = kReturnMs;
    return toast;
}

} // namespace tarvex::target
