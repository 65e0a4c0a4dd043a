#pragma once

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tarvex::shell
{

class AdvancedFeaturesService;
class ModalOverlay;

// The confirmation dialog of the hardware troubleshooting tools: what they
// are, when to use them, and CANCEL or ENABLE FEATURES. Only the buttons
// close it; while the unlock runs both are disabled.
class AdvancedFeaturesDialog : public QWidget
{
    Q_OBJECT

public:
    AdvancedFeaturesDialog(
        ModalOverlay* overlay, AdvancedFeaturesService& service, QWidget* screen, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }

    static constexpr int kSignSize = 20;
    static constexpr int kMessageSignSize = 18;
    // The enable button's dark words on its gold, the ink of its tick too.
    static inline const QColor kEnableInk { 0x1F, 0x13, 0x00 };

private:
    QCoro::Task<void> enable();
    void setBusy(bool busy);

    QPointer<ModalOverlay> m_overlay;
    QPointer<AdvancedFeaturesService> m_service;
    QPointer<QWidget> m_screen;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_enable = nullptr;
    QLabel* m_enableIcon = nullptr;
    QLabel* m_enableText = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_busy = false;
};

// What the hold-to-unlock control runs when a hold reaches its end: the
// dialog while the tools can be unlocked, the reason when they cannot, or a
// note that they are already unlocked. Messages go to screen's window.
QCoro::Task<void> onUnlockHoldCompleted(QWidget* screen, AdvancedFeaturesService& service);

} // namespace tarvex::shell
