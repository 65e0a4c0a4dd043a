/*
 * Turns a shot object of the older reply form into a training Shot. Position is the one source of
 * the score: x and y are read, converted to millimetres and scored on the face of the given
 * family, unless the object marks a miss. Unusable input leaves as ShotFormatError, so a caller
 * gets a complete shot or an exception.
 */
#include "target/legacy_shot.h"

#include "platform/debug_log.h"
#include "target/reply_text.h"
#include "target/shot_position.h"
#include "training/target_geometry.h"

#include <cmath>
#include <numbers>

namespace tarvex::target
{

using training::Shot;

namespace
{

// Throws instead of returning a default, because a made-up 0 for x or y would read as a shot near
// the centre.
double requiredNumber(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        throw ShotFormatError(std::string(key) + " is missing or not a number");
    }
    return it->get<double>();
}

bool isNumberAtLeastOne(const Json& value)
{
    return value.is_number() && value.get<double>() >= 1.0;
}

void logMiss(const QString& detail)
{
    debugPrint(QStringLiteral("CRITICAL FIX: Shot.fromJson - Miss shot detected (") + detail
        + QStringLiteral("), forcing score to 0"));
}

} // namespace

FaceFamily faceFamilyFor(training::TargetType targetType)
{
    return targetType == training::TargetType::airPistol ? FaceFamily::airPistol : FaceFamily::airRifle;
}

Shot legacyShotFromJson(const Json& object, FaceFamily family)
{
    if (!object.is_object()) {
        throw ShotFormatError("the shot is not an object");
    }
    const double x = measuredPositionMm(requiredNumber(object, "x"));
    const double y = measuredPositionMm(requiredNumber(object, "y"));
    int index = 0;
    if (const auto it = object.find("index"); it != object.end() && !it->is_null()) {
        if (!it->is_number()) {
            throw ShotFormatError("index is not a number");
        }
        index = static_cast<int>(it->get<double>());
    }

    bool miss = false;
    // A "miss" key decides alone: when it is there, even as 0 or false, "Miss" is not looked at. A
    // number counts from 1 up, and a boolean counts in the lower-case key only.
    if (const auto it = object.find("miss"); it != object.end()) {
        if (isNumberAtLeastOne(*it)) {
            miss = true;
            logMiss(QStringLiteral("miss=") + replyValueText(&*it));
        } else if (it->is_boolean() && it->get<bool>()) {
            miss = true;
            logMiss(QStringLiteral("miss=true"));
        }
    } else if (const auto upper = object.find("Miss"); upper != object.end() && isNumberAtLeastOne(*upper)) {
        miss = true;
        logMiss(QStringLiteral("Miss=") + replyValueText(&*upper));
    }

    Shot shot;
    const double distance = std::sqrt(x * x + y * y);
    // A miss skips the scoring, so the score fields keep the values a new Shot starts with, while
    // position, radius and angle are still filled in.
    if (miss) {
        debugPrint(
            QStringLiteral("CRITICAL FIX: Shot.fromJson - Miss shot forced to score 0 (coordinates: x=")
            + realText(x) + QStringLiteral(", y=") + realText(y) + QStringLiteral(", distance=")
            + realText(distance) + QLatin1Char(')'));
    } else {
        const auto geometry
            = training::targetGeometryFor(family == FaceFamily::airPistol ? training::EventType::airPistol10m
                                                                          : training::EventType::airRifle10m);
        const training::PositionScore scored = training::scorePosition(*geometry, x, y);
        shot.score = scored.score;
        shot.decimalScore = scored.decimalScore;
        shot.isInnerTen = scored.isInnerTen;
    }

    const auto type = object.find("type");
    shot.type = type != object.end() && type->is_string() && type->get<std::string>() == "sighter"
        ? training::ShotType::sighting
        : training::ShotType::match;

    double angle = 0.0;
    // The centre has no direction and would divide 0 by 0, so its angle stays 0. asin covers only
    // the right half; the left half is mirrored: x=-1, y=1 gives 45, then 180 - 45 = 135.
    if (x != 0.0 || y != 0.0) {
        angle = std::asin(y / distance) * 180.0 / std::numbers::pi;
        if (x < 0) {
            angle = 180.0 - angle;
        }
    }

    shot.x = x;
    // The stored y is flipped, while the angle above uses the y that was read. Subtracting from
    // 0.0 keeps a zero from becoming -0.0.
    shot.y = 0.0 - y;
    shot.index = index;
    shot.radius = distance;
    shot.angle = angle;
    shot.miss = miss;
    shot.wasUndone = false;
    return shot;
}

} // namespace tarvex::target
