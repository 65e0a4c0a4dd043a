#include "analysis/ui/analysis_chart_card.h"

#include <QPainter>

namespace tarvex::analysis
{

namespace
{

constexpr int kChartCardHeight = 220;

} // namespace

AnalysisChartCard::AnalysisChartCard(Paint paint, QWidget* parent)
    : QWidget(parent)
    , m_paint(std::move(paint))
{
    setObjectName(QStringLiteral("analysisChartCard"));
    setFixedHeight(kChartCardHeight);
    setMinimumWidth(120);
}

void AnalysisChartCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF6, 0xF8, 0xFA));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    if (m_paint) {
        m_paint(painter, QSizeF(size()));
    }
}

} // namespace tarvex::analysis
