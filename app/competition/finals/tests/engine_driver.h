#pragma once

#include "competition/finals/finals_engine.h"

#include <QList>
#include <QString>

#include <functional>

namespace tarvex::finals::test
{

// An engine with `count` finalists on lanes 1..count (start rank = lane), named "F<lane>".
inline FinalsEngine engineWith(int count, FinalsMode mode = FinalsMode::roAssist)
{
    QList<FinalsEntry> entries;
    for (int lane = 1; lane <= count; ++lane) {
        FinalsEntry entry;
        entry.id = QStringLiteral("e%1").arg(lane);
        entry.name = QStringLiteral("F%1").arg(lane);
        entry.startRank = lane;
        entry.lane = lane;
        entries.append(entry);
    }
    return FinalsEngine::fromEntries(entries, mode);
}

// Every armed lane fires once with the score the function gives it; the effects of the last shot.
inline QList<FinalsEffect> fireArmed(FinalsEngine& engine, const std::function<double(int lane)>& score)
{
    QList<FinalsEffect> last;
    const QList<int> lanes = engine.state().armedLanes;
    for (int lane : lanes) {
        const FinalsShotResult result = engine.applyShot({ lane, score(lane), 0.5, -0.5 });
        if (!result.rejected) {
            last = result.effects;
        }
    }
    return last;
}

// Sighting, then the two series with every shot scored by the function.
inline void shootBothSeries(FinalsEngine& engine, const std::function<double(int lane)>& score)
{
    engine.dispatchFinalsCommand(FinalsCommand::start);
    engine.dispatchFinalsCommand(FinalsCommand::timeExpired);
    engine.dispatchFinalsCommand(FinalsCommand::beginShooting);
    for (int shot = 0; shot < 5; ++shot) {
        fireArmed(engine, score);
    }
    engine.dispatchFinalsCommand(FinalsCommand::nextStage);
    for (int shot = 0; shot < 5; ++shot) {
        fireArmed(engine, score);
    }
    engine.dispatchFinalsCommand(FinalsCommand::nextStage);
}

// After both series: the next singles, each a new window with every armed lane firing once.
inline void shootSingles(FinalsEngine& engine, int count, const std::function<double(int lane)>& score)
{
    for (int shot = 0; shot < count; ++shot) {
        engine.dispatchFinalsCommand(FinalsCommand::nextStage);
        fireArmed(engine, score);
    }
}

inline const FinalsLaneState& laneOf(const FinalsEngine& engine, int lane)
{
    return *engine.state().entryOnLane(lane);
}

} // namespace tarvex::finals::test
