#pragma once

#include "range/controller/observable_value.h"
#include "range/controller/relay_clock.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace tarvex::shell
{
class AppSettingsRepository;
class PulseDot;
} // namespace tarvex::shell

namespace tarvex::range
{

class ControllerService;

// The competition relay's phase and clock across the lane column, with PAUSE
// and RESUME; it takes no space while the clock is neither running nor armed.
class RelayClockHeader : public QWidget
{
    Q_OBJECT

public:
    RelayClockHeader(ObservableValue<RelayClockState>& clock, QString relayLabel,
        std::function<void()> onPause, std::function<void()> onResume, QWidget* parent = nullptr);
    ~RelayClockHeader() override;

    void show(const RelayClockState& state);
    QString phaseText() const;
    QString clockText() const;
    QColor clockColour() const;
    QPushButton* pauseButton() const { return m_pause; }
    QPushButton* resumeButton() const { return m_resume; }
    bool isArmedStrip() const { return m_state.armed; }
    shell::PulseDot* statusDot() const { return m_dot; }
    QLabel* armedNote() const { return m_armedNote; }

private:
    ObservableValue<RelayClockState>* m_clock;
    int m_listener = 0;
    RelayClockState m_state;
    QLabel* m_hourglass;
    shell::PulseDot* m_dot;
    QLabel* m_phase;
    QLabel* m_time;
    QLabel* m_armedNote;
    QLabel* m_paused;
    QLabel* m_label;
    QPushButton* m_pause;
    QPushButton* m_resume;
};

// "Server Load: <total> / 200" with a dot by the load.
class ServerLoadGauge : public QWidget
{
    Q_OBJECT

public:
    explicit ServerLoadGauge(QWidget* parent = nullptr);
    void setCounts(int targets, int tvs, int laneDisplays);
    QString text() const;
    QColor dotColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_targets = 0;
    int m_tvs = 0;
    int m_laneDisplays = 0;
};

// The name of a controller as its status gives it: custom name, host name, "Range Controller".
QString controllerDisplayName(const ControllerService& controller);
// Trims the name (empty clears it), sets it on the controller, starts saving it, tells the listeners.
void saveControllerName(ControllerService& controller, std::shared_ptr<shell::AppSettingsRepository> settings,
    const QString& typed);

// "<name> · <first address or —>:11090"; a tap opens the identity dialog. The name is the user's
// or the machine's, of any length: where a bar has no room for all of it, the chip is shortened
// with an ellipsis (the whole text in its tooltip) rather than pushing the bar's other controls out.
class ControllerIdentityChip : public QWidget
{
    Q_OBJECT

public:
    ControllerIdentityChip(std::shared_ptr<ControllerService> controller,
        std::shared_ptr<shell::AppSettingsRepository> settings, std::function<QStringList()> localIps,
        QWidget* parent = nullptr);
    // The whole text, also while the chip shows it shortened.
    QString text() const;
    QString shownText() const;
    void refresh();
    QCoro::Task<> openIdentityDialog();
    QSize sizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kMinimumWidth = 120;

    void showText();

    std::weak_ptr<ControllerService> m_controller;
    std::shared_ptr<shell::AppSettingsRepository> m_settings;
    std::function<QStringList()> m_localIps;
    QLabel* m_text;
    QString m_fullText;
    // The address a lane tablet types in; it is never cut, only the name before it is.
    QString m_address;
};

// "Load Anyway" (true) or "Cancel"; false at once for an empty list.
QCoro::Task<bool> confirmMissingPrimaryDisplays(QWidget* context, QStringList lines);

} // namespace tarvex::range
