/*
 * Runs one tick of the background search for the target as a coroutine. Guards decide whether the
 * pass may run; it then gathers known addresses on the local subnet and probes them in turn,
 * handing the first that answers to connect. The busy flag keeps a later tick from starting its
 * own search while this one gathers and probes.
 */
#include "target/solo_reconnect_pass.h"

#include <algorithm>

namespace tarvex::target
{

QCoro::Task<> soloReconnectBackgroundScanTick(SoloReconnectRoles roles)
{
    // These states end the scanning altogether, so the timer is cancelled; the ones below only
    // skip this tick.
    if (roles.isConnected() || roles.recoverySuppressed() || roles.currentMode() == NetworkMode::direct) {
        roles.cancel();
        co_return;
    }
    if (!roles.linkWanted() || roles.isConnecting() || roles.recoveryRunning() || roles.passBusy()) {
        co_return;
    }
    roles.setPassBusy(true);
    try {
        QList<SavedEndpoint> candidates;
        const auto add = [&candidates](const SavedEndpoint& endpoint) {
            const bool listed = std::any_of(
                candidates.cbegin(), candidates.cend(), [&endpoint](const SavedEndpoint& candidate) {
                    // Only the address counts: a saved entry with the access point's address but
                    // another port is dropped, and the port listed first is the one probed.
                    return candidate.address == endpoint.address;
                });
            if (!listed) {
                candidates.append(endpoint);
            }
        };
        const SavedEndpoint accessPoint = roles.accessPoint;
        if (co_await roles.isLocalSubnet(accessPoint.address)) {
            add(accessPoint);
        }
        if (const std::optional<SavedEndpoint> active = roles.activeTarget(); active
            && active->address != accessPoint.address && co_await roles.isLocalSubnet(active->address)) {
            add(*active);
        }
        const QList<SavedEndpoint> saved = co_await roles.savedCandidates();
        for (const SavedEndpoint& endpoint : saved) {
            if (co_await roles.isLocalSubnet(endpoint.address)) {
                add(endpoint);
            }
        }
        for (const SavedEndpoint& candidate : std::as_const(candidates)) {
            // The link may have come up by other means while a probe was awaited, so this is asked
            // again before each one.
            if (roles.isConnected()) {
                break;
            }
            if (co_await roles.probe(candidate.address, candidate.port)) {
                roles.cancel();
                roles.log(QStringLiteral("Background scan: found target at ") + candidate.address
                    + QStringLiteral(", connecting..."));
                roles.clearRecoverySuppressed();
                co_await roles.connect(candidate);
                break;
            }
        }
    } catch (...) {
        // A failed pass finds nothing; the next tick tries again.
    }
    roles.setPassBusy(false);
}

} // namespace tarvex::target
