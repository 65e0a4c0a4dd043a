/*
 * Draws a darkened layer with a centred panel around the given content, in one of two forms.
 * openOver makes it a child of a window, remembered in m_host, and follows that window's size
 * through an event filter. Pushed on a Navigator, it has no m_host and paints a picture of the
 * page beneath. The close button only emits closeRequested; whoever opened the frame answers with
 * closeFrame, which hides it, emits closed and then removes it in the way its form needs.
 */
#include "modes/academy/ui/academy_dialog_frame.h"

#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::academy
{

AcademyDialogFrame::AcademyDialogFrame(QWidget* content, const QString& closeName, QWidget* parent)
    : QWidget(parent)
    , m_panel(new QFrame(this))
    , m_content(content)
{
    setObjectName(QStringLiteral("academyDialogFrame"));
    setAttribute(Qt::WA_StyledBackground, false);
    m_panel->setObjectName(QStringLiteral("academyDialogPanel"));
    // The selector names the panel, so the border and the background are not passed on to the
    // content inside it.
    m_panel->setStyleSheet(QStringLiteral(
        "#academyDialogPanel { background: #141922; border: 1px solid #2E3645; border-radius: 16px; }"));
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(4);
    auto* close = new QToolButton(m_panel);
    close->setObjectName(closeName);
    // The kit's painted cross in the panel's light grey: the range machine's fonts draw the
    // character in colour or as an empty box.
    close->setIcon(shell::kitIcon(shell::KitIcon::close, QColor(0xE5, 0xE7, 0xEB), 20));
    close->setIconSize(QSize(20, 20));
    close->setToolTip(tr("Close"));
    close->setAccessibleName(tr("Close"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] { Q_EMIT closeRequested(); });
    layout->addWidget(close, 0, Qt::AlignRight);
    content->setParent(m_panel);
    layout->addWidget(content, 1);
}

AcademyDialogFrame* AcademyDialogFrame::openOver(QWidget* context, QWidget* content, const QString& closeName)
{
    QWidget* window = context != nullptr ? context->window() : nullptr;
    if (window == nullptr) {
        // The content belongs to this call from the start: on a null return it has been deleted
        // and the caller must not touch it.
        delete content;
        return nullptr;
    }
    auto* frame = new AcademyDialogFrame(content, closeName, window);
    frame->m_host = window;
    window->installEventFilter(frame);
    // The filter reports later changes of size only, so the first size is set by hand.
    frame->setGeometry(window->rect());
    frame->show();
    frame->raise();
    return frame;
}

// Takes steps rather than a share of the width: 1920 gives 1400, 1280 gives 1100, 1024 gives 720,
// and below 700 it is 95 %, so 600 gives 570.
int AcademyDialogFrame::dialogWidthFor(int windowWidth)
{
    if (windowWidth >= 1600) {
        return 1400;
    }
    if (windowWidth >= 1100) {
        return 1100;
    }
    if (windowWidth >= 700) {
        return 720;
    }
    return static_cast<int>(windowWidth * 0.95);
}

QWidget* AcademyDialogFrame::panel() const
{
    return m_panel;
}

void AcademyDialogFrame::closeFrame()
{
    if (m_closed) {
        return;
    }
    // Set before the signal goes out, so a handler of closed that calls closeFrame again returns
    // at once.
    m_closed = true;
    hide();
    Q_EMIT closed();
    shell::Navigator* navigator = shell::Navigator::of(this);
    // A page is popped only while it is on top, since pop would otherwise remove a different one.
    // In the other cases the frame deletes itself, and later rather than now, because the call may
    // come from a click inside it.
    if (m_host.isNull() && navigator != nullptr && navigator->top() == this) {
        navigator->pop();
        return;
    }
    deleteLater();
}

bool AcademyDialogFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        setGeometry(m_host->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void AcademyDialogFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_pageBelow.isNull()) {
        painter.drawPixmap(rect(), m_pageBelow);
    }
    painter.fillRect(rect(), QColor(0, 0, 0, 204));
}

void AcademyDialogFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
    // Before the first show no picture is needed; showEvent takes it.
    if (isVisible()) {
        takePageBelow();
    }
}

void AcademyDialogFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    takePageBelow();
}

void AcademyDialogFrame::takePageBelow()
{
    if (m_host) {
        // Over a window the page is still drawn beneath.
        return;
    }
    shell::Navigator* navigator = shell::Navigator::of(this);
    // -1 means not on the navigator and 0 means the lowest page; neither has a page below.
    const int at = navigator != nullptr ? navigator->indexOf(this) : -1;
    QWidget* below = at > 0 ? navigator->widget(at - 1) : nullptr;
    if (below == nullptr) {
        m_pageBelow = QPixmap();
        return;
    }
    // The covered page keeps the size it had; laid out at this one's it is drawn as it would show.
    below->resize(size());
    m_pageBelow = below->grab();
    update();
}

void AcademyDialogFrame::mousePressEvent(QMouseEvent* event)
{
    // The barrier swallows taps and does not close.
    event->accept();
}

void AcademyDialogFrame::place()
{
    // For windows 700 to 719 wide the step answers 720, so it is cut to the window's own width. A
    // window 1000 high gives a panel of 920 with 40 free above and below.
    const int width = std::min(dialogWidthFor(this->width()), this->width());
    const int height = static_cast<int>(this->height() * 0.92);
    m_panel->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

} // namespace tarvex::academy

#include "moc_academy_dialog_frame.cpp"
