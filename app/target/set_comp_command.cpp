/*
 * Builds the JSON command that puts a lane target into competition mode. The event code joins a
 * prefix chosen by the event to a shot count chosen by the match mode, and the same count goes out
 * again under its own key. The free texts pass through one cutting helper first.
 */
#include "target/set_comp_command.h"

namespace tarvex::target
{

namespace
{

// Counted in UTF-16 units, as QString does, not in bytes; a character outside the basic plane uses
// two of them.
constexpr qsizetype kTextLimit = 32;

// The first 32 characters; a character outside the basic plane is never cut
// in half, so the text stays valid UTF-8 on the wire.
QString cut(const QString& text)
{
    if (text.size() <= kTextLimit) {
        return text;
    }
    // With a high surrogate at index 31, its other half at index 32 would be lost, so the cut
    // moves back and the result has 31 units.
    qsizetype length = kTextLimit;
    if (text.at(length - 1).isHighSurrogate()) {
        --length;
    }
    return text.left(length);
}

} // namespace

QString setCompEventPrefix(training::EventType event)
{
    using training::EventType;
    switch (event) {
    case EventType::airPistol10m:
        return QStringLiteral("AP");
    case EventType::airRifle10m:
        return QStringLiteral("AR");
    case EventType::sportsPistol25m:
        return QStringLiteral("SP");
    case EventType::standardPistol25m:
        return QStringLiteral("STP");
    case EventType::centreFire25m:
        return QStringLiteral("CFP");
    case EventType::rapidFire25m:
        return QStringLiteral("RFP");
    case EventType::rifleProne50m:
        return QStringLiteral("RP");
    case EventType::rifle3P50m:
        return QStringLiteral("R3P");
    case EventType::freePistol50m:
        return QStringLiteral("FP");
    }
    // Reached only by a value outside the listed events, such as a cast number; the switch has no
    // default, so compilers can warn when a new event is not handled.
    return QStringLiteral("AP");
}

int setCompExpectedShots(training::MatchMode mode)
{
    using training::MatchMode;
    switch (mode) {
    case MatchMode::practice:
        // Practice has no real total, so its code ends in 999: air pistol practice gives "AP999".
        return 999;
    case MatchMode::match40:
        return 40;
    case MatchMode::finals:
    case MatchMode::txFinalsComp:
    case MatchMode::shadowFinals:
        return 24;
    case MatchMode::match60:
    case MatchMode::txAcademy:
    case MatchMode::catchMe:
    case MatchMode::txSpread:
    case MatchMode::shadowMatch:
    case MatchMode::championshipSim:
    case MatchMode::rankMe:
        return 60;
    }
    return 60;
}

QString setCompEventCode(training::EventType event, training::MatchMode mode)
{
    return setCompEventPrefix(event) + QString::number(setCompExpectedShots(mode));
}

Json buildSetCompCommand(int bib, training::EventType event, const QString& level, training::MatchMode mode,
    int relay, const QString& competitionId, const QString& competitionName, const QString& shooterName,
    const QString& state, const QString& district)
{
    Json command = Json::object();
    command["SET_COMP"] = 1;
    command["BIB"] = bib;
    command["NAME"] = cut(shooterName);
    command["COMP_ID"] = cut(competitionId);
    command["COMP_NAME"] = cut(competitionName);
    command["LEVEL"] = level;
    command["RELAY"] = relay;
    command["EVENT"] = setCompEventCode(event, mode);
    // Taken from the same function as the number inside EVENT, so the two agree: a rapid-fire
    // final sends "RFP24" and 24.
    command["EXP"] = setCompExpectedShots(mode);
    command["STATE"] = cut(state);
    command["DIST"] = cut(district);
    return command;
}

} // namespace tarvex::target
