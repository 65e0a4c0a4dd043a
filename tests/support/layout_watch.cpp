#include "tests/support/layout_watch.h"

#include "tests/support/layout_check.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace tarvex::test
{

namespace
{

// A popup menu that does not lie inside the window it was opened from: its key and what it shows.
std::optional<std::pair<QString, QString>> menuPastItsWindow(const QMenu& menu)
{
    QWidget* anchor = menu.parentWidget();
    while (qobject_cast<QMenu*>(anchor) != nullptr) {
        anchor = anchor->parentWidget();
    }
    QWidget* window = anchor != nullptr ? anchor->window() : nullptr;
    if (window == nullptr || !window->isVisible() || !LayoutWatch::isDesktopSize(*window)
        || !menu.isVisible()) {
        return std::nullopt;
    }
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect shown = menu.geometry();
    if (area.contains(shown)) {
        return std::nullopt;
    }
    const QString name = anchor->objectName().isEmpty()
        ? QString::fromLatin1(anchor->metaObject()->className())
        : anchor->objectName();
    const QString key = QStringLiteral("menu past its window: ") + name;
    return std::pair { key,
        key
            + QStringLiteral(" (menu %1,%2 %3x%4, window %5,%6 %7x%8)")
                  .arg(shown.x())
                  .arg(shown.y())
                  .arg(shown.width())
                  .arg(shown.height())
                  .arg(area.x())
                  .arg(area.y())
                  .arg(area.width())
                  .arg(area.height()) };
}

} // namespace

QStringList knownLayoutFaults()
{
    QStringList keys;
    const QString root = qEnvironmentVariable("TARVEX_SOURCE_DIR");
    if (root.isEmpty()) {
        return keys;
    }
    QFile file(root + QStringLiteral("/tests/support/layout_offenders.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return keys;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            keys.append(line);
        }
    }
    return keys;
}

LayoutWatch::LayoutWatch(QStringList known, QObject* parent, Windows windows)
    : QObject(parent)
    , m_known(known.begin(), known.end())
    , m_windows(windows)
{
}

bool LayoutWatch::watches(const QWidget& window) const
{
    const bool marked = window.property(kMarkedWindow).toBool();
    return (isDesktopSize(window) || opensFromDesktopWindow(window))
        && marked == (m_windows == Windows::marked);
}

bool LayoutWatch::showsTheApplication(const QWidget& window)
{
    const QWidget* shown = &window;
    if (!isDesktopSize(window)) {
        const QWidget* opener = window.parentWidget();
        while (opener != nullptr && qobject_cast<const QMenu*>(opener->window()) != nullptr) {
            opener = opener->window()->parentWidget();
        }
        if (opener == nullptr) {
            return false;
        }
        shown = opener->window();
    }
    const auto widgets = shown->findChildren<QWidget*>();
    return std::any_of(widgets.cbegin(), widgets.cend(),
        [](const QWidget* widget) { return widget->inherits("tarvex::shell::AppRoot"); });
}

bool LayoutWatch::opensFromDesktopWindow(const QWidget& window)
{
    if (!window.isWindow()
        || (qobject_cast<const QMenu*>(&window) == nullptr
            && qobject_cast<const QDialog*>(&window) == nullptr)) {
        return false;
    }
    const QWidget* opener = window.parentWidget();
    while (opener != nullptr && qobject_cast<const QMenu*>(opener->window()) != nullptr) {
        opener = opener->window()->parentWidget();
    }
    return opener != nullptr && opener->window() != &window && isDesktopSize(*opener->window());
}

bool LayoutWatch::isDialog(const QWidget& widget)
{
    return (widget.isWindow() && qobject_cast<const QDialog*>(&widget) != nullptr)
        || widget.inherits("tarvex::shell::ModalOverlay");
}

bool LayoutWatch::isDesktopSize(const QWidget& window)
{
    const QSize size = window.size();
    return size == QSize(1280, 800) || size == QSize(1920, 1080);
}

bool LayoutWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWidgetType() && (event->type() == QEvent::Show || event->type() == QEvent::Hide
                                       || (event->type() == QEvent::Paint && !m_unseenDialogs.isEmpty()))) {
        auto* widget = static_cast<QWidget*>(watched);
        m_unseenDialogs.removeIf([](const UnseenDialog& unseen) { return unseen.dialog.isNull(); });
        if (event->type() == QEvent::Show && isDialog(*widget)) {
            // Marked by itself, its window or the window it opens from.
            bool marked = false;
            for (const QWidget* up = widget; up != nullptr && !marked; up = up->parentWidget()) {
                marked = up->property(kMarkedWindow).toBool();
            }
            const bool listed = std::any_of(m_unseenDialogs.cbegin(), m_unseenDialogs.cend(),
                [widget](const UnseenDialog& unseen) { return unseen.dialog == widget; });
            if (marked == (m_windows == Windows::marked) && !listed) {
                m_unseenDialogs.append(UnseenDialog { widget, widget->metaObject()->className() });
            }
        } else if (event->type() == QEvent::Paint) {
            bool drawn = false;
            for (UnseenDialog& unseen : m_unseenDialogs) {
                if (!unseen.drawn && (unseen.dialog == widget || unseen.dialog->isAncestorOf(widget))) {
                    unseen.drawn = true;
                    drawn = true;
                }
            }
            if (drawn && !m_dialogLookScheduled) {
                // Once the frame is whole: the rest of it is drawn before the timer's turn.
                m_dialogLookScheduled = true;
                QTimer::singleShot(0, this, &LayoutWatch::lookAtUnseenDialogs);
            }
        } else if (event->type() == QEvent::Hide) {
            const auto it = std::find_if(m_unseenDialogs.begin(), m_unseenDialogs.end(),
                [widget](const UnseenDialog& unseen) { return unseen.dialog == widget; });
            if (it != m_unseenDialogs.end()) {
                const bool whole = it->className == widget->metaObject()->className();
                m_unseenDialogs.erase(it);
                // Answered before it was looked at: its children still show while it gets this
                // event, and it is drawn as the user last saw it. One that is being torn down, or
                // caught in the middle of its opening animation, shows nothing a user could read.
                if (whole && !animating(*widget)) {
                    lookAtDialog(*widget);
                }
            }
        }
    }
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window != nullptr && watches(*window)) {
            schedule(window, 0);
        }
    } else if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched) != nullptr
        && static_cast<QWidget*>(watched)->isWindow()) {
        // Looked at once placed: what places menus moves them on this same event.
        QTimer::singleShot(0, this, [this, menu = QPointer<QMenu>(static_cast<QMenu*>(watched))] {
            if (menu.isNull()) {
                return;
            }
            if (const auto fault = menuPastItsWindow(*menu)) {
                noteFault(fault->first, fault->second);
            }
        });
    } else if (event->type() == QEvent::Hide && watched->isWidgetType()
        && qobject_cast<QStackedWidget*>(static_cast<QWidget*>(watched)->parentWidget()) != nullptr) {
        // A screen covered or left inside a window that stays is looked at once more too: a test
        // that goes on at once never lets the window settle with it, and it is not drawn again.
        // Its children are still shown while it gets this event.
        auto* screen = static_cast<QWidget*>(watched);
        QWidget* window = screen->window();
        if (window != nullptr && window != screen && window->isVisible() && watches(*window)
            && isDesktopSize(*window) && !animating(*window)) {
            record(*window, true, screen);
        }
    } else if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        // A window going away is looked at once more: its last state may never be drawn again.
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && watches(*window)) {
            // A dialog or menu may go away inside its opener's destructor: it is judged only while
            // it shows.
            if (!isDesktopSize(*window)) {
                forgetTimings(*window);
            } else if (animating(*window)) {
                forgetTimings(*window);
            } else {
                record(*window, true);
            }
            // A window going away takes its timings with it; another may be made at its address.
            forgetTimings(*window);
        }
    }
    return QObject::eventFilter(watched, event);
}

void LayoutWatch::customEvent(QEvent* event)
{
    if (event->type() == kPassEvent) {
        m_passPosted = false;
        ++m_passes;
        return;
    }
    if (event->type() != kConfirmEvent) {
        return;
    }
    for (const QPointer<QWidget>& window : std::exchange(m_confirming, {})) {
        if (window && !m_dirty.contains(window)) {
            m_dirty.append(window);
        }
    }
    lookAtDirtyWindows();
}

void LayoutWatch::lookAtUnseenDialogs()
{
    m_dialogLookScheduled = false;
    QList<QPointer<QWidget>> ready;
    for (auto it = m_unseenDialogs.begin(); it != m_unseenDialogs.end();) {
        if (it->dialog.isNull()) {
            it = m_unseenDialogs.erase(it);
        } else if (it->drawn && it->dialog->isVisible()) {
            if (animating(*it->dialog)) {
                // Looked at again until the animation is over.
                if (!m_dialogLookScheduled) {
                    m_dialogLookScheduled = true;
                    QTimer::singleShot(kAnimationPollMs, this, &LayoutWatch::lookAtUnseenDialogs);
                }
                ++it;
            } else {
                ready.append(it->dialog);
                it = m_unseenDialogs.erase(it);
            }
        } else {
            ++it;
        }
    }
    for (const QPointer<QWidget>& dialog : std::as_const(ready)) {
        if (dialog) {
            lookAtDialog(*dialog);
        }
    }
}

void LayoutWatch::lookAtDialog(QWidget& dialog)
{
    // Its texts are judged in the theme they are made for: the application's, which a road test
    // starts with and a unit test may set up. One drawn without it (the toolkit's light face under
    // the theme's light words) shows nothing the user sees.
    const bool themed = !qApp->styleSheet().isEmpty()
        || showsTheApplication(dialog.isWindow() ? dialog : *dialog.window());
    if (!themed) {
        return;
    }
    for (const LayoutFault& fault : dialogReadabilityFaults(dialog)) {
        noteFault(fault.key, fault.detail);
    }
}

void LayoutWatch::noteFault(const QString& key, const QString& detail)
{
    if (m_details.contains(key)) {
        return;
    }
    m_keys.append(key);
    const char* function = QTest::currentTestFunction();
    m_details.insert(key,
        function != nullptr ? detail + QStringLiteral(" (in %1)").arg(QString::fromLatin1(function)) : detail);
    Q_EMIT faultNoted(key);
}

void LayoutWatch::schedule(QWidget* window, int delayMs)
{
    if (delayMs > 0) {
        QTimer::singleShot(delayMs, this, [this, guard = QPointer<QWidget>(window)] {
            if (guard) {
                schedule(guard, 0);
            }
        });
        return;
    }
    if (!m_dirty.contains(window)) {
        m_dirty.append(window);
    }
    if (!m_scheduled) {
        m_scheduled = true;
        QTimer::singleShot(0, this, &LayoutWatch::lookAtDirtyWindows);
    }
}

void LayoutWatch::lookAtDirtyWindows()
{
    m_scheduled = false;
    const QList<QPointer<QWidget>> dirty = std::exchange(m_dirty, {});
    for (const QPointer<QWidget>& window : dirty) {
        if (window.isNull() || !window->isVisible() || !watches(*window)) {
            continue;
        }
        if (animating(*window)) {
            forgetTimings(*window);
            schedule(window, kAnimationPollMs);
            continue;
        }
        switch (record(*window, false)) {
        case Pending::nothing:
            break;
        case Pending::settling:
            schedule(window, kSettledMs);
            break;
        case Pending::confirming:
            // A timer, not a zero one (which is a posted event, delivered before the timers
            // already due): the animation step that was late has its turn first. Then an event
            // of low priority: the layout passes already asked for are delivered before it. The
            // watch itself never lays anything out, so it cannot change what the screens do.
            QTimer::singleShot(kConfirmMs, Qt::PreciseTimer, this, [this, guard = QPointer<QWidget>(window)] {
                if (guard) {
                    m_confirming.append(guard);
                    QCoreApplication::postEvent(this, new QEvent(kConfirmEvent), Qt::LowEventPriority);
                }
            });
            break;
        }
    }
}

bool LayoutWatch::animating(const QWidget& window)
{
    const auto animations = window.findChildren<QAbstractAnimation*>();
    return std::any_of(animations.cbegin(), animations.cend(), [](const QAbstractAnimation* animation) {
        // An endless one (a pulse) is how the window stays: it is judged as it is.
        return animation->state() == QAbstractAnimation::Running && animation->loopCount() >= 0
            && animation->totalDuration() >= 0;
    });
}

void LayoutWatch::forgetTimings(const QWidget& window)
{
    const QString windowTag = QString::number(reinterpret_cast<quintptr>(&window), 16) + QLatin1Char(' ');
    for (auto it = m_seen.begin(); it != m_seen.end();) {
        it = it.key().startsWith(windowTag) ? m_seen.erase(it) : std::next(it);
    }
}

LayoutWatch::Pending LayoutWatch::record(QWidget& window, bool final, const QWidget* closing)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A fault counts by how long it has stood in this window: the same text caught for a moment in
    // one window and again in the next (one dialog opened by several test cases) is not settled.
    const QString windowTag = QString::number(reinterpret_cast<quintptr>(&window), 16) + QLatin1Char(' ');
    QSet<QString> present;
    Pending pending = Pending::nothing;
    // A dialog or menu of its own is judged by what it shows, not by a desktop's room.
    QList<LayoutFault> faults = isDesktopSize(window) ? layoutFaults(window) : QList<LayoutFault> {};
    if (showsTheApplication(window)) {
        faults += readabilityFaults(window);
    }
    // Only a style sheet replaces a size given in code, so a window drawn without one has nothing here.
    faults += beatenFontFaults(window);
    for (const LayoutFault& fault : std::as_const(faults)) {
        if (closing != nullptr
            && (fault.widget.isNull() || (fault.widget != closing && !closing->isAncestorOf(fault.widget)))) {
            continue;
        }
        const QString seenKey = windowTag + fault.key;
        present.insert(seenKey);
        if (m_details.contains(fault.key)) {
            continue;
        }
        Seen& seen = m_seen[seenKey];
        if (seen.looks == 0) {
            seen.first = now;
        }
        ++seen.looks;
        seen.sameLooks = seen.detail == fault.detail ? seen.sameLooks + 1 : 1;
        if (seen.sameLooks == 1) {
            seen.streakPass = m_passes;
        }
        seen.detail = fault.detail;
        // Going away, the window's last look is the confirming one, but only of a fault seen before.
        // A screen covered inside its window, not in an animation, that two looks in a row found
        // with the same text at the same sizes had its layout passes between them: that is what
        // the user saw, however short the while. A text that changed in between may not have been
        // laid out yet, nor one set just before the first of them: the layout pass it asked for is
        // still queued when nothing was delivered between the looks.
        const bool settled = closing != nullptr ? seen.sameLooks > 1 && m_passes > seen.streakPass
            : final                             ? now - seen.first >= kSettledAtEndMs && seen.looks > 1
                                                : seen.ripe && now - seen.first >= kSettledMs;
        if (settled) {
            noteFault(fault.key, fault.detail);
        } else if (!final && now - seen.first >= kSettledMs) {
            seen.ripe = true;
            pending = Pending::confirming;
        } else if (pending == Pending::nothing) {
            pending = Pending::settling;
        }
    }
    if (!m_passPosted) {
        // Of low priority: delivered after every event already queued, the layout passes asked for
        // before this look among them.
        m_passPosted = true;
        QCoreApplication::postEvent(this, new QEvent(kPassEvent), Qt::LowEventPriority);
    }
    if (closing != nullptr) {
        // The screen may be shown again later: its faults then stand from that moment.
        for (const QString& seenKey : std::as_const(present)) {
            m_seen.remove(seenKey);
        }
        return Pending::nothing;
    }
    for (auto it = m_seen.begin(); it != m_seen.end();) {
        const bool ofThisWindow = it.key().startsWith(windowTag);
        it = ofThisWindow && !present.contains(it.key()) ? m_seen.erase(it) : std::next(it);
    }
    return pending;
}

void LayoutWatch::lookAtShownWindows()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && watches(*window) && !animating(*window)) {
            record(*window, true);
        }
    }
    lookAtUnseenDialogs();
}

int LayoutWatch::report() const
{
    int unknown = 0;
    for (const QString& key : m_keys) {
        const bool known = m_known.contains(key);
        unknown += known ? 0 : 1;
        std::fprintf(stderr, "%s: %s\n", known ? "known layout fault" : "LAYOUT FAULT",
            qPrintable(m_details.value(key)));
        if (!known) {
            std::fprintf(stderr, "  key: %s\n", qPrintable(key));
        }
    }
    return unknown;
}

} // namespace tarvex::test

#include "moc_layout_watch.cpp"
