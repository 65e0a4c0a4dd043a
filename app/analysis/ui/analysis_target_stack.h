#pragma once

#include "training/event_type.h"

#include <QList>
#include <QSizeF>
#include <QWidget>

#include <functional>

class QPainter;

namespace tarvex::analysis
{

// Painters drawn on top of each other in one square, centred in a strip as high as the square.
class AnalysisTargetStack : public QWidget
{
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter& painter, QSizeF size)>;

    explicit AnalysisTargetStack(QList<Paint> layers, int side = 220, QWidget* parent = nullptr);

    // The face of the event without shots, for the overlays that are laid over it at zoom 1.
    static Paint targetFace(training::EventType event);
    QRect square() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Paint> m_layers;
    int m_side;
};

} // namespace tarvex::analysis
