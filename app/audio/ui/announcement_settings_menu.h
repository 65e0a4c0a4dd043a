#pragma once

#include "shell/voice_preferences.h"

#include <QColor>
#include <QPointer>
#include <QToolButton>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;

namespace tarvex::audio
{
class AnnouncementService;
}

namespace tarvex::audio::ui
{

// The "Announcement Settings" button of the solo screen and its pop-up menu:
// switches for announcements, scores and stages, volume and speed sliders,
// the voice's gender and accent, a test line and the announcer's last error.
// Every change acts on the announcer at once; the screen's handlers store it.
class AnnouncementSettingsMenu : public QToolButton
{
    Q_OBJECT

public:
    struct Handlers {
        // The enable switch, with its new value.
        std::function<void(bool enabled)> onSwitch;
        // Scores, stages, volume or speed changed.
        std::function<void()> onChange;
        // A new voice was chosen.
        std::function<void(const shell::VoicePreferences& voice)> onVoice;
    };

    enum class IconState { mutedGrey, speakerGreen, mutedOrange };

    AnnouncementSettingsMenu(AnnouncementService& announcer, bool enabled, Handlers handlers,
        shell::VoicePreferences voice, int iconSize, int spacing, QWidget* parent = nullptr);

    // The screen hands over its current values; the menu takes them when they differ.
    void setAnnouncerEnabled(bool enabled);
    void setVoicePreferences(const shell::VoicePreferences& voice);

    bool menuEnabled() const { return m_enabled; }
    QString gender() const { return m_gender; }
    QString accent() const { return m_accent; }
    IconState iconState() const;
    // The open pop-up, or null.
    QFrame* popup() const { return m_popup; }

    void openMenu();

private:
    void buildPopup();
    void refreshIcon();
    QWidget* addRow(QWidget* row, bool selectable);
    void chooseGender(const QString& gender);
    void chooseAccent(const QString& accent);
    void testVoice();

    QPointer<AnnouncementService> m_announcer;
    Handlers m_handlers;
    bool m_inputEnabled;
    shell::VoicePreferences m_inputVoice;
    bool m_enabled;
    QString m_gender;
    QString m_accent;
    int m_iconSize;
    int m_spacing;
    QPointer<QFrame> m_popup;
    bool m_enabledAtOpen = false;
};

} // namespace tarvex::audio::ui
