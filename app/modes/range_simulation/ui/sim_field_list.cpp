/*
 * Shows the field as a column of rich text labels, one per standing row, sorted by fieldOrder on
 * each call. A label belongs to a position and not to a lane: when the order changes, the labels
 * stay where they are and take over the text, style and lane property of the shooter now at that
 * place. The layout ends in a stretch item, so the number of rows is always the layout's count
 * minus one.
 */
#include "modes/range_simulation/ui/sim_field_list.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::simulation
{

SimFieldList::SimFieldList(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("simFieldList"));
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    m_rows->addStretch(1);
}

void SimFieldList::showRows(const QList<FieldStandingRow>& rows, bool decimal)
{
    const QList<FieldStandingRow> ordered = fieldOrder(rows);
    // The rows stay and only what changed is set again: building 51 styled labels on every redraw
    // was most of the live screen's time.
    while (m_rows->count() - 1 > ordered.size()) {
        // The last item is the stretch, so count - 2 is the lowest row. takeAt only detaches the
        // item, so widget and item are both deleted here. Going from 5 rows to 3 removes the
        // fifth, then the fourth.
        QLayoutItem* item = m_rows->takeAt(m_rows->count() - 2);
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const FieldStandingRow& row = ordered[i];
        // Positions past the existing rows give null, and a new label is then inserted just before
        // the stretch.
        auto* label = i < m_rows->count() - 1 ? qobject_cast<QLabel*>(m_rows->itemAt(static_cast<int>(i))->widget()) : nullptr;
        if (label == nullptr) {
            label = new QLabel(this);
            label->setObjectName(QStringLiteral("simFieldRow_%1").arg(i + 1));
            label->setTextFormat(Qt::RichText);
            m_rows->insertWidget(m_rows->count() - 1, label);
            label->show();
        }
        label->setProperty("lane", row.lane);
        // The label renders rich text, so a name holding < or & must be escaped to appear as
        // written.
        const QString name = row.name.toHtmlEscaped();
        const QString text = QStringLiteral("%1 %2%3 %4 %5 <span style='color:#8b949e'>%6</span>")
                                 .arg(i + 1)
                                 .arg(row.real ? QStringLiteral("\u25CF ") : QString(),
                                     row.real ? QStringLiteral("<b>%1</b>").arg(name) : name, row.nation.toHtmlEscaped(),
                                     standingScoreText(row.score, decimal))
                                 .arg(row.shots);
        if (label->text() != text) {
            label->setText(text);
        }
        const QString style = row.real ? QStringLiteral("QLabel { color: white; background: #1f2d3d; padding: 2px; }")
                                       : QStringLiteral("QLabel { color: white; padding: 2px; }");
        if (label->styleSheet() != style) {
            label->setStyleSheet(style);
        }
    }
}

} // namespace tarvex::simulation

#include "moc_sim_field_list.cpp"
