#pragma once

#include "platform/json.h"
#include "training/session_enums.h"
#include "training/shot.h"

#include <stdexcept>

namespace tarvex::target
{

// The face family an older-form shot is scored on.
enum class FaceFamily { airPistol, airRifle };

// Air pistol for the air pistol target type, air rifle for every other type.
FaceFamily faceFamilyFor(training::TargetType targetType);

// A shot object the older reply form nests under "shot" could not be read.
class ShotFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Builds a shot from an older-form shot object, scored from its position on
// the family's face (the target's own scores are not read). Throws
// ShotFormatError when x or y is missing or not a number, or index is not one.
training::Shot legacyShotFromJson(const Json& shot, FaceFamily family);

} // namespace tarvex::target
