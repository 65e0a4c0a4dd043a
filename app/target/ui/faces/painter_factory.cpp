#include "target/ui/faces/painter_factory.h"

#include "target/ui/faces/basic_target_painter.h"
#include "target/ui/faces/overlay_target_painter.h"

namespace tarvex::target
{

using training::EventType;

double calibreFor(EventType event)
{
    return event == EventType::centreFire25m ? 7.62 : 5.6;
}

std::unique_ptr<TargetPainter> targetFaceFor(
    EventType event, QList<training::Shot> shots, double zoom, BasicFaceOptions options)
{
    const auto make = [&]<class Painter>() -> std::unique_ptr<TargetPainter> {
        return std::make_unique<Painter>(
            std::move(shots), zoom, options.paperTint, options.sightingMark, options.shotNumberOffset, options.layers);
    };
    switch (faceForEvent(event)) {
    case TargetFace::airPistol10m:
        return make.operator()<basic::AirPistolTargetPainter>();
    case TargetFace::airRifle10m:
        return make.operator()<basic::AirRifleTargetPainter>();
    case TargetFace::rapidFire25m:
        return make.operator()<basic::RapidFireTargetPainter>();
    case TargetFace::rifle50m:
        return make.operator()<basic::Rifle50mTargetPainter>();
    case TargetFace::precision:
        break;
    }
    return make.operator()<basic::PrecisionTargetPainter>();
}

std::unique_ptr<TargetPainter> buildTargetPainter(
    EventType event, QList<training::Shot> shots, double zoom, OverlayFaceOptions options)
{
    const auto calibred = [&]<class Painter>() -> std::unique_ptr<TargetPainter> {
        return std::make_unique<Painter>(
            std::move(shots), zoom, options.paperTint, options.sightingMark, calibreFor(event));
    };
    switch (event) {
    case EventType::airPistol10m:
        return std::make_unique<overlay::AirPistolTargetPainter>(
            std::move(shots), zoom, options.paperTint, options.sightingMark, std::move(options.tenMetre));
    case EventType::airRifle10m:
        return std::make_unique<overlay::AirRifleTargetPainter>(
            std::move(shots), zoom, options.paperTint, options.sightingMark, std::move(options.tenMetre));
    case EventType::sportsPistol25m:
        if (options.courseStage == StageType25m::rapid3s) {
            return calibred.operator()<overlay::RapidFireTargetPainter>();
        }
        return calibred.operator()<overlay::PrecisionTargetPainter>();
    case EventType::rapidFire25m:
        return calibred.operator()<overlay::RapidFireTargetPainter>();
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return calibred.operator()<overlay::Rifle50mTargetPainter>();
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::freePistol50m:
        break;
    }
    return calibred.operator()<overlay::PrecisionTargetPainter>();
}

std::unique_ptr<TargetPainter> fallbackFacePainter(bool paperTint, QList<training::Shot> shots,
    training::TargetType targetType, double zoom, bool sightingMark, TenMetreOverlayOptions group)
{
    group.opponentShots.reset();
    group.opponentEmphasis = 1.0;
    group.markerColour.reset();
    switch (targetType) {
    case training::TargetType::airPistol:
        return std::make_unique<overlay::AirPistolTargetPainter>(
            std::move(shots), zoom, paperTint, sightingMark, std::move(group));
    case training::TargetType::airRifle:
        return std::make_unique<overlay::AirRifleTargetPainter>(
            std::move(shots), zoom, paperTint, sightingMark, std::move(group));
    case training::TargetType::smallbore:
        return std::make_unique<overlay::Rifle50mTargetPainter>(
            std::move(shots), zoom, paperTint, sightingMark, 5.6);
    case training::TargetType::custom:
        break;
    }
    return std::make_unique<overlay::PrecisionTargetPainter>(
        std::move(shots), zoom, paperTint, sightingMark, 5.6);
}

} // namespace tarvex::target
