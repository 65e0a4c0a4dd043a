#pragma once

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

class QWidget;

namespace tarvex::test
{

// Looks at every window a test shows at a desktop size (1280 x 800, 1920 x 1080), and at the
// dialogs and menus it opens, each time it is drawn, and keeps the layout and readability faults a
// user would see: those of a settled window, after
// its pending layout pass and while none of its animations runs. Every dialog and sheet is also
// looked at once, whatever it opens from: on its first whole frame out of an animation, or, when a
// test answers it before that, as it goes away; its texts are judged where the application's theme
// is in force (a road test, a unit test that sets the theme up). A runner that links widgets installs one
// for the whole run, so every screen a test opens is looked at without the test asking; the test tree's
// application runs one too when a test that starts it asks (host/test_driver.h), and hands on what
// it finds.
class LayoutWatch : public QObject
{
    Q_OBJECT

public:
    // A window with this property set is watched only by a watch of marked windows: the watch's
    // own tests show deliberate faults that the runner's watch is not to report.
    static constexpr const char* kMarkedWindow = "tarvexLayoutWatchMarked";
    enum class Windows { unmarked, marked };

    // known: fault keys that are reported but do not fail the run.
    explicit LayoutWatch(QStringList known, QObject* parent = nullptr, Windows windows = Windows::unmarked);

    // The keys of the faults found, in the order they were found.
    QStringList faultKeys() const { return m_keys; }
    // What a fault's key stands for as found: the texts, their ratios and the window's size.
    QString faultDetail(const QString& key) const { return m_details.value(key); }
    bool isKnown(const QString& key) const { return m_known.contains(key); }

    // Every shown window looked at as if it were going away now: what has stood long enough counts.
    // For a program about to be closed from outside, whose windows get no more looks of their own.
    void lookAtShownWindows();

    // Prints what was found; the number of faults that are not known.
    int report() const;

    static bool isDesktopSize(const QWidget& window);
    // A dialog or menu window opened from a window of a desktop size.
    static bool opensFromDesktopWindow(const QWidget& window);
    // Whether the window (or the one a dialog or menu opened from) holds the whole application as a
    // road test starts it: its texts are judged as drawn in the application's theme. A screen a
    // unit test shows alone is drawn without it.
    static bool showsTheApplication(const QWidget& window);
    // A window of a desktop size that this watch looks at.
    bool watches(const QWidget& window) const;
    // A dialog (a QDialog window) or a sheet or dialog the application draws inside its window.
    static bool isDialog(const QWidget& widget);

Q_SIGNALS:
    // A fault not found before; its key.
    void faultNoted(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void lookAtDirtyWindows();
    void lookAtUnseenDialogs();
    // The dialog's texts, judged at once: a dialog a test answers straight away has no while to settle.
    void lookAtDialog(QWidget& dialog);
    void noteFault(const QString& key, const QString& detail);

    static constexpr int kSettledMs = 300;
    // A window going away counts what has been wrong for a shorter while, but not what only its
    // last frames show (a screen torn down in the middle of its opening animation).
    static constexpr int kSettledAtEndMs = 150;
    // How often a window in the middle of an animation is looked at again.
    static constexpr int kAnimationPollMs = 50;
    static constexpr int kConfirmMs = 1;
    static constexpr QEvent::Type kConfirmEvent = static_cast<QEvent::Type>(QEvent::User + 0x4c57);
    // Delivered after the events queued at a look: counts the turns of the event loop between looks.
    static constexpr QEvent::Type kPassEvent = static_cast<QEvent::Type>(QEvent::User + 0x4c58);

    // What a look at a window leaves to do.
    enum class Pending { nothing, settling, confirming };

    void schedule(QWidget* window, int delayMs);
    // closing: a screen going away inside the window; only its faults are looked at, for the last time.
    Pending record(QWidget& window, bool final, const QWidget* closing = nullptr);
    // Whether an animation of the window that comes to an end is running.
    static bool animating(const QWidget& window);
    // Forgets how long the window's faults have stood: what an animation shows is not settled.
    void forgetTimings(const QWidget& window);

    QSet<QString> m_known;
    Windows m_windows;
    QList<QPointer<QWidget>> m_dirty;
    QList<QPointer<QWidget>> m_confirming;
    bool m_scheduled = false;
    bool m_passPosted = false;
    qint64 m_passes = 0;
    // A fault counts once it is still there a while after it was first seen, so that a text
    // caught in the middle of an animation or a relayout is not reported. A while of the clock is
    // not enough on a starved machine: the look may come before the animation's or the layout's
    // own overdue step, so a fault that has stood long enough is looked at once more, on the next
    // turn of the event loop, and counts only if it is still there.
    struct Seen {
        qint64 first = 0;
        int looks = 0;
        bool ripe = false;
        // The looks in a row that found the same text at the same sizes, and what they found.
        int sameLooks = 0;
        // The number of delivered passes when that run of looks began.
        qint64 streakPass = 0;
        QString detail;
    };
    QHash<QString, Seen> m_seen;
    // The dialogs shown and not looked at yet, with their class as they showed: one whose class
    // has changed is being torn down and is no longer drawn as it was.
    struct UnseenDialog {
        QPointer<QWidget> dialog;
        QByteArray className;
        bool drawn = false;
    };
    QList<UnseenDialog> m_unseenDialogs;
    bool m_dialogLookScheduled = false;
    QStringList m_keys;
    QHash<QString, QString> m_details;
};

// The keys of the faults known today (tests/support/layout_offenders.txt under TARVEX_SOURCE_DIR):
// reported, not failing a run.
QStringList knownLayoutFaults();

// Installs the watch when the application object has widgets, with the known faults.
void installLayoutWatch();

} // namespace tarvex::test
