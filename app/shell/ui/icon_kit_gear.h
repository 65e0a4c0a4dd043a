#pragma once

class QPainter;

namespace tarvex::shell
{

// The settings sign, a wheel of eight teeth round a hole, drawn on the kit's 24-unit grid with the
// pen the grid set.
void paintGearIcon(QPainter& p);

} // namespace tarvex::shell
