#pragma once

#include <QDateTime>
#include <QString>

namespace tarvex::accounts
{

// "just now", "5m ago", "3h ago", "yesterday", else the month abbreviation and the day ("Mar 4").
QString relativeTimeText(const QDateTime& now, const QDateTime& then);

} // namespace tarvex::accounts
