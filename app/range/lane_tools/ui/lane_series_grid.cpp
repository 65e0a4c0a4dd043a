/*
 * Draws a lane's sighting shots and series as rows of small labels. Each showLane call derives a
 * fresh model from the lane state, discards the widgets of the previous call and builds the rows
 * anew, so no label is updated in place. addRow lays out one row, and the colours come from the
 * cell's mark together with the blue or green of its kind.
 */
#include "range/lane_tools/ui/lane_series_grid.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

// Both colours are put into style sheets as text and also parsed by QColor in cellStyle, so they
// must stay in a form that both understand, such as #RRGGBB.
const QString kSighterBlue = QStringLiteral("#58A6FF");
const QString kMatchGreen = QStringLiteral("#3FB950");

QString cellStyle(SeriesCellMark mark, const QString& kind)
{
    switch (mark) {
    case SeriesCellMark::last:
        // A factor of 250 divides the brightness by 2.5: the green's strongest component, 185,
        // drops to about 74. The fill is thus a dim shade of its own border, and white text stands
        // out on it.
        return QStringLiteral("background: %1; border: 2px solid %2; color: white; font-weight: bold;")
            .arg(QColor(kind).darker(250).name(), kind);
    case SeriesCellMark::ten:
        return QStringLiteral("background: %1; border: 1px solid %2; color: %2; font-weight: bold;")
            .arg(QColor(kind).darker(400).name(), kind);
    case SeriesCellMark::plain:
        return QStringLiteral("background: #161B22; border: 1px solid #21262D; color: white;");
    case SeriesCellMark::empty:
        break;
    }
    // The empty places are read as the shots are: how many are left shows in them.
    return QStringLiteral("background: #0D1117; border: 1px solid #21262D; color: #8B949E;");
}

QLabel* gridLabel(const QString& objectName, const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    // The shared tail is appended to the caller's style, so that style has to end with a semicolon
    // or its last property would run into this one.
    label->setStyleSheet(style + QStringLiteral(" border-radius: 3px; padding: 1px 2px;"));
    return label;
}

} // namespace

LaneSeriesGrid::LaneSeriesGrid(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("laneSeriesGrid"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
}

void LaneSeriesGrid::showLane(const LaneState& lane)
{
    m_model = seriesGridModel(lane);
    auto* column = static_cast<QVBoxLayout*>(layout());
    // takeAt hands over the item, and the item does not own its widget, so both are deleted.
    // Deleting a frame takes its inner grid and labels with it, while the outer column layout
    // stays for the new rows.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!m_model.sighterRows.isEmpty()) {
        auto* block = new QFrame(this);
        block->setObjectName(QStringLiteral("seriesGridSighters"));
        block->setStyleSheet(
            QStringLiteral("#seriesGridSighters { background: #0D1A2A; border-radius: 6px; }"));
        auto* grid = new QGridLayout(block);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setSpacing(2);
        // All sighting rows share one grid, which keeps their columns aligned. Each series below
        // gets a frame of its own instead, so the current one can be outlined.
        for (int i = 0; i < m_model.sighterRows.size(); ++i) {
            addRow(grid, i, m_model.sighterRows[i], true);
        }
        column->addWidget(block);
        auto* divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color: #30363D;"));
        column->addWidget(divider);
    }
    for (const SeriesGridRow& row : std::as_const(m_model.seriesRows)) {
        auto* line = new QFrame(this);
        line->setObjectName(
            row.current ? QStringLiteral("seriesGridCurrent") : QStringLiteral("seriesGridRow"));
        line->setStyleSheet(row.current
                ? QStringLiteral(
                    "#seriesGridCurrent { background: #12261A; border: 1px solid %1; border-radius: 6px; }")
                      .arg(kMatchGreen)
                : QStringLiteral("#seriesGridRow { background: #0D1117; border-radius: 6px; }"));
        auto* grid = new QGridLayout(line);
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setSpacing(2);
        addRow(grid, 0, row, false);
        column->addWidget(line);
    }
}

void LaneSeriesGrid::addRow(QGridLayout* grid, int row, const SeriesGridRow& cells, bool sighter)
{
    const QString kind = sighter ? kSighterBlue : kMatchGreen;
    const QString labelStyle = sighter ? QStringLiteral("color: %1; font-weight: bold;").arg(kSighterBlue)
        : cells.current                ? QStringLiteral("color: %1; font-weight: bold;").arg(kMatchGreen)
                                       : QStringLiteral("color: #8B949E;");
    // The label starts as a child of this widget, but adding it to the grid moves it into the
    // frame that carries the grid. That is why showLane only has to delete the frames.
    grid->addWidget(gridLabel(QStringLiteral("seriesGridLabel"), cells.label, labelStyle, this), row, 0);
    for (int i = 0; i < cells.cells.size(); ++i) {
        const SeriesGridCell& cell = cells.cells[i];
        QLabel* shown
            = gridLabel(QStringLiteral("seriesGridCell"), cell.text, cellStyle(cell.mark, kind), this);
        shown->setProperty("mark", static_cast<int>(cell.mark));
        grid->addWidget(shown, row, i + 1);
    }
    if (cells.total.isEmpty()) {
        return;
    }
    QString totalStyle = QStringLiteral("background: #161B22; color: white; font-weight: bold;");
    if (sighter) {
        totalStyle = QStringLiteral("background: #0D2440; color: %1; font-weight: bold;").arg(kSighterBlue);
    } else if (cells.current) {
        totalStyle = QStringLiteral("background: #12331F; color: %1; font-weight: bold;").arg(kMatchGreen);
    }
    // The total follows the last cell: with ten cells the label is in column 0, the shots in 1 to
    // 10 and the total in 11.
    grid->addWidget(gridLabel(QStringLiteral("seriesGridTotal"), cells.total, totalStyle, this), row,
        static_cast<int>(cells.cells.size()) + 1);
}

} // namespace tarvex::range

#include "moc_lane_series_grid.cpp"
