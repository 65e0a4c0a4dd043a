#pragma once

#include "shell/ui/icon_kit.h"
#include "shell/voice_preferences.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace tarvex::solo
{

class ZoomSpeakerBlock;

// The header's second row: zoom on the left; System, LED, Paper, Training and
// Review in the middle; the connection block and the headband control on the
// right. A compact window drops the button labels.
class ControlBar : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        bool compact = false;
        // Neither a 25 m pistol event nor a competition lane.
        bool showTraining = true;
        bool connected = false;
        QString host;
        quint16 port = 0;
        std::optional<QString> targetName {};
        double zoom = 1.0;
        bool autoZoom = false;
        // The zoom block's own rule: its shorter side under 600 or its width under 1100.
        bool narrowZoom = false;
        bool announcerEnabled = true;
        shell::VoicePreferences voice {};
    };

    explicit ControlBar(QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    QPushButton* button(const QString& label) const;
    ZoomSpeakerBlock* zoomBlock() const { return m_zoom; }
    QString connectionText() const;
    // The headband control goes in the slot at the right end.
    void setHeadbandPanel(QWidget* panel);

Q_SIGNALS:
    void systemPressed();
    void ledPressed();
    void paperPressed();
    void trainingPressed();
    void reviewPressed();
    void connectionPressed();

private:
    QPushButton* toolbarButton(shell::KitIcon sign, const QString& label);

    ZoomSpeakerBlock* m_zoom;
    QList<QPushButton*> m_buttons;
    QPushButton* m_connection;
    QWidget* m_headband;
};

} // namespace tarvex::solo
