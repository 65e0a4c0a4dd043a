/*
 * Lays out two kinds of read-only table from values worked out beforehand: a pattern card with a
 * count bar per bin, and a grid with one line per shot. Both views build their whole widget tree
 * in the constructor and keep no copy of the data, so changed data needs a new view. Their text
 * goes through tableText and tableStyle, which keeps sizes and column widths in step, and
 * PatternBar paints the bars.
 */
#include "biometrics/ui/analysis/pattern_table_view.h"

#include "shell/ui/side_scroll_area.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::biometrics
{

namespace
{

// A width of zero or less leaves the label to the layout. The header and the bin lines of a
// pattern table are separate layouts, so they line up because both pass the same number for the
// same column: 88, 30, 46 and 74.
QLabel* tableText(const QString& text, const QString& style, QWidget* parent, int width = -1)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(style);
    if (width > 0) {
        // The column's width, or the text's own where a larger caption size needs more.
        label->setMinimumWidth(width);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }
    return label;
}

QString tableStyle(const char* colour, double size, bool bold, bool italic)
{
    return QStringLiteral("color: %1; font-size: %2px;%3%4")
        .arg(QLatin1String(colour))
        .arg(std::max(1, qRound(size)))
        .arg(bold ? QStringLiteral(" font-weight: bold;") : QString())
        .arg(italic ? QStringLiteral(" font-style: italic;") : QString());
}

} // namespace

// The share is a fraction of the widget's width. It is clamped to 0 to 1, so a bar can't be drawn
// past the end of its cell.
PatternBar::PatternBar(double share, bool greyed, QWidget* parent)
    : QWidget(parent)
    , m_share(std::clamp(share, 0.0, 1.0))
    , m_greyed(greyed)
{
    setObjectName(QStringLiteral("patternBar"));
    setMinimumHeight(7);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PatternBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = m_greyed ? QColor(0x9E, 0x9E, 0x9E) : QColor(0x8B, 0x87, 0xF7);
    colour.setAlphaF(m_greyed ? 0.35 : 0.75);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The bar is 7 high and centred: in a widget 17 high it starts at y 5. With a width of 200 and
    // a share of 0.25 it is 50 long. The corner radius of 3.5 is half the height, which makes
    // round ends.
    const QRectF bar(0, (height() - 7) / 2.0, width() * m_share, 7);
    painter.drawRoundedRect(bar, 3.5, 3.5);
}

PatternTableView::PatternTableView(const PatternTableCard& card, double captionFontSize, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("patternTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* description = tableText(card.description, tableStyle("#9E9E9E", captionFontSize, false, false), this);
    description->setObjectName(QStringLiteral("patternDescription"));
    description->setWordWrap(true);
    column->addWidget(description);

    const QString headerStyle = tableStyle("#9E9E9E", 0.85 * captionFontSize, true, false);
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    // The first column keeps its width; a header longer than it ("Above session low") takes a second line.
    QLabel* labelHeader = tableText(card.labelHeader, headerStyle, this);
    labelHeader->setFixedWidth(88);
    labelHeader->setWordWrap(true);
    header->addWidget(labelHeader);
    header->addWidget(tableText(QStringLiteral("Shots"), headerStyle, this, 30));
    // Takes the place of the bar and its two 10-pixel gaps in the lines below, so the headers to
    // its right stay over their columns.
    header->addStretch(1);
    if (card.extraHeader) {
        header->addWidget(tableText(*card.extraHeader, headerStyle, this, 46));
    }
    header->addWidget(tableText(card.averageHeader, headerStyle, this, 74));
    column->addLayout(header);

    // Starts at 1, not 0, because the bars divide by it: a card whose counts are all zero gets
    // empty bars. The fullest bin fills its cell, and with a maximum of 12 a bin of 3 shots gets
    // 0.25.
    int maxCount = 1;
    for (const PatternTableRow& row : card.rows) {
        maxCount = std::max(maxCount, row.count);
    }
    for (const PatternTableRow& row : card.rows) {
        const QString style = row.greyed ? tableStyle("#9E9E9E", captionFontSize, false, true)
                                         : tableStyle("white", captionFontSize, false, false);
        auto* line = new QWidget(this);
        line->setObjectName(QStringLiteral("patternRow"));
        line->setProperty("rowLabel", row.label);
        line->setProperty("greyed", row.greyed);
        auto* cells = new QHBoxLayout(line);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(0);
        cells->addWidget(tableText(row.label, style, line, 88));
        cells->addWidget(tableText(QString::number(row.count), style, line, 30));
        cells->addSpacing(10);
        // The bar is the one stretching cell of the line, so it absorbs the width that the fixed
        // text columns leave.
        cells->addWidget(new PatternBar(double(row.count) / maxCount, row.greyed, line), 1);
        cells->addSpacing(10);
        // The header makes this column by card.extraHeader and a line by its own value. A card
        // that has the column needs both, or the bar of a line without a value grows into the
        // space.
        if (row.extraValue) {
            cells->addWidget(tableText(*row.extraValue, style, line, 46));
        }
        auto* average = tableText(row.averageText, style, line, 74);
        average->setObjectName(QStringLiteral("patternAverage"));
        cells->addWidget(average);
        column->addWidget(line);
        if (!row.shotsText.isEmpty()) {
            auto* shots = tableText(row.shotsText, tableStyle("#9E9E9E", 0.82 * captionFontSize, false, false), this);
            shots->setObjectName(QStringLiteral("patternShots"));
            shots->setWordWrap(true);
            // The indent equals the label column, so the shot list starts under the counts.
            shots->setContentsMargins(88, 0, 0, 0);
            column->addWidget(shots);
        }
    }
    for (const QString& note : card.notes) {
        auto* text = tableText(note, tableStyle("#9E9E9E", 0.85 * captionFontSize, false, true), this);
        text->setObjectName(QStringLiteral("patternNote"));
        text->setWordWrap(true);
        column->addWidget(text);
    }
}

EveryShotTableView::EveryShotTableView(const ShotMeasureTable& rows, const ScoringKind& display,
    double captionFontSize, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("everyShotTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* description = tableText(QStringLiteral(
        "The same data as the tables above, one row per shot instead of one row per bin, and the exact "
        "measurements rather than the bins they fell in. Blink: seconds from your last blink to the break. "
        "Rest: seconds before the next shot, with the alpha held across it. Focus dev: points from your own "
        "session median, signed. HR: bpm above your quietest point. Beat: milliseconds from your last "
        "detected heartbeat. \"n/a\" means the measure ran and could not read that shot."),
        tableStyle("#9E9E9E", captionFontSize, false, false), this);
    description->setWordWrap(true);
    column->addWidget(description);

    // Holds measure indexes, not positions. If measures 0 and 3 are visible, measure 3 is at
    // position 1 and goes into grid column 3, after the shot number and the score.
    const QList<int> visible = visibleMeasureColumns(rows);
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("everyShotGrid"));
    // The 88 covers the first two columns, 26 and 62, and each visible measure adds 72. Three
    // measures make 304 pixels, whatever the width of the panel.
    table->setFixedWidth(88 + 72 * static_cast<int>(visible.size()));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    grid->setColumnMinimumWidth(0, 26);
    grid->setColumnMinimumWidth(1, 62);
    const QString headerStyle = tableStyle("#9E9E9E", 0.85 * captionFontSize, true, false);
    const QString bodyStyle = tableStyle("white", 0.85 * captionFontSize, false, false);
    grid->addWidget(tableText(QStringLiteral("Shot"), headerStyle, table), 0, 0);
    grid->addWidget(tableText(display.isPistol ? QStringLiteral("Score (dec)") : QStringLiteral("Score"), headerStyle, table), 0, 1);
    for (qsizetype c = 0; c < visible.size(); ++c) {
        grid->addWidget(tableText(measureColumnHeader(visible[c]), headerStyle, table), 0, 2 + int(c));
    }
    auto* divider = new QFrame(table);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #333;"));
    // The divider fills grid row 1 across all columns, which is why the shots start at row 2.
    grid->addWidget(divider, 1, 0, 1, 2 + int(visible.size()));
    int line = 2;
    for (const ShotMeasureRow& row : rows) {
        grid->addWidget(tableText(QString::number(row.shotNumber), bodyStyle, table), line, 0);
        grid->addWidget(tableText(everyShotScoreText(display, row), bodyStyle, table), line, 1);
        for (qsizetype c = 0; c < visible.size(); ++c) {
            const MeasureCell& cell = measureCellAt(row, visible[c]);
            // A dash marks a measure that didn't run; "n/a" marks one that ran but couldn't read
            // this shot, as the description above the table tells the reader.
            const QString text = cell.state == MeasureCell::State::notRun ? QStringLiteral("-")
                : cell.state == MeasureCell::State::unreadable            ? QStringLiteral("n/a")
                                                                          : cell.text;
            auto* label = tableText(text, bodyStyle, table);
            // Named by the measure's index rather than its grid column, so a cell keeps its name
            // when other measures are hidden.
            label->setObjectName(QStringLiteral("everyShotCell_%1_%2").arg(row.shotNumber).arg(visible[c]));
            grid->addWidget(label, line, 2 + int(c));
        }
        ++line;
    }
    auto* scroll = new shell::SideScrollArea(this);
    scroll->setObjectName(QStringLiteral("everyShotTableScroll"));
    // The table keeps its own width; wider than the panel, it scrolls. Its cells lie on the card.
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    scroll->setWidgetResizable(false);
    scroll->setRow(table);
    column->addWidget(scroll);
}

} // namespace tarvex::biometrics

#include "moc_pattern_table_view.cpp"
