#include "lane_display/velorin_band.h"
