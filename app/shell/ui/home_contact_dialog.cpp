/*
 * Shows the support contacts as clickable rows and opens the chosen one through SystemActions. The
 * constructor offers each contact to addRow(), which drops blank ones and ties the rest to a fixed
 * index; a click hands that index to activate(), which turns it back into a website, e-mail or
 * telephone action. showHomeContactInformation() is the way in: it wraps the construction in a
 * builder for showAppDialog() and waits for that dialog.
 */
#include "shell/ui/home_contact_dialog.h"

#include "platform/debug_log.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/home_icon.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::shell
{

namespace
{

HomeIcon iconFor(const QString& kind)
{
    if (kind == QLatin1String("web")) {
        return HomeIcon::globe;
    }
    if (kind == QLatin1String("email")) {
        return HomeIcon::envelope;
    }
    // Any kind other than the two above gets the telephone, which is how the "phone" rows reach
    // it.
    return HomeIcon::telephone;
}

} // namespace

HomeContactDialog::HomeContactDialog(ModalOverlay* overlay, std::shared_ptr<SystemActions> actions,
    const SupportContact& contact, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_contact(contact)
{
    setObjectName(QStringLiteral("homeContactDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(homeIcon(HomeIcon::info, appDialogColours::primary, 24).pixmap(24, 24));
    auto* title = new QLabel(tr("Contact Information"), this);
    title->setObjectName(QStringLiteral("homeContactTitle"));
    title->setProperty("role", QStringLiteral("title"));
    header->addWidget(icon);
    header->addWidget(title, 1);
    layout->addLayout(header);

    // The indices are fixed by contact and not by visible position, because activate() decodes
    // them: 0 is the website, 1 the e-mail, 2 to 4 the telephones. With no website the e-mail row
    // is still 1.
    addRow(0, QStringLiteral("web"), m_contact.website);
    addRow(1, QStringLiteral("email"), m_contact.email);
    for (int i = 0; i < 3; ++i) {
        addRow(2 + i, QStringLiteral("phone"), m_contact.phones.at(i));
    }
    if (!hasAnyContact(m_contact)) {
        auto* none = new QLabel(noContactDetailsText(), this);
        none->setObjectName(QStringLiteral("homeContactNone"));
        none->setWordWrap(true);
        none->setStyleSheet(QStringLiteral("color: %1;").arg(appDialogColours::onSurfaceVariant.name()));
        layout->addWidget(none);
    }

    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("homeContactClose"));
    close->setProperty("flat", true);
    // The guarded pointer becomes null if the overlay is destroyed first, so a late click does
    // nothing.
    QPointer<ModalOverlay> where(overlay);
    connect(close, &QPushButton::clicked, this, [where] {
        if (where) {
            where->dismiss();
        }
    });
    layout->addWidget(close, 0, Qt::AlignRight);
}

void HomeContactDialog::addRow(int index, const QString& kind, const QString& text)
{
    // A way the build did not set is left out: its row would lead nowhere.
    if (text.trimmed().isEmpty()) {
        return;
    }
    auto* row = new QPushButton(this);
    row->setObjectName(QStringLiteral("homeContactRow%1").arg(index));
    row->setProperty("kind", kind);
    row->setProperty("listTile", true);
    row->setCursor(Qt::PointingHandCursor);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(8, 8, 8, 8);
    rowLayout->setSpacing(12);
    auto* icon = new QLabel(row);
    icon->setPixmap(homeIcon(iconFor(kind), appDialogColours::tileIcon, 20).pixmap(20, 20));
    auto* label = new QLabel(text, row);
    label->setObjectName(QStringLiteral("homeContactRowText"));
    label->setStyleSheet(QStringLiteral("text-decoration: underline;"));
    auto* open = new QLabel(row);
    open->setPixmap(homeIcon(HomeIcon::openExternal, appDialogColours::onSurfaceVariant, 16).pixmap(16, 16));
    rowLayout->addWidget(icon);
    rowLayout->addWidget(label, 1);
    rowLayout->addWidget(open);
    // A button takes no size from the layout inside it; the dialog is as wide as the rows need.
    row->setMinimumSize(rowLayout->sizeHint());
    connect(row, &QPushButton::clicked, this, [this, index] { activate(index); });
    // The cast relies on the constructor having installed a QVBoxLayout before its first addRow()
    // call.
    static_cast<QVBoxLayout*>(layout())->addWidget(row);
}

void HomeContactDialog::activate(int index)
{
    if (!m_actions) {
        return;
    }
    try {
        if (index == 1) {
            requestSupportEmail(*m_actions, m_contact);
            return;
        }
        // Row 3, for example, is the second telephone number, phones.at(1).
        const QUrl url
            = index == 0 ? websiteUrl(m_contact.website) : telephoneUrl(m_contact.phones.at(index - 2));
        // A link the system cannot open is passed over silently; an exception derived from
        // std::exception ends in the debug log and does not escape into Qt's event handling.
        if (m_actions->canOpenUrl(url)) {
            m_actions->openUrl(url);
        }
    } catch (const std::exception& e) {
        debugLog(
            "MatchSelector", QStringLiteral("Could not open contact link: ") + QString::fromUtf8(e.what()));
    }
}

// The actions and the contact are taken by value because a coroutine outlives the call that
// started it, and references to the caller's temporaries would dangle after the first suspension.
QCoro::Task<void> showHomeContactInformation(
    QWidget* context, std::shared_ptr<SystemActions> actions, SupportContact contact)
{
    actions = orDesktopSystemActions(std::move(actions));
    // Named: GCC 12 can destroy a temporary of a co_await expression twice.
    ModalBuilder build = [actions, contact](ModalOverlay* overlay) {
        return new HomeContactDialog(overlay, actions, contact);
    };
    co_await showAppDialog(context, std::move(build));
}

} // namespace tarvex::shell

#include "moc_home_contact_dialog.cpp"
