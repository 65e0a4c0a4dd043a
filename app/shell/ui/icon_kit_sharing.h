#pragma once

#include "shell/ui/icon_kit.h"

class QPainter;

namespace tarvex::shell
{

// The signs of printing, the web copy, a code to scan and the clipboard, drawn on the kit's 24-unit
// grid with the pen the grid set.
void paintSharingIcon(QPainter& p, KitIcon icon);

} // namespace tarvex::shell
