#pragma once

#include "platform/json.h"
#include "training/match_mode.h"

#include <QWidget>

#include <functional>

namespace tarvex::historical
{

// A mode's result page rebuilt from a stored detail map, without a history action; nullptr when the
// detail does not read.
using ModeSessionReopener = std::function<QWidget*(const Json& detail)>;

// Each mode puts its reader in as it is built (the field modes theirs; the Vidovu Rizod page its own);
// a mode without one reopens nothing and the history shows the raw details.
void setModeSessionReopener(training::MatchMode mode, ModeSessionReopener reopener);
QWidget* reopenModeSession(training::MatchMode mode, const Json& detail);

} // namespace tarvex::historical
