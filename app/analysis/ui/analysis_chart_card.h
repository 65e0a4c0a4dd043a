#pragma once

#include <QSizeF>
#include <QWidget>

#include <functional>

class QPainter;

namespace tarvex::analysis
{

// A chart painter in a card 220 high that takes the available width.
class AnalysisChartCard : public QWidget
{
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter& painter, QSizeF size)>;

    explicit AnalysisChartCard(Paint paint, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Paint m_paint;
};

} // namespace tarvex::analysis
