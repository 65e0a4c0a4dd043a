#include "fuzz_entries.h"
#include "input_text.h"
#include "property_violation.h"

#include "target/device_detection.h"
#include "target/reply_parser.h"
#include "target/shot_report_parser.h"

#include <cmath>
#include <exception>

namespace tarvex::fuzz
{

namespace
{

constexpr int kEventChoices = 10;

void promiseFinite(const std::optional<training::Shot>& shot)
{
    if (shot) {
        promise(
            std::isfinite(shot->x) && std::isfinite(shot->y), "a shot with a non-finite coordinate was made");
    }
}

} // namespace

void shotReport(QByteArrayView input)
{
    if (input.isEmpty()) {
        return;
    }
    const auto options = static_cast<unsigned char>(input.front());
    const std::optional<QString> text = strictUtf8(input.sliced(1));
    if (!text) {
        return;
    }
    Json reply = target::parseReply(*text);
    if (reply.is_discarded()) {
        // The link takes a report with a bare NaN or Infinity to report it as corrupted.
        reply = target::parseReplyWithBareNonFinite(input.sliced(1));
    }
    if (!reply.is_object()) {
        return;
    }

    // Byte 0: event (none or one of the nine), then target type, then whether an ECHO came first.
    target::ShotContext context;
    if (const int event = options % kEventChoices; event > 0) {
        context.event = static_cast<training::EventType>(event - 1);
    }
    context.targetType = static_cast<training::TargetType>((options / kEventChoices) % 4);
    target::DeviceDetection detection;
    if ((options / (kEventChoices * 4)) % 2 != 0) {
        try {
            context.device = detection.parseEcho(reply, QStringLiteral("127.0.0.1"));
        } catch (const std::exception&) {
            // The link logs and goes on ("Error parsing ECHO device info").
        }
    }

    target::ShotReportParser parser([](const QString&) {});
    promiseFinite(parser.parseCurrent(reply, context));
    promiseFinite(parser.parseLegacy(reply, context));
}

} // namespace tarvex::fuzz
