/*
 * Stands in for a range of eight targets on loopback addresses and registers a network scan that
 * looks for them there, so the application can discover them without hardware. A separate helper
 * counts finished sessions in the database.
 */
#pragma once

#include "shell/service_locator.h"
#include "target/connection/tests/loopback_scan.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "tests/support/fake_target.h"
#include "tests/support/sqlite_tool.h"
#include "tests/support/test_registry.h"

#include <list>

namespace tarvex::test
{

// Eight granting targets on 127.0.0.2 to 127.0.0.9, named "Lane 01" to "Lane 08", answering
// discovery and probes on one port each, and the application's scan pointed at those ports.
struct PracticeRangeTargets {
    // A list keeps references to its elements valid as more are added.
    std::list<FakeTarget> targets;

    // Build this once the registry holds the SavedDeviceRepo, because the scan takes its pointer
    // here.
    PracticeRangeTargets()
    {
        // Zero lets the first target take free ports. The later ones reuse those numbers on their
        // own addresses, as the scan accepts just one port of each kind.
        quint16 discoveryPort = 0;
        quint16 probePort = 0;
        for (int lane = 1; lane <= 8; ++lane) {
            const QString host = QStringLiteral("127.0.0.%1").arg(lane + 1);
            FakeTarget& target = targets.emplace_back();
            Json echo = FakeTarget::defaultEchoReply();
            // Padded to two digits: lane 3 becomes "Lane 03".
            echo["NAME"] = QStringLiteral("Lane %1").arg(lane, 2, 10, QLatin1Char('0')).toStdString();
            target.setEchoReply(echo);
            target.setLockMode(FakeTarget::LockMode::grant);
            target.listen(probePort, host);
            probePort = target.port();
            target.listenForDiscovery(discoveryPort, host);
            discoveryPort = target.discoveryPort();
        }
        tarvex::test::registry().registerInstance<target::NetworkScan>(
            std::make_shared<target::NetworkScan>(tarvex::test::registry().lookup<tarvex::target::SavedDeviceRepo>().get(), discoveryPort,
                probePort, target::test::scaledScanTiming()));
    }
};

inline int completedTrainingSessions(const QString& database)
{
    return sqliteRead(database, QStringLiteral("SELECT COUNT(*) FROM sessions WHERE status = 'complete'"))
        .toInt();
}

} // namespace tarvex::test
