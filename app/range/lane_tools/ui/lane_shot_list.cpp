/*
 * Draws a lane's shots as rows of labels in a column and rebuilds the whole column on every
 * update. showShots turns the two shot lists into a model, empties the column and refills it from
 * that model: shot rows, then the line for hidden shots, then the summary. The model stays stored
 * afterwards, so rowTexts and moreText answer from the same data the labels were made from.
 */
#include "range/lane_tools/ui/lane_shot_list.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::range
{

namespace
{

QLabel* shotCell(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(style);
    return label;
}

} // namespace

LaneShotList::LaneShotList(QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("laneShotList"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(4);
}

void LaneShotList::showShots(
    const ShotList& matchShots, const ShotList& sightingShots, bool useDecimal, int rowLimit)
{
    // Stored before drawing because moreText, called further down, reads the hidden count from
    // m_model.
    m_model = laneShotListModel(matchShots, sightingShots, useDecimal, rowLimit);
    // takeAt hands over the item, so the item and its widget are both freed here. Only
    // item->widget() is deleted, which is why the rows and the summary each sit in a container
    // widget: deleting it takes its grid and cells along. Pointers to earlier labels are invalid
    // after this loop.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_model.rows.isEmpty()) {
        m_column->addWidget(
            shotCell(QStringLiteral("No shots yet"), QStringLiteral("color: #8B949E;"), this));
        return;
    }
    auto* rows = new QWidget(this);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < m_model.rows.size(); ++i) {
        const LaneShotRow& row = m_model.rows[i];
        const QString colour
            = row.sighter ? QStringLiteral("color: #58A6FF;") : QStringLiteral("color: white;");
        grid->addWidget(shotCell(row.number, colour, rows), i, 0);
        // colour ends in a semicolon so that another declaration can follow it: "color: white;
        // font-weight: bold;".
        grid->addWidget(
            shotCell(row.decimalScore, colour + QStringLiteral(" font-weight: bold;"), rows), i, 1);
        grid->addWidget(shotCell(row.integerScore, QStringLiteral("color: #8B949E;"), rows), i, 2);
        grid->addWidget(shotCell(row.direction, QStringLiteral("color: #8B949E;"), rows), i, 3);
    }
    m_column->addWidget(rows);
    if (m_model.hidden > 0) {
        QLabel* more = shotCell(moreText(), QStringLiteral("color: #8B949E;"), this);
        more->setObjectName(QStringLiteral("laneShotListMore"));
        m_column->addWidget(more);
    }
    if (!m_model.summary.isEmpty()) {
        auto* summary = new QWidget(this);
        summary->setObjectName(QStringLiteral("laneShotSummary"));
        auto* form = new QGridLayout(summary);
        form->setContentsMargins(0, 6, 0, 0);
        for (int i = 0; i < m_model.summary.size(); ++i) {
            form->addWidget(
                shotCell(m_model.summary[i].label, QStringLiteral("color: #8B949E;"), summary), i, 0);
            form->addWidget(shotCell(m_model.summary[i].value, QStringLiteral("color: white;"), summary), i,
                1, Qt::AlignRight);
        }
        m_column->addWidget(summary);
    }
}

QStringList LaneShotList::rowTexts(int row) const
{
    // With three rows, 0 to 2 are valid; any other index gives an empty list.
    if (row < 0 || row >= m_model.rows.size()) {
        return {};
    }
    const LaneShotRow& shot = m_model.rows[row];
    return { shot.number, shot.decimalScore, shot.integerScore, shot.direction };
}

QString LaneShotList::moreText() const
{
    return m_model.hidden > 0 ? QStringLiteral("+ %1 more shots").arg(m_model.hidden) : QString();
}

} // namespace tarvex::range

#include "moc_lane_shot_list.cpp"
