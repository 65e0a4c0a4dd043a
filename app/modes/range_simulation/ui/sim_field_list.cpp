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
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const FieldStandingRow& row = ordered[i];
        const QString name = row.name.toHtmlEscaped();
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("simFieldRow_%1").arg(i + 1));
        label->setProperty("lane", row.lane);
        label->setTextFormat(Qt::RichText);
        label->setText(QStringLiteral("%1 %2%3 %4 %5 <span style='color:#8b949e'>%6</span>")
                           .arg(i + 1)
                           .arg(row.real ? QStringLiteral("\u25CF ") : QString(),
                               row.real ? QStringLiteral("<b>%1</b>").arg(name) : name, row.nation.toHtmlEscaped(),
                               standingScoreText(row.score, decimal))
                           .arg(row.shots));
        label->setStyleSheet(row.real ? QStringLiteral("QLabel { color: white; background: #1f2d3d; padding: 2px; }")
                                      : QStringLiteral("QLabel { color: white; padding: 2px; }"));
        m_rows->insertWidget(m_rows->count() - 1, label);
        label->show();
    }
}

} // namespace tarvex::simulation

#include "moc_sim_field_list.cpp"
