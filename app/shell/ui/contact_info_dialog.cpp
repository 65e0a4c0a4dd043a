/*
 * Shows the support contact details in a modal dialog. showContactInfo() measures the window of
 * its context, hands a builder to showAppDialog() and waits; the builder creates the widget, which
 * puts a ContactRows under a logo header and closes the overlay from its button. The width and the
 * compact layout are fixed from the window size at opening and do not follow later resizing.
 */
#include "shell/ui/contact_info_dialog.h"

#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/contact_rows.h"
#include "shell/ui/door_illustration.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/own_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::shell
{

ContactInfoDialog::ContactInfoDialog(ModalOverlay* overlay, std::shared_ptr<SystemActions> actions,
    const SupportContact& contact, QSize windowSize, QWidget* parent)
    : QWidget(parent)
    , m_compact(windowSize.width() < kCompactWidth)
{
    setObjectName(QStringLiteral("contactInfoDialog"));
    // Multiplies before dividing to stay in whole numbers: a window 375 wide gives 3000 / 10 =
    // 300. The lower bound of 1 covers an empty window size.
    setFixedWidth(qMax(1, windowSize.width() * 8 / 10));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(
        m_compact ? 16 : 24, m_compact ? 16 : 24, m_compact ? 16 : 24, m_compact ? 16 : 24);
    layout->setSpacing(m_compact ? 12 : 16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    const int logoSize = m_compact ? 40 : 56;
    DoorIllustration::loadLogo();
    // The logo can be null even after the load call; the header then holds only the two names.
    if (const QImage* logo = DoorIllustration::logo()) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("contactInfoLogo"));
        // The size is a bounding box: a logo that is not square keeps its proportions.
        picture->setPixmap(QPixmap::fromImage(
            logo->scaled(logoSize, logoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        header->addWidget(picture);
    }
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* product = new QLabel(QStringLiteral("Tarvex"), this);
    product->setObjectName(QStringLiteral("contactInfoProduct"));
    QFont display = product->font();
    display.setFamilies({ kDisplayFamily });
    display.setBold(true);
    display.setPixelSize(m_compact ? 22 : 30);
    product->setStyleSheet(QStringLiteral("color: #FFFFFF;"));
    shell::setOwnFont(product, display);
    auto* subtitle = new QLabel(tr("Contact Information"), this);
    subtitle->setObjectName(QStringLiteral("contactInfoTitle"));
    subtitle->setStyleSheet(QStringLiteral("font-size: %1px;").arg(m_compact ? 13 : 16));
    subtitle->setProperty("muted", true);
    names->addWidget(product);
    names->addWidget(subtitle);
    header->addLayout(names, 1);
    layout->addLayout(header);

    layout->addWidget(new ContactRows(std::move(actions), contact, this));

    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("contactInfoClose"));
    // Captures the plain overlay pointer, so the overlay must still exist whenever this button can
    // be clicked.
    connect(close, &QPushButton::clicked, this, [overlay] {
        if (overlay != nullptr) {
            overlay->close(QVariant());
        }
    });
    layout->addWidget(close);
}

QCoro::Task<void> showContactInfo(
    QWidget* context, std::shared_ptr<SystemActions> actions, SupportContact contact)
{
    // Without a context there is no window to measure, so the task completes at once.
    if (context == nullptr) {
        co_return;
    }
    // Replaced before the builder copies it, so the rows receive the resolved object.
    actions = orDesktopSystemActions(std::move(actions));
    const QSize windowSize = context->window()->size();
    // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
    ModalBuilder builder = [actions, contact, windowSize](ModalOverlay* overlay) -> QWidget* {
        return new ContactInfoDialog(overlay, actions, contact, windowSize);
    };
    co_await showAppDialog(context, std::move(builder));
}

} // namespace tarvex::shell

#include "moc_contact_info_dialog.cpp"
