#pragma once

#include "modes/range_simulation/academy_phase.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

class QWidget;

namespace tarvex::simulation
{

// What the match-complete dialog tells of a finished run.
struct MatchCompleteSummary {
    QDateTime completedAt;
    QString eventTitle;
    // Elapsed match time in whole minutes, rounded.
    int durationMinutes = 0;
    int ghosts = 0;
    int realShooters = 0;
    bool naturalEnd = false;

    // "<r> real  ·  <g> ghost(s)".
    QString countsLine() const;
    // "Completed at HH:MM  ·  Duration <m>m".
    QString timeLine() const;
};

// Asks which match PDFs to write; a dismissed dialog answers later.
QCoro::Task<AcademyMatchCompleteAction> askMatchCompleteAction(QWidget* context, MatchCompleteSummary summary);

} // namespace tarvex::simulation
