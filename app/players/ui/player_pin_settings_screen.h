#pragma once

#include <QCoroTask>
#include <QWidget>

#include <memory>

class QCheckBox;
class QStackedWidget;

namespace tarvex
{
class PreferenceStore;
}

namespace tarvex::players
{

// "Security Settings": the switch "Require PIN for Match Entry" over `require_player_pin` and the
// PIN rules explained. A change is stored at once.
class PlayerPinSettingsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PlayerPinSettingsScreen(std::shared_ptr<PreferenceStore> preferences, QWidget* parent = nullptr);

    bool requirePin() const { return m_requirePin; }
    bool isLoading() const { return m_loading; }
    static constexpr int kWarningSignSize = 18;
    QCheckBox* pinSwitch() const { return m_switch; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> load();
    void setRequirePin(bool required);

    std::shared_ptr<PreferenceStore> m_preferences;
    bool m_requirePin = true;
    bool m_loading = true;
    bool m_started = false;
    QStackedWidget* m_body = nullptr;
    QCheckBox* m_switch = nullptr;
};

} // namespace tarvex::players
