#pragma once

#include "shell/ui/icon_kit.h"

class QPainter;

namespace tarvex::shell
{

// The signs of the lane choosers' tiers and levels and of a random draw, drawn on the kit's 24-unit
// grid with the pen the grid set.
void paintChooserIcon(QPainter& p, KitIcon icon);

} // namespace tarvex::shell
