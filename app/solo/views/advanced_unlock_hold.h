#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

class QAbstractButton;
class QWidget;

namespace tarvex::shell
{
class AdvancedFeaturesService;
}

namespace tarvex::solo
{

// The press-and-hold around the solo screen's LED control. A short tap stays the control's own
// click. A long press runs the action while the advanced features are unlocked; otherwise it
// starts the 10-second hold that ends in the shell's unlock dialog.
class AdvancedUnlockHold : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRecognitionMs = 500;
    static constexpr int kHoldMs = 10000;
    static constexpr int kTickMs = 100;

    // Without a service the features count as locked and a finished hold opens nothing.
    AdvancedUnlockHold(QAbstractButton* control, QWidget* screen, std::function<void()> action,
        shell::AdvancedFeaturesService* service);

    // What a lift after heldMs of the hold says: "Hold for q more second(s) …", q the whole seconds
    // left; nothing at 30 % of the hold or less, or once it is full.
    static std::optional<QString> releaseNotice(qint64 heldMs);

    // 0 … 1 while a hold runs; a finished hold stays at 1 until the finger is lifted.
    double progress() const { return m_progress; }
    // A hold towards the unlock runs (from the recognised long press until it is lifted).
    bool holding() const { return m_holding; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onRecognised();
    void onTick();
    void endHold(bool cancelled);

    QPointer<QAbstractButton> m_control;
    QPointer<QWidget> m_screen;
    std::function<void()> m_action;
    QPointer<shell::AdvancedFeaturesService> m_service;
    QTimer m_recognition;
    QTimer m_ticker;
    QElapsedTimer m_held;
    bool m_longPress = false;
    bool m_holding = false;
    double m_progress = 0.0;
    // The hold's milliseconds at the last tick, which the progress shows.
    qint64 m_heldMs = 0;
};

} // namespace tarvex::solo
