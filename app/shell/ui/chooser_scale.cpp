/*
 * Tests the widths from the largest down, so 1920 gives 1.4 and 1919.5 gives 1.1.
 */
#include "shell/ui/chooser_scale.h"

namespace tarvex::shell
{

double chooserScaleFactor(double width)
{
    if (width >= 2560) {
        return 2.5;
    }
    if (width >= 1920) {
        return 1.4;
    }
    if (width >= 1100) {
        return 1.1;
    }
    if (width >= 600) {
        return 0.95;
    }
    return 0.75;
}

} // namespace tarvex::shell
