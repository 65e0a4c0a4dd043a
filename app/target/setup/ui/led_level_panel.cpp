/*
 * Keeps one LED level and shows it as large figures, a slider position and a highlighted button.
 * The slider and the buttons both go through show, which stores the level and redraws the figures
 * and highlight, before levelApplied is emitted. A listener that asks for the level therefore
 * already gets the new one.
 */
#include "target/setup/ui/led_level_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::target
{

LedLevelPanel::LedLevelPanel(QList<LedLevelButton> buttons, int stepPercent, int startLevel, QWidget* parent)
    : QWidget(parent)
    , m_step(std::max(1, stepPercent))
    , m_level(std::clamp(startLevel, 0, 100))
    , m_figures(new QLabel(this))
    , m_slider(new QSlider(Qt::Horizontal, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_figures->setObjectName(QStringLiteral("ledLevelFigures"));
    m_figures->setAlignment(Qt::AlignCenter);
    // Large bold figures by the theme's rule: a plain font's size is lost to the application's body size.
    m_figures->setProperty("role", QStringLiteral("displaySmall"));
    layout->addWidget(m_figures);

    m_slider->setObjectName(QStringLiteral("ledLevelSlider"));
    // The slider counts steps, not percent: a step of 5 gives positions 0 to 20, and position 15
    // means 75 %.
    m_slider->setRange(0, 100 / m_step);
    m_slider->setValue(m_level / m_step);
    layout->addWidget(m_slider);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // Positions set by code are ignored here. Otherwise a button for 75 % with a step of 10
        // would move the slider to 7 and briefly show 70 %.
        if (m_slider->isSliderDown()) {
            show(value * m_step);
        }
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        show(m_slider->value() * m_step);
        Q_EMIT levelApplied(m_level);
    });

    auto* row = new QHBoxLayout;
    for (const LedLevelButton& entry : buttons) {
        auto* button = new QPushButton(QStringLiteral("%1\n%2%").arg(entry.name).arg(entry.level), this);
        button->setObjectName(QStringLiteral("ledLevel") + entry.name);
        button->setCheckable(true);
        const int level = entry.level;
        connect(button, &QPushButton::clicked, this, [this, level] {
            m_slider->setValue(level / m_step);
            // Shows the button's exact level, not the slider's rounded one. It also checks the
            // button again when a click on the chosen one has just unchecked it.
            show(level);
            Q_EMIT levelApplied(level);
        });
        row->addWidget(button);
        m_buttons.append({ button, level });
    }
    layout->addLayout(row);
    // Comes after the buttons exist, so that one matching the starting level is highlighted from
    // the beginning.
    show(m_level);
}

void LedLevelPanel::setControlsEnabled(bool enabled)
{
    m_slider->setEnabled(enabled);
    for (const auto& [button, level] : m_buttons) {
        button->setEnabled(enabled);
    }
}

void LedLevelPanel::show(int level)
{
    m_level = std::clamp(level, 0, 100);
    m_figures->setText(QStringLiteral("%1%").arg(m_level));
    m_slider->setToolTip(m_figures->text());
    for (const auto& [button, buttonLevel] : m_buttons) {
        // The highlight follows the level, whichever control set it; the theme draws a checked button as
        // any other, so the chosen one gets its own fill.
        button->setChecked(buttonLevel == m_level);
        button->setStyleSheet(buttonLevel == m_level ? QStringLiteral("QPushButton { background: #2E7D32; color: white; }")
                                                     : QString());
    }
}

} // namespace tarvex::target

#include "moc_led_level_panel.cpp"
