#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>

namespace tarvex::range
{

class ZeroReviewQueue;

// "03", "12", "123".
QString paddedLaneNumber(int lane);

// One line per lane whose review has been held for at least the threshold with
// shots waiting behind it, in review order:
// "LANE 04 — 2 shots waiting behind an unresolved review".
QStringList zeroReviewBannerLines(
    const ZeroReviewQueue& queue, const QDateTime& now, std::chrono::milliseconds threshold);

enum class ZeroReviewTag { accepted, reshoot, pending };

// One row of the review log as its card shows it.
struct ZeroReviewLogRowView {
    QString lane;
    QString shot;
    bool sighting = false;
    QString player;
    ZeroReviewTag tag = ZeroReviewTag::pending;
    QString tagText;
    QString sensors;
    // "held 14:03:22" or "decided 14:05:10".
    QString time;
};
ZeroReviewLogRowView zeroReviewLogRow(const Json& row);

} // namespace tarvex::range
