#pragma once

#include "target/ui/zoom_pan_surface.h"

#include <memory>

namespace tarvex::target
{

class TargetPainter;

// One page of the target display: a face and an optional layer over it, in a
// viewer of its own (1x to 5x) that is independent of the face zoom. A page
// without a face says its series is not available.
class TargetPageView : public ZoomPanSurface
{
    Q_OBJECT

public:
    explicit TargetPageView(QWidget* parent = nullptr);
    ~TargetPageView() override;

    // A new key is a new face: the viewer starts over.
    void setKey(const QString& key);
    QString key() const { return objectName(); }

    void setPainters(std::unique_ptr<TargetPainter> face, std::unique_ptr<TargetPainter> overlay);
    void showUnavailable();

    const TargetPainter* facePainter() const { return m_face.get(); }
    const TargetPainter* overlayPainter() const { return m_overlay.get(); }
    bool isUnavailable() const { return !m_face; }

Q_SIGNALS:
    void doubleTapped();
    // -1: towards the previous page, +1: towards the next.
    void swiped(int direction);

protected:
    void paintContent(QPainter& painter, double side) override;
    void onDoubleTap() override { Q_EMIT doubleTapped(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<TargetPainter> m_face;
    std::unique_ptr<TargetPainter> m_overlay;
    QPointF m_pressAt;
};

} // namespace tarvex::target
