#pragma once

#include "biometrics/band/shot_windows.h"
#include "training/event_type.h"
#include "training/series.h"

#include <QImage>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tarvex::biometrics
{

class BiometricDataReader;

// The per-shot biometrics of one session as the match film and its review frames show them.
// Shot numbers count from 1 over the match shots of all series.
struct FilmData {
    QList<training::Series> series;
    QMap<int, FocusShotWindow> focusWindows;
    QMap<int, EcgShotWindow> heartWindows;
    QMap<int, EmgShotWindow> triggerWindows;
    QString shooterName;
    std::optional<QString> caption;
    int totalScore = 0;
    double totalDecimalScore = 0.0;
    bool showDecimal = false;
    training::EventType event = training::EventType::airRifle10m;
    double faceRadius = 0.0;
    QMap<int, double> heartRateAtShot;
    std::optional<double> meanHeartRate;
    std::optional<QImage> logo;
    double zoom = 1.0;

    QList<training::Shot> shots() const;
};

// Whether the film holds any focus, heart or trigger window; without one it shows target and score only.
bool hasBiometrics(const FilmData& film);

struct FilmRequest {
    training::EventType event = training::EventType::airRifle10m;
    QString shooterName;
    QList<training::Series> series;
    QString sessionId;
    int totalScore = 0;
    double totalDecimalScore = 0.0;
    bool showDecimal = false;
    std::optional<QString> caption;
    std::optional<QString> coachName;
};

QCoro::Task<FilmData> assembleFilmBiometrics(BiometricDataReader& reader, FilmRequest request);

} // namespace tarvex::biometrics
