#pragma once

#include "training/enclosing_circle.h"
#include "training/shot.h"

#include <QList>

#include <functional>

namespace tarvex::biometrics
{

using GroupCircleFunction = std::function<training::EnclosingCircle(const QList<training::Shot>&)>;

// How far the film and the shot review zoom into the face so the group fills it, 1 to 8;
// faceRadius in mm.
double groupZoomFactor(const GroupCircleFunction& groupCircle, const QList<training::Shot>& shots, double faceRadius);

// The group of the analysis screens: the enclosing circle of the shots that scored.
training::EnclosingCircle scoringGroupCircle(const QList<training::Shot>& shots);

} // namespace tarvex::biometrics
