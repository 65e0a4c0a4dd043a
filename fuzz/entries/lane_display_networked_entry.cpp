/*
 * Drives the networked lane display without a network, feeding it either controller frames or a
 * discovery datagram as the input's first byte selects. Frames enter the client, which keeps the
 * lane's cache and passes messages and lane changes on to the display state service. After the
 * input's own frames, a known snapshot and shot are sent, and client, cache and service must all
 * agree on the outcome. The datagram path checks the parsed controller's address and then gives
 * the same bytes to the discovery object.
 */
#include "fuzz_entries.h"
#include "property_violation.h"

#include "lane_display/display_state_service.h"
#include "lane_display/lane_display_cache.h"
#include "lane_display/lane_display_ws.h"
#include "lane_display/ld_discovery.h"
#include "storage/database.h"
#include "storage/schema.h"

#include <QByteArray>
#include <QHostAddress>
#include <QUrl>

#include <memory>

namespace tarvex::fuzz
{

namespace
{

constexpr qint64 kNetworkedClockMs = 1766000000000;

// One cache table in memory for the whole process, emptied for each input.
storage::Database& networkedCacheDb()
{
    // Only the statements for lane_display_cache are run, so no other table exists in this
    // database.
    static const std::unique_ptr<storage::Database> db = [] {
        auto made = std::make_unique<storage::Database>(QStringLiteral(":memory:"));
        for (const storage::SchemaStatement& statement : storage::creationStatements()) {
            if (statement.table == QLatin1String("lane_display_cache")) {
                made->execute(statement.sql);
            }
        }
        return made;
    }();
    return *db;
}

void feedControllerFrames(const QByteArray& rest)
{
    storage::Database& db = networkedCacheDb();
    // The table outlives a single input; without this, rows left by an earlier one could decide
    // the highest sequence number checked below.
    db.execute(QStringLiteral("DELETE FROM lane_display_cache"));
    // The wait function completes at once, so the cache's delays take no real time.
    lane_display::LaneDisplayCache cache(
        db, [](std::chrono::milliseconds) -> QCoro::Task<> { co_return; }, [] { return kNetworkedClockMs; });
    lane_display::DisplayStateService service(nullptr, nullptr, {}, [] { return kNetworkedClockMs; });
    lane_display::LaneDisplayWsTiming timing;
    // The frame limit is 65536 bytes here.
    timing.maxFrameBytes = 64 * 1024;
    lane_display::LaneDisplayWS client(cache, QStringLiteral("ws://127.0.0.1:9"), 3,
        QStringLiteral("Mac-fuzz"), timing, [] { return kNetworkedClockMs; });
    service.assignLane(3);
    // Both callbacks refer to service, which is declared before client and so outlives it.
    client.onMessage = [&service](const Json& message) { service.connection().handleMode2Message(message); };
    client.onLaneReassigned = [&service](int lane) { service.assignLane(lane); };

    for (const QByteArray& frame : rest.split(kPieceSeparator)) {
        client.receiveFrame(QString::fromUtf8(frame));
    }

    // Whatever came before, a snapshot and the message after it are taken.
    const qint64 seq = client.lastReceivedSeq() + 1000;
    // The sequence number is taken relative to the last one received so that it counts as new. If
    // the input left 41, the snapshot is 1041 and the shot 1042.
    client.receiveFrame(QString::fromStdString(
        Json { { "type", "lane_snapshot" }, { "seq", seq }, { "shots", Json::array() } }.dump()));
    client.receiveFrame(
        QString::fromStdString(Json { { "type", "lane_shot" }, { "shot", { { "x", 1.5 }, { "y", -2.5 } } },
            { "seq", seq + 1 } }.dump()));
    promise(client.lastReceivedSeq() == seq + 1, "a snapshot and its next message were not applied");
    // The lane is asked of the client because a frame in the input may have moved it away from 3.
    promise(
        cache.maxSeq(client.lane()) == seq + 1, "the snapshot and its next message are not the lane's cache");
    // The snapshot carries an empty shot list, so shots from the input must be gone and only the
    // one sent after it remains.
    promise(service.state().matchShots.size() == 1,
        "the state after a snapshot does not hold exactly the next shot");
    client.dispose();
    service.dispose();
}

void readWelcome(const QByteArray& datagram)
{
    try {
        const std::optional<lane_display::LdDiscoveredController> found
            = lane_display::parseLdWelcome(datagram, QStringLiteral("127.0.0.9"));
        if (found) {
            // The address must come from the sender passed in, whatever the datagram says about
            // itself.
            promise(
                found->ip == QLatin1String("127.0.0.9"), "a controller is not listed at its source address");
            const QUrl url(found->address());
            // QUrl gives port -1 when the address names none, so the comparison also catches a
            // missing port.
            promise(
                url.isValid() && url.port() == found->wsPort && found->wsPort >= 1 && found->wsPort <= 65535,
                "a controller's address is not a ws:// address with its port");
        }
    } catch (const PropertyViolation&) {
        // A failed promise has to leave this function; the handler below would take an exception
        // derived from std::exception for a refused datagram.
        throw;
    } catch (const std::exception&) {
        // Refused, as the discovery does (its parse error line).
    }
    lane_display::LdDiscovery discovery;
    // This call stands outside the try block, so an exception from the discovery itself is not
    // swallowed.
    discovery.handleWelcome(datagram, QHostAddress(QStringLiteral("127.0.0.9")));
}

} // namespace

void laneDisplayNetworked(QByteArrayView input)
{
    if (input.isEmpty()) {
        return;
    }
    const QByteArray rest(input.data() + 1, input.size() - 1);
    // The lowest bit decides: 0x02 feeds frames, 0x03 reads a datagram. The remaining bytes may be
    // empty.
    if ((static_cast<unsigned char>(input.front()) & 1) == 0) {
        feedControllerFrames(rest);
    } else {
        readWelcome(rest);
    }
}

} // namespace tarvex::fuzz
