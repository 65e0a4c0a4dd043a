/*
 * Turns zero-score reviews into the finished strings and flags their views show, keeping no state
 * between calls. A live ZeroReviewHold feeds the banner lines and the card, while a JSON log row
 * feeds the log view through rowInt and rowText, which turn unusable fields into empty results
 * instead of errors. Absent readings and times end up as the same dash on the card and in the log.
 */
#include "range/lane_tools/zero_review_texts.h"

#include "range/controller/zero_review_queue.h"
#include "training/zero_review_log.h"

namespace tarvex::range
{

namespace
{

const QString kMissing = QStringLiteral("—");

std::optional<qint64> rowInt(const Json& row, const char* key)
{
    const auto it = row.find(key);
    // A null, a string or a boolean counts as absent, just like a missing key, so get is reached
    // only with a number and cannot throw on the type.
    if (it == row.end() || !it->is_number()) {
        return std::nullopt;
    }
    return it->get<qint64>();
}

QString rowText(const Json& row, const char* key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QString readingText(const Json& row, const char* key)
{
    const std::optional<qint64> value = rowInt(row, key);
    // The test is on the optional, not on its value, so a stored 0 shows as "0" and only an absent
    // reading becomes the dash.
    return value ? QString::number(*value) : kMissing;
}

QString clockText(std::optional<qint64> ms)
{
    if (!ms) {
        return kMissing;
    }
    return QDateTime::fromMSecsSinceEpoch(*ms).toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

QString paddedLaneNumber(int lane)
{
    return QStringLiteral("%1").arg(lane, 2, 10, QLatin1Char('0'));
}

QStringList zeroReviewBannerLines(
    const ZeroReviewQueue& queue, const QDateTime& now, std::chrono::milliseconds threshold)
{
    QStringList lines;
    for (int lane : queue.pendingLanes()) {
        const std::optional<ZeroReviewHold> hold = queue.activeHold(lane);
        const int waiting = queue.queuedCount(lane);
        // The hold is tested first because heldAt is read through it. The threshold is inclusive:
        // with 60000 ms, a review held at 14:00:00 gets its line from 14:01:00 on. A now earlier
        // than heldAt gives a negative span and, with a threshold of zero or more, no line.
        if (!hold || waiting < 1 || hold->heldAt.msecsTo(now) < threshold.count()) {
            continue;
        }
        lines.append(QStringLiteral("LANE %1 — %2 shot%3 waiting behind an unresolved review")
                         .arg(paddedLaneNumber(lane))
                         .arg(waiting)
                         .arg(waiting == 1 ? QString() : QStringLiteral("s")));
    }
    return lines;
}

ZeroReviewLogRowView zeroReviewLogRow(const Json& row)
{
    ZeroReviewLogRowView view;
    view.lane = QStringLiteral("LANE ") + paddedLaneNumber(static_cast<int>(rowInt(row, "lane").value_or(0)));
    view.shot = QStringLiteral("Shot %1").arg(rowInt(row, "shotNumber").value_or(0));
    // Only the number 1 marks a sighting shot; rowInt rejects a JSON true, so that would read as
    // false.
    view.sighting = rowInt(row, "isSighting").value_or(0) == 1;
    const QString player = rowText(row, "playerName");
    view.player = player.isEmpty() ? kMissing : player;
    const QString decision = rowText(row, "decision");
    if (decision == QStringLiteral("ACCEPT_ZERO")) {
        view.tag = ZeroReviewTag::accepted;
        view.tagText = QStringLiteral("ACCEPT 0.0");
    } else if (decision == QStringLiteral("RESHOOT")) {
        view.tag = ZeroReviewTag::reshoot;
        view.tagText = QStringLiteral("RESHOOT");
    } else {
        // Every other decision text lands here, including an absent one. The time below follows
        // the tag, so such a row shows heldTs even if it carries a decisionTs.
        view.tag = ZeroReviewTag::pending;
        view.tagText = QStringLiteral("PENDING");
    }
    view.sensors = QStringLiteral("N %1  E %2  S %3  W %4")
                       .arg(readingText(row, "sensorN"), readingText(row, "sensorE"),
                           readingText(row, "sensorS"), readingText(row, "sensorW"));
    view.time = view.tag == ZeroReviewTag::pending
        ? QStringLiteral("held ") + clockText(rowInt(row, "heldTs"))
        : QStringLiteral("decided ") + clockText(rowInt(row, "decisionTs"));
    return view;
}

ZeroReviewCardView zeroReviewCardView(const ZeroReviewHold& hold, const QList<int>& reviewOrder,
    const std::optional<QString>& shooterName, const std::optional<int>& heldShotNumber)
{
    ZeroReviewCardView view;
    view.lane = hold.lane;
    view.subtitle = QStringLiteral("LANE ") + paddedLaneNumber(hold.lane);
    if (heldShotNumber) {
        view.subtitle += QStringLiteral(" · Shot %1").arg(*heldShotNumber);
    }
    if (shooterName) {
        view.subtitle += QStringLiteral(" · ") + *shooterName;
    }
    view.sighting = hold.isSighting;
    view.score = QStringLiteral("Score: ") + QString::number(hold.shot.decimalScore, 'f', 1);
    view.x = QStringLiteral("X  ") + training::reviewCoordinateText(hold.shot.x) + QStringLiteral(" mm");
    view.y = QStringLiteral("Y  ") + training::reviewCoordinateText(hold.shot.y) + QStringLiteral(" mm");
    const training::SensorTimings sensors = training::parseSensorTimings(hold.raw);
    // A missing reading shows the dash and is not dead; only a reading that is present and equal
    // to 0 sets the flag.
    const auto tile = [](const char* letter, const std::optional<qint64>& reading) {
        return SensorTile { QString::fromLatin1(letter), reading ? QString::number(*reading) : kMissing,
            reading && *reading == 0 };
    };
    view.sensors = { tile("N", sensors.n), tile("W", sensors.w), tile("E", sensors.e), tile("S", sensors.s) };
    view.temperature = sensors.t ? QString::number(*sensors.t, 'f', 1) + QStringLiteral(" °C") : kMissing;
    view.shotTime = sensors.ts
        ? QDateTime::fromMSecsSinceEpoch(*sensors.ts).toLocalTime().toString(QStringLiteral("HH:mm:ss.zzz"))
        : kMissing;
    // The shown lane is left out wherever it stands: the order 3, 1, 7 with a hold on lane 3
    // leaves 1, 7.
    for (int lane : reviewOrder) {
        if (lane != hold.lane) {
            view.waiting.append(lane);
        }
    }
    return view;
}

} // namespace tarvex::range
