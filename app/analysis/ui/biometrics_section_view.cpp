/*
 * Turns a loaded biometric trend into one section: a table of sessions, then a chart or a short
 * sentence for each measure that has values, then cards for the latest verdicts. Table and charts
 * each sort a copy of the rows, newest first for the one and oldest first for the others, so the
 * trend itself stays as it came. Rows without biometric content give a null pointer, even if
 * verdicts are there, and the caller must check for it. Otherwise the section comes back without a
 * parent, and the caller has to give it one or delete it.
 */
#include "analysis/ui/biometrics_section_view.h"

#include "analysis/biometric_trend_chart.h"
#include "analysis/ui/analysis_chart_card.h"
#include "analysis/ui/analysis_section_views.h"
#include "platform/decimal_text.h"
#include "shell/ui/dark_palette.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/side_scroll_area.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::analysis
{

namespace
{

// A limit for the table alone: of 25 sessions it lists the 20 newest, while the charts are handed
// all 25.
constexpr int kBiometricTableRows = 20;
const QColor kVerdictGreen(0x3F, 0xB9, 0x50);

// Keeps a measured zero apart from a missing value: 0 reads "0", no value reads "-".
QString wholeOrDash(const std::optional<double>& value)
{
    return value ? fixedDecimalText(*value, 0) : QStringLiteral("-");
}

QWidget* biometricsTable(QList<BiometricTrendPoint> rows, QWidget* parent)
{
    // The sort has to come before the cut at kBiometricTableRows, or the rows left out would not
    // be the oldest. Sessions with equal starts keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(),
        [](const BiometricTrendPoint& a, const BiometricTrendPoint& b) { return a.sessionStart > b.sessionStart; });
    auto* scroll = new shell::SideScrollArea(parent);
    scroll->setObjectName(QStringLiteral("biometricsTableScroll"));
    auto* table = new QWidget(scroll);
    table->setObjectName(QStringLiteral("biometricsTable"));
    table->setStyleSheet(QStringLiteral("#biometricsTable { background: transparent; }"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setHorizontalSpacing(16);
    // Row 0 of the grid is the header, so session r sits in grid row r + 1 and the newest
    // session's date is named "bioCell_1_0".
    const auto cell = [table, grid](int row, int column, const QString& text, const QColor& colour, bool bold,
                          bool italic) {
        auto* label = analysisText(text, QStringLiteral("bioCell_%1_%2").arg(row).arg(column), colour, 10, bold, table);
        // A cell keeps its text on one line, and the table becomes wider than its view instead of
        // taller.
        label->setWordWrap(false);
        QFont font = label->font();
        font.setItalic(italic);
        label->setFont(font);
        grid->addWidget(label, row, column);
    };
    const QStringList header { QStringLiteral("Session"), QStringLiteral("Avg Focus"), QStringLiteral("Avg BPM"),
        QStringLiteral("HRV"), QStringLiteral("EMG Consistency") };
    for (int c = 0; c < header.size(); ++c) {
        cell(0, c, header[c], shell::darkPalette.mutedText, true, false);
    }
    const QLocale english(QLocale::English);
    const QColor grey = shell::darkPalette.mutedText;
    for (int r = 0; r < std::min<int>(int(rows.size()), kBiometricTableRows); ++r) {
        const BiometricTrendPoint& row = rows[r];
        // The start is in seconds since the epoch and is turned into local time, so the day is
        // that of this machine's time zone: a start at 23:30 UTC shows the next day in a zone two
        // hours ahead.
        const QDate day = QDateTime::fromSecsSinceEpoch(row.sessionStart).date();
        cell(r + 1, 0, english.toString(day, QStringLiteral("MMM d")), shell::darkPalette.text, false, false);
        cell(r + 1, 1, wholeOrDash(row.avgFocus), grey, false, false);
        cell(r + 1, 2, wholeOrDash(row.heartRateBpm), grey, false, false);
        // HRV is the one column that puts a missing value into words, in italics, so it does not
        // go through wholeOrDash.
        if (row.hrvMs) {
            cell(r + 1, 3, fixedDecimalText(*row.hrvMs, 0), grey, false, false);
        } else {
            cell(r + 1, 3, QStringLiteral("Collecting"), grey, false, true);
        }
        cell(r + 1, 4, wholeOrDash(row.triggerConsistency), grey, false, false);
    }
    scroll->setRow(table);
    return scroll;
}

// Painted, so that the sign takes the verdict's green or grey: the eye and hand emoji kept their own colours.
shell::KitIcon verdictSign(ShotReleaseFactor factor)
{
    switch (factor) {
    case ShotReleaseFactor::blinkTiming:
        return shell::KitIcon::eyeWide;
    case ShotReleaseFactor::cardiacPhase:
        return shell::KitIcon::heart;
    case ShotReleaseFactor::emgSmoothness:
        break;
    }
    // Reached for emgSmoothness, and for a value outside the enum.
    return shell::KitIcon::touch;
}

QWidget* verdictCard(const ShotReleaseVerdict& verdict, int index, QWidget* parent)
{
    // An unsupported verdict is grey throughout, in sign, border and sentence, and gets no line
    // with means below. A supported one uses the green for sign and box but keeps its sentence in
    // the normal text colour.
    const QColor tint = verdict.supported ? kVerdictGreen : shell::darkPalette.mutedText;
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("verdictCard%1").arg(index));
    card->setAttribute(Qt::WA_StyledBackground);
    // The index in the selector must match the one in the object name above, or the card loses its
    // box. The alpha of 30 out of 255 leaves about 12 % of the tint: green becomes rgba(63, 185,
    // 80, 30) inside a full #3fb950 border.
    card->setStyleSheet(QStringLiteral("#verdictCard%1 { background: rgba(%2, %3, %4, 30); border: 1px solid %5;"
                                       " border-radius: 8px; }")
                            .arg(index)
                            .arg(tint.red())
                            .arg(tint.green())
                            .arg(tint.blue())
                            .arg(tint.name()));
    auto* row = new QHBoxLayout(card);
    auto* sign = new QLabel(card);
    sign->setObjectName(QStringLiteral("verdictIcon"));
    sign->setPixmap(shell::kitIcon(verdictSign(verdict.factor), tint, 18).pixmap(18, 18));
    row->addWidget(sign);
    auto* lines = new QVBoxLayout;
    auto* sentence = analysisText(
        verdict.sentence, QStringLiteral("verdictSentence"), verdict.supported ? shell::darkPalette.text : tint, 10,
        false, card);
    sentence->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lines->addWidget(sentence);
    if (verdict.supported) {
        // The three texts go in through one arg call, so a percent sign in the label cannot be
        // taken for a placeholder. Means of 9.84 and 9.52 begin the line with "9.8 vs 9.5 avg".
        auto* detail = analysisText(QStringLiteral("%1 vs %2 avg (%3)")
                                        .arg(fixedDecimalText(verdict.favouredMean, 1),
                                            fixedDecimalText(verdict.otherMean, 1), verdict.otherLabel),
            QStringLiteral("verdictDetail"), shell::darkPalette.mutedText, 9, false, card);
        detail->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QFont italic = detail->font();
        italic.setItalic(true);
        detail->setFont(italic);
        lines->addWidget(detail);
    }
    row->addLayout(lines, 1);
    return card;
}

} // namespace

QWidget* biometricsSectionView(const BiometricTrend& trend)
{
    // Tested before the box is made, so there is nothing to delete on this way out.
    if (!hasBiometricContent(trend.rows)) {
        return nullptr;
    }
    auto* box = new QWidget;
    QVBoxLayout* column = sectionBody(box, QStringLiteral("biometricsSection"));
    addChartTitle(column, QStringLiteral("Session Biometrics"));
    column->addWidget(biometricsTable(trend.rows, box));

    QList<BiometricTrendPoint> oldestFirst = trend.rows;
    std::stable_sort(oldestFirst.begin(), oldestFirst.end(),
        [](const BiometricTrendPoint& a, const BiometricTrendPoint& b) { return a.sessionStart < b.sessionStart; });
    const QList<QPair<BiometricTrendSeries, QString>> measures {
        { BiometricTrendSeries::focus, QStringLiteral("Focus Trend") },
        { BiometricTrendSeries::bpm, QStringLiteral("Heart Rate Trend (BPM)") },
        { BiometricTrendSeries::hrv, QStringLiteral("HRV Trend (ms)") },
        { BiometricTrendSeries::emgConsistency, QStringLiteral("Trigger Consistency Trend") },
    };
    for (const auto& [series, title] : measures) {
        // A plain copy for the lambdas below: C++17 does not let a lambda capture a structured
        // binding.
        const BiometricTrendSeries measure = series;
        // Asked before the title is added, so a measure that no session has leaves neither a title
        // nor a sentence behind.
        const bool present = std::any_of(oldestFirst.cbegin(), oldestFirst.cend(),
            [measure](const BiometricTrendPoint& row) { return trendValue(row, measure).has_value(); });
        if (!present) {
            continue;
        }
        addChartTitle(column, title);
        // Counts values, not rows: of five sessions with HRV in one, the count is 1 and the
        // sentence appears; with HRV in two, the chart is drawn.
        const qsizetype sessions = std::count_if(oldestFirst.cbegin(), oldestFirst.cend(),
            [measure](const BiometricTrendPoint& row) { return trendValue(row, measure).has_value(); });
        if (sessions < 2) {
            // The chart draws nothing below two values: a blank box would not say why.
            column->addWidget(analysisText(QStringLiteral("One session has this measure so far; a trend needs two."),
                QStringLiteral("biometricTrendNeedsTwo"), shell::darkPalette.mutedText, 10, false, box));
            continue;
        }
        // The chart gets the rows without this measure too, and the card is told the number of
        // rows, not of values: eight sessions with three values pass 8.
        const BiometricTrendChart chart(oldestFirst, measure);
        column->addWidget(new AnalysisChartCard(
            [chart](QPainter& painter, QSizeF size) { chart.paint(painter, size); }, int(oldestFirst.size()), box));
    }

    // A bundle may be there with no verdicts in it; the title is then left out as well.
    if (trend.bundle && !trend.bundle->verdicts.isEmpty()) {
        addChartTitle(column,
            trend.dateLabel ? QStringLiteral("Latest Session Verdicts (%1)").arg(*trend.dateLabel)
                            : QStringLiteral("Latest Session Verdicts"));
        // The position in the list gives each card a name of its own within the section, and with
        // it a style rule that does not touch the others.
        for (qsizetype i = 0; i < trend.bundle->verdicts.size(); ++i) {
            column->addWidget(verdictCard(trend.bundle->verdicts[i], int(i), box));
        }
    }
    return box;
}

} // namespace tarvex::analysis
