#pragma once

#include "platform/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>

namespace tarvex::range
{

class ZeroReviewQueue;
struct ZeroReviewHold;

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

// One sensor tile of the review card: its reading or "—"; a reading of exactly 0 is a dead sensor.
struct SensorTile {
    QString letter;
    QString reading;
    bool dead = false;
};

// What the review card shows for the review at the head of the queue.
struct ZeroReviewCardView {
    int lane = 0;
    // "LANE 03 · Shot 12 · Anna".
    QString subtitle;
    bool sighting = false;
    QString score;
    QString x;
    QString y;
    // North, west, east, south.
    QList<SensorTile> sensors;
    QString temperature;
    QString shotTime;
    // The lanes behind the head, in review order.
    QList<int> waiting;
};
ZeroReviewCardView zeroReviewCardView(const ZeroReviewHold& hold, const QList<int>& reviewOrder,
    const std::optional<QString>& shooterName, const std::optional<int>& heldShotNumber);

} // namespace tarvex::range
