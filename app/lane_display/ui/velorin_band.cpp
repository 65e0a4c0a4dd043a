#include "lane_display/ui/velorin_band.h"
