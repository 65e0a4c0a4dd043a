#pragma once

#include <QDateTime>
#include <QString>

namespace tarvex::solo
{

// "01-02-2026  09:05:03": the title bar's date and time.
QString headerClockText(const QDateTime& now);
// "09:05": the focus strip's clock.
QString stripClockText(const QDateTime& now);

} // namespace tarvex::solo
