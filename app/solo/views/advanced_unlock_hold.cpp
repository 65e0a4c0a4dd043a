/*
 * Tells a tap from a long press on a button by filtering its events, with two timers in sequence.
 * The single-shot timer turns a press into a long press; then either the action runs at once or
 * the ticker moves the hold's progress from 0 to 1. A release, a hide or a lost focus stops what
 * is running, and endHold resets the progress. A full hold is reported to the shell from the tick,
 * not from the release.
 */
#include "solo/views/advanced_unlock_hold.h"

#include "shell/advanced_features_service.h"
#include "shell/ui/advanced_features_dialog.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QAbstractButton>
#include <QMouseEvent>

#include <cmath>

namespace tarvex::solo
{

// The control becomes the parent, so this object is destroyed with it and needs no other owner.
AdvancedUnlockHold::AdvancedUnlockHold(QAbstractButton* control, QWidget* screen, std::function<void()> action,
    shell::AdvancedFeaturesService* service)
    : QObject(control)
    , m_control(control)
    , m_screen(screen)
    , m_action(std::move(action))
    , m_service(service)
{
    m_recognition.setSingleShot(true);
    m_recognition.setInterval(kRecognitionMs);
    m_ticker.setInterval(kTickMs);
    connect(&m_recognition, &QTimer::timeout, this, &AdvancedUnlockHold::onRecognised);
    connect(&m_ticker, &QTimer::timeout, this, &AdvancedUnlockHold::onTick);
    control->installEventFilter(this);
}

bool AdvancedUnlockHold::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control) {
        return false;
    }
    const auto* mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
        ? static_cast<QMouseEvent*>(event)
        : nullptr;
    // Other buttons pass through, so a right click during a hold neither restarts nor ends it.
    if (mouse != nullptr && mouse->button() != Qt::LeftButton) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_longPress = false;
        m_recognition.start();
        return false;
    case QEvent::MouseButtonRelease:
        m_recognition.stop();
        if (!m_longPress) {
            // A tap: the control's own click.
            return false;
        }
        m_longPress = false;
        endHold(false);
        // The control does not receive this release, as the long press has already been dealt
        // with.
        return true;
    case QEvent::Hide:
    case QEvent::FocusOut:
        if (m_recognition.isActive() || m_longPress) {
            m_recognition.stop();
            m_longPress = false;
            endHold(true);
        }
        return false;
    default:
        return false;
    }
}

void AdvancedUnlockHold::onRecognised()
{
    m_longPress = true;
    if (m_control) {
        // The press no longer ends in a click.
        m_control->setDown(false);
    }
    if (m_service && m_service->isUnlocked()) {
        if (m_action) {
            m_action();
        }
        return;
    }
    m_holding = true;
    m_progress = 0.0;
    m_held.start();
    m_ticker.start();
}

void AdvancedUnlockHold::onTick()
{
    // The quarter pulses of a phone's haptic engine have no counterpart on a desktop.
    m_heldMs = std::min<qint64>(m_held.elapsed(), kHoldMs);
    // Taken from the clock and not from a count of ticks, so a late tick does not lengthen the
    // hold. After 2500 ms it is 0.25 and the tooltip reads 25%.
    m_progress = static_cast<double>(m_heldMs) / kHoldMs;
    if (m_control) {
        m_control->setToolTip(m_progress > 0.1 ? QStringLiteral("%1%").arg(std::lround(m_progress * 100.0)) : QString());
    }
    if (m_progress < 1.0) {
        return;
    }
    // The ring stays full until the finger is lifted.
    m_ticker.stop();
    // The ticker is stopped before this call, so the hold is reported once even if the call runs
    // an event loop of its own.
    if (m_screen && m_service) {
        shell::onUnlockHoldCompleted(m_screen, *m_service);
    }
}

void AdvancedUnlockHold::endHold(bool cancelled)
{
    // A long press that ran the action started no hold, and neither did a press cancelled before
    // its recognition, so there is nothing to reset.
    if (!m_holding) {
        return;
    }
    m_ticker.stop();
    const qint64 heldMs = m_heldMs;
    m_holding = false;
    m_progress = 0.0;
    m_heldMs = 0;
    if (m_control) {
        m_control->setToolTip({});
    }
    if (cancelled || !m_screen) {
        return;
    }
    const std::optional<QString> notice = releaseNotice(heldMs);
    if (!notice) {
        return;
    }
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(m_screen)) {
        messenger->showSnackBar(*notice, QColor(0xFF, 0xB3, 0x00), 2000);
    }
}

std::optional<QString> AdvancedUnlockHold::releaseNotice(qint64 heldMs)
{
    // In whole milliseconds: (1 - p) x 10 in floating point reads 1.999… at p = 0.8 and truncates a
    // second too few.
    if (heldMs * 10 <= kHoldMs * 3 || heldMs >= kHoldMs) {
        return std::nullopt;
    }
    // Rounded down to whole seconds: 3100 ms held leaves 6, and 8500 ms leaves 1, which takes the
    // singular.
    const qint64 left = (kHoldMs - heldMs) / 1000;
    return QStringLiteral("Hold for %1 more second%2 to unlock advanced features...")
        .arg(left)
        .arg(left == 1 ? QString() : QStringLiteral("s"));
}

} // namespace tarvex::solo

#include "moc_advanced_unlock_hold.cpp"
