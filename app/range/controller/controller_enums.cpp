/*
 * Maps session types to their rules and labels, and turns the counts from a relay load into the
 * action that follows.
 */
#include "range/controller/controller_enums.h"

#include <array>

namespace tarvex::range
{

const SessionTypeRules& sessionTypeRules(SessionType type)
{
    using std::chrono::seconds;
    // Rows are found by enum value, so their order must match SessionType. The match40 row, for
    // example, gives 40 shots, 15 minutes of sighting, 50 minutes of match and 4 series.
    static const std::array<SessionTypeRules, 4> kRules {
        SessionTypeRules { QStringLiteral("Unlimited"), std::nullopt, Micros(0), seconds(86400), 6 },
        SessionTypeRules { QStringLiteral("40-Shot"), 40, seconds(900), seconds(3000), 4 },
        SessionTypeRules { QStringLiteral("60-Shot"), 60, seconds(900), seconds(4500), 6 },
        SessionTypeRules { QStringLiteral("Finals"), std::nullopt, seconds(300), seconds(2700), 9 },
    };
    const auto index = static_cast<std::size_t>(type);
    // A value outside the table gets the unlimited row.
    return kRules[index < kRules.size() ? index : 0];
}

QString sessionTypeLabel(SessionType type)
{
    return sessionTypeRules(type).label;
}

QString sessionTypeShortLabel(SessionType type)
{
    switch (type) {
    case SessionType::unlimited:
        return QStringLiteral("UNL");
    case SessionType::match40:
        return QStringLiteral("40");
    case SessionType::match60:
        return QStringLiteral("60");
    case SessionType::finals:
        return QStringLiteral("FIN");
    }
    return {};
}

// With 5 started and 1 failed the load needs confirming; 0 and 3 block as all failed, 0 and 0 as
// nothing started.
RelayLoadAction relayLoadActionFor(int started, int failed)
{
    if (started > 0) {
        return failed > 0 ? RelayLoadAction::confirmPartial : RelayLoadAction::goLive;
    }
    return failed > 0 ? RelayLoadAction::blockedAllFailed : RelayLoadAction::blockedNothingStarted;
}

} // namespace tarvex::range
