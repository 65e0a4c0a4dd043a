/*
 * Fixed lookups on model numbers and range types, plus a test of two fields in a status reply. The
 * functions keep no state, so they can be called in any order.
 */
#include "range/controller/target_model_fit.h"

namespace tarvex::range
{

QString targetModelLabel(qint64 model)
{
    switch (model) {
    case 1:
        return QStringLiteral("Model 1 (10m Air Target)");
    case 2:
        return QStringLiteral("Model 2 (25m/50m Target)");
    case 3:
        return QStringLiteral("Model 3 (50m Rifle Target)");
    case 4:
        return QStringLiteral("Model 4 (Birch Score, 10m Air Target)");
    default:
        return {};
    }
}

QString rangeLabel(shell::RangeType range)
{
    switch (range) {
    case shell::RangeType::range25m:
        return QStringLiteral("25m Range");
    case shell::RangeType::range50m:
        return QStringLiteral("50m Range");
    case shell::RangeType::range10m:
        break;
    }
    // The 10m case breaks out of the switch to here, so a value outside the enum reads as 10m too.
    return QStringLiteral("10m Range");
}

bool isModelCompatible(qint64 model, shell::RangeType range)
{
    const int distance = range == shell::RangeType::range25m ? 25
        : range == shell::RangeType::range50m                ? 50
                                                             : 10;
    switch (model) {
    case 1:
    case 4:
        return distance == 10;
    case 2:
        return distance == 25 || distance == 50;
    case 3:
        return distance == 50;
    // An unlisted model is not refused: model 7 passes at 10, 25 and 50.
    default:
        return true;
    }
}

bool isStaleLockReply(const Json& reply)
{
    if (!reply.is_object()) {
        return false;
    }
    const auto locked = reply.find("CTRL_LOCKED");
    const auto grace = reply.find("CTRL_GRACE");
    // The type is tested before the value is taken, so a CTRL_LOCKED sent as the string "true"
    // counts as not locked.
    const bool isLocked = locked != reply.end() && locked->is_boolean() && locked->get<bool>();
    const bool inGrace = grace != reply.end()
        && ((grace->is_boolean() && grace->get<bool>())
            || (grace->is_string() && grace->get_ref<const std::string&>() == "true"));
    return isLocked && inGrace;
}

} // namespace tarvex::range
