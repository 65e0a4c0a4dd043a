/*
 * Both functions format the time they are given as zero-padded 24-hour text.
 */
#include "solo/views/header_clock.h"

namespace tarvex::solo
{

QString headerClockText(const QDateTime& now)
{
    return now.toString(QStringLiteral("dd-MM-yyyy  HH:mm:ss"));
}

QString stripClockText(const QDateTime& now)
{
    return now.toString(QStringLiteral("HH:mm"));
}

} // namespace tarvex::solo
