#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

namespace tarvex::target
{

// One level button of an LED control: its name and level in percent.
struct LedLevelButton {
    QString name;
    int level = 0;
};

// The current LED level in large figures, a slider in steps of stepPercent and a row of level
// buttons. Dragging shows the level only; releasing the slider or pressing a button applies it.
class LedLevelPanel : public QWidget
{
    Q_OBJECT

public:
    LedLevelPanel(QList<LedLevelButton> buttons, int stepPercent, int startLevel, QWidget* parent = nullptr);

    int level() const { return m_level; }
    QSlider* slider() const { return m_slider; }
    // The slider and the buttons; the figures stay.
    void setControlsEnabled(bool enabled);

Q_SIGNALS:
    void levelApplied(int level);

private:
    void show(int level);

    int m_step;
    int m_level;
    QLabel* m_figures;
    QSlider* m_slider;
    QList<QPair<QPushButton*, int>> m_buttons;
};

} // namespace tarvex::target
