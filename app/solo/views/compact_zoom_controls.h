#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

namespace tarvex::solo
{

// The zoom controls in their compact form: an "Auto" chip, a slider over 1 to
// 8 in steps of 0.2 and the zoom as text.
class CompactZoomControls : public QWidget
{
    Q_OBJECT

public:
    explicit CompactZoomControls(QWidget* parent = nullptr);

    void setZoom(double zoom, bool autoZoom);
    QString zoomText() const;
    QSlider* slider() const { return m_slider; }

Q_SIGNALS:
    void autoZoomToggled();
    void zoomPicked(double zoom);

private:
    QPushButton* m_auto;
    QSlider* m_slider;
    QLabel* m_text;
    bool m_updating = false;
};

} // namespace tarvex::solo
