#pragma once

#include <QString>

namespace tarvex::simulation
{

// "mm:ss" of a replayed time; the minutes may pass 59 (75:03).
QString formatMinSec(qint64 ms);

} // namespace tarvex::simulation
