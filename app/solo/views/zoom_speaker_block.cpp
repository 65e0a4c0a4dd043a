/*
 * Builds a row with a zoom slider, its label, an automatic-zoom button and, once attached, a
 * speaker control. State goes in through setInputs, which the constructor also calls for its
 * starting look. The user's actions come out as the signals autoZoomToggled and zoomPicked. The
 * block does not apply a click to its own look: the button colour and the label change at the next
 * setInputs. m_updating separates slider moves made by the code from those made by the user.
 */
#include "solo/views/zoom_speaker_block.h"

#include "audio/announcement_service.h"
#include "audio/ui/announcement_settings_menu.h"
#include "solo/views/panel_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvex::solo
{

namespace
{

// 1 to 8 in 35 steps of 0.2.
constexpr int kZoomBlockSteps = 35;

} // namespace

QString zoomLabel(double zoom, bool autoZoom)
{
    if (!autoZoom) {
        return QStringLiteral("Zoom:");
    }
    // Whole values above 5 are not caught here, so 6.0 reads "Zoom: 6.0x" while 5.0 reads "Zoom:".
    for (int whole = 1; whole <= 5; ++whole) {
        if (std::abs(zoom - whole) <= 0.01) {
            return QStringLiteral("Zoom:");
        }
    }
    return QStringLiteral("Zoom: %1x").arg(zoom, 0, 'f', 1);
}

bool isNarrowZoomBlock(QSizeF window)
{
    // Both limits are exclusive: 1100 by 600 still gets the full block, 1099 by 700 and 1200 by
    // 599 get the narrow one.
    return std::min(window.width(), window.height()) < 600 || window.width() < 1100;
}

ZoomSpeakerBlock::ZoomSpeakerBlock(QWidget* parent)
    : QWidget(parent)
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_label(new QLabel(this))
    , m_auto(new QPushButton(QStringLiteral("\u2194"), this))
    , m_autoCaption(new QLabel(QStringLiteral("Auto"), this))
    , m_divider(new QWidget(this))
{
    setObjectName(QStringLiteral("zoomSpeakerBlock"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto* zoomColumn = new QVBoxLayout;
    zoomColumn->setSpacing(0);
    auto* sliderRow = new QHBoxLayout;
    auto* icon = new QLabel(QStringLiteral("+"), this);
    styleLabel(icon, 16, 700, soloColours::text);
    m_slider->setObjectName(QStringLiteral("zoomSlider"));
    styleZoomSlider(m_slider);
    // Set before the signal is connected and before setInputs places the handle, since QSlider
    // clamps a value to its current range.
    m_slider->setRange(0, kZoomBlockSteps);
    m_slider->setMinimumWidth(70);
    sliderRow->addWidget(icon);
    sliderRow->addWidget(m_slider, 1);
    zoomColumn->addLayout(sliderRow);
    m_label->setObjectName(QStringLiteral("zoomLabel"));
    styleLabel(m_label, 11, 500, soloColours::muted);
    zoomColumn->addWidget(m_label);
    row->addLayout(zoomColumn, 1);

    auto* autoColumn = new QVBoxLayout;
    autoColumn->setSpacing(0);
    m_auto->setObjectName(QStringLiteral("autoZoomButton"));
    m_auto->setToolTip(QStringLiteral("Auto"));
    m_auto->setCursor(Qt::PointingHandCursor);
    m_autoCaption->setObjectName(QStringLiteral("autoZoomCaption"));
    m_autoCaption->setAlignment(Qt::AlignCenter);
    styleLabel(m_autoCaption, 10, 500, soloColours::text);
    autoColumn->addWidget(m_auto, 0, Qt::AlignCenter);
    autoColumn->addWidget(m_autoCaption);
    row->addLayout(autoColumn);

    m_divider->setObjectName(QStringLiteral("zoomSpeakerDivider"));
    m_divider->setFixedWidth(1);
    m_divider->setAttribute(Qt::WA_StyledBackground);
    m_divider->setStyleSheet(QStringLiteral("background: #21262D;"));
    row->addWidget(m_divider);

    // The signal carries no state; the receiver decides the new mode and hands it back through
    // setInputs.
    connect(m_auto, &QPushButton::clicked, this, [this] { Q_EMIT autoZoomToggled(); });
    connect(m_slider, &QSlider::valueChanged, this, [this](int step) {
        if (!m_updating) {
            // Inverse of the mapping in setInputs: step 0 is 1.0, step 10 is 3.0 and step 35 is
            // 8.0.
            Q_EMIT zoomPicked(1.0 + step * 0.2);
        }
    });
    // No speaker is attached yet, so the announcer flag and the empty voice preferences have no
    // effect here.
    setInputs(1.0, false, false, true, {});
}

void ZoomSpeakerBlock::attachSpeaker(
    audio::AnnouncementService& announcer, Speaker speaker, shell::VoicePreferences voice)
{
    // A second call changes nothing: the first control and its handlers stay.
    if (m_speaker) {
        return;
    }
    audio::ui::AnnouncementSettingsMenu::Handlers handlers { std::move(speaker.onSwitch),
        std::move(speaker.onChange), std::move(speaker.onVoice) };
    m_speaker = new audio::ui::AnnouncementSettingsMenu(
        announcer, announcer.enabled(), std::move(handlers), std::move(voice), 22, 8, this);
    m_speaker->setObjectName(QStringLiteral("speakerControl"));
    // Appended to the row the constructor installed, so the speaker stands right of the divider.
    layout()->addWidget(m_speaker);
}

void ZoomSpeakerBlock::setInputs(
    double zoom, bool autoZoom, bool narrow, bool announcerEnabled, const shell::VoicePreferences& voice)
{
    // QSlider emits valueChanged on a programmatic change too. Without the flag each refresh would
    // come back as a zoomPicked with the value rounded to a step.
    m_updating = true;
    // The zoom is clamped to the slider's span and rounded to the nearest step: 3.0 gives 2.0 /
    // 0.2 = 10, and anything above 8.0 gives 35. The label below gets the zoom unrounded.
    m_slider->setValue(static_cast<int>(std::lround((std::clamp(zoom, 1.0, 8.0) - 1.0) / 0.2)));
    m_updating = false;
    m_label->setText(zoomLabel(zoom, autoZoom));
    m_label->setVisible(!narrow);
    m_autoCaption->setVisible(!narrow);
    m_divider->setVisible(!narrow);
    m_auto->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; "
                                         "font-size: 18px; }")
                              .arg(autoZoom ? QStringLiteral("#3FB950") : QStringLiteral("white")));
    // Before attachSpeaker these two inputs are dropped; the control takes its first state from
    // the arguments of attachSpeaker.
    if (m_speaker) {
        m_speaker->setAnnouncerEnabled(announcerEnabled);
        m_speaker->setVoicePreferences(voice);
    }
}

QString ZoomSpeakerBlock::labelText() const
{
    return m_label->text();
}

} // namespace tarvex::solo

#include "moc_zoom_speaker_block.cpp"
