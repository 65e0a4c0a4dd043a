#pragma once

#include "target/network_mode.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSequentialAnimationGroup;
class QVariantAnimation;

namespace tarvex::target
{

class ConnectionHandler;
class ManualEntryPassword;

// What the training screen hands the bar on every change of its link.
struct ConnectionStatusInputs {
    bool connected = false;
    bool connecting = false;
    // The target sent something within the last moment.
    bool traffic = false;
    QString host;
    int port = 10901;
    // Why the link is not being set up (a refused address); shown instead of the caption.
    QString notice;

    bool operator==(const ConnectionStatusInputs&) const = default;
};

enum class StatusBadgeState { connecting, notConnected, authenticating, named };

// How the badge looks for one set of inputs.
struct StatusBadgeLook {
    StatusBadgeState state = StatusBadgeState::notConnected;
    QString label;
    QColor fill;
    QColor labelColour;
    bool pulseWanted = false;
    bool spinner = false;
    bool dot = false;
    // The link kind chip; none when it is not shown.
    std::optional<NetworkMode> chip;
    QString fontFamily;
};

// targetName and connectionAddress come from the link; a missing link
// information gives no chip.
StatusBadgeLook statusBadgeLook(const ConnectionStatusInputs& inputs,
    const std::optional<QString>& targetName, bool hasDeviceInfo,
    const std::optional<QString>& connectionAddress);

class StatusBadge;

// The training screen's compact link indicator: a badge naming the link's
// state, pulsing while it is set up and while the target talks, the caption
// "Target Status", and a hidden panel for typing the target's address that
// opens only after a 10-second press and the manual-entry password.
class ConnectionStatusBar : public QWidget
{
    Q_OBJECT

public:
    using ApplySettings = std::function<void(const QString& address, int port)>;
    using Clock = std::function<qint64()>;

    static constexpr qint64 kAccessHoldMs = 10000;

    // link: the training screen's link (target name and device information);
    // may be null. password: the manual-entry password; null matches nothing.
    ConnectionStatusBar(ConnectionHandler* link, ManualEntryPassword* password, ApplySettings applySettings,
        const ConnectionStatusInputs& inputs, QWidget* parent = nullptr);
    ~ConnectionStatusBar() override;

    void setInputs(const ConnectionStatusInputs& inputs);
    const ConnectionStatusInputs& inputs() const { return m_inputs; }

    StatusBadgeLook look() const;
    bool isPulsing() const;
    double pulseValue() const { return m_pulse; }
    bool isPanelOpen() const { return m_panelOpen; }
    double panelProgress() const { return m_panelProgress; }
    QLineEdit* addressField() const { return m_address; }
    QLineEdit* portField() const { return m_port; }
    StatusBadge* badge() const { return m_badge; }

    void toggleSettingsPanel();
    void applyConnectionSettings();
    void resetConnectionSettings();
    // The access dialog, then the password check.
    QCoro::Task<> requestSettingsAccess();

    // Milliseconds since the epoch; tests move it.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // How long a press is held before the long press is recognised.
    void setLongPressRecognitionMs(int ms) { m_recognition.setInterval(ms); }

Q_SIGNALS:
    // A short tap on the bar.
    void tapped();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshBadge();
    void startPulse();
    void stopPulse();
    void onLongPressRecognised();
    void onLongPressReleased();
    void updatePanelGeometry();
    void watchParent();
    qint64 now() const;

    QPointer<ConnectionHandler> m_link;
    // The panel's width follows the room the bar is given, which the bar's own width (shrunk to
    // its content, the panel included) cannot tell.
    QPointer<QWidget> m_watchedParent;
    ManualEntryPassword* m_password;
    ApplySettings m_applySettings;
    ConnectionStatusInputs m_inputs;
    Clock m_clock;

    StatusBadge* m_badge;
    QLabel* m_caption;
    QFrame* m_panel;
    QLineEdit* m_address;
    QLineEdit* m_port;
    QPushButton* m_close;
    QPushButton* m_reset;
    QPushButton* m_apply;

    QSequentialAnimationGroup* m_pulseAnimation;
    QVariantAnimation* m_panelAnimation;
    double m_pulse = 1.0;
    double m_panelProgress = 0.0;
    bool m_panelOpen = false;

    QTimer m_recognition;
    bool m_pressed = false;
    bool m_longPress = false;
    qint64 m_longPressStart = 0;
};

// The badge itself; painted, so tests read what it shows from its properties.
class StatusBadge : public QWidget
{
    Q_OBJECT

public:
    explicit StatusBadge(QWidget* parent = nullptr);

    void setLook(const StatusBadgeLook& look);
    const StatusBadgeLook& look() const { return m_look; }
    // Opacity is the pulse value, scale 0.95 + 0.05 × pulse; 1 at rest.
    void setPulse(double value, bool pulsing);
    double opacityValue() const { return m_opacity; }
    double scaleValue() const { return m_scale; }
    bool pulsing() const { return m_pulsing; }
    // Spinner angle, for the connecting look.
    void advanceSpinner();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusBadgeLook m_look;
    double m_opacity = 1.0;
    double m_scale = 1.0;
    bool m_pulsing = false;
    int m_spinnerAngle = 0;
    QTimer m_spinnerTimer;
};

} // namespace tarvex::target
