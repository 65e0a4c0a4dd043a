/*
 * Shows shots as scrolling rows between a fixed header and a block of summary figures. The
 * constructor builds everything from the inputs it keeps; later showShots can only append rows and
 * refresh the figures, and returns false with nothing changed when that is not enough. columns()
 * sets the header and buildRow repeats its widths, so the two must change together. Cells and
 * figures carry object names, through which rowTexts, isRowBold and summaryValue read back what is
 * shown.
 */
#include "solo/views/shot_table.h"

#include "shell/ui/readable_text.h"

#include "solo/views/direction_arrow.h"
#include "solo/views/panel_style.h"
#include "solo/views/shot_table_summary.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::solo
{

using training::Shot;

namespace
{

const QString kHeader = QStringLiteral("shotTableHeader");

} // namespace

// inputs is moved from in the initialiser list, so the body must read m_inputs instead. m_rows
// starts without a parent and gets its owner from the scroll area further down.
ShotTable::ShotTable(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_rows(new QWidget)
{
    setObjectName(QStringLiteral("shotTable"));
    // A QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#shotTable { background: #161B22; border: 1px solid #21262D; border-radius: 8px; }"));
    const double s = m_inputs.scale;
    // The focus column widens the table by its own 28: at scale 1 a regular table is 170 wide, or
    // 198 with focus.
    setFixedWidth(qRound(s * (m_inputs.compact ? 140 : 170) + (m_inputs.showFocus ? s * 28 : 0)));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(kHeader);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(2, 2, 2, 2);
    for (const Column& c : columns()) {
        QLabel* label = styledLabel(c.header, 11 * s, 600, soloColours::text, header);
        label->setFixedWidth(qRound(c.width * s));
        label->setAlignment(Qt::AlignCenter);
        headerRow->addWidget(label);
        // A stretch follows each label and spreads the spare width evenly between the columns. The
        // one after the last label is taken out below, so the outer columns sit at the edges;
        // takeAt hands over the item, hence the delete.
        headerRow->addStretch();
    }
    delete headerRow->takeAt(headerRow->count() - 1);
    column->addWidget(header);

    auto* rowsLayout = new QVBoxLayout(m_rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    for (int i = 0; i < m_inputs.shots.size(); ++i) {
        rowsLayout->addWidget(buildRow(i, m_rows));
    }
    // This stretch keeps a few rows at the top instead of spreading them over the height.
    // showShots relies on it being the last item of the layout.
    rowsLayout->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("shotTableRows"));
    // The scroll area takes ownership of m_rows here.
    scroll->setWidget(m_rows);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea { background: transparent; } QScrollBar:vertical { width: 4px; "
                       "background: transparent; } "
                       "QScrollBar::handle:vertical { background: #30363D; border-radius: 2px; } "
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"));
    m_rows->setStyleSheet(QStringLiteral("background: transparent;"));
    column->addWidget(scroll, 1);

    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #21262D;"));
    column->addWidget(divider);

    // The figures under the rows leave recovery's stand-ins out, with their focus levels.
    QList<Shot> counted;
    // Kept index for index with counted, so a skipped shot also drops its focus level and later
    // levels stay with their own shots.
    QList<std::optional<double>> countedFocus;
    for (qsizetype i = 0; i < m_inputs.shots.size(); ++i) {
        if (!m_inputs.shots[i].isPlaceholder()) {
            counted.append(m_inputs.shots[i]);
            // focusLevels may be shorter than shots; a shot beyond its end gets an empty level.
            countedFocus.append(i < m_inputs.focusLevels.size() ? m_inputs.focusLevels[i] : std::nullopt);
        }
    }
    for (const ShotTableSummaryRow& row :
        shotTableSummary(counted, m_inputs.spreadMode, m_inputs.compact, m_inputs.showFocus, countedFocus)) {
        auto* line = new QWidget(this);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(4, 1, 4, 1);
        layout->addWidget(styledLabel(row.label, 11 * s, 500, soloColours::text, line));
        layout->addStretch();
        // The object name is the label without spaces, which summaryValue rebuilds in the same way
        // to find the figure.
        QLabel* value = styledLabel(row.value, 11 * s, 600, soloColours::text, line,
            QStringLiteral("summary_") + QString(row.label).remove(QLatin1Char(' ')));
        layout->addWidget(value);
        column->addWidget(line);
        // Labels and value widgets are stored in step, so that showShots can check the summary's
        // layout and then update the figures by index.
        m_summaryLabels.append(row.label);
        m_summaryValues.append(value);
    }
}

// Appends in place only if the new list extends the shown one. A shorter, equally long or altered
// list returns false, as do spread mode and the focus column. All checks come before the first
// change, so after false the table still shows its former shots.
bool ShotTable::showShots(const QList<Shot>& shots)
{
    // The spread column of every row follows the whole group; focus levels come with new inputs.
    const qsizetype shown = m_inputs.shots.size();
    if (m_inputs.spreadMode || m_inputs.showFocus || shots.size() <= shown
        || shots.mid(0, shown) != m_inputs.shots) {
        return false;
    }
    const QList<ShotTableSummaryRow> summary = shotTableSummary(
        shots, m_inputs.spreadMode, m_inputs.compact, m_inputs.showFocus, m_inputs.focusLevels);
    if (summary.size() != m_summaryLabels.size()) {
        return false;
    }
    // The figures are updated by position, so every label must match in the same order; otherwise
    // a value would land beside the wrong caption.
    for (qsizetype i = 0; i < summary.size(); ++i) {
        if (summary[i].label != m_summaryLabels[i]) {
            return false;
        }
    }
    // Must come before the loop, because buildRow reads the shot from m_inputs by index. shown
    // still holds the old count, so only new rows are built: from 3 shots to 5 it adds rows 3 and
    // 4.
    m_inputs.shots = shots;
    auto* rowsLayout = static_cast<QVBoxLayout*>(m_rows->layout());
    for (qsizetype i = shown; i < shots.size(); ++i) {
        QWidget* row = buildRow(static_cast<int>(i), m_rows);
        // Before the closing stretch.
        rowsLayout->insertWidget(rowsLayout->count() - 1, row);
        // A child added to a parent that is already visible stays hidden until it is shown.
        row->show();
    }
    for (qsizetype i = 0; i < summary.size(); ++i) {
        // Unchanged figures are skipped to spare them a needless update.
        if (m_summaryValues[i]->text() != summary[i].value) {
            m_summaryValues[i]->setText(summary[i].value);
        }
    }
    return true;
}

// The order and widths here must match the cells buildRow adds, or the headers no longer stand
// above their values. Widths are unscaled; callers multiply them by the scale.
QList<ShotTable::Column> ShotTable::columns() const
{
    QList<Column> list { { QStringLiteral("No."), 28 } };
    if (m_inputs.spreadMode) {
        list.append({ QStringLiteral("Spread"), 60 });
    } else {
        list.append({ QStringLiteral("Dec"), 32 });
        list.append({ QStringLiteral("Int"), 28 });
    }
    list.append({ QStringLiteral("Dir"), 24 });
    if (m_inputs.showFocus) {
        list.append({ QStringLiteral("Fo"), 28 });
    }
    return list;
}

QStringList ShotTable::columnHeaders() const
{
    QStringList headers;
    for (const Column& c : columns()) {
        headers.append(c.header);
    }
    return headers;
}

int ShotTable::rowCount() const
{
    return static_cast<int>(m_inputs.shots.size());
}

// Reads the shot at i from m_inputs, so i must be a valid index there. The row is named after the
// zero-based index, while its first cell shows i + 1.
QWidget* ShotTable::buildRow(int i, QWidget* parent)
{
    const double s = m_inputs.scale;
    const Shot& shot = m_inputs.shots[i];
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("shotTableRow_%1").arg(i));
    row->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one row, so its border and background do not spread to the labels
    // inside. Odd indexes get the lighter stripe, and an appended row continues the pattern.
    row->setStyleSheet(
        QStringLiteral("#shotTableRow_%1 { background: %2; border-bottom: 1px solid #21262D; }")
            .arg(i)
            .arg(i % 2 == 1 ? QStringLiteral("#21262D") : QStringLiteral("#161B22")));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 2, 2, 2);
    // Each cell brings its own trailing stretch, as in the header, which keeps both layouts in
    // line.
    const auto cell
        = [&](const QString& text, double width, int weight, const QColor& colour, const QString& name) {
              QLabel* label = styledLabel(text, 11 * s, weight, colour, row, name);
              label->setFixedWidth(qRound(width * s));
              label->setAlignment(Qt::AlignCenter);
              layout->addWidget(label);
              layout->addStretch();
          };
    cell(QStringLiteral("#%1").arg(i + 1), 28, 600, soloColours::text, QStringLiteral("cellNo"));
    if (shot.isPlaceholder()) {
        // A shot lost before recovery: its place is kept, its value unknown.
        const QString none = QStringLiteral("—");
        if (m_inputs.spreadMode) {
            cell(none, 60, 500, soloColours::muted, QStringLiteral("cellSpread"));
        } else {
            cell(none, 32, 500, soloColours::muted, QStringLiteral("cellDec"));
            cell(none, 28, 500, soloColours::muted, QStringLiteral("cellInt"));
        }
    } else if (m_inputs.spreadMode) {
        cell(runningSpreadText(m_inputs.shots, i), 60, 500, soloColours::text, QStringLiteral("cellSpread"));
    } else {
        // The weight goes by the unrounded score: 10.16 prints as 10.2 but stays at 500. isRowBold
        // reads this weight back from the label.
        cell(QString::number(shot.decimalScore, 'f', 1), 32, shot.decimalScore >= 10.2 ? 700 : 500,
            soloColours::text, QStringLiteral("cellDec"));
        // Small figures: a lighter grey than the muted one reads on the striped rows.
        cell(QString::number(shot.score), 28, 500,
            shell::readableInkOn(soloColours::muted, shell::palette::border), QStringLiteral("cellInt"));
    }
    QColor arrowColour = soloColours::muted;
    arrowColour.setAlpha(204);
    auto* arrow = new DirectionArrow(shot.x, shot.y, 14 * s, arrowColour, row);
    arrow->setObjectName(QStringLiteral("cellDir"));
    // The arrow sits centred in a holder as wide as the Dir column, since the arrow itself is
    // smaller: 14 against 24 before scaling.
    auto* holder = new QWidget(row);
    holder->setFixedWidth(qRound(24 * s));
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(arrow, 0, Qt::AlignCenter);
    layout->addWidget(holder);
    layout->addStretch();
    if (m_inputs.showFocus) {
        // A missing level and one that is empty both end up as a muted dash. A present level is
        // rounded to a whole number, so 72.5 shows as 73.
        const std::optional<double> focus
            = i < m_inputs.focusLevels.size() ? m_inputs.focusLevels[i] : std::nullopt;
        cell(focus ? QString::number(std::lround(*focus)) : QStringLiteral("-"), 28, 600,
            focus ? soloColours::text : soloColours::muted, QStringLiteral("cellFo"));
    }
    // Removes the stretch after the last cell, whichever column that is, to match the header.
    delete layout->takeAt(layout->count() - 1);
    return row;
}

QStringList ShotTable::rowTexts(int row) const
{
    QStringList texts;
    // Names are matched whole, so row 1 does not find row 10. An index without a row gives an
    // empty list.
    auto* widget = m_rows->findChild<QWidget*>(QStringLiteral("shotTableRow_%1").arg(row));
    if (widget == nullptr) {
        return texts;
    }
    // The texts come in this fixed order, and cells the current mode lacks are skipped, so
    // positions in the result depend on the mode. The direction arrow has no text and is left out.
    for (const char* name : { "cellNo", "cellSpread", "cellDec", "cellInt", "cellFo" }) {
        if (auto* label = widget->findChild<QLabel*>(QString::fromLatin1(name))) {
            texts.append(label->text());
        }
    }
    return texts;
}

bool ShotTable::isRowBold(int row) const
{
    auto* widget = m_rows->findChild<QWidget*>(QStringLiteral("shotTableRow_%1").arg(row));
    // In spread mode there is no cellDec, so the result is false, as it is for an unknown row. A
    // row of dashes has the cell, but at weight 500, and is not bold either.
    auto* label = widget ? widget->findChild<QLabel*>(QStringLiteral("cellDec")) : nullptr;
    return label != nullptr && label->font().weight() >= QFont::Bold;
}

QString ShotTable::summaryValue(const QString& label) const
{
    auto* value = findChild<QLabel*>(QStringLiteral("summary_") + QString(label).remove(QLatin1Char(' ')));
    // An unknown label gives an empty string.
    return value ? value->text() : QString();
}

} // namespace tarvex::solo

#include "moc_shot_table.cpp"
