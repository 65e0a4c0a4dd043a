/*
 * Builds an invented finalist whose scores and positions follow from the shot number, so tests can
 * work out expected values by hand.
 */
#pragma once

#include "modes/historical/historical_records.h"

namespace tarvex::shadow::fixtures
{

// A gold medalist whose shot n scores 10.0 + n / 100 (10.01 .. 10.24), at (n mm, n mm) up-right.
inline historical::HistoricalFinalist goldFinalist(
    int shots = 24, const QString& name = QStringLiteral("Ana Berg"))
{
    historical::HistoricalFinalist finalist;
    finalist.name = name;
    finalist.nation = QStringLiteral("NOR");
    finalist.rank = 1;
    finalist.numShots = shots;
    finalist.competition = QStringLiteral("World Cup");
    finalist.city = QStringLiteral("Oslo");
    finalist.country = QStringLiteral("Norway");
    finalist.date = QStringLiteral("2021-07-26");
    for (int n = 1; n <= shots; ++n) {
        historical::HistoricalShot shot;
        shot.shotNumber = n;
        shot.score = 10.0 + n / 100.0;
        // Positions are stored in metres: shot 3 lies at 0.003, or 3 mm.
        shot.x = n / 1000.0;
        shot.y = n / 1000.0;
        shot.innerTen = n % 2 == 0;
        finalist.shots.append(shot);
        // For 24 shots this comes to 240 + 3.00 = 243.0.
        finalist.totalNumeric += shot.score;
    }
    // Nine zero entries, however many shots were asked for.
    for (int s = 0; s < 9; ++s) {
        finalist.series.append(0.0);
    }
    return finalist;
}

} // namespace tarvex::shadow::fixtures
