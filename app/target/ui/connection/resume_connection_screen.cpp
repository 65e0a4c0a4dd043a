/*
 * Holds a lane display for a moment before it returns to its last connection, so that someone at
 * the display can choose another. Showing the screen starts a single-shot timer, and its timeout
 * runs the resume callback. A left-button release stops that timer and runs the change callback
 * instead. Both callbacks may be empty, in which case the screen does nothing at that point.
 */
#include "target/ui/connection/resume_connection_screen.h"

#include "target/ui/connection/connection_style.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

namespace tarvex::target
{

// The comparison is exact, so an empty or unknown mode also lands in the networked branch: ("",
// "7") gives "Networked" and "Lane 7".
ResumeLabels resumeLabelsFor(const QString& storedMode, const QString& storedLane)
{
    if (storedMode == QLatin1String("direct")) {
        return { QStringLiteral("Direct"), QStringLiteral("Target connection") };
    }
    return { QStringLiteral("Networked"),
        QStringLiteral("Lane ") + (storedLane.isEmpty() ? QStringLiteral("?") : storedLane) };
}

ResumeConnectionScreen::ResumeConnectionScreen(const QString& kindLabel, const QString& targetLabel,
    std::function<void()> resume, std::function<void()> change, int countdownMs, QWidget* parent)
    : QWidget(parent)
    , m_resume(std::move(resume))
    , m_change(std::move(change))
    , m_line(makeLabel(
          QStringLiteral("Resuming ") + kindLabel + QStringLiteral(" / ") + targetLabel + QChar(0x2026), this,
          Qt::white, 18, 600, QStringLiteral("resumeConnectionLine")))
{
    setObjectName(QStringLiteral("resumeConnectionScreen"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#resumeConnectionScreen { background: black; }"));
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* ring = new QProgressBar(this);
    // An equal minimum and maximum turn the bar into a busy indicator, so it doesn't show the time
    // left.
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    ring->setFixedSize(120, 4);
    layout->addWidget(ring, 0, Qt::AlignHCenter);
    m_line->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_line);
    QLabel* hint = makeLabel(QStringLiteral("Tap anywhere to change"), this, connection_colours::textDim, 13);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);
    layout->addStretch(1);
    // Runs once the children exist, so that a tap on the text or the bar reaches the screen's own
    // release handler.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    m_timer.setSingleShot(true);
    m_timer.setInterval(countdownMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_resume) {
            m_resume();
        }
    });
}

ResumeConnectionScreen::~ResumeConnectionScreen()
{
    m_timer.stop();
}

QString ResumeConnectionScreen::lineText() const
{
    return m_line->text();
}

void ResumeConnectionScreen::startCountdown()
{
    m_timer.start();
}

void ResumeConnectionScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown; the flag keeps a later one from restarting
    // the countdown.
    if (!m_started) {
        m_started = true;
        startCountdown();
    }
}

void ResumeConnectionScreen::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // Stopped before the callback, so resume can't fire while or after change runs.
    m_timer.stop();
    if (m_change) {
        m_change();
    }
}

} // namespace tarvex::target

#include "moc_resume_connection_screen.cpp"
