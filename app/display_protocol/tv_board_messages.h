#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

// The boards the controller sends its TVs besides the score rows: the relay's clock, the operations
// monitor, the finals board, one lane's focus, a relay's events and the session reset. Each board's
// own fields follow its type, in the order the board was built; the TV reads them with the records of
// tv_view_data.h (the monitor's as they came).
namespace tarvex::display_protocol
{

Json tvTimerUpdateToJson(const Json& timer);
Json tvOpsUpdateToJson(const Json& monitor);
// The board as buildFinalsTvState writes it.
Json tvFinalsDataToJson(const Json& board);
Json tvLaneFocusDataToJson(const Json& focus);

// A relay has ended (relay 0 when none is known).
Json tvRelayCompleteToJson(int relay);
struct TvRelayEvent {
    QString event;
    // 0 when the message names none; held within 0 to 1,000,000.
    int relay = 0;
};
// None unless the message names its event as text.
std::optional<TvRelayEvent> tvRelayEventFromJson(const Json& message);

// To the TVs and the tablets alike: the controller began a new session.
Json sessionResetToJson();

} // namespace tarvex::display_protocol
