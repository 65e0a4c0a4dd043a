/*
 * Builds a framed card with a bold heading over a two-column grid, which callers then fill from
 * the top one row at a time. The grid and a running row count are kept between calls, so rows
 * appear in the order they are added.
 */
#include "reports/match_report/ui/report_section_card.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvex::match_report
{

ReportSectionCard::ReportSectionCard(const QString& title, bool dark, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("reportSection_") + title);
    setFrameShape(QFrame::StyledPanel);
    // The rule names this one card because QLabel is itself a QFrame: a bare QFrame rule would
    // paint the labels inside as well. The object name must therefore be set first.
    setStyleSheet(dark
            ? QStringLiteral("QFrame#%1 { background: #1B2130; border-radius: 10px; }").arg(objectName())
            : QStringLiteral("QFrame#%1 { background: #FFFFFF; border-radius: 10px; }").arg(objectName()));
    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    column->addWidget(heading);
    m_rows = new QGridLayout;
    column->addLayout(m_rows);
    column->addStretch(1);
}

QLabel* ReportSectionCard::addRow(const QString& label, const QString& value, const QString& secondary)
{
    auto* name = new QLabel(label, this);
    m_rows->addWidget(name, m_count, 0);
    auto* values = new QVBoxLayout;
    values->setSpacing(0);
    auto* shown = new QLabel(value, this);
    shown->setObjectName(QStringLiteral("reportValue_") + label);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    values->addWidget(shown);
    if (!secondary.isEmpty()) {
        auto* second = new QLabel(secondary, this);
        second->setObjectName(QStringLiteral("reportSecondary_") + label);
        second->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values->addWidget(second);
    }
    m_rows->addLayout(values, m_count, 1);
    // Both cells of a row use the same index, so the count moves on only after both are placed.
    ++m_count;
    return shown;
}

} // namespace tarvex::match_report

#include "moc_report_section_card.cpp"
