#pragma once

#include "competition/finals/finals_engine_state.h"

#include <QMap>
#include <QMetaType>

// Table columns of the finals screen tests.
using LaneCounts = QMap<int, int>;
Q_DECLARE_METATYPE(tarvex::finals::FinalsEngineState)
