#pragma once

#include <QPainter>
#include <QWidget>

#include <optional>
#include <utility>

namespace tarvex::biometrics
{

// Shows one painter value; a new painter is drawn only when its repaint test asks for it.
template <typename Painter> class PainterView : public QWidget
{
public:
    explicit PainterView(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

    // Whether the new painter asked for a repaint.
    bool setPainter(Painter painter)
    {
        const bool repaint = !m_painter || painter.shouldRepaint(*m_painter);
        m_painter.emplace(std::move(painter));
        if (repaint) {
            update();
        }
        return repaint;
    }

    const std::optional<Painter>& painter() const { return m_painter; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_painter) {
            return;
        }
        QPainter p(this);
        m_painter->paint(p, QSizeF(size()));
    }

private:
    std::optional<Painter> m_painter;
};

} // namespace tarvex::biometrics
