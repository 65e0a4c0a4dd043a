#include "biometrics/data/film_biometrics.h"

#include "biometrics/analysis/film_timeline.h"
#include "biometrics/analysis/focus_around_shot.h"
#include "biometrics/analysis/group_zoom_factor.h"
#include "biometrics/analysis/heart_around_shot.h"
#include "biometrics/analysis/heart_series.h"
#include "biometrics/data/biometric_data_reader.h"
#include "biometrics/data/film_logo.h"

#include <algorithm>

namespace tarvex::biometrics
{

namespace
{

QList<qint64> filmBlinkTimes(const QList<Json>& blinkRows, const QList<Json>& focusRows)
{
    QList<qint64> times;
    for (const Json& row : blinkRows) {
        const Json* value = jsonMember(row, "timestamp");
        if (value != nullptr && value->is_number()) {
            times.append(static_cast<qint64>(value->get<double>()));
        }
    }
    if (blinkRows.isEmpty()) {
        return blinkTimesFromFlags(focusRows);
    }
    return times;
}

} // namespace

QList<training::Shot> FilmData::shots() const
{
    return filmShots(series);
}

bool hasBiometrics(const FilmData& film)
{
    return !film.focusWindows.isEmpty() || !film.heartWindows.isEmpty() || !film.triggerWindows.isEmpty();
}

QCoro::Task<FilmData> assembleFilmBiometrics(BiometricDataReader& reader, FilmRequest request)
{
    FilmData film;
    film.event = request.event;
    film.faceRadius = targetFaceRadius(request.event);
    film.series = filmSeries(request.series);
    film.shooterName = request.shooterName;
    film.totalScore = request.totalScore;
    film.totalDecimalScore = request.totalDecimalScore;
    film.showDecimal = request.showDecimal;
    film.caption = noteAndCoachLine(request.caption, request.coachName);

    const QString& id = request.sessionId;
    const QList<Json> focusRows = co_await reader.playerFocusRows(id);
    const QList<Json> blinkRows = co_await reader.playerBlinkEvents(id);
    const QList<Json> emgRows = co_await reader.playerShotEmgWindows(id);
    const QList<Json> ecgRows = co_await reader.playerShotEcgWindows(id);
    const QList<Json> beatRows = co_await reader.playerRpeaks(id);

    const QList<qint64> blinkTimes = filmBlinkTimes(blinkRows, focusRows);
    QList<RrInterval> beats = cleanRrIntervals(beatRows);
    std::stable_sort(beats.begin(), beats.end(), [](const RrInterval& a, const RrInterval& b) { return a.timeMs < b.timeMs; });
    film.meanHeartRate = meanHeartRate(beats);
    QMap<qint64, EmgShotWindow> emgByShot;
    for (const Json& row : emgRows) {
        if (std::optional<EmgShotWindow> window = parseEmgShotWindow(row)) {
            emgByShot.insert(window->shotTs, std::move(*window));
        }
    }

    const QList<training::Shot> shots = film.shots();
    for (qsizetype i = 0; i < shots.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const qint64 t = shots.at(i).timestamp.toMSecsSinceEpoch();
        if (std::optional<FocusShotWindow> window = focusWindowFromRows(focusRows, blinkTimes, t)) {
            film.focusWindows.insert(number, std::move(*window));
        }
        if (const auto emg = emgByShot.constFind(t); emg != emgByShot.cend()) {
            film.triggerWindows.insert(number, *emg);
        }
        if (std::optional<EcgShotWindow> window = ecgWindowForShot(ecgRows, beatRows, t)) {
            film.heartWindows.insert(number, std::move(*window));
        }
        // The film counts only beats strictly before the break.
        const auto firstAtShot = std::lower_bound(beats.cbegin(), beats.cend(), t,
            [](const RrInterval& beat, qint64 time) { return beat.timeMs < time; });
        if (std::optional<double> bpm = heartRateAtShot(QList<RrInterval>(beats.cbegin(), firstAtShot), t)) {
            film.heartRateAtShot.insert(number, *bpm);
        }
    }
    film.logo = loadFilmLogo();
    film.zoom = groupZoomFactor(scoringGroupCircle, shots, film.faceRadius);
    co_return film;
}

} // namespace tarvex::biometrics
