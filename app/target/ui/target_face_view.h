#pragma once

#include "target/ui/faces/target_painter.h"

#include <QWidget>

#include <memory>

namespace tarvex::target
{

// Hosts a face painter and an optional layer over it, drawn at the widget's
// size. A new painter repaints only when it differs from the one shown.
class TargetFaceView : public QWidget
{
    Q_OBJECT

public:
    explicit TargetFaceView(QWidget* parent = nullptr);

    void setPainter(std::unique_ptr<TargetPainter> painter);
    void setOverlayPainter(std::unique_ptr<TargetPainter> painter);

    const TargetPainter* painter() const { return m_painter.get(); }
    const TargetPainter* overlayPainter() const { return m_overlay.get(); }
    // How often a new painter asked for a repaint.
    int repaintRequests() const { return m_repaintRequests; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void replace(std::unique_ptr<TargetPainter>& slot, std::unique_ptr<TargetPainter> painter);

    std::unique_ptr<TargetPainter> m_painter;
    std::unique_ptr<TargetPainter> m_overlay;
    int m_repaintRequests = 0;
};

} // namespace tarvex::target
