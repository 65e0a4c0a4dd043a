#include "shell/ui/modal_overlay.h"

#include "platform/signal_wait.h"
#include "shell/ui/snack_bar_messenger.h"
#include "shell/ui/text_fields.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tarvex::shell
{

namespace
{

constexpr int kDialogMinWidth = 280;
constexpr int kDialogMaxWidth = 560;
constexpr int kDialogInsetX = 40;
constexpr int kDialogInsetY = 24;
constexpr int kSheetMaxWidth = 640;
// A sheet dragged down by this share of its height closes.
constexpr double kSheetDismissShare = 0.3;

} // namespace

QWidget* ModalOverlay::loneTextField(QWidget* content)
{
    if (content == nullptr) {
        return nullptr;
    }
    const QList<QWidget*> fields = editableTextFields(*content);
    return fields.size() == 1 ? fields.constFirst() : nullptr;
}

ModalOverlay::ModalOverlay(QWidget* context, Kind kind)
    : QWidget(context != nullptr ? context->window() : nullptr)
    , m_kind(kind)
    , m_host(parentWidget())
    , m_surface(new QWidget(this))
{
    setObjectName(
        kind == Kind::dialog ? QStringLiteral("appDialogOverlay") : QStringLiteral("bottomSheetOverlay"));
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
    m_surface->setObjectName(QStringLiteral("modalSurface"));
    auto* layout = new QVBoxLayout(m_surface);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_host) {
        m_host->installEventFilter(this);
    }
    m_surface->installEventFilter(this);
    hide();
}

ModalOverlay::~ModalOverlay()
{
    if (!m_finished) {
        m_finished = true;
        Q_EMIT finished(std::nullopt);
    }
}

void ModalOverlay::setContent(QWidget* content)
{
    if (m_content != nullptr) {
        m_surface->layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (content != nullptr) {
        m_surface->layout()->addWidget(content);
    }
    place();
}

void ModalOverlay::setSheetHeightShares(double minimum, double start, double maximum)
{
    m_shares = HeightShares { minimum, maximum, std::clamp(start, minimum, maximum), 0.0 };
    place();
}

std::optional<double> ModalOverlay::sheetHeightShare() const
{
    if (!m_shares) {
        return std::nullopt;
    }
    return m_shares->now;
}

void ModalOverlay::open()
{
    place();
    show();
    raise();
    // A message that is showing answers what led here (a sheet opened by a granted password, say):
    // it stays readable above the new surface until its time is up.
    if (m_host) {
        for (auto* messenger :
            m_host->findChildren<SnackBarMessenger*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (messenger->isShowing()) {
                messenger->raise();
            }
        }
    }
    if (QWidget* field = loneTextField(m_content)) {
        // A dialog that asks for one thing takes what is typed as it opens.
        field->setFocus(Qt::PopupFocusReason);
    } else if (m_content != nullptr && m_content->focusPolicy() != Qt::NoFocus) {
        m_content->setFocus(Qt::PopupFocusReason);
    } else {
        setFocus(Qt::PopupFocusReason);
    }
}

void ModalOverlay::close(const QVariant& value)
{
    finish(value);
}

void ModalOverlay::dismiss()
{
    finish(std::nullopt);
}

void ModalOverlay::finish(std::optional<QVariant> value)
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    m_result = value;
    hide();
    // An overlay above this one drew no barrier of its own while this one dimmed the window.
    if (m_host) {
        for (auto* other : m_host->findChildren<ModalOverlay*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (other != this && other->isVisible()) {
                other->update();
            }
        }
    }
    Q_EMIT finished(std::move(value));
    deleteLater();
}

QCoro::Task<std::optional<QVariant>> ModalOverlay::result()
{
    if (m_finished) {
        // A copy: QCoro's co_return moves out of a member named by itself.
        co_return std::optional<QVariant>(m_result);
    }
    // Shared with the connection: the overlay may be gone when this goes on.
    auto value = std::make_shared<std::optional<QVariant>>();
    connect(
        this, &ModalOverlay::finished, this, [value](std::optional<QVariant> v) { *value = std::move(v); });
    SignalWait finishing = SignalWait::withoutLimit().on(this, &ModalOverlay::finished);
    co_await finishing;
    co_return std::move(*value);
}

void ModalOverlay::place()
{
    if (m_host) {
        setGeometry(m_host->rect());
    }
    const QRect area = rect();
    if (m_kind == Kind::dialog) {
        // Content that cannot be narrower than the usual cap (a wide form with a fixed width) gets
        // the width it needs, as far as the window allows: cut short, its controls would be lost.
        const int needed = std::min(m_surface->minimumSizeHint().width(), area.width());
        const int maxWidth = std::max(
            { kDialogMinWidth, std::min(kDialogMaxWidth, area.width() - 2 * kDialogInsetX), needed });
        const QSize hint = m_surface->sizeHint();
        const int width = std::clamp(hint.width(), std::min(kDialogMinWidth, maxWidth), maxWidth);
        const int height = std::min(std::max(hint.height(), m_surface->heightForWidth(width)),
            std::max(0, area.height() - 2 * kDialogInsetY));
        m_surface->setGeometry(
            QRect(area.center().x() - width / 2, area.center().y() - height / 2, width, height));
        return;
    }
    const int width = std::min(kSheetMaxWidth, area.width());
    const int wanted = m_shares ? static_cast<int>(std::lround(m_shares->now * area.height()))
                                : std::max(m_surface->sizeHint().height(), m_surface->heightForWidth(width));
    const int height = std::min(wanted, area.height());
    m_surface->setGeometry(
        QRect(area.center().x() - width / 2, area.bottom() + 1 - height + int(m_dragOffset), width, height));
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        place();
    }
    // The content's hints settle only once it is shown and styled (a style sheet's font, say); the
    // frame placed at opening would otherwise keep squeezing what now needs more room.
    if (watched == m_surface && event->type() == QEvent::LayoutRequest && isVisible()) {
        place();
    }
    if (watched == m_surface && m_kind == Kind::bottomSheet) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_dragStartY = mouse->globalPosition().y();
                m_dragOffset = 0.0;
                if (m_shares) {
                    m_shares->atPress = m_shares->now;
                }
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (m_dragStartY) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                const double moved = mouse->globalPosition().y() - *m_dragStartY;
                if (m_shares) {
                    // Up makes it taller as far as its maximum; down shorter as far as its minimum,
                    // and below that the sheet itself goes down.
                    const double window = std::max(1, height());
                    const double share = m_shares->atPress - moved / window;
                    m_shares->now = std::clamp(share, m_shares->minimum, m_shares->maximum);
                    m_dragOffset = std::max(0.0, (m_shares->minimum - share) * window);
                } else {
                    m_dragOffset = std::max(0.0, moved);
                }
                place();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragStartY) {
                m_dragStartY.reset();
                const bool farEnough = m_dragOffset > kSheetDismissShare * m_surface->height();
                m_dragOffset = 0.0;
                if (farEnough) {
                    dismiss();
                } else {
                    place();
                }
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ModalOverlay::dimmedBelow() const
{
    // Prompts that pile up (a late shot on every lane at once) dim the window once: barrier over
    // barrier would turn what is behind them black.
    if (!m_host) {
        return false;
    }
    for (QObject* child : m_host->children()) {
        if (child == this) {
            return false;
        }
        auto* other = qobject_cast<ModalOverlay*>(child);
        if (other != nullptr && other->isVisible() && !other->isFinished()) {
            return true;
        }
    }
    return false;
}

void ModalOverlay::paintEvent(QPaintEvent*)
{
    if (dimmedBelow()) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, kBarrierAlpha));
}

void ModalOverlay::mousePressEvent(QMouseEvent* event)
{
    m_pressOnBarrier = !m_surface->geometry().contains(event->position().toPoint());
    event->accept();
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool onBarrier = !m_surface->geometry().contains(event->position().toPoint());
    if (m_pressOnBarrier && onBarrier && m_barrierDismissible) {
        dismiss();
    }
    m_pressOnBarrier = false;
}

void ModalOverlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        dismiss();
        return;
    }
    // Keys never reach the screen below.
    event->accept();
}

} // namespace tarvex::shell

#include "moc_modal_overlay.cpp"
