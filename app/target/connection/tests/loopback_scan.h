#pragma once

#include "storage/database_helper.h"
#include "target/network_scan.h"
#include "target/saved_device_repo.h"
#include "tests/support/fake_target.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/test_home.h"

#include <QTcpServer>

#include <list>
#include <memory>

namespace tarvex::target::test
{

// The network scan's waits cut to a twentieth, but for those of a probe and of the sweep of the
// loopback hosts: a present fake target answers at once, and a loaded machine must not make it look
// absent. An absent host refuses at once on loopback, so these windows only end on an answer; cut to
// 75 and 100 ms, the sweep closed on a present target whose answer a starved loop had not yet served,
// and a relay wizard listed five targets of six for good.
inline NetworkScanTiming scaledScanTiming()
{
    NetworkScanTiming timing;
    timing.broadcastIntervalMs = 25;
    timing.scanLimitMs = 400;
    timing.resultDelayMs = 425;
    timing.publishDelayMs = 15;
    timing.probeConnectTimeoutMs = 1500;
    timing.probeReplyTimeoutMs = 1000;
    timing.rangeConnectTimeoutMs = 1500;
    timing.rangeReplyWindowMs = 1000;
    timing.reachabilityTimeoutMs = 100;
    return timing;
}

inline quint16 unusedLoopbackPort()
{
    QTcpServer server;
    server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return server.serverPort();
}

// A network scan over a fresh database and named fake targets on their own
// loopback addresses (127.0.0.2, .3, ...), all answering discovery on one
// port. Nothing leaves 127.0.0.0/8.
struct LoopbackScan {
    tarvex::test::TestHome home;
    storage::DatabaseHelper helper { storage::StorageSettings {
        home.filePath(QStringLiteral("tarvex.db")) } };
    SavedDeviceRepo repo { helper };
    quint16 discoveryPort = 0;
    quint16 probePort = 0;
    std::list<tarvex::test::FakeTarget> targets;
    QSet<QString> hosts;
    std::unique_ptr<NetworkScan> scan;

    tarvex::test::FakeTarget& addTarget(const QString& host, const QString& name)
    {
        tarvex::test::FakeTarget& target = targets.emplace_back();
        hosts.insert(host);
        Json echo = tarvex::test::FakeTarget::defaultEchoReply();
        echo["NAME"] = name.toStdString();
        target.setEchoReply(echo);
        if (probePort == 0) {
            target.listen(0, host);
            probePort = target.port();
        } else {
            target.listen(probePort, host);
        }
        target.listenForDiscovery(discoveryPort, host);
        discoveryPort = target.discoveryPort();
        return target;
    }

    NetworkScan& make(NetworkScanTiming timing = scaledScanTiming())
    {
        if (probePort == 0) {
            probePort = unusedLoopbackPort();
        }
        if (discoveryPort == 0) {
            discoveryPort = unusedLoopbackPort();
        }
        scan = std::make_unique<NetworkScan>(&repo, discoveryPort, probePort, timing);
        scan->setProtectedIpsProvider([this] { return tarvex::test::loopbackHostsOtherThan(hosts); });
        return *scan;
    }
};

} // namespace tarvex::target::test
