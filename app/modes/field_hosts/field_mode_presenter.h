#pragma once

#include "modes/field/championship_sim.h"
#include "modes/field/rank_me.h"
#include "modes/field/tx_finals.h"
#include "modes/field/tx_finals_snapshot.h"

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace tarvex::field
{

// The pages the desktop field modes open. The application owns one, the field pages fill it and
// each desktop run takes what it holds when its screen opens. An unset page opens
// "<mode> Result is not available yet.", an unset dialog shows nothing and the final goes on.
struct FieldModePresenter {
    // The training-flow result pages; the history action only when the screen had a player.
    std::function<QWidget*(const TXFinalsResult&, std::function<void()> history)> txFinalsResult;
    std::function<QWidget*(const RankMeResult&, std::function<void()> history)> rankMeResult;
    std::function<QWidget*(const ChampSimResult&, std::function<void()> history)> champSimResult;
    // The modal standings of one break, parented to the shooting screen; not yet shown.
    std::function<QDialog*(const TXFinalsStandingsSnapshot&, QWidget* parent)> txFinalsStandings;
    // "AR" or "AP"; unset, the final plays it through its own shot sounds.
    std::function<void(const QString& kind)> playShotSound;
};

} // namespace tarvex::field
