#pragma once

#include "training/event_type.h"
#include "training/series.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvex::biometrics
{

// The cuts of the match film, in this order. Every cut is encoded at 30 frames per second.
enum class FilmCut {
    share,
    review,
    full,
};

double filmCutSecondsPerShot(FilmCut cut);
// Whether the traces build up during a shot's segment rather than showing whole at once.
bool filmCutRevealsTraces(FilmCut cut);
// "FilmCut." followed by the value name.
QString filmCutText(FilmCut cut);
// "share", "review" or "full", as the film's file name carries it.
QString filmCutName(FilmCut cut);
// The frame size in pixels: 1280 x 720 for share, 1920 x 1080 otherwise.
int filmCutWidth(FilmCut cut);
int filmCutHeight(FilmCut cut);
// "Share", "Review", "Full" and the line under each on the cut's card.
QString filmCutLabel(FilmCut cut);
QString filmCutSubtitle(FilmCut cut);

// One video frame of the film.
struct FrameSpec {
    // Counted from 1 over all match shots of the session; none on the end card.
    std::optional<int> shot;
    // Seconds since the start of this shot's segment, or of the end card.
    double t = 0.0;
    // Seconds relative to the release up to which the traces are drawn, -10 to 5.
    double reveal = 5.0;
    int onTarget = 0;

    QString toString() const;

    bool operator==(const FrameSpec& other) const = default;
};

// Shots of the film: only match shots, series left empty dropped, flattened in series order.
QList<training::Series> filmSeries(const QList<training::Series>& series);
QList<training::Shot> filmShots(const QList<training::Series>& series);

QList<FrameSpec> buildFilmTimeline(FilmCut cut, const QList<training::Shot>& shots);

// One frame per shot: the last frame of that shot in the share cut, in shot order.
QList<FrameSpec> buildShotFrameList(const QList<training::Shot>& shots, bool thin);

// At most 60 items, the first and last always among them.
template <typename T> QList<T> thinToSixty(const QList<T>& items)
{
    const qsizetype n = items.size();
    if (n < 61)
        return items;
    QList<T> thinned;
    thinned.reserve(60);
    for (qsizetype j = 0; j < 60; ++j) {
        // Rounded half away from zero; every operand is non-negative.
        const qsizetype position = (j * (n - 1) * 2 + 59) / (2 * 59);
        thinned.append(items.at(position));
    }
    return thinned;
}

// Radius in mm of the face the film and the shot review draw the shots on.
double targetFaceRadius(training::EventType event);

} // namespace tarvex::biometrics
