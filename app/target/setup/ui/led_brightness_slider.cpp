/*
 * Shows a slider that snaps to steps of five percent beside a label with its value. Each change is
 * rounded and shown at once, while the callback given to the constructor runs only when the handle
 * is let go.
 */
#include "target/setup/ui/led_brightness_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include <cmath>

namespace tarvex::target
{

namespace
{

constexpr int kSliderStepPercent = 5;
constexpr int kSliderStartLevel = 75;

} // namespace

LedBrightnessSlider::LedBrightnessSlider(
    std::function<void(int level)> onLevel, bool enabled, QWidget* parent)
    : QWidget(parent)
    , m_onLevel(std::move(onLevel))
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_value(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_slider->setObjectName(QStringLiteral("ledBrightnessSlider"));
    m_slider->setRange(0, 100);
    m_slider->setSingleStep(kSliderStepPercent);
    m_slider->setPageStep(kSliderStepPercent);
    // Set before the signals are connected, so no handler runs for it and the label text is set by
    // hand below.
    m_slider->setValue(kSliderStartLevel);
    m_value->setObjectName(QStringLiteral("ledBrightnessSliderValue"));
    m_value->setText(QStringLiteral("%1%").arg(kSliderStartLevel));
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_value);
    // The slider moves in twentieths; what it reports is the value rounded to one.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        const int stepped
            = static_cast<int>(std::lround(double(value) / kSliderStepPercent)) * kSliderStepPercent;
        // setValue calls this handler again with the rounded value, which then updates the label;
        // returning keeps the outer call from writing the unrounded one. 73 becomes 75 and 72
        // becomes 70, and a multiple of five ends the recursion.
        if (stepped != value) {
            m_slider->setValue(stepped);
            return;
        }
        m_value->setText(QStringLiteral("%1%").arg(value));
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        // Calling an empty std::function would throw, so a slider without a callback is allowed.
        if (m_onLevel) {
            m_onLevel(level());
        }
    });
    setEnabled(enabled);
}

int LedBrightnessSlider::level() const
{
    return m_slider->value();
}

} // namespace tarvex::target

#include "moc_led_brightness_slider.cpp"
