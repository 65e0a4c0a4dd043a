#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

class QWidget;

namespace tarvex::test
{

// Looks at every window a test shows at a desktop size (1280 x 800, 1920 x 1080) each time
// it is drawn, and keeps the layout faults found. A runner that links widgets installs one
// for the whole run, so every screen a test opens is looked at without the test asking.
class LayoutWatch : public QObject
{
    Q_OBJECT

public:
    // known: fault keys that are reported but do not fail the run.
    explicit LayoutWatch(QStringList known, QObject* parent = nullptr);

    // Prints what was found; the number of faults that are not known.
    int report() const;

    static bool isDesktopSize(const QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lookAtDirtyWindows();

    static constexpr int kSettledMs = 300;
    // A window going away counts what has been wrong for a shorter while, but not what only its
    // last frames show (a screen torn down in the middle of its opening animation).
    static constexpr int kSettledAtEndMs = 150;

    void schedule(QWidget* window, int delayMs);
    // Walks the window; true while a fault waits to be seen again.
    bool record(QWidget& window, bool final);

    QSet<QString> m_known;
    QList<QPointer<QWidget>> m_dirty;
    bool m_scheduled = false;
    // A fault counts once it is still there a while after it was first seen, so that a text
    // caught in the middle of an animation or a relayout is not reported.
    QHash<QString, qint64> m_firstSeen;
    QStringList m_keys;
    QHash<QString, QString> m_details;
};

// Installs the watch when the application object has widgets; the known faults come from
// tests/support/layout_offenders.txt under TARVEX_SOURCE_DIR.
void installLayoutWatch();

} // namespace tarvex::test
