/*
 * Turns one finalist's engine state and lane record into the plain values that a tile or a lane
 * view shows. laneTargetInputs does the work: it fills identity and flags first, asks stageShotsOf
 * for the shots of the stage, then takes one of three branches (pre-shooting, shoot-off, normal)
 * for the face, the shot text and the numbering. The pips come last because they read the flags
 * and shots gathered before. Nothing is kept between calls, so a caller can compare two results to
 * see whether anything changed.
 */
#include "range/finals_ui/lane_target_model.h"

#include "range/controller/lane_manager.h"

#include <algorithm>
#include <cmath>

namespace tarvex::range::finals_ui
{

namespace
{

// Shots are told apart by their place in the finalist's list: indices 0 to 4 are the first series,
// 5 to 9 the second, and later ones are singles.
constexpr int kSeriesShots = 5;
constexpr int kSeriesEnd = 10;
constexpr int kMaxHidden = 24;

bool isPreShooting(finals::FinalsStage stage)
{
    return stage == finals::FinalsStage::setup || stage == finals::FinalsStage::presentation;
}

// Reads in.stage and in.inShootOff, so both must be set before the call. In a shoot-off a lane
// that is not tied gets no pip.
int pipCount(const LaneTargetInputs& in)
{
    switch (in.stage) {
    case finals::FinalsStage::series1:
    case finals::FinalsStage::series2:
        return kSeriesShots;
    case finals::FinalsStage::singles:
    case finals::FinalsStage::medalMatch:
        return 1;
    case finals::FinalsStage::shootOff:
        return in.inShootOff ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace

training::Shot drawableShot(double value, double x, double y)
{
    training::Shot shot;
    shot.x = x;
    shot.y = y;
    shot.decimalScore = value;
    // The whole-ring score rounds down, so 10.9 counts as 10.
    shot.score = static_cast<int>(std::floor(value));
    shot.type = training::ShotType::match;
    shot.radius = std::hypot(x, y);
    return shot;
}

QList<finals::FinalsLaneShot> stageShotsOf(const finals::FinalsEngineState& state, const finals::FinalsLaneState& finalist)
{
    const QList<finals::FinalsLaneShot>& shots = finalist.shots;
    const auto count = shots.size();
    switch (state.stage) {
    case finals::FinalsStage::series1:
        return shots.mid(0, std::min<qsizetype>(count, kSeriesShots));
    case finals::FinalsStage::series2:
        // The guard keeps the length passed to mid positive: 8 shots give mid(5, 3), and 12 shots
        // give mid(5, 5).
        return count > kSeriesShots ? shots.mid(kSeriesShots, std::min<qsizetype>(count, kSeriesEnd) - kSeriesShots)
                                    : QList<finals::FinalsLaneShot> {};
    case finals::FinalsStage::singles:
    case finals::FinalsStage::medalMatch: {
        // While a window is open the last shot is the previous window's until this finalist fires.
        const bool fired = state.armedLanes.isEmpty() || state.isPaused || count > state.shotNumber;
        // Up to ten shots the last one still belongs to a series. With a window open and
        // shotNumber at 11, a finalist with 11 shots shows nothing and one with 12 shows the
        // twelfth.
        if (count > kSeriesEnd && fired) {
            return { shots.last() };
        }
        return {};
    }
    default:
        return {};
    }
}

LaneTargetInputs laneTargetInputs(const finals::FinalsEngineState& state, const finals::FinalsLaneState& finalist,
    training::EventType event, const range::LaneManager* lanes)
{
    LaneTargetInputs in;
    in.lane = finalist.lane;
    in.name = finalist.name;
    in.cumulative = finalist.cumulative;
    in.stage = state.stage;
    in.event = event;
    in.registry = lanes != nullptr;
    in.preShooting = isPreShooting(state.stage);
    in.windowRunning = !state.armedLanes.isEmpty() && !state.isPaused;
    const range::LaneState* lane = lanes ? lanes->lanePointer(finalist.lane) : nullptr;
    // With a registry, a lane it does not know counts as offline, just like one that has lost its
    // connection.
    in.offline = lanes != nullptr && (lane == nullptr || !lane->connected);
    in.armed = state.armedLanes.contains(finalist.lane);
    in.inShootOff = state.stage == finals::FinalsStage::shootOff && state.shootOff
        && state.shootOff->tiedLanes.contains(finalist.lane);
    if (in.inShootOff) {
        if (const finals::ShootOffShot* shot = state.shootOff->shotOf(finalist.lane)) {
            in.shootOffShot = *shot;
        }
    }
    if (lane) {
        for (const training::Shot& shot : lane->sightingShots) {
            in.sightingShots.append(shot);
        }
    }
    in.stageShots = stageShotsOf(state, finalist);
    // With 12 shots and one of them in the stage this gives 11, so the first drawn shot is
    // numbered 12.
    in.hiddenEarlier = std::clamp<int>(int(finalist.shots.size() - in.stageShots.size()), 0, kMaxHidden);

    if (in.preShooting) {
        in.drawnShots = in.sightingShots;
        in.hiddenCount = 0;
        in.shotText = QStringLiteral("%1 sighters").arg(in.drawnShots.size());
        in.shotTone = ShotTextTone::grey;
    } else if (in.inShootOff) {
        // A shoot-off shot lacking either coordinate still gives its score to the text below but
        // is not drawn.
        if (in.shootOffShot && in.shootOffShot->x && in.shootOffShot->y) {
            in.drawnShots.append(drawableShot(in.shootOffShot->s, *in.shootOffShot->x, *in.shootOffShot->y));
        }
        in.hiddenCount = 0;
        in.shotText = in.shootOffShot ? QStringLiteral("SO ") + QString::number(in.shootOffShot->s, 'f', 1)
                                      : QStringLiteral("SO —");
        in.shotTone = ShotTextTone::red;
    } else {
        // A finalist outside the shoot-off's tie also lands here: the stage has no shots for them,
        // so the face is empty while the text keeps their last score.
        for (const finals::FinalsLaneShot& shot : std::as_const(in.stageShots)) {
            in.drawnShots.append(drawableShot(shot.s, shot.x, shot.y));
        }
        in.hiddenCount = in.hiddenEarlier;
        // The text looks at all shots, not just the stage's, so the previous score stays up while
        // a new window waits for a shot.
        if (finalist.shots.isEmpty()) {
            in.shotText = QStringLiteral("—");
            in.shotTone = ShotTextTone::blue;
        } else if (finalist.shots.last().d) {
            in.shotText = QStringLiteral("DNF");
            in.shotTone = ShotTextTone::red;
        } else {
            in.shotText = QString::number(finalist.shots.last().s, 'f', 1);
            in.shotTone = ShotTextTone::blue;
        }
    }

    const int pips = pipCount(in);
    // Three shots into a series this gives three marks, fired or dnf, followed by two pending.
    for (int i = 0; i < pips; ++i) {
        if (state.stage == finals::FinalsStage::shootOff) {
            in.pips.append(in.shootOffShot ? PipMark::fired : PipMark::pending);
        } else if (i < in.stageShots.size()) {
            in.pips.append(in.stageShots.at(i).d ? PipMark::dnf : PipMark::fired);
        } else {
            in.pips.append(PipMark::pending);
        }
    }
    return in;
}

} // namespace tarvex::range::finals_ui
