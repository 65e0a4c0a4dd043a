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

// A tablet attached to the lane's target (relay mode), talking to the controller through it. Once
// its link is up a lane display verifies the controller with DISPLAY_PING; what the controller
// answers to that is let go, so a test reads only what comes after. `verify` false keeps the
// tablet silent for a test of the ping itself.
inline std::unique_ptr<tarvex::test::RelayTabletClient> attachTablet(
    tarvex::test::FakeTarget& target, int lane, bool verify = true)
{
    target.setRelayMode(true);
    auto tablet = std::make_unique<tarvex::test::RelayTabletClient>(lane);
    if (!tablet->connectTo(target.host(), target.port())) {
        return nullptr;
    }
    // The target has taken the second client once its connection count moves on.
    tarvex::test::waitUntil([&target] { return target.connectionCount() >= 2; }, 2000);
    if (!verify) {
        return tablet;
    }
    tablet->sendRelay(QStringLiteral("DISPLAY_PING"));
    if (!tarvex::test::waitUntil(
            [&tablet] { return !tablet->receivedOfType(QStringLiteral("DISPLAY_PONG")).isEmpty(); }, 3000)) {
        return nullptr;
    }
    // The pong's configuration and start are written with it in one turn of the controller.
    qsizetype seen = -1;
    tarvex::test::waitUntil(
        [&] {
            const bool quiet = seen == tablet->received().size();
            seen = tablet->received().size();
            if (!quiet) {
                tarvex::test::spinFor(100);
            }
            return quiet;
        },
        3000);
    tablet->clearReceived();
    return tablet;
}

// Lane 5 on a target named LANE05 (with the MAC and version a lane display wants in an ECHO answer)
// in relay mode, registered, configured for a 60-shot 10 m air rifle match and in its match phase.
// The training session's id, empty when the target could not be registered.
inline QString startRelayLaneFive(ControllerFixture& f, tarvex::test::FakeTarget& target)
{
    target.setIdentity(QStringLiteral("LANE05"), laneMacFor(5));
    Json echo = tarvex::test::FakeTarget::defaultEchoReply();
    echo["NAME"] = "LANE05";
    echo["MAC"] = laneMacFor(5).toStdString();
    echo["VERSION"] = "2.5.1";
    target.setEchoReply(echo);
    target.setRelayMode(true);
    if (!f.registerTarget(target, std::nullopt, 5)) {
        return {};
    }
    f.lanes.configureLane(
        5, relayShooter(5), training::EventType::airRifle10m, SessionType::match60, RuleSet::issf, true);
    f.lanes.startLaneSession(5, training::MatchPhase::match);
    return f.openTrainingSession(5, training::EventType::airRifle10m, training::MatchMode::match60);
}

} // namespace tarvex::range::test
