/*
 * Builds a one-page report out of a ShotAnalysisPageData: header band, summary box, two ring
 * charts with legends, footer. Each count map takes two routes: scoreRings or clockRings turns it
 * into ring sizes that ringChart paints, and the legend functions turn it row by row into text.
 * Both routes ask scoreColour or clockColour for their hue, which is what ties a ring to its
 * legend entry. The shot list supplies only the number of shots; the counts, totals and average
 * arrive finished and must belong to the same shots. Without shots the page keeps its layout and
 * shows badges, empty discs and zero rows.
 */
#include "reports/session/shot_analysis_page.h"

#include "reports/match_report/report_figures.h"
#include "reports/session/session_pdf_blocks.h"
#include "reports/session/session_report_figures.h"
#include "shell/readable_ink.h"

#include <algorithm>

namespace tarvex::reports::session
{

namespace
{

const QColor kAnalysisBlue(0x1E, 0x3A, 0x8A);
const QColor kRingBorder(0x37, 0x41, 0x51);

// The default ink is a dark grey; headings and other blue text pass kAnalysisBlue themselves.
pdf::PdfElementPtr blueText(const QString& text, bool bold, double size,
    const QColor& colour = QColor(0x1F, 0x29, 0x37), pdf::PdfTextAlign align = pdf::PdfTextAlign::left)
{
    return pdf::pdfText(text, bold ? boldTextStyle(size, colour) : regularTextStyle(size, colour), align);
}

pdf::PdfElementPtr badge(
    const QString& text, const QColor& textColour, const QColor& fill, const QColor& border)
{
    pdf::PdfBoxStyle style;
    style.background = fill;
    style.border = border;
    style.borderWidth = 1.0;
    style.radius = 4.0;
    style.padding = pdf::PdfEdgeInsets::symmetric(6, 3);
    // The badge keeps its hue, deepened as far as it takes to read on its fill.
    return pdf::pdfBox(blueText(text, true, 10, shell::readableInkOn(textColour, fill)), style);
}

// Centres the block of lines on the point vertically and each line by its own measured width. With
// two lines of height h the first starts at centre.y - h and the second at centre.y, so the point
// falls on the seam between them.
void drawCentredLines(
    pdf::PdfCanvas& canvas, const QStringList& lines, const pdf::PdfTextStyle& style, QPointF centre)
{
    const double height = pdf::PdfDocument::lineHeight(style);
    double top = centre.y() - height * lines.size() / 2.0;
    for (const QString& line : lines) {
        const double width = canvas.document().textWidth(line, style);
        canvas.drawText(line, style, QPointF(centre.x() - width / 2.0, top));
        top += height;
    }
}

// The painter captures by value, so it holds its own copies of the rings, the label and the colour
// function and does not depend on the arguments outliving this call. noShots decides the picture
// alone: with shots but no rings the disc and the centre label are still drawn.
pdf::PdfElementPtr ringChart(const QList<RingEntry>& rings, bool noShots,
    const std::function<QColor(int)>& colourOf, const QString& centreLabel)
{
    return paintedBlock(QSizeF(200, 200), [=](pdf::PdfCanvas& canvas, const QRectF& box) {
        const QPointF centre = box.center();
        canvas.fillCircle(centre, 100, QColor(0xF3, 0xF4, 0xF6));
        if (noShots) {
            // Radius 99 with a 2-point line puts the outer edge of the stroke at 100, flush with
            // the 200-point block.
            canvas.strokeCircle(centre, 99, QColor(0xD1, 0xD5, 0xDB), 2.0);
            drawCentredLines(canvas, { QStringLiteral("No Data"), QStringLiteral("Available") },
                boldTextStyle(14, shell::readableInkOn(QColor(0x6B, 0x72, 0x80), QColor(0xF3, 0xF4, 0xF6))),
                centre);
            return;
        }
        canvas.strokeCircle(centre, 99, kRingBorder, 2.0);
        // The rings are full discs painted from the largest to the smallest, each covering the
        // middle of the one before, so only a band of it stays visible. In the opposite order the
        // largest disc would hide the others.
        for (const RingEntry& ring : rings) {
            if (ring.diameter <= 0.0) {
                continue;
            }
            // For rings from concentricRings the offset cancels out and the centre is the block's
            // own: diameter 160 has offset 20, and 20 + 80 = 100.
            const QPointF ringCentre(box.left() + ring.offset + ring.diameter / 2.0,
                box.top() + ring.offset + ring.diameter / 2.0);
            canvas.fillCircle(ringCentre, ring.diameter / 2.0, colourOf(ring.key));
            canvas.strokeCircle(ringCentre, ring.diameter / 2.0, Qt::white, 1.0);
        }
        // The label's disc, 60 points across, goes on last and covers whatever lies beneath it;
        // concentricRings keeps its smallest ring wider than this, so the two sizes have to change
        // together.
        canvas.fillCircle(centre, 30, Qt::white);
        canvas.strokeCircle(centre, 30, kRingBorder, 1.0);
        drawCentredLines(
            canvas, centreLabel.split(QLatin1Char('\n')), boldTextStyle(10, kRingBorder), centre);
    });
}

pdf::PdfElementPtr legendItem(const QString& text, const QColor& colour)
{
    return pdf::pdfRow({ { paintedBlock(QSizeF(12, 12),
                             [colour](pdf::PdfCanvas& canvas, const QRectF& box) {
                                 canvas.fillCircle(box.center(), 6, colour);
                             }) },
                           { blueText(text, false, 10) } },
        4.0);
}

// The factor 100.0 makes the division a floating-point one: 1 of 8 shots is 12.5, not 12. Zero
// shots give 0.0 instead of a division by zero.
QString percentText(int count, int shots)
{
    return oneDecimal(shots > 0 ? count * 100.0 / shots : 0.0) + QLatin1Char('%');
}

} // namespace

// Scores 10 to 6 have a hue each; 5 and below share the grey, so among those only the white
// outlines and the legend text tell one ring from the next.
QColor scoreColour(int score)
{
    switch (score) {
    case 10:
        return QColor(0x22, 0xC5, 0x5E);
    case 9:
        return QColor(0x84, 0xCC, 0x16);
    case 8:
        return QColor(0xEA, 0xB3, 0x08);
    case 7:
        return QColor(0xF9, 0x73, 0x16);
    case 6:
        return QColor(0xEF, 0x44, 0x44);
    default:
        return QColor(0x6B, 0x72, 0x80);
    }
}

QColor clockColour(int hour)
{
    static const QColor colours[]
        = { QColor(0xEF, 0x44, 0x44), QColor(0xF9, 0x73, 0x16), QColor(0xEA, 0xB3, 0x08),
              QColor(0x84, 0xCC, 0x16), QColor(0x22, 0xC5, 0x5E), QColor(0x10, 0xB9, 0x81),
              QColor(0x06, 0xB6, 0xD4), QColor(0x3B, 0x82, 0xF6), QColor(0x63, 0x66, 0xF1),
              QColor(0x8B, 0x5C, 0xF6), QColor(0xA8, 0x55, 0xF7), QColor(0xEC, 0x48, 0x99) };
    // Hour 1 takes the first colour and hour 12 the last. The second + 12 and % 12 are there
    // because % keeps the sign in C++: hour 0 gives -1, then 11, the colour of 12, where a bare -1
    // would read before the array.
    return colours[(((hour - 1) % 12) + 12) % 12];
}

namespace
{

// Concentric rings from 160 points down, the step of the chart while every ring still shows as a
// band outside the 60-point centre label, closer together when there are more: with the fixed step
// alone a fourth score or a fifth hour lay under the label or had no ring, its share shown nowhere.
QList<RingEntry> concentricRings(const QList<int>& keys, double step)
{
    constexpr double kOuter = 160.0;
    // The innermost ring keeps a band of 5 points around the label.
    constexpr double kInnermost = 70.0;
    // Fewer than two keys take the plain step, as the division by size - 1 would be by zero for a
    // single key. With a step of 60, two keys give 160 and 100; three would reach 40, under the
    // label, so the step shrinks to 90 / 2 = 45 and they give 160, 115 and 70. Twelve hours end up
    // about 8.2 points apart in diameter.
    const double used = keys.size() < 2
        ? step
        : std::min(step, (kOuter - kInnermost) / static_cast<double>(keys.size() - 1));
    QList<RingEntry> rings;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const double diameter = kOuter - used * static_cast<double>(i);
        rings.append({ keys[i], diameter, (200.0 - diameter) / 2.0 });
    }
    return rings;
}

} // namespace

// Scores are collected from 10 down, so the best score fired is the outermost ring and the first
// entry, which the page names in the chart's centre. A ring's size shows the rank of its score,
// not its count: 10, 8 and 7 give 160, 115 and 70 whatever their numbers of shots.
QList<RingEntry> scoreRings(const QMap<int, int>& scoreCounts)
{
    QList<int> scores;
    for (int score = 10; score >= 0; --score) {
        if (scoreCounts.value(score) > 0) {
            scores.append(score);
        }
    }
    return concentricRings(scores, 60.0);
}

// Here the order is by count, so the first entry is the hour with the most shots, again the one
// named in the centre. Counts of 5 at hour 3, 2 at hour 6 and 5 at hour 9 give the order 3, 9, 6.
QList<RingEntry> clockRings(const QMap<int, int>& clockCounts)
{
    QList<std::pair<int, int>> entries;
    for (int hour = 1; hour <= 12; ++hour) {
        if (clockCounts.value(hour) > 0) {
            entries.append({ hour, clockCounts.value(hour) });
        }
    }
    // The stable sort leaves equal counts in clock order, so a tie goes to the earlier hour and
    // the same counts give the same chart each time.
    std::stable_sort(
        entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QList<int> hours;
    for (const auto& entry : std::as_const(entries)) {
        hours.append(entry.first);
    }
    return concentricRings(hours, 50.0);
}

// Row 0 is score 10 and row 10 is score 0. A score nobody hit is dropped once there are shots;
// with none at all each row stays and reads "0 (0.0%)", so that the empty page still shows its
// full legend.
std::optional<QString> scoreLegendText(const QMap<int, int>& scoreCounts, int row, int shotCount)
{
    const int score = 10 - row;
    const int count = scoreCounts.value(score);
    if (count == 0 && shotCount > 0) {
        return std::nullopt;
    }
    return QStringLiteral("Score ") + QString::number(score) + QStringLiteral(": ") + QString::number(count)
        + QStringLiteral(" (") + percentText(count, shotCount) + QLatin1Char(')');
}

// Row 0 is hour 1 and row 11 is hour 12. The share is taken of shotCount, not of the sum of the
// clock counts, so the rows add up to 100 % only when each shot has an hour.
std::optional<QString> clockLegendText(const QMap<int, int>& clockCounts, int row, int shotCount)
{
    const int hour = row + 1;
    const int count = clockCounts.value(hour);
    if (count == 0 && shotCount > 0) {
        return std::nullopt;
    }
    return QString::number(hour) + QStringLiteral(":00: ") + QString::number(count) + QStringLiteral(" (")
        + percentText(count, shotCount) + QLatin1Char(')');
}

void addShotAnalysisPage(pdf::PdfDocument& document, const ShotAnalysisPageData& d)
{
    const int shots = static_cast<int>(d.shots.size());
    const bool none = shots == 0;
    QList<pdf::PdfRowItem> headerLeft;
    if (d.logo) {
        headerLeft.append({ pdf::pdfImage(*d.logo, 40, 40) });
        headerLeft.append({ pdf::pdfSpace(10, 0) });
    }
    headerLeft.append(
        { pdf::pdfColumn({ blueText(QStringLiteral("TARVEX"), true, 18, Qt::white),
                             blueText(QStringLiteral("Shot Analysis Report"), false, 10, Qt::white) },
            0.0, false) });
    pdf::PdfBoxStyle headerStyle;
    headerStyle.background = kAnalysisBlue;
    headerStyle.radius = 8.0;
    headerStyle.padding = pdf::PdfEdgeInsets::all(14);
    headerStyle.expand = true;
    const pdf::PdfElementPtr header = pdf::pdfBox(
        pdf::pdfRow({ { pdf::pdfRow(headerLeft) },
            { pdf::pdfColumn(
                  { blueText(d.playerName.toUpper(), true, 16, Qt::white, pdf::PdfTextAlign::right),
                      blueText(match_report::formatReportDate(d.sessionDate, false) + QLatin1Char(' ')
                              + match_report::formatReportTime(d.sessionDate),
                          false, 10, Qt::white, pdf::PdfTextAlign::right) }),
                1.0 } }),
        headerStyle);

    const pdf::PdfElementPtr summaryLeft
        = pdf::pdfColumn({ blueText(QStringLiteral("MATCH SUMMARY"), true, 14, kAnalysisBlue),
                             blueText(QStringLiteral("Total Shots: ") + QString::number(shots), false, 12),
                             blueText(QStringLiteral("Match Type: ") + d.modeLabel, false, 12) },
            2.0);
    pdf::PdfElementPtr summaryRight;
    if (none) {
        summaryRight = badge(QStringLiteral("NO SHOTS RECORDED"), QColor(0xDC, 0x26, 0x26),
            QColor(0xFE, 0xE2, 0xE2), QColor(0xEF, 0x44, 0x44));
    } else {
        // Integer scoring shows the decimal total in brackets after the whole one; decimal scoring
        // shows the decimal total alone.
        const QString total = d.useDecimal ? oneDecimal(d.decimalTotal)
                                           : wholeNumber(d.integerTotal) + QStringLiteral(" (")
                + oneDecimal(d.decimalTotal) + QLatin1Char(')');
        summaryRight = pdf::pdfColumn({ blueText(QStringLiteral("Total Score: ") + total, true, 12,
                                            kAnalysisBlue, pdf::PdfTextAlign::right),
                                          blueText(QStringLiteral("Average: ") + oneDecimal(d.average), false,
                                              12, QColor(0x1F, 0x29, 0x37), pdf::PdfTextAlign::right) },
            2.0, false, 1.0);
    }
    pdf::PdfBoxStyle summaryStyle;
    summaryStyle.background = none ? QColor(0xFE, 0xF3, 0xC7) : QColor(0xEB, 0xF4, 0xFF);
    summaryStyle.border = none ? QColor(0xF5, 0x9E, 0x0B) : kAnalysisBlue;
    summaryStyle.borderWidth = 1.0;
    summaryStyle.radius = 8.0;
    summaryStyle.padding = pdf::PdfEdgeInsets::all(14);
    summaryStyle.expand = true;
    const pdf::PdfElementPtr summary
        = pdf::pdfBox(pdf::pdfRow({ { summaryLeft, 1.0 }, { summaryRight } }), summaryStyle);

    const QList<RingEntry> scoreEntries = scoreRings(d.scoreCounts);
    const QList<RingEntry> clockEntries = clockRings(d.clockCounts);
    // The first entry is the outermost ring: the best score here, the most frequent hour below.
    // "N/A" can be seen only when there are shots but no counts, as ringChart draws its own "No
    // Data" text when there are no shots.
    const QString scoreLabel = scoreEntries.isEmpty()
        ? QStringLiteral("N/A")
        : QStringLiteral("Score\n") + QString::number(scoreEntries.first().key);
    const QString clockLabel = clockEntries.isEmpty()
        ? QStringLiteral("N/A")
        : QString::number(clockEntries.first().key) + QStringLiteral(":00\nPos");
    QList<pdf::PdfElementPtr> scoreLegend;
    // The colour argument repeats the row mapping of scoreLegendText, 10 - row; if one changes
    // without the other, the dots no longer match the rings.
    for (int row = 0; row <= 10; ++row) {
        if (const auto text = scoreLegendText(d.scoreCounts, row, shots)) {
            scoreLegend << legendItem(*text, scoreColour(10 - row));
        }
    }
    QList<pdf::PdfElementPtr> clockLegend;
    for (int row = 0; row <= 11; ++row) {
        if (const auto text = clockLegendText(d.clockCounts, row, shots)) {
            clockLegend << legendItem(*text, clockColour(row + 1));
        }
    }
    constexpr double kColumnGap = 12.0;
    const double columnWidth = (kA4Width - 2.0 * kShotAnalysisMargin - kColumnGap) / 2.0;
    const auto emptyBadge = [](const QString& text) {
        return badge(text, QColor(0x92, 0x40, 0x0E), QColor(0xFE, 0xF3, 0xC7), QColor(0xF5, 0x9E, 0x0B));
    };
    const auto heading = [](const QString& title) { return blueText(title, true, 16, kAnalysisBlue); };
    // The 6.0 is the gap of the row that titled builds; both must be the same or the measurement
    // answers for another layout.
    const auto fitsBeside = [&](const QString& title, const QString& text) {
        return heading(title)->measure(document, columnWidth).width() + 6.0
            + emptyBadge(text)->measure(document, columnWidth).width()
            <= columnWidth;
    };
    // A badge stands beside its title while both fit on the column's line, else under it (squeezed
    // beside a title that fills the line, its words broke into a letter a line); both columns do
    // the same, so that the two charts stay level.
    const bool besideTitles
        = fitsBeside(QStringLiteral("SCORE DISTRIBUTION"), QStringLiteral("No shots fired"))
        && fitsBeside(QStringLiteral("CLOCK POSITION DISTRIBUTION"), QStringLiteral("No data available"));
    const auto titled = [&](const QString& title, const QString& text) -> pdf::PdfElementPtr {
        if (!none) {
            return heading(title);
        }
        if (besideTitles) {
            return pdf::pdfRow({ { heading(title) }, { emptyBadge(text) } }, 6.0);
        }
        return pdf::pdfColumn({ heading(title), emptyBadge(text) }, 4.0, false, 0.0);
    };
    // The title and badge texts here and in the clock column are the ones measured for
    // besideTitles; a wording changed in one place only would be laid out by the width of the old
    // one.
    const pdf::PdfElementPtr scoreColumn = pdf::pdfColumn(
        { titled(QStringLiteral("SCORE DISTRIBUTION"), QStringLiteral("No shots fired")),
            ringChart(scoreEntries, none, scoreColour, scoreLabel), pdf::pdfWrap(scoreLegend, 10, 4) },
        10.0, false, 0.0);
    const pdf::PdfElementPtr clockColumn = pdf::pdfColumn(
        { titled(QStringLiteral("CLOCK POSITION DISTRIBUTION"), QStringLiteral("No data available")),
            ringChart(clockEntries, none, clockColour, clockLabel), pdf::pdfWrap(clockLegend, 10, 4) },
        10.0, false, 0.0);
    const pdf::PdfElementPtr body
        = pdf::pdfColumn({ header, pdf::pdfSpace(0, 14), summary, pdf::pdfSpace(0, 18),
            pdf::pdfRow({ { scoreColumn, 1.0 }, { clockColumn, 1.0 } }, kColumnGap, -1.0) });
    const pdf::PdfElementPtr footer = pdf::pdfColumn({ pdf::pdfRule(0.5, QColor(0xE5, 0xE7, 0xEB), 0.0, 4.0),
        pdf::pdfRow(
            { { blueText(QStringLiteral("Generated by Tarvex App"), false, 8, QColor(0x66, 0x66, 0x66)),
                  1.0 },
                { blueText(publisherAddress(), true, 8, kAnalysisBlue, pdf::PdfTextAlign::right) } }) });
    addFixedPage(document, kShotAnalysisMargin, body, footer);
}

} // namespace tarvex::reports::session
