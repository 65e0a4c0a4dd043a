/*
 * Puts the message type in front of boards that were built elsewhere, and writes and reads the
 * small relay event. The relay reader does not look at "type", so its caller must already have
 * chosen by it.
 */
#include "display_protocol/tv_board_messages.h"

#include "display_protocol/message_types.h"

#include <algorithm>

namespace tarvex::display_protocol
{

namespace
{

Json boardOfType(const char* type, const Json& fields)
{
    Json message { { "type", type } };
    // Fields are copied one at a time so that "type" stays first. A "type" among the fields would
    // replace the value set above.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        message[it.key()] = it.value();
    }
    return message;
}

} // namespace

Json tvTimerUpdateToJson(const Json& timer)
{
    return boardOfType(kTimerUpdate, timer);
}

Json tvOpsUpdateToJson(const Json& monitor)
{
    return boardOfType(kOpsUpdate, monitor);
}

Json tvFinalsDataToJson(const Json& board)
{
    return boardOfType(kFinalsData, board);
}

Json tvLaneFocusDataToJson(const Json& focus)
{
    return boardOfType(kLaneFocusData, focus);
}

Json tvRelayCompleteToJson(int relay)
{
    return Json { { "type", kRelayEvent }, { "event", "relay_complete" }, { "relay", relay } };
}

std::optional<TvRelayEvent> tvRelayEventFromJson(const Json& message)
{
    const auto event = message.find("event");
    if (event == message.end() || !event->is_string()) {
        return std::nullopt;
    }
    TvRelayEvent read { QString::fromStdString(event->get<std::string>()) };
    // A relay such as 3.0 or "3" is not an integer here and leaves the default 0.
    if (const auto relay = message.find("relay"); relay != message.end() && relay->is_number_integer()) {
        // Clamped in 64 bits before the cast, so 2,000,000 becomes 1,000,000 and -5 becomes 0.
        read.relay = static_cast<int>(std::clamp<qint64>(relay->get<qint64>(), 0, 1000000));
    }
    return read;
}

Json sessionResetToJson()
{
    return Json { { "type", kSessionReset } };
}

} // namespace tarvex::display_protocol
