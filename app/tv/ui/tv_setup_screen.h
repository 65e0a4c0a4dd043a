#pragma once

#include "tv/tv_discovery.h"
#include "tv/tv_preferences.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace tarvex::lane_display
{
class ControllerPicker;
} // namespace tarvex::lane_display

namespace tarvex::tv
{

// "ws://192.168.1.50:12000" gives "192.168.1.50": the port never reaches the link.
QString hostOfAddress(const QString& text);

// What the setup screen is given by the TV main screen.
struct TvSetupInputs {
    PreferenceStore* preferences = nullptr;
    std::function<void(const QString& address, display_protocol::TvDisplayRole preferred, int tvNumber)>
        connectTv;
    std::function<void()> leaveTvRole;
    TvDiscoverySettings discovery;
    int pruneIntervalMs = 3000;
    qint64 expiryMs = 8000;
    std::function<qint64()> nowMs;
};

// The TV role's first screen: the TV number, the controllers found on the network, a typed
// address, and the way out of the role. Stored settings that allow it connect at once.
class TvSetupScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TvSetupScreen(TvSetupInputs inputs, QWidget* parent = nullptr);
    ~TvSetupScreen() override;

    bool loading() const { return m_loading; }
    int selectedNumber() const { return m_selected; }
    void selectNumber(int number);
    bool discoveryRunning() const;
    QList<TvDiscoveredController> controllers() const { return m_registry.controllers(); }
    lane_display::ControllerPicker* picker() const { return m_picker; }
    QPushButton* numberCell(int number) const;
    int numbersPerRow() const { return m_perRow; }
    QString selectedCaption() const;
    bool autoConnectCaptionShown() const;
    void connectToChosenController(const QString& address);
    void restartDiscovery();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void stopDiscovery();
    void showControllers();
    void buildContent();

    TvSetupInputs m_inputs;
    bool m_loading = true;
    int m_selected = 0;
    int m_perRow = 6;
    TvSettings m_settings;
    std::unique_ptr<TvDiscovery> m_discovery;
    DiscoveredControllerRegistry m_registry;
    QTimer m_prune;
    QWidget* m_progress = nullptr;
    QWidget* m_card = nullptr;
    QList<QPushButton*> m_cells;
    QLabel* m_caption = nullptr;
    QLabel* m_previously = nullptr;
    lane_display::ControllerPicker* m_picker = nullptr;
};

} // namespace tarvex::tv
