#pragma once

#include <QWidget>

class QLabel;

namespace tarvex::target
{

// The small dark label with a magnifier that shows a view's zoom ("2.5x").
class ZoomBadge : public QWidget
{
    Q_OBJECT

public:
    explicit ZoomBadge(QWidget* parent = nullptr);

    void setZoom(double zoom);
    QString text() const;

    // Centred on the square's width, its centre 16 units above the bottom edge.
    void placeIn(const QRectF& square);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_text;
};

} // namespace tarvex::target
