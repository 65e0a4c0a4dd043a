/*
 * Paints the report's pictures off screen: the charts of a session and one still for each selected
 * shot, all encoded as PNG. buildVelorinCharts first picks one window length for the whole
 * session, cuts each series' focus curve into windows of that length, and then adds the other
 * charts for which the state holds enough data. Each chart goes through renderChartImage, which
 * turns a failure into a missing picture, so the remaining charts still reach the report. Stills
 * are handled as one batch, and an exception there gives up all of them.
 */
#include "reports/velorin/velorin_charts.h"

#include "biometrics/analysis/film_timeline.h"
#include "biometrics/painters/film_frame_painter.h"
#include "biometrics/painters/focus_score_chart_painter.h"
#include "biometrics/painters/heart_rate_trend_painter.h"
#include "biometrics/painters/focus_timeline_painter.h"
#include "biometrics/painters/window_ghosts_painter.h"
#include "platform/debug_log.h"
#include "shell/support_contact.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace tarvex::reports
{

namespace
{

// A goal for the timelines of all series together, not a hard limit: a series with enough samples
// needs at least one picture, so 20 such series still give more than 16.
constexpr int kMostTimelines = 16;
constexpr int kFirstWindowSeconds = 240;
// The window may grow while it is no longer than this. The steps run 240, 360, 540 and on to
// 13833, so the last possible step gives 20749 seconds.
constexpr int kLastGrowingWindowSeconds = 14399;
constexpr QSizeF kTimelineSize(760, 210);
constexpr int kMostStills = 60;

// Rounds up for a positive a and b: 480001 ms in steps of 240000 ms gives 3, because the extra
// millisecond needs a window of its own.
qint64 ceilDiv(qint64 a, qint64 b)
{
    return (a + b - 1) / b;
}

std::optional<QByteArray> pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || bytes.isEmpty()) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

// Lengthens the window by half until the pieces of all spans fit the goal. Three series of 30
// minutes need 8 pieces each at 240 s, 24 in all; at 360 s they need 5 each, and 15 is few enough.
int chooseTimelineWindow(const QList<qint64>& spansMs)
{
    int w = kFirstWindowSeconds;
    const auto pieces = [&spansMs](int seconds) {
        qint64 count = 0;
        for (qint64 span : spansMs) {
            // A span of zero or less counts as one piece, in step with splitTimeWindows, which
            // returns a single window for it.
            count += span <= 0 ? 1 : ceilDiv(span, qint64(seconds) * 1000);
        }
        return count;
    };
    while (pieces(w) > kMostTimelines && w <= kLastGrowingWindowSeconds) {
        // Multiplies before dividing, since 3 / 2 alone would be 1 in integer arithmetic and the
        // loop would never end.
        w = w * 3 / 2;
    }
    return w;
}

// Cuts the range into equal steps and lets the last window end at endMs. From 0 to 600000 ms with
// 240 s the windows are 0-240000, 240000-480000 and 480000-600000.
QList<TimeWindow> splitTimeWindows(qint64 startMs, qint64 endMs, int windowSeconds)
{
    if (startMs >= endMs) {
        return { { startMs, endMs } };
    }
    const qint64 step = qint64(windowSeconds) * 1000;
    const qint64 count = ceilDiv(endMs - startMs, step);
    QList<TimeWindow> windows;
    for (qint64 j = 0; j < count; ++j) {
        windows.append({ startMs + j * step, j + 1 == count ? endMs : startMs + (j + 1) * step });
    }
    return windows;
}

// Draws at twice the logical size, so 760 by 210 becomes 1520 by 420 pixels, while the paint
// callback goes on working in logical units. A standard exception is logged and gives no chart.
std::optional<ChartImage> renderChartImage(
    const QString& caption, const ChartPaint& paint, QSizeF size, const QString& title)
{
    try {
        QImage image(
            qRound(2 * size.width()), qRound(2 * size.height()), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            throw std::runtime_error("the picture could not be made");
        }
        QPainter painter(&image);
        painter.scale(2, 2);
        // Covers the whole picture, whose pixels are uninitialised until then.
        painter.fillRect(QRectF(QPointF(0, 0), size), QColor(0x2A, 0x2A, 0x2A));
        paint(painter, size);
        // Painting has to be finished before the image is read for encoding.
        painter.end();
        const std::optional<QByteArray> png = pngOf(image);
        if (!png) {
            throw std::runtime_error("the picture could not be encoded");
        }
        return ChartImage { title, caption, *png, size.width() / size.height() };
    } catch (const std::exception& error) {
        debugPrint(QStringLiteral("Velorin PDF: chart \"") + title
            + QStringLiteral("\" could not be rendered: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

std::optional<ChartImage> buildGhostChart(
    const QString& title, const QList<QList<double>>& windows, int lastBreak, const QColor& colour)
{
    if (windows.isEmpty()) {
        return std::nullopt;
    }
    const QString caption = QString::number(windows.size())
        + QStringLiteral(
            " windows, 10 s before each shot to 5 s after. The bold curve is the last shot, the faint ones "
            "every shot before it. The red line is the break.");
    // The last window is handed over apart from the others, as the bold curve. With one window the
    // faint list is empty, and with none last() would be invalid, hence the check above.
    const biometrics::WindowGhostsPainter painter(
        windows.mid(0, windows.size() - 1), windows.last(), lastBreak, colour);
    return renderChartImage(
        caption, [&painter](QPainter& p, QSizeF size) { painter.paint(p, size); }, kTimelineSize, title);
}

QList<ChartImage> buildVelorinCharts(
    const biometrics::VelorinAnalysisState& state, const QList<training::Series>& series)
{
    QList<ChartImage> charts;
    const auto keep = [&charts](std::optional<ChartImage> chart) {
        if (chart) {
            charts.append(std::move(*chart));
        }
    };
    // Only series with at least two samples count, the same test as in the loop below. One window
    // length for all series keeps their timelines comparable.
    QList<qint64> spans;
    for (const training::Series& one : series) {
        const QList<biometrics::FocusSample> samples = state.focusBySeries.value(one.id);
        if (samples.size() >= 2) {
            spans.append(samples.last().timeMs - samples.first().timeMs);
        }
    }
    const int windowSeconds = chooseTimelineWindow(spans);
    for (qsizetype j = 0; j < series.size(); ++j) {
        const training::Series& one = series.at(j);
        const QList<biometrics::FocusSample> samples = state.focusBySeries.value(one.id);
        if (samples.size() < 2) {
            continue;
        }
        // The mean covers the whole series, so each of its pictures carries the same average. The
        // title shows it rounded, and the painter gets the exact value.
        double sum = 0;
        for (const biometrics::FocusSample& sample : samples) {
            sum += sample.focus;
        }
        const long average = std::lround(sum / samples.size());
        const QList<TimeWindow> windows
            = splitTimeWindows(samples.first().timeMs, samples.last().timeMs, windowSeconds);
        for (qsizetype m = 0; m < windows.size(); ++m) {
            const TimeWindow& window = windows.at(m);
            QList<biometrics::FocusSample> inside;
            QList<qint64> blinks;
            for (const biometrics::FocusSample& sample : samples) {
                // Both ends are included, so a sample that falls exactly on a boundary appears in
                // both neighbouring windows.
                if (sample.timeMs >= window.startMs && sample.timeMs <= window.endMs) {
                    inside.append(sample);
                    if (sample.blink) {
                        blinks.append(sample.timeMs);
                    }
                }
            }
            // A gap in the recording can leave a window almost empty. It is skipped without
            // renumbering, so titles may go from 1/3 to 3/3.
            if (inside.size() < 2) {
                continue;
            }
            QList<biometrics::ShotTick> shots;
            for (const training::Shot& shot : one.shots) {
                const qint64 at = shot.timestamp.toMSecsSinceEpoch();
                if (at >= window.startMs && at <= window.endMs) {
                    shots.append({ at, shot.score, shot.isInnerTen });
                }
            }
            // The number is the position in the session, and skipped series keep theirs: "Series
            // 3" can follow "Series 1".
            const QString title = windows.size() == 1
                ? QStringLiteral("Series %1 - focus timeline (avg %2%)").arg(j + 1).arg(average)
                : QStringLiteral("Series %1 - focus timeline %2/%3 (series avg %4%)")
                      .arg(j + 1)
                      .arg(m + 1)
                      .arg(windows.size())
                      .arg(average);
            const QString caption = QStringLiteral(
                "Purple: focus, 0-100%. Blue: alpha, 0-40%. Red dots along the base: blinks. Ticks "
                "above: shots, labelled with the score. This line spans %1 s.")
                                        .arg(std::lround((window.endMs - window.startMs) / 1000.0));
            const biometrics::FocusTimelinePainter painter(
                inside, shots, blinks, inside.first().timeMs, inside.last().timeMs, sum / samples.size(), 10);
            keep(renderChartImage(
                caption, [&painter](QPainter& p, QSizeF size) { painter.paint(p, size); }, kTimelineSize,
                title));
        }
    }
    // A correlation may be missing even when there are points; the painter then gets a default
    // result.
    if (state.sessionFocus && state.sessionFocus->focusScorePoints.size() >= 2) {
        const biometrics::FocusScoreChartPainter painter(state.sessionFocus->focusScorePoints,
            state.sessionFocus->correlation.value_or(biometrics::CorrelationResult {}), 10);
        keep(renderChartImage(
            QStringLiteral(
                "One dot per shot. Green: inner ten. Amber: ten. Grey: nine or below. The dashed line "
                "is the fit across the focus range actually recorded."),
            [&painter](QPainter& p, QSizeF size) { painter.paint(p, size); }, QSizeF(700, 345),
            QStringLiteral("Focus vs score")));
    }
    // Reduces the curves to their bare values, the form buildGhostChart takes for focus, heart
    // rate and trigger alike.
    const auto curves = [](const QList<biometrics::CurveAroundShot>& ghosts) {
        QList<QList<double>> values;
        for (const biometrics::CurveAroundShot& ghost : ghosts) {
            values.append(ghost.values);
        }
        return values;
    };
    if (state.focusGhosts.size() >= 2) {
        // The break index is taken from the last curve, because that is the one drawn bold.
        keep(buildGhostChart(QStringLiteral("Focus, every shot overlaid"), curves(state.focusGhosts),
            state.focusGhosts.last().breakIndex, QColor(0x79, 0x86, 0xCB)));
    }
    if (state.heartRateSamples.size() >= 5) {
        QList<qint64> shotTimes;
        for (const training::Series& one : series) {
            for (const training::Shot& shot : one.shots) {
                shotTimes.append(shot.timestamp.toMSecsSinceEpoch());
            }
        }
        const biometrics::HeartRateTrendPainter painter(state.heartRateSamples, shotTimes, 10);
        keep(renderChartImage(
            QStringLiteral("Beat-to-beat rate across the whole session. Dashed verticals mark each shot."),
            [&painter](QPainter& p, QSizeF size) { painter.paint(p, size); }, kTimelineSize,
            QStringLiteral("Heart rate through the match")));
    }
    if (state.heartGhosts.size() >= 2) {
        keep(buildGhostChart(QStringLiteral("Heart rate, every shot overlaid"), curves(state.heartGhosts),
            state.heartGhosts.last().breakIndex, QColor(0xFF, 0x52, 0x52)));
    }
    // A single press is enough here, unlike the focus and heart overlays, which need two.
    if (!state.triggerWindows.isEmpty()) {
        QList<QList<double>> envelopes;
        for (const biometrics::EmgShotWindow& window : state.triggerWindows) {
            envelopes.append(window.envelope);
        }
        keep(buildGhostChart(QStringLiteral("Trigger, every press overlaid"), envelopes,
            state.triggerWindows.last().breakIndex, QColor(0xFF, 0xD5, 0x4F)));
    }
    return charts;
}

// Gives no stills without a film, without shots, or for an event other than the two 10 m ones. An
// exception discards the stills already made, so the report has either the batch or none.
QList<QByteArray> renderShotStills(const std::optional<biometrics::FilmData>& film, const StillPaint& paint)
{
    if (!film
        || (film->event != training::EventType::airPistol10m
            && film->event != training::EventType::airRifle10m)
        || film->shots().isEmpty()) {
        return {};
    }
    try {
        // One copy of the film is shared by the painters of all frames, so it is not copied again
        // for each picture.
        const auto shared = std::make_shared<const biometrics::FilmData>(*film);
        const QString address = shell::SupportContact::fromBuild().website;
        QList<QByteArray> stills;
        const QList<biometrics::FrameSpec> frames = biometrics::buildShotFrameList(shared->shots(), true);
        // Takes at most the first 60 frames; a shorter list passes whole.
        for (const biometrics::FrameSpec& frame : frames.mid(0, kMostStills)) {
            QImage image(960, 540, QImage::Format_RGB32);
            QPainter painter(&image);
            // A caller's own paint function replaces the film painter entirely.
            if (paint) {
                paint(painter, shared, frame, QSizeF(960, 540));
            } else {
                biometrics::FilmFramePainter(shared, frame, address).paint(painter, QSizeF(960, 540));
            }
            painter.end();
            // A still that cannot be encoded is left out, and the others are kept.
            if (std::optional<QByteArray> png = pngOf(image)) {
                stills.append(std::move(*png));
            }
        }
        return stills;
    } catch (const std::exception& error) {
        debugPrint(
            QStringLiteral("Velorin PDF: shot stills unavailable: ") + QString::fromUtf8(error.what()));
        return {};
    }
}

} // namespace tarvex::reports
