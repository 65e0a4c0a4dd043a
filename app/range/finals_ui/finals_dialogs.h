#pragma once

#include "competition/finals/finals_session_service.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range::finals_ui
{

// The three prompts of a running final. The live control screen opens each from the service's
// watchers; none is dismissed by tapping outside.

// "TIME EXPIRED": close the window with DNF 0.0 or extend it by the seconds typed.
class TimeExpiredDialog : public QWidget
{
    Q_OBJECT

public:
    TimeExpiredDialog(finals::FinalsSessionService& service, const finals::ExpiryDecision& notice,
        shell::ModalOverlay* overlay, QWidget* parent = nullptr);
    static shell::ModalOverlay* open(
        QWidget* context, finals::FinalsSessionService& service, const finals::ExpiryDecision& notice);

private:
    QPointer<finals::FinalsSessionService> m_service;
    shell::ModalOverlay* m_overlay;
    QLineEdit* m_seconds;
};

// "LATE SHOT — AFTER STOP": one acknowledgement.
class LateShotDialog : public QWidget
{
    Q_OBJECT

public:
    LateShotDialog(const finals::LateShotNotice& notice, shell::ModalOverlay* overlay, QWidget* parent = nullptr);
    static shell::ModalOverlay* open(QWidget* context, const finals::LateShotNotice& notice);
};

// The review of a closed window, rebuilt on every change of the service; it closes itself once the
// review is gone.
class WindowConfirmDialog : public QWidget
{
    Q_OBJECT

public:
    WindowConfirmDialog(
        finals::FinalsSessionService& service, shell::ModalOverlay* overlay, QWidget* parent = nullptr);
    static shell::ModalOverlay* open(QWidget* context, finals::FinalsSessionService& service);

    // The correction and cross-fire prompts open over this one.
    shell::ModalOverlay* openCorrection(int lane);
    shell::ModalOverlay* openCrossFirePicker(int lane);

private:
    void rebuild();

    QPointer<finals::FinalsSessionService> m_service;
    shell::ModalOverlay* m_overlay;
    QLabel* m_title;
    QVBoxLayout* m_rows;
    // The review the rows show.
    std::optional<finals::ConfirmReview> m_shown;
};

// "Correct last shot": the value is checked before anything changes.
class ShotCorrectionDialog : public QWidget
{
    Q_OBJECT

public:
    ShotCorrectionDialog(
        finals::FinalsSessionService& service, int lane, shell::ModalOverlay* overlay, QWidget* parent = nullptr);

private:
    void apply();

    QPointer<finals::FinalsSessionService> m_service;
    int m_lane;
    shell::ModalOverlay* m_overlay;
    QLineEdit* m_value;
    QLabel* m_error;
};

} // namespace tarvex::range::finals_ui
