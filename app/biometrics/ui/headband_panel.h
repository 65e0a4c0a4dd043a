#pragma once

#include "shell/ui/button_spinner.h"

#include <QColor>
#include <QCoroTask>
#include <QPushButton>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QFont;
class QLabel;
class QMenu;

namespace tarvex::biometrics
{

class VelorinBandService;

// What the host screen does when the user connects, disconnects or toggles a panel.
struct HeadbandPanelInputs {
    std::function<void()> onDisconnected;
    std::function<void()> onConnected;
    std::function<void()> onToggleLivePanel;
    std::function<void()> onToggleShotReview;
};

// A button that tells a tap from a press held half a second.
class HoldButton : public QPushButton
{
    Q_OBJECT

public:
    explicit HoldButton(QWidget* parent = nullptr);

    // Room for a content row of its own (the connected view) as well as its text.
    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped();
    void longPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QTimer m_hold;
    bool m_held = false;
};

// The headband control of a shooting screen's top bar: a status button that
// follows the link and opens the scan dialog, or, while a band is connected,
// the live focus and blink count with a menu (live panel, Shot Review,
// disconnect) on tap and a disconnect confirmation on a long press.
class HeadbandPanel : public QWidget
{
    Q_OBJECT

public:
    HeadbandPanel(VelorinBandService& service, HeadbandPanelInputs inputs, QWidget* parent = nullptr);
    ~HeadbandPanel() override;

    // The tap action: by the link state, the menu, the scan dialog, a stopped reconnect or nothing.
    QCoro::Task<> headbandPanelAction();
    void confirmDisconnect();

    bool isPulsing() const { return m_pulse.state() == QAbstractAnimation::Running; }
    // The status label, or in the connected view its focus and blink count ("72%  5").
    QString statusLabel() const;
    // The small turning indicator beside a pulsing label, in the label's colour.
    bool isShowingSpinner() const;
    QColor spinnerColour() const;
    QMenu* menu() const { return m_menu; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void refreshConnectedView();
    void openMenu();
    void updateCaption();
    void buildConnectedRow(const QFont& font);
    void showSpinner(bool shown, const QColor& colour);

    VelorinBandService& m_service;
    HeadbandPanelInputs m_inputs;
    QVariantAnimation m_pulse;
    // The opacity the pulse breathes down to.
    double m_pulseLow = 0.8;
    HoldButton* m_button;
    // The small progress indicator drawn as the status button's icon while pulsing.
    shell::ButtonSpinner* m_spinner;
    // The connected view: focus, a painted eye and the blink count, inside the button.
    QWidget* m_connectedRow;
    QLabel* m_focusLabel;
    QLabel* m_eyeLabel;
    QLabel* m_blinkLabel;
    QLabel* m_caption;
    QMenu* m_menu = nullptr;
};

} // namespace tarvex::biometrics
