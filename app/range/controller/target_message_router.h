#pragma once

#include "platform/json.h"

#include <QString>

#include <functional>
#include <map>

namespace tarvex::range
{

// Where each kind of target object goes; an empty handler drops its kind.
struct TargetRouteHandlers {
    // Stress-test phantom gate: true when it takes the shot.
    std::function<bool(int lane, const Json& object)> phantomGate;
    std::function<void(const QString& targetKey, int lane, const Json& object)> shot;
    std::function<void(int lane, const Json& object)> sensorReject;
    // Set while the firmware update has hooked its reply entry.
    std::function<void(const QString& targetKey, const Json& object)> otaReply;
    std::function<bool()> pausedForOta;
    std::function<void(int lane, int rssi)> rssi;
    std::function<void(const QString& targetKey, int lane, const Json& object)> displayRelay;
    std::function<bool()> hasPracticeBlackBox;
    // True when the lane's practice Black Box session takes the object.
    std::function<bool(int lane, const Json& object)> offerToBlackBox;
    // Set while a competition session exists.
    std::function<void(const QString& targetKey, const Json& object)> competitionAck;
};

// Decides by its keys what one decoded target object is and passes it on; the
// first rule that applies ends the routing. An object marked ">" came from a
// lane tablet and goes to the display relay handler only. Throws for values of
// the wrong type (an rssi that is not a number); the receive path logs them.
class TargetMessageRouter
{
public:
    explicit TargetMessageRouter(TargetRouteHandlers handlers = {});

    using AckWatcher = std::function<void(const QString& targetKey, const Json& object)>;

    void setHandlers(TargetRouteHandlers handlers) { m_handlers = std::move(handlers); }
    // Sees every competition acknowledgement before the session's hook (a wipe of
    // the targets waits for its answers through one); the id removes it.
    int addAckWatcher(AckWatcher watcher);
    void removeAckWatcher(int id);
    TargetRouteHandlers& handlers() { return m_handlers; }
    const TargetRouteHandlers& handlers() const { return m_handlers; }

    void route(const QString& targetKey, int lane, const Json& object, bool relayMark) const;

    // {"x":..,"y":..} with `shot`, or without `wifi`.
    static bool isShotObject(const Json& object);

private:
    TargetRouteHandlers m_handlers;
    std::map<int, AckWatcher> m_ackWatchers;
    int m_nextWatcher = 1;
};

} // namespace tarvex::range
