/*
 * Hosts a chart-drawing callback on a canvas inside a scroll area and decides whether the canvas
 * fits the card or runs wider and scrolls. The canvas is sized by hand in fitChart(), which both
 * the resize and the show event call. chartWidth() and scrolls() read the resulting canvas width,
 * so they describe the last fit.
 */
#include "analysis/ui/analysis_chart_card.h"

#include "shell/responsive_metrics.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace tarvex::analysis
{

namespace
{

constexpr int kChartCardHeight = 220;
constexpr int kPixelsPerItem = 46;

class ChartCardCanvas : public QWidget
{
public:
    ChartCardCanvas(AnalysisChartCard::Paint paint, QWidget* parent)
        : QWidget(parent)
        , m_paint(std::move(paint))
    {
        setObjectName(QStringLiteral("analysisChartCanvas"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xF6, 0xF8, 0xFA));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        // The callback receives the painter with no pen and the background brush still set, so it
        // must choose its own. An empty callback leaves just the background.
        if (m_paint) {
            m_paint(painter, QSizeF(size()));
        }
    }

private:
    AnalysisChartCard::Paint m_paint;
};

} // namespace

// An item count of 0 makes the wanted width 0, so a card built this way never scrolls.
AnalysisChartCard::AnalysisChartCard(Paint paint, QWidget* parent)
    : AnalysisChartCard(std::move(paint), 0, parent)
{
}

AnalysisChartCard::AnalysisChartCard(Paint paint, int itemCount, QWidget* parent)
    : QWidget(parent)
    , m_itemCount(itemCount)
{
    setObjectName(QStringLiteral("analysisChartCard"));
    setFixedHeight(kChartCardHeight);
    setMinimumWidth(120);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The area must not resize the canvas itself, or it would undo the width set in fitChart().
    m_scroll->setWidgetResizable(false);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_canvas = new ChartCardCanvas(std::move(paint), m_scroll);
    // A provisional size equal to the card's width, so scrolls() is false until the first fit.
    m_canvas->resize(width(), kChartCardHeight);
    m_scroll->setWidget(m_canvas);
    layout->addWidget(m_scroll);
}

int AnalysisChartCard::chartWidth() const
{
    return m_canvas->width();
}

bool AnalysisChartCard::scrolls() const
{
    return m_canvas->width() > width();
}

void AnalysisChartCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitChart();
}

void AnalysisChartCard::showEvent(QShowEvent* event)
{
    // Fits again on show because the result also depends on ResponsiveMetrics, not just on the
    // card's own width.
    QWidget::showEvent(event);
    fitChart();
}

void AnalysisChartCard::fitChart()
{
    const int available = width();
    const int wanted = m_itemCount * kPixelsPerItem;
    const bool small = shell::ResponsiveMetrics::of(this).shortestSide() < 600;
    // In a small window, 8 items want 368 pixels and scroll in a card 360 wide, while 7 want 322
    // and are stretched to 360. An exact fit does not scroll.
    const bool wide = small && wanted > available;
    m_scroll->setHorizontalScrollBarPolicy(wide ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The canvas gives up the bar's height; with the vertical bar off, the bottom of the chart
    // would otherwise be cut off.
    const int barHeight = wide ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_canvas->resize(wide ? wanted : available, kChartCardHeight - barHeight);
}

} // namespace tarvex::analysis

#include "moc_analysis_chart_card.cpp"
