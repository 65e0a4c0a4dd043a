#pragma once

#include "training/shot.h"

namespace tarvex::target::test
{

// A scored shot at a point of the face, millimetres from the centre.
inline training::Shot shotAt(
    double x, double y, training::ShotType type = training::ShotType::match, int score = 9)
{
    training::Shot shot;
    shot.x = x;
    shot.y = y;
    shot.type = type;
    shot.score = score;
    return shot;
}

} // namespace tarvex::target::test
