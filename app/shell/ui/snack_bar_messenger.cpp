#include "shell/ui/snack_bar_messenger.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace tarvex::shell {

SnackBarMessenger::SnackBarMessenger(QWidget* host)
    : QWidget(host)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("snackBar"));
    m_label->setObjectName(QStringLiteral("snackBarText"));
    m_label->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SnackBarMessenger::hideCurrent);
    host->installEventFilter(this);
    hide();
}

void SnackBarMessenger::showSnackBar(const QString& text, const QColor& background, int durationMs)
{
    m_label->setText(text);
    m_durationMs = durationMs;
    m_background = background;
    m_label->setStyleSheet(QStringLiteral("background-color: %1; color: white; padding: 12px 16px;"
                                          " border-radius: 8px; font-size: 14px;")
                               .arg(background.name()));
    place();
    show();
    raise();
    m_timer.start(durationMs);
}

void SnackBarMessenger::hideCurrent()
{
    m_timer.stop();
    hide();
}

bool SnackBarMessenger::isShowing() const
{
    return !isHidden() && m_timer.isActive();
}

QString SnackBarMessenger::currentText() const
{
    return isShowing() ? m_label->text() : QString();
}

bool SnackBarMessenger::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void SnackBarMessenger::place()
{
    QWidget* host = parentWidget();
    const int margin = 16;
    const int width = qMin(host->width() - 2 * margin, 640);
    m_label->setFixedWidth(qMax(width, 120));
    adjustSize();
    move((host->width() - this->width()) / 2, host->height() - this->height() - margin);
}

}  // namespace tarvex::shell
