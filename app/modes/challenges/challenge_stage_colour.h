#pragma once

#include <QColor>

#include <cstddef>

namespace tarvex::modes
{

// The stage colours every challenge view uses: beginner green, amateur orange, pro blue, champion
// purple; grey past the ladder.
QColor challengeStageColour(std::size_t position);

} // namespace tarvex::modes
