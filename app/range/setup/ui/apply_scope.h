#pragma once

#include <QString>

namespace tarvex::range
{

// The reach of a range hardware dialog.
enum class ApplyScope { single, selected, all };

// "This Lane", "Selected", "All Lanes".
QString applyScopeLabel(ApplyScope scope);

} // namespace tarvex::range
