#pragma once

#include "shell/ui/icon_kit.h"

class QPainter;

namespace tarvex::shell
{

// The summary figures' signs, drawn on the kit's 24-unit grid with the pen the grid set.
void paintFigureIcon(QPainter& p, KitIcon icon);

} // namespace tarvex::shell
