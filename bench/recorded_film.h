/*
 * Builds a film in memory from fixed formulas over the shot number, so the same shot count gives
 * the same film and timings can be compared between runs.
 */
#pragma once

#include "biometrics/data/film_biometrics.h"

#include <cmath>
#include <memory>

namespace tarvex::bench
{

// The film data of a recorded 10 m air rifle session in series of ten, every shot with its focus,
// heart and trigger windows and its heart rate.
inline std::shared_ptr<const biometrics::FilmData> recordedFilm(int shots)
{
    biometrics::FilmData film;
    film.event = training::EventType::airRifle10m;
    film.shooterName = QStringLiteral("Bench Shooter");
    for (int n = 1; n <= shots; ++n) {
        // A series opens at shots 1, 11, 21 and so on, before that shot is appended, so last() has
        // a series to return; 25 shots give series of 10, 10 and 5.
        if ((n - 1) % 10 == 0) {
            film.series.append(training::Series {});
        }
        training::Shot shot;
        shot.x = std::cos(n * 0.9) * 2;
        shot.y = std::sin(n * 0.9) * 2;
        shot.score = 10;
        shot.decimalScore = 10.3;
        film.series.last().shots.append(shot);
        biometrics::FocusShotWindow focus;
        // The break index points inside its own curve: 100 of 150 samples here, 500 of 750 for
        // heart and trigger.
        focus.breakIndex = 100;
        biometrics::EcgShotWindow heart;
        heart.breakIndex = 500;
        biometrics::EmgShotWindow trigger;
        trigger.breakIndex = 500;
        for (int k = 0; k < 150; ++k) {
            focus.curve.append(60 + 20 * std::sin((k + n) / 9.0));
            focus.alphaCurve.append(20 + 10 * std::cos(k / 13.0));
        }
        for (int k = 0; k < 750; ++k) {
            heart.samples.append(k % 45 == 0 ? 1.0 : 0.1 * std::sin(k / 4.0));
            // Samples 451 to 519 are high, so the squeeze spans the break at 500.
            trigger.envelope.append(k > 450 && k < 520 ? 1.0 : 0.05);
        }
        focus.blinksRel = { -6.0, -1.5 };
        heart.beatsRel = { -1.6, -0.8, 0.1 };
        // The windows are keyed by the shot number, which starts at 1, not by a list index.
        film.focusWindows.insert(n, focus);
        film.heartWindows.insert(n, heart);
        film.triggerWindows.insert(n, trigger);
        film.heartRateAtShot.insert(n, 72 + n % 5);
    }
    film.meanHeartRate = 73;
    film.zoom = 3;
    return std::make_shared<const biometrics::FilmData>(std::move(film));
}

} // namespace tarvex::bench
