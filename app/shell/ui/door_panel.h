#pragma once

#include "shell/ui/door_definition.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace tarvex::shell
{

class AnimatedValue;
class AnimationClock;
class FrameTicker;

// The panel of one door: its illustration on the ambient clock, the product
// name, badge, title, tags, targets line and the ENTER label. It draws
// everything itself so that the chooser can scale and fade it as one piece.
class DoorPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kDetailsMinHeight = 260;
    static constexpr qint64 kGlowMs = 180;

    DoorPanel(DoorSpec door, AnimationClock* ambient, FrameTicker* ticker, bool hovered, bool showEnter,
        QWidget* parent = nullptr);
    ~DoorPanel() override;

    const DoorSpec& door() const { return m_spec; }
    bool isHovered() const { return m_hovered; }
    bool showsEnter() const { return m_showEnter; }
    // Tags and the targets line need some height.
    bool showsDetails() const;
    double scale() const { return m_scale; }
    double opacity() const { return m_opacity; }
    double glow() const;

    void setHovered(bool hovered);
    void setShowEnter(bool show);
    // Draws the panel at size() / scale, enlarged by scale, at the given opacity.
    void setPresentation(double scale, double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onAmbient(double phase);
    void paintPanel(QPainter& painter, const QSizeF& size) const;

    DoorSpec m_spec;
    QPointer<AnimationClock> m_ambient;
    AnimatedValue* m_glow;
    std::unique_ptr<DoorIllustration> m_illustration;
    bool m_hovered;
    bool m_showEnter;
    double m_scale = 1.0;
    double m_opacity = 1.0;
};

} // namespace tarvex::shell
