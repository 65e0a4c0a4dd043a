/*
 * Translates between a zoom factor and whole slider steps. User input leaves as signals, and the
 * owner is expected to answer with setZoom, which brings slider, chip and text into line. A flag
 * keeps setZoom from being reported back as a user's pick.
 */
#include "solo/views/compact_zoom_controls.h"

#include "solo/views/display_mode_rules.h"
#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace tarvex::solo
{

namespace
{

// 1 to 8 in 35 steps of 0.2.
constexpr int kSteps = 35;

} // namespace

CompactZoomControls::CompactZoomControls(QWidget* parent)
    : QWidget(parent)
    , m_auto(new QPushButton(QStringLiteral("Auto"), this))
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("compactZoomControls"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_auto->setObjectName(QStringLiteral("autoZoomChip"));
    m_auto->setCheckable(true);
    m_slider->setObjectName(QStringLiteral("zoomSlider"));
    styleZoomSlider(m_slider);
    m_slider->setRange(0, kSteps);
    m_slider->setMinimumWidth(70);
    m_text->setObjectName(QStringLiteral("zoomText"));
    styleLabel(m_text, 12, 600, soloColours::text);
    row->addWidget(m_auto);
    row->addWidget(m_slider, 1);
    row->addWidget(m_text);
    // clicked fires on a press by the user but not on setChecked, so setZoom can set the chip
    // without emitting this signal.
    connect(m_auto, &QPushButton::clicked, this, [this] { Q_EMIT autoZoomToggled(); });
    // Step 0 is 1.0, step 5 is 2.0 and step 35 is 8.0. The text does not follow by itself; it
    // changes with the next setZoom.
    connect(m_slider, &QSlider::valueChanged, this, [this](int step) {
        if (!m_updating) {
            Q_EMIT zoomPicked(1.0 + step * 0.2);
        }
    });
    setZoom(1.0, false);
}

void CompactZoomControls::setZoom(double zoom, bool autoZoom)
{
    // setValue emits valueChanged before it returns, so the flag must be set around the call.
    m_updating = true;
    const double shown = std::clamp(zoom, 1.0, 8.0);
    // Rounding is needed because 1.4 / 0.2 comes out just under 7 in binary, and a plain cast
    // would put zoom 2.4 on step 6. Values outside 1 to 8 stop at the slider's ends.
    m_slider->setValue(static_cast<int>(std::lround((shown - 1.0) / 0.2)));
    m_updating = false;
    m_auto->setChecked(autoZoom);
    m_auto->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border-radius: 9px; "
                                         "padding: 2px 8px; font-size: 11px; font-weight: 600; }")
                              .arg(autoZoom ? QStringLiteral("#0D1117") : QStringLiteral("#8B949E"),
                                  autoZoom ? QStringLiteral("#58A6FF") : QStringLiteral("#21262D")));
    m_text->setText(tarvex::solo::zoomText(zoom));
}

QString CompactZoomControls::zoomText() const
{
    return m_text->text();
}

} // namespace tarvex::solo

#include "moc_compact_zoom_controls.cpp"
