#pragma once

#include "shell/ui/icon_kit.h"

class QPainter;

namespace tarvex::shell
{

// The screens' remaining signs, which the range machine's fonts would draw as colour pictures or
// empty boxes: drawn on the kit's 24-unit grid with the pen the grid set.
void paintSignIcon(QPainter& p, KitIcon icon);

} // namespace tarvex::shell
