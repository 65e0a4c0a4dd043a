/*
 * Turns one reported JSON shot into a scored training::Shot. Position, miss flag and time are read
 * first; a miss then returns with zeroed results, and any other shot is scored against the
 * geometry of its event. A bad position or time leaves as std::invalid_argument, so the caller
 * gets no half-filled shot. The geometry cache is the one state kept between calls and is filled
 * without a lock, so calls must not overlap on several threads.
 */
#include "target/range_shot_parser.h"

#include "platform/debug_log.h"
#include "target/shot_position.h"
#include "training/target_geometry.h"

#include <QDateTime>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace tarvex::target
{

namespace
{

const training::TargetGeometry& rangeGeometryFor(training::EventType event)
{
    // Each geometry is built on first use and kept, so the returned reference stays valid after
    // the call.
    static std::array<std::unique_ptr<training::TargetGeometry>, 9> cache;
    // An event value past the nine slots shares slot 0: 8 has its own geometry, 9 gets that of 0.
    const auto index = static_cast<std::size_t>(event) < cache.size() ? static_cast<std::size_t>(event) : 0;
    if (!cache[index]) {
        cache[index] = training::targetGeometryFor(static_cast<training::EventType>(index));
    }
    return *cache[index];
}

double coordinate(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        throw std::invalid_argument(std::string("shot ") + key + " is not a number");
    }
    const double value = it->get<double>();
    // Needed beside the limit below: NaN > 1000 is false, so NaN would pass that test.
    if (!std::isfinite(value)) {
        throw std::invalid_argument(std::string("shot ") + key + " is not finite");
    }
    // No target face reaches a metre from its centre: a position beyond is a damaged report.
    constexpr double kFarthestPositionMm = 1000.0;
    if (std::abs(value) > kFarthestPositionMm) {
        throw std::invalid_argument(std::string("shot ") + key + " is no position on a target");
    }
    return measuredPositionMm(value);
}

QString jsonValueText(const Json& value)
{
    return QString::fromStdString(value.dump());
}

bool isMiss(const Json& object)
{
    const auto lower = object.find("miss");
    if (lower != object.end()) {
        if (lower->is_number() && lower->get<double>() == 1.0) {
            debugPrint(
                QStringLiteral("CRITICAL FIX: Shot.fromJsonWithEventType - Miss shot detected (miss=%1)")
                    .arg(jsonValueText(*lower)));
            return true;
        }
        if (lower->is_boolean() && lower->get<bool>()) {
            debugPrint(
                QStringLiteral("CRITICAL FIX: Shot.fromJsonWithEventType - Miss shot detected (miss=true)"));
            return true;
        }
        // The lower-case key settles it whatever it holds: "miss": 0 beside "Miss": 1 is a hit.
        return false;
    }
    const auto upper = object.find("Miss");
    if (upper != object.end() && upper->is_number() && upper->get<double>() == 1.0) {
        debugPrint(QStringLiteral("CRITICAL FIX: Shot.fromJsonWithEventType - Miss shot detected (Miss=%1)")
                       .arg(jsonValueText(*upper)));
        return true;
    }
    return false;
}

QDateTime shotTime(const Json& object)
{
    const auto ts = object.find("ts");
    if (ts == object.end() || ts->is_null()) {
        return QDateTime::currentDateTime();
    }
    if (!ts->is_number()) {
        throw std::invalid_argument("shot ts is not a number");
    }
    // Rounds to the earlier millisecond, also before the epoch: -0.5 becomes -1, where a plain
    // cast would give 0.
    const double ms = std::floor(ts->get<double>());
    // About 285,000 years either side of the epoch: QDateTime's own range is larger.
    constexpr double kLimit = 9.0e15;
    if (!std::isfinite(ms) || std::abs(ms) > kLimit) {
        throw std::invalid_argument("shot ts is out of range");
    }
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms));
}

} // namespace

training::Shot shotFromJsonWithEventType(const Json& object, training::EventType event, int index)
{
    if (!object.is_object()) {
        throw std::invalid_argument("shot is not an object");
    }
    // Read ahead of the miss flag, so even a miss needs a valid x and y.
    const double x = coordinate(object, "x");
    const double y = coordinate(object, "y");
    const bool miss = isMiss(object);
    // Built with its time: a shot made empty first would ask the clock for a time it then drops.
    training::Shot shot { .x = x, .y = -y, .timestamp = shotTime(object) };
    shot.miss = miss;
    const auto type = object.find("type");
    const bool sighter = type != object.end() && type->is_string() && type->get<std::string>() == "sighter";
    shot.type = sighter ? training::ShotType::sighting : training::ShotType::match;
    shot.index = index;
    if (shot.miss) {
        shot.score = 0;
        shot.decimalScore = 0.0;
        shot.isInnerTen = false;
        shot.radius = 0.0;
        shot.angle = 0.0;
        return shot;
    }
    const training::PositionScore scored = training::scorePosition(rangeGeometryFor(event), x, y);
    shot.radius = scored.distance;
    // At the exact centre a distance of 0 would make the division below 0 by 0 and the angle NaN.
    if (x == 0.0 && y == 0.0) {
        shot.angle = 0.0;
    } else {
        // asin covers -90 to 90 degrees, so the left half is mirrored and the angle runs from -90
        // to 270. For x = -3, y = 4 and a distance of 5, asin(0.8) is 53.13 and the angle 126.87.
        // The y here is the reported one, not the negated one stored.
        const double degrees = std::asin(y / scored.distance) * 180.0 / std::numbers::pi;
        shot.angle = x < 0.0 ? 180.0 - degrees : degrees;
    }
    shot.decimalScore = scored.decimalScore;
    shot.score = scored.score;
    shot.isInnerTen = scored.isInnerTen;
    return shot;
}

} // namespace tarvex::target
