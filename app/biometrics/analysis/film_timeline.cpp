/*
 * Lays out the match film as a list of frame descriptions, without drawing anything. The chosen
 * cut sets the seconds per shot and whether traces build up; buildFilmTimeline() turns that into
 * equal segments, one per shot, followed by an end card. It filters nothing itself, so filmShots()
 * is the way to get a list holding match shots only. buildShotFrameList() reuses the share
 * timeline to get one still per shot.
 */
#include "biometrics/analysis/film_timeline.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tarvex::biometrics
{

namespace
{

constexpr int kFilmFramesPerSecond = 30;
constexpr int kEndCardFrames = 150;
// The trace reaches its full length at this share of the segment.
constexpr double kRevealShare = 0.62;

} // namespace

double filmCutSecondsPerShot(FilmCut cut)
{
    // With no default branch, compilers can warn when a new cut is missing here; the return after
    // the switch serves values outside the enum.
    switch (cut) {
    case FilmCut::share:
        return 1.0;
    case FilmCut::review:
        return 3.0;
    case FilmCut::full:
        return 8.0;
    }
    return 1.0;
}

bool filmCutRevealsTraces(FilmCut cut)
{
    return cut != FilmCut::share;
}

QString filmCutText(FilmCut cut)
{
    return QStringLiteral("FilmCut.") + filmCutName(cut);
}

QString filmCutName(FilmCut cut)
{
    switch (cut) {
    case FilmCut::share:
        return QStringLiteral("share");
    case FilmCut::review:
        return QStringLiteral("review");
    case FilmCut::full:
        return QStringLiteral("full");
    }
    return {};
}

int filmCutWidth(FilmCut cut)
{
    return cut == FilmCut::share ? 1280 : 1920;
}

int filmCutHeight(FilmCut cut)
{
    return cut == FilmCut::share ? 720 : 1080;
}

QString filmCutLabel(FilmCut cut)
{
    switch (cut) {
    case FilmCut::share:
        return QStringLiteral("Share");
    case FilmCut::review:
        return QStringLiteral("Review");
    case FilmCut::full:
        return QStringLiteral("Full");
    }
    return {};
}

QString filmCutSubtitle(FilmCut cut)
{
    switch (cut) {
    case FilmCut::share:
        return QStringLiteral("Quick enough to post");
    case FilmCut::review:
        return QStringLiteral("Every shot, briskly");
    case FilmCut::full:
        return QStringLiteral("Every shot, in full");
    }
    return {};
}

QString FrameSpec::toString() const
{
    if (!shot)
        return QStringLiteral("FrameSpec(end card, t=%1)").arg(t, 0, 'f', 2);
    // Frame k = 38 of the third shot in the review cut reads "FrameSpec(shot 3, t=1.27,
    // reveal=0.22, onTarget=3)".
    return QStringLiteral("FrameSpec(shot %1, t=%2, reveal=%3, onTarget=%4)")
        .arg(*shot)
        .arg(t, 0, 'f', 2)
        .arg(reveal, 0, 'f', 2)
        .arg(onTarget);
}

QList<training::Series> filmSeries(const QList<training::Series>& series)
{
    QList<training::Series> kept;
    for (const training::Series& one : series) {
        // Works on a copy, so the caller's series keep their sighting shots.
        training::Series matchOnly = one;
        matchOnly.sightingShots.clear();
        matchOnly.shots.removeIf([](const training::Shot& shot) { return shot.type != training::ShotType::match; });
        if (!matchOnly.shots.isEmpty())
            kept.append(matchOnly);
    }
    return kept;
}

QList<training::Shot> filmShots(const QList<training::Series>& series)
{
    QList<training::Shot> shots;
    for (const training::Series& one : filmSeries(series))
        shots.append(one.shots);
    return shots;
}

QList<FrameSpec> buildFilmTimeline(FilmCut cut, const QList<training::Shot>& shots)
{
    QList<FrameSpec> frames;
    if (shots.isEmpty())
        return frames;
    const double seconds = filmCutSecondsPerShot(cut);
    const bool ramp = filmCutRevealsTraces(cut);
    // 30, 90 or 240 frames for share, review and full.
    const int perShot = static_cast<int>(std::lround(seconds * kFilmFramesPerSecond));
    const int n = static_cast<int>(shots.size());
    frames.reserve(qsizetype(n) * perShot + kEndCardFrames);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < perShot; ++k) {
            const double t = double(k) / kFilmFramesPerSecond;
            // In the review cut progress reaches 1 after 0.62 * 3 = 1.86 s, and the rest of the
            // segment holds the finished trace.
            const double progress = std::clamp(t / (kRevealShare * seconds), 0.0, 1.0);
            double reveal = 5.0;
            bool shown = false;
            if (ramp) {
                // Maps progress 0 to 1 onto -10 to 5 s, so the release at 0 falls at progress 2/3,
                // which is 1.24 s into a review segment.
                reveal = 15.0 * progress - 10.0;
                shown = reveal >= 0.0;
            } else {
                // The same 2/3 point as in the ramp, so the shot lands at the same share of the
                // segment. In the share cut that is about 0.41 s, making k = 13 the first frame
                // with the shot.
                shown = progress >= 2.0 / 3.0;
            }
            // Until the shot is shown, only the i shots before it count as on the target.
            frames.append(FrameSpec { i + 1, t, reveal, shown ? i + 1 : i });
        }
    }
    // The end card lasts 150 / 30 = 5 s and has all n shots on the target.
    for (int k = 0; k < kEndCardFrames; ++k)
        frames.append(FrameSpec { std::nullopt, double(k) / kFilmFramesPerSecond, 5.0, n });
    return frames;
}

QList<FrameSpec> buildShotFrameList(const QList<training::Shot>& shots, bool thin)
{
    std::map<int, FrameSpec> lastFrame;
    for (const FrameSpec& frame : buildFilmTimeline(FilmCut::share, shots)) {
        // Later frames overwrite earlier ones, which leaves k = 29 for each shot, with the shot
        // itself on the target. End card frames carry no shot and are passed over.
        if (frame.shot)
            lastFrame[*frame.shot] = frame;
    }
    QList<FrameSpec> perShot;
    perShot.reserve(qsizetype(lastFrame.size()));
    for (const auto& [shot, frame] : lastFrame)
        perShot.append(frame);
    // Thinned frames keep their own shot numbers, so numbers may skip: out of 100 shots the first
    // ones picked are 1, 3 and 4.
    return thin ? thinToSixty(perShot) : perShot;
}

double targetFaceRadius(training::EventType event)
{
    // Any event type other than airRifle10m gets the larger radius, including one added later.
    return event == training::EventType::airRifle10m ? 22.75 : 77.75;
}

} // namespace tarvex::biometrics
