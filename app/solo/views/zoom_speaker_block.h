#pragma once

#include "shell/voice_preferences.h"

#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QSlider;

namespace tarvex::audio
{
class AnnouncementService;
}

namespace tarvex::audio::ui
{
class AnnouncementSettingsMenu;
}

namespace tarvex::solo
{

// "Zoom:" while automatic zoom is off or the zoom is within 0.01 of a whole 1 to 5; else the zoom
// with one decimal ("Zoom: 2.5x").
QString zoomLabel(double zoom, bool autoZoom);

// The block drops its label, caption and divider when the window's shorter side is under 600 or
// its width under 1100.
bool isNarrowZoomBlock(QSizeF window);

// The left section of the solo screen's control bar: the zoom slider with its label, the
// automatic-zoom button and the announcer's speaker control.
class ZoomSpeakerBlock : public QWidget
{
    Q_OBJECT

public:
    struct Speaker {
        std::function<void(bool enabled)> onSwitch;
        std::function<void()> onChange;
        std::function<void(const shell::VoicePreferences& voice)> onVoice;
    };

    explicit ZoomSpeakerBlock(QWidget* parent = nullptr);

    // Once: the speaker control over the announcer.
    void attachSpeaker(audio::AnnouncementService& announcer, Speaker speaker, shell::VoicePreferences voice);

    void setInputs(double zoom, bool autoZoom, bool narrow, bool announcerEnabled, const shell::VoicePreferences& voice);

    QString labelText() const;
    QSlider* slider() const { return m_slider; }
    QPushButton* autoButton() const { return m_auto; }
    audio::ui::AnnouncementSettingsMenu* speaker() const { return m_speaker; }

Q_SIGNALS:
    void autoZoomToggled();
    void zoomPicked(double zoom);

private:
    QSlider* m_slider;
    QLabel* m_label;
    QPushButton* m_auto;
    QLabel* m_autoCaption;
    QWidget* m_divider;
    audio::ui::AnnouncementSettingsMenu* m_speaker = nullptr;
    bool m_updating = false;
};

} // namespace tarvex::solo
