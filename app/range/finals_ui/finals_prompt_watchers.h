#pragma once

#include "competition/finals/finals_session_service.h"

#include <QCoroTask>
#include <QObject>
#include "shell/ui/modal_overlay.h"

#include <QPointer>

#include <optional>

class QWidget;

namespace tarvex::range
{
class ControllerService;
}

namespace tarvex::range::finals_ui
{

// Turns the pending prompts of the final and of the range into dialogs over the live control:
// zero-score review, late shot after STOP, time expired and the window confirmation. Each notice is
// shown once; the watchers live as long as their screen.
class FinalsPromptWatchers : public QObject
{
    Q_OBJECT

public:
    FinalsPromptWatchers(QWidget* screen, finals::FinalsSessionService& session, range::ControllerService* controller);

    // The first look, once the screen has drawn its first frame.
    void start();

    shell::ModalOverlay* expiryDialog() const { return m_expiryDialog.data(); }
    shell::ModalOverlay* confirmDialog() const { return m_confirmDialog.data(); }
    bool zeroReviewShown() const { return m_zeroReviewOpen; }

    QCoro::Task<> checkZeroReview();

private:
    void onLateShot();
    void onExpiry();
    void onReview();

    QPointer<QWidget> m_screen;
    QPointer<finals::FinalsSessionService> m_session;
    QPointer<range::ControllerService> m_controller;
    bool m_expiryShown = false;
    bool m_reviewShown = false;
    bool m_zeroReviewOpen = false;
    QPointer<shell::ModalOverlay> m_expiryDialog;
    QPointer<shell::ModalOverlay> m_confirmDialog;
};

} // namespace tarvex::range::finals_ui
