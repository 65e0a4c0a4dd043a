#pragma once

namespace tarvex::shell
{

// The scale factor of the entry choosers, taken from the available width:
// 2.5 from 2560, 1.4 from 1920, 1.1 from 1100, 0.95 from 600, else 0.75.
double chooserScaleFactor(double width);

} // namespace tarvex::shell
