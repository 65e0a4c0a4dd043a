#pragma once

#include "shell/range_type.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace tarvex::shell
{

class AppSettingsRepository;
class ControllerSettingsPresenter;
class LivePublishingControl;
class ModalOverlay;
class PracticeSettingsCache;

// The range controller's settings dialog: range type, live competition
// publishing, live practice publishing and the way back to mode selection.
// It shows a progress indicator until the settings are loaded.
class ControllerSettingsDialog : public QWidget
{
    Q_OBJECT

public:
    using SwitchModeAction = std::function<void()>;
    using RangeTypeAction = std::function<void(RangeType)>;
    // Stores the password that guards typing a target's address by hand; false when refused.
    using ManualEntryPasswordAction = std::function<QCoro::Task<bool>(QString)>;

    // Without the cloud push service or the practice publisher the dialog leaves their parts out.
    ControllerSettingsDialog(ModalOverlay* overlay, std::shared_ptr<AppSettingsRepository> repository,
        SwitchModeAction onSwitchMode, RangeTypeAction onRangeTypeChanged,
        std::shared_ptr<LivePublishingControl> livePublishing = nullptr,
        std::shared_ptr<PracticeSettingsCache> practiceCache = nullptr, QWidget* parent = nullptr);
    ~ControllerSettingsDialog() override;

    ControllerSettingsPresenter* presenter() const { return m_presenter; }
    // Adds the "Manual Target Entry" section, where the operator sets that password.
    void offerManualEntryPassword(ManualEntryPasswordAction setPassword);

private:
    QWidget* buildBody();
    QWidget* buildRangeSection(QWidget* parent);
    QWidget* buildLiveSection(QWidget* parent);
    QWidget* buildPracticeSection(QWidget* parent);
    QWidget* buildModeSection(QWidget* parent);
    void fillFromState();
    void refresh();
    QCoro::Task<void> chooseRangeType(RangeType type);
    void savePractice();
    void switchMode();
    QCoro::Task<void> saveManualEntryPassword();

    QPointer<ModalOverlay> m_overlay;
    SwitchModeAction m_onSwitchMode;
    RangeTypeAction m_onRangeTypeChanged;
    ControllerSettingsPresenter* m_presenter;
    QStackedWidget* m_pages = nullptr;
    QPushButton* m_rangeButtons[3] = {};
    QLabel* m_rangeEvents = nullptr;
    QCheckBox* m_liveSwitch = nullptr;
    QLabel* m_liveTitle = nullptr;
    QLabel* m_liveSubtitle = nullptr;
    QLineEdit* m_databaseUrl = nullptr;
    QLineEdit* m_authToken = nullptr;
    QCheckBox* m_practiceSwitch = nullptr;
    QLabel* m_practiceTitle = nullptr;
    QLabel* m_practiceSubtitle = nullptr;
    QLineEdit* m_practiceUrl = nullptr;
    QLineEdit* m_livePin = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    ManualEntryPasswordAction m_setManualEntryPassword;
    QLineEdit* m_manualEntryPassword = nullptr;
    QLabel* m_manualEntryStatus = nullptr;
};

// Opens the dialog over the window of context (a tap outside closes it);
// completes when it closes.
QCoro::Task<void> showControllerSettingsDialog(QWidget* context,
    std::shared_ptr<AppSettingsRepository> repository, std::shared_ptr<LivePublishingControl> livePublishing,
    std::shared_ptr<PracticeSettingsCache> practiceCache,
    ControllerSettingsDialog::SwitchModeAction onSwitchMode,
    ControllerSettingsDialog::RangeTypeAction onRangeTypeChanged,
    ControllerSettingsDialog::ManualEntryPasswordAction setManualEntryPassword = {});

} // namespace tarvex::shell
