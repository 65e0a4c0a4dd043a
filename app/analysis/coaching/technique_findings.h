#pragma once

#include "analysis/coaching/coach_finding.h"
#include "analysis/coaching/session_shot_pattern.h"
#include "training/event_type.h"

#include <QList>

namespace tarvex::analysis
{

// The technique findings of one session, surest first (equal confidences keep the rules' order).
// intervals are the session's intervals that are not pauses; sessionAverage its decimal total per
// shot. Shots that do not count for coaching (undone, placeholder, not finite) are left out.
QList<CoachFinding> buildTechniqueFindings(const QList<ShotInterval>& intervals, training::EventType event,
    bool isRightHanded, const QList<double>& seriesTotals, const QList<training::Shot>& shots,
    double sessionAverage);

// The stable sort of findings by confidence, highest first.
void sortFindings(QList<CoachFinding>& findings);

} // namespace tarvex::analysis
