#pragma once

#include <QSizeF>
#include <QWidget>

#include <functional>

class QPainter;
class QScrollArea;

namespace tarvex::analysis
{

// A chart painter in a card 220 high that takes the available width. On a small window (shorter side
// under 600) a chart with more items than fit at 46 pixels each keeps that width and scrolls sideways.
class AnalysisChartCard : public QWidget
{
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter& painter, QSizeF size)>;

    explicit AnalysisChartCard(Paint paint, QWidget* parent = nullptr);
    AnalysisChartCard(Paint paint, int itemCount, QWidget* parent = nullptr);

    // The width the chart is drawn at.
    int chartWidth() const;
    bool scrolls() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitChart();

    int m_itemCount = 0;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_canvas = nullptr;
};

} // namespace tarvex::analysis
