#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

class QLabel;

namespace tarvex::solo
{

// The floating pill that cycles normal, focus and fullscreen. A tap cycles; a
// drag moves it (the owner places it from the reported steps).
class DisplayModeButton : public QWidget
{
    Q_OBJECT

public:
    explicit DisplayModeButton(QWidget* parent = nullptr);

    void setMode(bool focusMode, bool fullscreenMode);
    QString label() const;

    // A tap, as a finger would make it.
    void tap();

Q_SIGNALS:
    void tapped();
    void dragged(QPointF delta);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_label;
    std::optional<QPointF> m_pressAt;
    QPointF m_last;
    bool m_moved = false;
};

} // namespace tarvex::solo
