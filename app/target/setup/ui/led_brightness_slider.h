#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QSlider;

namespace tarvex::target
{

// A compact LED slider in 5 % steps that starts at 75 and reports the level, 0 to 100, when it is
// released; dragging only moves the shown value.
class LedBrightnessSlider : public QWidget
{
    Q_OBJECT

public:
    LedBrightnessSlider(std::function<void(int level)> onLevel, bool enabled, QWidget* parent = nullptr);

    int level() const;
    QSlider* slider() const { return m_slider; }
    QLabel* valueLabel() const { return m_value; }

private:
    std::function<void(int)> m_onLevel;
    QSlider* m_slider;
    QLabel* m_value;
};

} // namespace tarvex::target
