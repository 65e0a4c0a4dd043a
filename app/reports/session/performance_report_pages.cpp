/*
 * Composes two fixed pages of the session PDF, a performance page with a card for each series and
 * a summary page with a table of them. Small helpers build texts, boxes, rows and painted blocks,
 * the page functions nest these into one body element, and addFixedPage receives it with a footer.
 * The data structs come in filled, though some figures of the first page, such as the tens and the
 * group size, are worked out here from the shots. Series pictures are matched to series by
 * position, and the picture list may be shorter. One flag switches the scores between decimal and
 * whole.
 */
#include "reports/session/performance_report_pages.h"

#include "training/shot_group_stats.h"
#include "pdf/pdf_table.h"
#include "reports/session/session_pdf_blocks.h"
#include "reports/session/session_report_figures.h"
#include "reports/session/session_report_pages.h"
#include "shell/shared_formatters.h"
#include "solo/views/shot_clock.h"

#include <algorithm>
#include <cmath>

namespace tarvex::reports::session
{

namespace
{

const QColor kPerfDark(0x1F, 0x29, 0x37);
const QColor kPerfMuted(0x6B, 0x72, 0x80);
const QColor kPerfBorder(0xE5, 0xE7, 0xEB);

// The default colour repeats the value of kPerfDark, so the two need changing together.
pdf::PdfElementPtr perfText(const QString& text, bool bold, double size, const QColor& colour = QColor(0x1F, 0x29, 0x37),
    pdf::PdfTextAlign align = pdf::PdfTextAlign::left)
{
    return pdf::pdfText(text, bold ? boldTextStyle(size, colour) : regularTextStyle(size, colour), align);
}

pdf::PdfElementPtr perfBox(
    pdf::PdfElementPtr child, const QColor& fill, std::optional<QColor> border = std::nullopt, double padding = 10.0)
{
    pdf::PdfBoxStyle style;
    style.background = fill;
    style.border = border;
    style.borderWidth = 0.5;
    style.radius = 6.0;
    style.padding = pdf::PdfEdgeInsets::all(padding);
    style.expand = true;
    return pdf::pdfBox(std::move(child), style);
}

// The name takes the free width, which pushes the bold value to the right edge. The dot's radius
// of 3 fills its 6 x 6 block.
pdf::PdfElementPtr statRow(const QString& name, const QString& value, const QColor& marker)
{
    return pdf::pdfRow({ { paintedBlock(QSizeF(6, 6), [marker](pdf::PdfCanvas& canvas, const QRectF& box) {
                        canvas.fillCircle(box.center(), 3.0, marker);
                    }) },
        { perfText(name, false, 9), 1.0 }, { perfText(value, true, 9, kPerfDark, pdf::PdfTextAlign::right) } },
        4.0);
}

// A 200 x 200 framed box with the picture of every shot, or a circle that names the shot count.
pdf::PdfElementPtr buildAllShotsBlock(const std::optional<QByteArray>& picture, int shotCount)
{
    // The lambda holds copies of the picture and the count, so drawing doesn't depend on the
    // caller's data still being there.
    return paintedBlock(QSizeF(200, 200), [picture, shotCount](pdf::PdfCanvas& canvas, const QRectF& box) {
        canvas.strokeRect(box, kPerfDark, 2.0, 4.0);
        // Leaves 10 units free on each side inside the frame: (200 - 180) / 2.
        const QRectF inner(box.center().x() - 90, box.center().y() - 90, 180, 180);
        // drawImage reports whether it drew, so a picture that can't be drawn gets the same circle
        // as a missing one.
        if (!picture || !canvas.drawImage(*picture, inner)) {
            canvas.fillCircle(inner.center(), 90, Qt::white);
            canvas.strokeCircle(inner.center(), 90, QColor(0xDC, 0x26, 0x26), 1.0);
            canvas.drawText(QString::number(shotCount), boldTextStyle(14), inner.center() - QPointF(8, 14));
            canvas.drawText(QStringLiteral("shots"), regularTextStyle(10), inner.center() - QPointF(12, -2));
        }
        // Painted after the picture, so that the badge lies on top of it.
        const QString badge = QString::number(shotCount) + QStringLiteral(" shots");
        canvas.fillRect(QRectF(box.left() + 10, box.top() + 10, 52, 14), kPerfDark, 3.0);
        canvas.drawText(badge, boldTextStyle(7, Qt::white), QPointF(box.left() + 14, box.top() + 12));
    });
}

// Row 0 holds shots 0 to 4, row 1 shots 5 to 9, and so on; with 8 shots row 1 gets three cells.
// The flag picks what a cell shows: the decimal alone, or the whole score, starred for an inner
// ten, above the clock hour of the hit.
pdf::PdfElementPtr seriesCells(const training::Series& series, int row, bool decimals)
{
    QList<pdf::PdfRowItem> cells;
    for (qsizetype i = 5 * row; i < std::min<qsizetype>(series.shots.size(), 5 * row + 5); ++i) {
        const training::Shot& shot = series.shots[i];
        pdf::PdfElementPtr cell;
        if (decimals) {
            cell = perfText(oneDecimal(shot.decimalScore), false, 8, kPerfMuted, pdf::PdfTextAlign::center);
        } else {
            cell = pdf::pdfColumn({ perfText(QString::number(shot.score) + (shot.isInnerTen ? QStringLiteral("*") : QString()),
                                   true, 10, kPerfDark, pdf::PdfTextAlign::center),
                perfText(QString::number(solo::shotClockHour(shot.x, shot.y)) + QStringLiteral("'o"), true, 8, kPerfMuted,
                    pdf::PdfTextAlign::center) });
        }
        pdf::PdfBoxStyle style;
        // The fixed width keeps the columns of all rows in line, even when the last row is short.
        style.width = 35;
        // Centred in the cell, so that a shot's decimal stands under its score.
        style.alignment = pdf::PdfAlignment::topCenter();
        cells.append({ pdf::pdfBox(cell, style) });
    }
    return pdf::pdfRow(cells, 0.0, -1.0);
}

// Puts the target picture beside the lines: title and total, then the score rows, then, in decimal
// mode, the decimal rows as a second block. Both blocks come from seriesCells with the same split
// into rows, so a shot keeps its column in each.
pdf::PdfElementPtr buildSeriesCard(int number, const training::Series& series, bool useDecimal,
    const std::optional<QByteArray>& picture)
{
    const int count = static_cast<int>(series.shots.size());
    const pdf::PdfElementPtr target = paintedBlock(QSizeF(60, 60), [picture, count](pdf::PdfCanvas& canvas, const QRectF& box) {
        // As in the block of all shots, a picture that fails to draw falls back to a circle with
        // the count; the small badge is painted in both cases.
        if (!picture || !canvas.drawImage(*picture, box)) {
            canvas.fillCircle(box.center(), 29, Qt::white);
            canvas.strokeCircle(box.center(), 29, QColor(0xDC, 0x26, 0x26), 0.5);
            canvas.drawText(QString::number(count), boldTextStyle(10), box.center() - QPointF(4, 6));
        }
        canvas.strokeRect(box, kPerfBorder, 0.5);
        canvas.fillRect(QRectF(box.left() + 2, box.top() + 2, 14, 10), kPerfDark, 2.0);
        canvas.drawText(QString::number(count), boldTextStyle(6, Qt::white), QPointF(box.left() + 4, box.top() + 3));
    });
    QList<pdf::PdfElementPtr> lines { pdf::pdfRow({ { perfText(QStringLiteral("Series: ") + QString::number(number), true, 12), 1.0 },
        { perfText(QStringLiteral("Total: ") + seriesTotalText(series, useDecimal), true, 12, kPerfDark, pdf::PdfTextAlign::right) } }) };
    // Rounds up to rows of five: 12 shots give 16 / 5 = 3 rows, no shots give 4 / 5 = 0.
    const int rows = (count + 4) / 5;
    for (int row = 0; row < rows; ++row) {
        lines << seriesCells(series, row, false);
    }
    if (useDecimal) {
        lines << pdf::pdfSpace(0, 2);
        for (int row = 0; row < rows; ++row) {
            lines << seriesCells(series, row, true);
        }
    }
    return pdf::pdfRow({ { target }, { pdf::pdfColumn(lines, 1.0), 1.0 } }, 8.0, -1.0);
}

// In decimal mode the line reads like "612.3 - 60x", otherwise like "580 (612.3) - 60x". The x
// here counts shots, while in the series table it counts inner tens.
QString sessionScoreLine(bool useDecimal, double integerTotal, double decimalTotal, int shots)
{
    if (useDecimal) {
        return oneDecimal(decimalTotal) + QStringLiteral(" - ") + QString::number(shots) + QLatin1Char('x');
    }
    return wholeNumber(integerTotal) + QStringLiteral(" (") + oneDecimal(decimalTotal) + QStringLiteral(") - ")
        + QString::number(shots) + QLatin1Char('x');
}

// Stacks the total above two panels of equal width, shot data and group analysis. The shot count,
// tens and group figures are worked out from d.shots, while totals, average and inner tens are
// taken as given, so the list and those fields must describe the same session.
pdf::PdfElementPtr summaryColumn(const PerformancePageData& d)
{
    const int shots = static_cast<int>(d.shots.size());
    int tens = 0;
    for (const training::Shot& shot : d.shots) {
        // Counts a ten by the decimal score, whatever the scoring mode: 10.0 is in and 9.9 is out.
        tens += shot.decimalScore >= 10.0 ? 1 : 0;
    }
    const pdf::PdfElementPtr total = perfBox(pdf::pdfColumn({ pdf::pdfText(QStringLiteral("TOTAL SCORE"), tracked(boldTextStyle(12, Qt::white), 1.2), pdf::PdfTextAlign::center),
                                                       perfText(sessionScoreLine(d.useDecimal, d.integerTotal, d.decimalTotal, shots), true, 20,
                                                           Qt::white, pdf::PdfTextAlign::center),
                                                       perfText(QStringLiteral("Avg: ") + oneDecimal(d.average), false, 11, Qt::white,
                                                           pdf::PdfTextAlign::center) },
                                            2.0),
        QColor(0x37, 0x41, 0x51));
    const pdf::PdfElementPtr shotData = perfBox(
        pdf::pdfColumn({ pdf::pdfText(QStringLiteral("SHOT DATA"), tracked(boldTextStyle(10), 0.8)),
                      statRow(QStringLiteral("Shots"), QString::number(shots) + QLatin1Char('/') + QString::number(d.expectedShots),
                          QColor(0x3B, 0x82, 0xF6)),
                      statRow(QStringLiteral("Inner 10s"), QString::number(d.innerTens), QColor(0x10, 0xB9, 0x81)),
                      statRow(QStringLiteral("Tens"), QString::number(tens), QColor(0xF5, 0x9E, 0x0B)) },
            4.0),
        QColor(0xF9, 0xFA, 0xFB), kPerfBorder, 6.0);
    QList<pdf::PdfElementPtr> group { pdf::pdfText(QStringLiteral("GROUP ANALYSIS"), tracked(boldTextStyle(10), 0.8)) };
    // With no shots a note takes the place of the figures, and the group functions are not called
    // on an empty list.
    if (shots == 0) {
        group << perfBox(perfText(QStringLiteral("No shots fired\nfor analysis"), false, 9, kPerfDark, pdf::PdfTextAlign::center),
            QColor(0xFE, 0xF3, 0xC7));
    } else {
        const QPointF mpi = training::meanPointOfImpact(d.shots);
        QList<pdf::PdfElementPtr> lines { perfText(QStringLiteral("MPI (Mean Point of Impact)"), true, 8),
            perfText(QStringLiteral("X = ") + QString::number(mpi.x(), 'f', 2) + QStringLiteral("mm, Y = ")
                    + QString::number(mpi.y(), 'f', 2) + QStringLiteral("mm"),
                true, 9) };
        // A group size needs a distance between shots, so a single shot shows just its MPI and
        // mean radius.
        if (shots >= 2) {
            lines << statRow(QStringLiteral("Group Size"), oneDecimal(training::groupSizeMm(d.shots)) + QStringLiteral(" mm"),
                QColor(0xDC, 0x26, 0x26));
        }
        lines << statRow(QStringLiteral("Mean Radius"), oneDecimal(meanRadiusMm(d.shots)) + QStringLiteral(" mm"),
            QColor(0x7C, 0x3A, 0xED));
        group << perfBox(pdf::pdfColumn(lines, 2.0), QColor(0xEF, 0xF6, 0xFF), std::nullopt, 4.0);
    }
    const pdf::PdfElementPtr groupBox = perfBox(pdf::pdfColumn(group, 4.0), QColor(0xF9, 0xFA, 0xFB), kPerfBorder, 6.0);
    return pdf::pdfColumn({ total, pdf::pdfRow({ { shotData, 1.0 }, { groupBox, 1.0 } }, 8.0, -1.0) }, 8.0);
}

// Each series gives one row: picture, summary cell, then a cell per shot column. Without shots an
// element of no size takes the table's place, so the caller can put the result in its column
// without a check.
pdf::PdfElementPtr seriesTable(const SessionSummaryData& d)
{
    if (d.shots.isEmpty()) {
        return pdf::pdfSpace(0, 0);
    }
    const int columns = seriesTableShotColumns(d.series);
    const double side = seriesTablePictureSide(static_cast<int>(d.series.size()));
    QStringList headers { QStringLiteral("Target"), QStringLiteral("Series") };
    for (int j = 1; j <= columns; ++j) {
        headers << QString::number(j);
    }
    std::vector<std::vector<pdf::PdfCell>> rows;
    const int seriesCount = static_cast<int>(d.series.size());
    for (qsizetype r = 0; r < d.series.size(); ++r) {
        const training::Series& series = d.series[r];
        // The bounds check allows a picture list shorter than the series list. A missing picture
        // becomes blank space of the same size, which keeps the column's layout.
        const std::optional<QByteArray> picture = r < d.seriesPictures.size() ? d.seriesPictures[r] : std::nullopt;
        std::vector<pdf::PdfCell> row;
        row.emplace_back(picture ? pdf::pdfImage(*picture, side, side) : pdf::pdfSpace(side, side));
        int innerTens = 0;
        for (const training::Shot& shot : series.shots) {
            innerTens += shot.isInnerTen ? 1 : 0;
        }
        // Average and mark both start from this value, so they follow the scoring mode together.
        const double value = seriesValue(series, d.useDecimal);
        // Just the sign is used: above 0 gives green, below 0 red, and 0 the plain dark colour.
        // The page's legend repeats the same green and red for the best and the lowest series, so
        // the values must match there.
        const int mark = seriesMark(value, d.bestTotal, d.lowestTotal, seriesCount);
        const QColor totalColour = mark > 0 ? QColor(0x15, 0x80, 0x3D) : (mark < 0 ? QColor(0xB9, 0x1C, 0x1C) : kPerfDark);
        // A series without shots shows 0 instead of dividing by zero.
        const double average = series.shots.isEmpty() ? 0.0 : value / series.shots.size();
        // The number is the series' own index plus one, while the cards of the performance page
        // count by position in the list.
        row.emplace_back(pdf::pdfColumn({ perfText(QStringLiteral("Series ") + QString::number(series.index + 1), true, 9),
            perfText(seriesTotalText(series, d.useDecimal), true, 11, totalColour),
            perfText(QString::number(innerTens) + QStringLiteral("x  \u00B7  avg ") + oneDecimal(average), false, 7) }));
        for (int j = 0; j < columns; ++j) {
            // Shorter series are padded with empty cells, so that each row has as many cells as
            // there are headers.
            if (j >= series.shots.size()) {
                row.emplace_back(QString());
                continue;
            }
            const training::Shot& shot = series.shots[j];
            QList<pdf::PdfElementPtr> cell {
                perfText((d.useDecimal ? oneDecimal(shot.decimalScore) : QString::number(shot.score))
                        + (shot.isInnerTen ? QStringLiteral("*") : QString()),
                    true, 9, kPerfDark, pdf::PdfTextAlign::center),
                perfText(QString::number(solo::shotClockHour(shot.x, shot.y)) + QStringLiteral("'o"), false, 7, kPerfDark,
                    pdf::PdfTextAlign::center)
            };
            // The focus line needs both the session's flag and a value on the shot, since the
            // optional is read directly.
            if (d.hasHeadbandData && shot.focusLevel) {
                cell << perfText(QStringLiteral("F") + wholeNumber(*shot.focusLevel), false, 7, QColor(0x25, 0x63, 0xEB),
                    pdf::PdfTextAlign::center);
            }
            row.emplace_back(pdf::pdfColumn(cell));
        }
        rows.push_back(std::move(row));
    }
    pdf::PdfTableOptions options;
    // The 8 is the cell padding of 4 on both sides, here and in the cell height, so the largest
    // picture needs 72 + 8 = 80. A change of cellPadding has to reach both.
    options.columnWidths.insert(0, pdf::PdfColumnWidth::fixed(side + 8));
    options.columnWidths.insert(1, pdf::PdfColumnWidth::flex(1.9));
    // The shot columns get equal shares of the width, and the summary column 1.9 times the share
    // of one of them.
    for (int j = 0; j < columns; ++j) {
        options.columnWidths.insert(2 + j, pdf::PdfColumnWidth::flex(1.0));
    }
    options.cellHeight = side + 8;
    // The header row keeps its one line: only the rows hold pictures.
    options.headerHeight = 0.0;
    options.cellPadding = pdf::PdfEdgeInsets::all(4.0);
    options.cellAlignment = pdf::PdfAlignment::center();
    options.columnAlignments.insert(1, pdf::PdfAlignment::centerLeft());
    options.gridColour = kPerfBorder;
    options.gridWidth = 0.5;
    // Tints every other row; the remaining ones return no decoration.
    options.cellDecoration = [](int, const pdf::PdfCell&, int row) -> std::optional<pdf::PdfCellDecoration> {
        if (row % 2 == 0) {
            return pdf::PdfCellDecoration { QColor(0xF9, 0xFA, 0xFB), std::nullopt, 0.0 };
        }
        return std::nullopt;
    };
    return pdf::buildPdfTable(headers, std::move(rows), regularTextStyle(8), boldTextStyle(8, Qt::white), QColor(0x37, 0x41, 0x51),
        options);
}

} // namespace

// Decimal mode shows the decimal total alone; otherwise the whole total leads and the decimal one
// follows in brackets, as in "98 (104.5)".
QString seriesTotalText(const training::Series& series, bool useDecimal)
{
    if (useDecimal) {
        return oneDecimal(series.decimalTotalScore);
    }
    return QString::number(series.totalScore) + QStringLiteral(" (") + oneDecimal(series.decimalTotalScore) + QLatin1Char(')');
}

// Pictures shrink as series are added, which slows the growth of the table on a fixed page. With 8
// for padding a row is 80 high for up to four series, 70 for five, 60 for six and 52 from seven
// on. The rows of four to seven series thus take 320, 350, 360 and 364 units, and each further
// series adds 52.
double seriesTablePictureSide(int seriesCount)
{
    if (seriesCount <= 4) {
        return 72;
    }
    if (seriesCount == 5) {
        return 62;
    }
    return seriesCount == 6 ? 52 : 44;
}

int seriesTableShotColumns(const QList<training::Series>& series)
{
    // Starting at five gives short series, or an empty list, five columns; a single series of ten
    // shots widens the whole table to ten.
    qsizetype longest = 5;
    for (const training::Series& one : series) {
        longest = std::max(longest, one.shots.size());
    }
    return static_cast<int>(longest);
}

void addPerformancePage(pdf::PdfDocument& document, const PerformancePageData& d)
{
    QList<pdf::PdfRowItem> headerLeft;
    // The gap belongs to the logo, so without one the name starts at the left edge.
    if (d.logo) {
        headerLeft.append({ pdf::pdfImage(*d.logo, 40, 40) });
        headerLeft.append({ pdf::pdfSpace(10, 0) });
    }
    headerLeft.append({ pdf::pdfColumn({ perfText(QStringLiteral("TARVEX"), true, 18, Qt::white),
        perfText(QStringLiteral("Shooting Performance Report"), false, 10, Qt::white) }, 0.0, false) });
    const pdf::PdfElementPtr header = perfBox(
        pdf::pdfRow({ { pdf::pdfRow(headerLeft) },
            { pdf::pdfColumn({ perfText(d.playerName.toUpper(), true, 16, Qt::white, pdf::PdfTextAlign::right),
                  perfText(reportDateText(d.sessionDate) + QLatin1Char(' ') + reportTimeText(d.sessionDate), false, 10, Qt::white,
                      pdf::PdfTextAlign::right) }),
                1.0 } }),
        QColor(0x37, 0x41, 0x51));
    // The strip above the cards lists the totals in series order, through the same text function
    // the cards use, so the two agree.
    QStringList totals;
    for (const training::Series& series : d.series) {
        totals << seriesTotalText(series, d.useDecimal);
    }
    QList<pdf::PdfElementPtr> seriesColumn { perfBox(pdf::pdfRow({ { perfText(QStringLiteral("Series totals:"), true, 10) },
                                                          { perfText(totals.join(QStringLiteral("  ")), false, 9, kPerfDark, pdf::PdfTextAlign::right), 1.0 } }),
        QColor(0xF9, 0xFA, 0xFB), kPerfBorder) };
    for (qsizetype i = 0; i < d.series.size(); ++i) {
        // Cards are numbered by position from 1, and a series beyond the end of the picture list
        // gets the circle with its count.
        seriesColumn << pdf::pdfSpace(0, 15)
                     << buildSeriesCard(static_cast<int>(i + 1), d.series[i], d.useDecimal,
                            i < d.seriesPictures.size() ? d.seriesPictures[i] : std::nullopt);
    }
    const pdf::PdfElementPtr left
        = pdf::pdfColumn({ buildAllShotsBlock(d.allShotsPicture, static_cast<int>(d.shots.size())), summaryColumn(d) }, 10.0, false, 0.0);
    // The all-shots picture and summary get two parts of the width, the series cards three.
    const pdf::PdfElementPtr body = pdf::pdfColumn({ header, pdf::pdfSpace(0, 12), pdf::pdfRow({ { left, 2.0 }, { pdf::pdfColumn(seriesColumn), 3.0 } }, 12.0, -1.0) });
    const pdf::PdfElementPtr footer = pdf::pdfColumn({ pdf::pdfRule(0.5, kPerfBorder, 0.0, 4.0),
        pdf::pdfRow({ { perfText(QStringLiteral("Generated by Tarvex App"), false, 8), 1.0 },
            { perfText(publisherAddress(), true, 8, kPerfDark, pdf::PdfTextAlign::right) } }) });
    addFixedPage(document, kPerformanceMarginFirst, body, footer);
}

// Totals, tens, MPI and group figures come ready in d; the shots serve here for their number and,
// in the table, for the empty check. One total leads and the other goes in the line below it, so
// both are shown in either mode.
void addSessionSummaryPage(pdf::PdfDocument& document, const SessionSummaryData& d)
{
    const int shots = static_cast<int>(d.shots.size());
    // Outside decimal mode the main figure is rounded to a whole number; the decimal total is
    // passed on as it is.
    const double main = d.useDecimal ? d.decimalTotal : std::round(d.integerTotal);
    const pdf::PdfElementPtr score = totalScoreCard(d.durationText, scoreOutOfText(d.useDecimal, d.expectedShots, main, shots),
        d.useDecimal ? QStringLiteral("Integer: ") + wholeNumber(d.integerTotal) : QStringLiteral("Decimal: ") + oneDecimal(d.decimalTotal),
        { { oneDecimal(d.average), QStringLiteral("Avg") }, { QString::number(d.innerTens), QStringLiteral("Inner 10s") },
            { QString::number(d.tens), QStringLiteral("10s") },
            { shell::formatCountOfTotal(d.expectedShots, shots), QStringLiteral("Shots") } });
    const pdf::PdfElementPtr group = lightPanel(pdf::pdfColumn({ sectionTitle(QStringLiteral("Group analysis")),
        metricLine(QStringLiteral("MPI"),
            QStringLiteral("X ") + oneDecimal(d.mpi.x()) + QStringLiteral("mm   Y ") + oneDecimal(d.mpi.y()) + QStringLiteral("mm")),
        metricLine(QStringLiteral("Group size"), oneDecimal(d.groupSize) + QStringLiteral(" mm")),
        metricLine(QStringLiteral("Mean radius"), oneDecimal(d.meanRadius) + QStringLiteral(" mm")) }, 3.0));
    // A copy of the picture alone, so that the lambda need not hold the whole of d.
    const std::optional<QByteArray> all = d.allShotsPicture;
    const pdf::PdfElementPtr allShots = paintedBlock(QSizeF(190, 190), [all](pdf::PdfCanvas& canvas, const QRectF& box) {
        // Without a picture just the empty frame is drawn, with no circle or count as on the
        // performance page.
        if (all) {
            // The picture's corners follow the frame's rounded ones.
            canvas.clipTo(box, 8.0);
            canvas.drawImage(*all, box);
            // Ends the clip before the frame is stroked, so that the line along the clip's edge is
            // drawn in full.
            canvas.restore();
        }
        canvas.strokeRect(box, kPerfBorder, 0.5, 8.0);
    });
    QList<std::pair<std::optional<QColor>, QString>> legend;
    // Best and lowest say something only between two or more series, so a single one gets no
    // colour key.
    if (d.series.size() >= 2) {
        legend << std::pair<std::optional<QColor>, QString> { QColor(0x15, 0x80, 0x3D), QStringLiteral("best series") }
               << std::pair<std::optional<QColor>, QString> { QColor(0xB9, 0x1C, 0x1C), QStringLiteral("lowest series") };
    }
    legend << std::pair<std::optional<QColor>, QString> { kPerfDark, QStringLiteral("* inner ten") }
           << std::pair<std::optional<QColor>, QString> { kPerfMuted, QStringLiteral("n'o = clock position") };
    // An empty coach name is passed on as no value instead of an empty text.
    const pdf::PdfElementPtr body = pdf::pdfColumn({ reportHeaderCard(d.coachName.isEmpty() ? std::nullopt : std::optional<QString>(d.coachName),
                                               reportDateText(d.sessionDate) + QStringLiteral("  ") + reportTimeText(d.sessionDate),
                                               { d.eventTitle, d.club, d.modeLabel }, d.logo, d.playerName,
                                               QStringLiteral("Session Summary")),
        pdf::pdfSpace(0, 12),
        pdf::pdfRow({ { pdf::pdfColumn({ score, pdf::pdfSpace(0, 8), group }), 3.0 },
                   { pdf::pdfColumn({ sectionTitle(QStringLiteral("All shots")), pdf::pdfSpace(0, 4), allShots }, 0.0, false, 0.0), 2.0 } },
            12.0, -1.0),
        pdf::pdfSpace(0, 12), sectionTitle(QStringLiteral("Series")), pdf::pdfSpace(0, 4), seriesTable(d), pdf::pdfSpace(0, 6), legendRow(legend) });
    addFixedPage(document, kPerformanceMarginSecond, body, reportFooterLine(reportDateText(d.sessionDate)));
}

} // namespace tarvex::reports::session
