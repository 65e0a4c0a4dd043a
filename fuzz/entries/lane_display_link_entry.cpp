#include "fuzz_entries.h"
#include "property_violation.h"

#include "lane_display/display_state_service.h"

#include <QByteArray>

namespace tarvex::fuzz
{

namespace
{

constexpr qint64 kFuzzClockMs = 1765000000000;

} // namespace

void laneDisplayLink(QByteArrayView input)
{
    lane_display::DisplayServiceTiming timing;
    lane_display::DisplayStateService service(nullptr, nullptr, timing, [] { return kFuzzClockMs; });
    lane_display::DisplayConnection& link = service.connection();
    // The tablet knows its lane, so that relay lines for lane 5 reach their handlers.
    link.receiveChunk("{\"NAME\":\"LANE05\",\"VERSION\":\"2.5.1\"}\n");
    promise(
        service.state().connection && service.state().connection->lane == 5, "the priming ECHO was not read");

    for (const QByteArray& chunk : QByteArray(input.data(), input.size()).split(kPieceSeparator)) {
        link.receiveChunk(chunk);
    }

    // A shot report on a line of its own is still taken, unless an object is still being collected.
    link.receiveChunk("\n");
    const bool open = link.collectingObject();
    const int before = service.state().shotCount();
    link.receiveChunk("{\"x\":1.5,\"y\":-2.5,\"ts\":1765000000123}\n");
    if (!open) {
        promise(
            service.state().shotCount() == before + 1, "a shot report after the input was not taken once");
    }
    service.dispose();
}

} // namespace tarvex::fuzz
