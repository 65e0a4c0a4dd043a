#include "target/ui/connection/anchored_panel.h"

#include "platform/signal_wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

#include <algorithm>
#include <coroutine>
#include <memory>

namespace tarvex::target
{

AnchoredPanel::AnchoredPanel(QWidget* context, QWidget* content)
    : QWidget(context != nullptr ? context->window() : nullptr)
    , m_content(content)
{
    setObjectName(QStringLiteral("anchoredPanel"));
    setAttribute(Qt::WA_NoSystemBackground, true);
    if (content != nullptr) {
        content->setParent(this);
    }
    if (parentWidget() != nullptr) {
        setGeometry(parentWidget()->rect());
    }
    hide();
    if (context != nullptr) {
        // The panel lives on the window, its actions on the screen that opened it: when that screen
        // goes (a page that replaces it on its own, a change of mode), the panel goes with it rather
        // than offering actions into a screen that is no more. Closed on the next turn, once the
        // screen is gone (nothing is touched while its widgets are being destroyed), so that what
        // waited for the panel finds the screen gone too.
        connect(context, &QObject::destroyed, this,
            [this] { QMetaObject::invokeMethod(this, &AnchoredPanel::close, Qt::QueuedConnection); });
    }
}

AnchoredPanel::~AnchoredPanel()
{
    if (!m_closed) {
        m_closed = true;
        Q_EMIT closed();
    }
}

void AnchoredPanel::placeContent(const QRect& geometry)
{
    if (m_content) {
        QRect place = geometry;
        // Kept inside the window.
        if (place.right() > rect().right()) {
            place.moveRight(rect().right());
        }
        if (place.bottom() > rect().bottom()) {
            place.setBottom(rect().bottom());
        }
        place.moveLeft(std::max(0, place.left()));
        place.moveTop(std::max(0, place.top()));
        m_content->setGeometry(place);
    }
}

void AnchoredPanel::open()
{
    show();
    raise();
    if (m_content) {
        m_content->show();
    }
}

void AnchoredPanel::close()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

QCoro::Task<> AnchoredPanel::closedTask()
{
    if (m_closed) {
        co_return;
    }
    // Also ends when the panel is destroyed without closing.
    SignalWait closing = SignalWait::withoutLimit().on(this, &AnchoredPanel::closed);
    co_await closing;
}

void AnchoredPanel::mousePressEvent(QMouseEvent* event)
{
    if (!m_content || !m_content->geometry().contains(event->position().toPoint())) {
        close();
    }
}

QCoro::Task<> showAnchoredPopover(
    QWidget* anchor, QWidget* popover, int width, std::function<void(AnchoredPanel&)> wire, int raise)
{
    constexpr int kSpacing = 8;
    if (anchor == nullptr || anchor->width() <= 0 || anchor->height() <= 0) {
        delete popover;
        co_return;
    }
    QPointer<AnchoredPanel> floating = new AnchoredPanel(anchor, popover);
    if (wire) {
        wire(*floating);
    }
    QWidget* window = anchor->window();
    const QPoint topLeft = anchor->mapTo(window, QPoint(0, 0));
    const int height = popover->sizeHint().height();
    const int above = topLeft.y() - raise - kSpacing;
    // Above only when it stays clear of the window's top edge; under the anchor it keeps the same gap.
    const int top = above > 0 ? above : topLeft.y() + anchor->height() + kSpacing;
    const int left = std::clamp(topLeft.x(), 0, std::max(0, window->width() - width));
    floating->placeContent(QRect(left, top, width, height));
    floating->open();
    co_await floating->closedTask();
}

} // namespace tarvex::target

#include "moc_anchored_panel.cpp"
