#pragma once

#include "platform/json.h"

#include <QList>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace tarvex::biometrics
{

// The trigger envelope around one shot, 50 values a second.
struct EmgShotWindow {
    qint64 shotTs = 0;
    double fs = 50.0;
    int breakIndex = 0;
    QList<double> envelope;

    bool operator==(const EmgShotWindow&) const = default;
};

// The filtered ECG around one shot with the beats that fall in it.
struct EcgShotWindow {
    qint64 shotTs = 0;
    double fs = 50.0;
    int breakIndex = 0;
    QList<double> samples;
    // Seconds from the shot, ascending.
    QList<double> beatsRel;
    int beatCount = 0;
    std::optional<double> cardiacPhase;
    bool onBeat = false;

    bool operator==(const EcgShotWindow&) const = default;
};

// The smoothed forms of a focus window's two curves, filled by the first painter that needs them.
// Window values never change after capture, so a filled slot stays valid for every copy.
struct FocusSmoothingCache {
    std::optional<QList<double>> curve;
    std::optional<QList<double>> alphaCurve;
};

// Focus and alpha around one shot, 10 values a second, with the blinks near it.
struct FocusShotWindow {
    qint64 shotTs = 0;
    double fs = 10.0;
    int breakIndex = 0;
    QList<double> curve;
    QList<double> alphaCurve;
    QList<double> blinksRel;
    // Shared by the copies of one captured window; not part of its value.
    std::shared_ptr<FocusSmoothingCache> smoothing = std::make_shared<FocusSmoothingCache>();

    bool operator==(const FocusShotWindow& other) const
    {
        return shotTs == other.shotTs && fs == other.fs && breakIndex == other.breakIndex && curve == other.curve
            && alphaCurve == other.alphaCurve && blinksRel == other.blinksRel;
    }
};

// Where in the beat-to-beat cycle the time lies (0 at a beat, 1 at the next); none without a beat on each side.
std::optional<double> cardiacPhaseAt(qint64 timeMs, const QList<qint64>& beatTimesMs);
// The same over stored rows that carry a `timestamp` in ms; rows without one are skipped.
std::optional<double> cardiacPhaseAt(qint64 timeMs, const Json& rows);

EcgShotWindow analyzeEcgWindow(
    int breakIndex, const QList<qint64>& beatTimesMs, const QList<double>& samples, qint64 shotTs, double fs);
FocusShotWindow buildFocusShotWindow(const QList<double>& alpha, const QList<qint64>& blinkTimesMs, int breakIndex,
    const QList<double>& focus, qint64 shotTs);

// The stored row forms: `shot_timestamp`, `fs`, `break_index` and the values as comma-separated text.
std::optional<EcgShotWindow> parseEcgShotWindow(const Json& stored);
std::optional<EmgShotWindow> parseEmgShotWindow(const Json& stored);

// The window payload of the lane window message; ECG and EMG only when they belong to the focus window's shot.
Json biometricShotWindowJson(const FocusShotWindow& focus, const std::optional<EcgShotWindow>& ecg,
    const std::optional<EmgShotWindow>& emg);

} // namespace tarvex::biometrics
