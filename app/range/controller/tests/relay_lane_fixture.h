#pragma once

#include "range/controller/tests/controller_fixture.h"
#include "tests/support/relay_tablet_client.h"

#include <memory>

namespace tarvex::range::test
{

// The relay's waits at a tenth of the protocol's: retries every 80 ms, failure at 240 ms, time limit 300 ms.
inline ControllerTiming scaledRelayTiming()
{
    ControllerTiming timing = fastControllerTiming();
    timing.relay.retryMs = 80;
    timing.relay.awaitLimitMs = 300;
    return timing;
}

inline players::Player relayShooter(int lane)
{
    players::Player player;
    player.id = QStringLiteral("player%1").arg(lane);
    player.name = QStringLiteral("Shooter %1").arg(lane);
    return player;
}

// A tablet attached to the lane's target (relay mode), talking to the controller through it.
inline std::unique_ptr<tarvex::test::RelayTabletClient> attachTablet(
    tarvex::test::FakeTarget& target, int lane)
{
    target.setRelayMode(true);
    auto tablet = std::make_unique<tarvex::test::RelayTabletClient>(lane);
    if (!tablet->connectTo(target.host(), target.port())) {
        return nullptr;
    }
    // The target has taken the second client once its connection count moves on.
    tarvex::test::waitUntil([&target] { return target.connectionCount() >= 2; }, 2000);
    return tablet;
}

} // namespace tarvex::range::test
