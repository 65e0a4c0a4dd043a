#pragma once

#include "accounts/clubs/club_enums.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::clubs
{

// Checks four typed digits; the pad knows nothing of where the PIN is kept.
using PinPadVerify = std::function<QCoro::Task<PinVerifyResult>(QString)>;
// Milliseconds the checker still refuses tries, for the locked line; none gives 30 s.
using PinPadLockRemaining = std::function<qint64()>;

// Four dots, the keypad and the verdict line. How long a person waits is the checker's affair: with
// its remaining time the locked line counts down and the keys come back when the checker takes tries
// again; without it the lock is final for the dialog.
class PinPadDialog : public QWidget
{
    Q_OBJECT

public:
    PinPadDialog(shell::ModalOverlay* overlay, PinPadVerify verify, const QString& title,
        PinPadLockRemaining lockRemaining = {}, QWidget* parent = nullptr);

    const QString& entry() const { return m_entry; }
    bool isLocked() const { return m_locked; }
    bool isBusy() const { return m_busy; }

private:
    void pressDigit(int digit);
    void pressBackspace();
    QCoro::Task<> verifyEntry();
    void refresh();

    shell::ModalOverlay* m_overlay;
    PinPadVerify m_verify;
    PinPadLockRemaining m_lockRemaining;
    QString m_entry;
    int m_wrongCount = 0;
    bool m_locked = false;
    bool m_busy = false;
    QList<QLabel*> m_dots;
    QLabel* m_message = nullptr;
    QList<QPushButton*> m_digits;
    QTimer* m_tick = nullptr;
};

// True only when a check answered ok; "Cancel" or a tap outside give false.
QCoro::Task<bool> showPinPad(
    QWidget* context, PinPadVerify verify, QString title, PinPadLockRemaining lockRemaining = {});

} // namespace tarvex::clubs
