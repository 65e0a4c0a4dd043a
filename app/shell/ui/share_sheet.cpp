/*
 * Sizes a bottom sheet as a share of the window's height and lets a drag change that share.
 * ShareSheet answers its size hint from SheetHeightShare, which holds the current share, filters
 * the events of the overlay and drag areas, and sets the overlay surface's geometry.
 * showShareSheet() joins the parts: it makes the overlay, builds the content for it, wraps that in
 * a sheet and waits for the result.
 */
#include "shell/ui/share_sheet.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/themed_bottom_sheet.h"

#include <QFrame>
#include <QLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::shell
{

// Being a child of the sheet, this object does not outlive it, so m_sheet can be a raw pointer;
// the overlay is held by a guarded one.
SheetHeightShare::SheetHeightShare(QWidget* sheet, SheetShares shares, ModalOverlay* overlay)
    : QObject(sheet)
    , m_sheet(sheet)
    , m_shares(shares)
    , m_overlay(overlay)
    , m_share(shares.open)
    , m_dragStartShare(shares.open)
{
    // The sheet's height follows the window's: the layouts would keep the hint they read first.
    if (m_overlay != nullptr) {
        m_overlay->installEventFilter(this);
    }
}

void SheetHeightShare::addDragArea(QWidget* area)
{
    if (area != nullptr) {
        area->installEventFilter(this);
    }
}

int SheetHeightShare::windowHeight() const
{
    // An overlay that has no size yet falls through to the window's height. A result of zero means
    // no height is known, which the drag code tests before dividing.
    if (m_overlay != nullptr && m_overlay->height() > 0) {
        return m_overlay->height();
    }
    return m_sheet->window() != nullptr ? m_sheet->window()->height() : 0;
}

int SheetHeightShare::height() const
{
    return qRound(m_share * windowHeight());
}

void SheetHeightShare::apply()
{
    m_sheet->updateGeometry();
    QWidget* surface = m_overlay != nullptr ? m_overlay->surface() : nullptr;
    if (surface == nullptr) {
        return;
    }
    const int height = qRound(m_share * m_overlay->height());
    // The lower edge stays on the overlay's bottom: at a share of 0.7 in an overlay 800 high, the
    // surface is 560 high and starts at 240.
    surface->setGeometry(surface->x(), m_overlay->height() - height, surface->width(), height);
}

bool SheetHeightShare::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_overlay) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            // Also while the sheet is not shown yet, when its own hint change reaches no layout.
            m_sheet->updateGeometry();
            if (QWidget* holder = m_sheet->parentWidget(); holder != nullptr && holder->layout() != nullptr) {
                holder->layout()->invalidate();
            }
            if (event->type() == QEvent::Show) {
                apply();
            }
        }
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Global coordinates are needed because the handle moves with the sheet while it is
        // dragged.
        m_dragStartY = static_cast<QMouseEvent*>(event)->globalPosition().y();
        m_dragStartShare = m_share;
        return true;
    case QEvent::MouseMove:
        // m_dragStartY holds a value only between press and release, so it also tells whether a
        // drag is under way.
        if (m_dragStartY && windowHeight() > 0) {
            const double moved = static_cast<QMouseEvent*>(event)->globalPosition().y() - *m_dragStartY;
            // Measured from the press, so rounding does not add up. In a window 1000 high,
            // starting at 0.7, moving down 200 gives 0.5; moving up 400 would give 1.1 and is held
            // at the default bound of 0.95.
            m_share = std::clamp(m_dragStartShare - moved / windowHeight(), m_shares.min, m_shares.max);
            apply();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragStartY) {
            m_dragStartY.reset();
            // Down to the lower bound closes it, and nothing is chosen.
            if (m_share <= m_shares.min && m_overlay != nullptr) {
                // The clamp returns the bound itself, so the comparison meets it exactly.
                m_overlay->dismiss();
            }
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

ShareSheet::ShareSheet(QWidget* content, SheetShares shares, ModalOverlay* overlay)
    : m_handle(new QFrame)
    , m_height(new SheetHeightShare(this, shares, overlay))
{
    setObjectName(QStringLiteral("shareSheet"));
    // Its own class draws the page colour only when told to.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#shareSheet { background: %1; border-top-left-radius: 16px; "
                                 "border-top-right-radius: 16px; }")
                      .arg(palette::card.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    m_handle->setObjectName(QStringLiteral("shareSheetHandle"));
    m_handle->setFixedSize(40, 4);
    m_handle->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 77); border-radius: 2px;"));
    m_handle->setCursor(Qt::SizeVerCursor);
    // The handle was created without a parent; adding it to the column makes the sheet its owner.
    column->addWidget(m_handle, 0, Qt::AlignHCenter);
    m_height->addDragArea(m_handle);
    if (content != nullptr) {
        column->addWidget(content, 1);
    }
}

QSize ShareSheet::sizeHint() const
{
    // Only the width comes from the layout; the content's own height has no say.
    return QSize(QWidget::sizeHint().width(), m_height->height());
}

QCoro::Task<std::optional<QVariant>> showShareSheet(
    QWidget* context, ModalBuilder builder, SheetShares shares)
{
    if (context == nullptr) {
        co_return std::nullopt;
    }
    // Guarded because the builder below gets the overlay and may finish or destroy it before
    // returning.
    QPointer<ModalOverlay> overlay = newSeeThroughBottomSheet(context);
    QWidget* content = builder ? builder(overlay) : nullptr;
    if (!overlay || overlay->isFinished()) {
        // No sheet will take this content over, so it is deleted here; deleting null does nothing.
        delete content;
        co_return std::nullopt;
    }
    overlay->setContent(new ShareSheet(content, shares, overlay));
    overlay->open();
    co_return co_await overlay->result();
}

} // namespace tarvex::shell

#include "moc_share_sheet.cpp"
