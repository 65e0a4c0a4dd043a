#pragma once

#include "competition/competition_documents.h"

#include <QString>

namespace tarvex::competition
{

// The competition exchange exports write into the same folder.
QString resultsFolderForExports(const QString& competitionName);

// The event's match number (its id without one), "_" and its short label, made safe: the stem of
// the event's registration files.
QString eventFileStem(const competition::CompEvent& event);

} // namespace tarvex::competition
