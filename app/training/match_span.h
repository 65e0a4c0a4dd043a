#pragma once

#include "training/series.h"

#include <QList>

#include <chrono>

namespace tarvex::training
{

// How long a stored session ran, as every screen and document gives it: from its earliest shot to
// its latest over all series, shots without a time left out; the stored duration for a session
// without a timed shot.
std::chrono::milliseconds matchSpan(const QList<Series>& series, std::chrono::milliseconds stored);

} // namespace tarvex::training
