/*
 * Sorts one decoded target object by testing its keys in a fixed order and calling the matching
 * callback in m_handlers. The order carries meaning because the kinds overlap: an object with
 * coordinates may also have a type, and a competition ACK may instead belong to a practice
 * session. Routing stores nothing between objects, so the outcome depends on the object, the
 * installed handlers and the registered watchers. Exceptions from here or from a handler pass to
 * the caller.
 */
#include "range/controller/target_message_router.h"

#include "platform/debug_log.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <stdexcept>

namespace tarvex::range
{

namespace
{

constexpr const char* kRouterTag = "ControllerService";

// Only a JSON boolean counts: {"REJECT": true} matches, while 1 or "true" does not.
bool isTrue(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

bool has(const Json& object, const char* key)
{
    return object.contains(key);
}

// The name must match exactly, including case. The string check comes first because get_ref throws
// on any other type.
bool isCompetitionAck(const Json& object)
{
    static const std::array<const char*, 10> kAcks { "SET_COMP", "COMP_PHASE", "COMP_END", "COMP_CHECK",
        "COMP_COUNT", "COMP_CLEAR", "COMP_SHOTS", "COMP_RESTORE_START", "COMP_RESTORE_END", "PAPER_TIME" };
    const auto ack = object.find("ACK");
    if (ack == object.end() || !ack->is_string()) {
        return false;
    }
    const std::string& name = ack->get_ref<const std::string&>();
    for (const char* known : kAcks) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

} // namespace

TargetMessageRouter::TargetMessageRouter(TargetRouteHandlers handlers)
    : m_handlers(std::move(handlers))
{
}

// Coordinates alone make a shot; adding "wifi" makes it something else unless "shot" is there too.
// Only key presence is tested, so the values may have any type.
bool TargetMessageRouter::isShotObject(const Json& object)
{
    return object.is_object() && has(object, "x") && has(object, "y")
        && (has(object, "shot") || !has(object, "wifi"));
}

int TargetMessageRouter::addAckWatcher(AckWatcher watcher)
{
    // Ids rise and are not reused after removal, so a stale id cannot remove a later watcher. The
    // map's key order also makes watchers run in order of registration.
    const int id = m_nextWatcher++;
    m_ackWatchers.emplace(id, std::move(watcher));
    return id;
}

void TargetMessageRouter::removeAckWatcher(int id)
{
    m_ackWatchers.erase(id);
}

void TargetMessageRouter::route(const QString& targetKey, int lane, const Json& object, bool relayMark) const
{
    if (!object.is_object()) {
        throw std::invalid_argument("target message is not an object");
    }
    // Read once, so the relay branch and step 4 act on the same answer. With no handler set,
    // nothing is paused.
    const bool paused = m_handlers.pausedForOta && m_handlers.pausedForOta();
    if (relayMark) {
        if (!paused && m_handlers.displayRelay) {
            m_handlers.displayRelay(targetKey, lane, object);
        }
        return;
    }
    // 1. Shot.
    if (isShotObject(object)) {
        // This runs before the pause check, so shots still get through during a firmware update.
        if (m_handlers.phantomGate && m_handlers.phantomGate(lane, object)) {
            return;
        }
        if (m_handlers.shot) {
            m_handlers.shot(targetKey, lane, object);
        }
        return;
    }
    // 2. Sensor reject.
    if (isTrue(object, "REJECT")) {
        if (m_handlers.sensorReject) {
            m_handlers.sensorReject(lane, object);
        }
        return;
    }
    // 3. Firmware-update reply.
    static const std::array<const char*, 6> kOtaKeys { "OTA_READY", "OTA_ACK", "OTA_COMPLETE", "OTA_ERROR",
        "OTA_ABORTED", "OTA_RESUMABLE" };
    // These replies must be matched ahead of the pause check, which would otherwise drop them.
    for (const char* key : kOtaKeys) {
        if (has(object, key)) {
            if (m_handlers.otaReply) {
                m_handlers.otaReply(targetKey, object);
            }
            return;
        }
    }
    // 4. Everything else waits out a firmware update.
    if (paused) {
        // Dropped, not queued: nothing is replayed when the pause ends.
        return;
    }
    // 5. Wi-Fi status.
    const auto type = object.find("type");
    const bool statusType
        = type != object.end() && type->is_string() && type->get_ref<const std::string&>() == "status";
    // A status object without "wifi" falls through to the display relay, since it has a type.
    if (statusType && has(object, "wifi")) {
        const Json& wifi = object["wifi"];
        // A missing or null rssi is accepted: it is logged as null and not handed on.
        const Json* rssi
            = wifi.is_object() && wifi.contains("rssi") && !wifi["rssi"].is_null() ? &wifi["rssi"] : nullptr;
        if (rssi != nullptr && !rssi->is_number()) {
            throw std::invalid_argument("rssi is not a number");
        }
        std::optional<int> dbm;
        if (rssi != nullptr) {
            const double value = rssi->get<double>();
            // Checked before the cast, because converting a double that does not fit an int is
            // undefined.
            if (!std::isfinite(value) || std::abs(value) > 1.0e6) {
                throw std::invalid_argument("rssi is out of range");
            }
            dbm = static_cast<int>(std::trunc(value));
        }
        debugLog(kRouterTag,
            QStringLiteral("Lane %1 WiFi RSSI: %2 dBm")
                .arg(lane)
                .arg(dbm ? QString::number(*dbm) : QStringLiteral("null")));
        // Truncation is toward zero, so -1.9 becomes -1 and is only logged, while -2.3 becomes -2
        // and is handed on.
        if (dbm && *dbm < -1 && m_handlers.rssi) {
            m_handlers.rssi(lane, *dbm);
        }
        return;
    }
    // 6 and 7. Display relay.
    if (type != object.end()) {
        if (m_handlers.displayRelay) {
            m_handlers.displayRelay(targetKey, lane, object);
        }
        return;
    }
    // 8. Practice Black Box.
    if (m_handlers.hasPracticeBlackBox && m_handlers.hasPracticeBlackBox()
        && (has(object, "ACK") || has(object, "CS"))) {
        // An object taken here never reaches the ACK watchers; a refused one continues to the
        // steps below.
        if (m_handlers.offerToBlackBox && m_handlers.offerToBlackBox(lane, object)) {
            return;
        }
    }
    // 9. Competition ACK.
    if (isCompetitionAck(object)) {
        if (!m_ackWatchers.empty()) {
            // A copy: a watcher may remove itself.
            const std::map<int, AckWatcher> watchers = m_ackWatchers;
            // Because the copy is walked, a watcher removed by an earlier one during this pass is
            // still called once more.
            for (const auto& [id, watcher] : watchers) {
                watcher(targetKey, object);
            }
        }
        if (m_handlers.competitionAck) {
            m_handlers.competitionAck(targetKey, object);
        }
        return;
    }
    // 10. Black Box record.
    if (has(object, "CS")) {
        // Shares the competition handler, but the watchers are not told.
        if (m_handlers.competitionAck) {
            m_handlers.competitionAck(targetKey, object);
        }
        return;
    }
    // 11. Other acknowledgements and status objects.
    if (has(object, "ACK") || has(object, "status")) {
        return;
    }
    // 12.
    QStringList keys;
    // Only key names are logged, not their values.
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.append(QString::fromStdString(it.key()));
    }
    debugLog(kRouterTag, QStringLiteral("Lane %1 message: ").arg(lane) + keys.join(QStringLiteral(", ")));
}

} // namespace tarvex::range
