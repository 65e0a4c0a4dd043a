#pragma once

#include <functional>

class QWidget;

namespace tarvex::range
{

// The dashboard's "TX Academy History": the simulation module puts in the list of its saved runs
// when it starts; while empty the dashboard opens the not-available page instead.
using AcademyHistoryOpener = std::function<void(QWidget* dashboard)>;

// The one process-wide slot.
AcademyHistoryOpener& academyHistorySheet();

} // namespace tarvex::range
