#pragma once

#include "training/session.h"

namespace tarvex::training
{

// Every stored shot of the session: match and sighting shots of all series.
int storedShotCount(const Session& session);

// The shots that make a session worth keeping: the match shots, and the
// sighting shots only when the session ran its sighting time.
int countedShotCount(const Session& session);

// No counted shot: a session whose only shots are sighters taken without a
// sighting phase counts as empty.
bool isEmptySession(const Session& session);

} // namespace tarvex::training
