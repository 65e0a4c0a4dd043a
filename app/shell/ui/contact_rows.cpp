/*
 * Lists the support contacts as buttons and opens the chosen one through SystemActions. The
 * constructor calls addRow() with a fixed index per contact, and a click passes that index to
 * activate(), which picks the matching entry from the stored copy. Indexes 0 to 2 are telephones,
 * 3 is the e-mail and 4 the website, so the constructor and activate() must change together.
 */
#include "shell/ui/contact_rows.h"

#include "platform/debug_log.h"
#include "shell/system_actions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::shell
{

namespace
{

const QString kOpenGlyph = QStringLiteral("\u2197");

} // namespace

ContactRows::ContactRows(
    std::shared_ptr<SystemActions> actions, const SupportContact& contact, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_contact(contact)
{
    setObjectName(QStringLiteral("contactRows"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The contact must hold at least three phone entries, blank or not, as each is read here.
    for (int i = 0; i < 3; ++i) {
        addRow(i, QStringLiteral("phone"), KitIcon::telephone, m_contact.phones.at(i));
    }
    addRow(3, QStringLiteral("email"), KitIcon::mail, m_contact.email);
    addRow(4, QStringLiteral("web"), KitIcon::globe, m_contact.website);
    if (!hasAnyContact(m_contact)) {
        auto* none = new QLabel(noContactDetailsText(), this);
        none->setObjectName(QStringLiteral("contactRowsNone"));
        none->setWordWrap(true);
        none->setStyleSheet(QStringLiteral("color: #8B949E;"));
        layout->addWidget(none);
    }
}

// Skipping a blank entry does not renumber the others: if only the second phone is blank, the rows
// are contactRow0, contactRow2, contactRow3 and contactRow4, and each still opens its own contact.
void ContactRows::addRow(int index, const QString& kind, KitIcon sign, const QString& text)
{
    // A way the build did not set is left out: its row would lead nowhere.
    if (text.trimmed().isEmpty()) {
        return;
    }
    auto* row = new QPushButton(this);
    row->setObjectName(QStringLiteral("contactRow%1").arg(index));
    row->setProperty("kind", kind);
    row->setCursor(Qt::PointingHandCursor);
    // The labels are transparent so that the button's normal and hover backgrounds show through
    // them.
    row->setStyleSheet(
        QStringLiteral("QPushButton { background-color: #21262D; border: none; border-radius: 8px;"
                       " text-align: left; padding: 0px; }"
                       " QPushButton:hover { background-color: #30363D; }"
                       " QLabel { background: transparent; color: #E6EDF3; }"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(12);
    // The kit's painted sign: the fonts drew the telephone, envelope and globe characters in colour
    // or as empty boxes.
    auto* icon = new QLabel(row);
    icon->setObjectName(QStringLiteral("contactRowIcon"));
    icon->setPixmap(kitIcon(sign, kInk, kSignSize).pixmap(kSignSize, kSignSize));
    auto* label = new QLabel(text, row);
    label->setObjectName(QStringLiteral("contactRowText"));
    auto* open = new QLabel(kOpenGlyph, row);
    open->setObjectName(QStringLiteral("contactRowOpen"));
    layout->addWidget(icon);
    layout->addWidget(label, 1);
    layout->addWidget(open);
    // A button takes no size from the layout inside it: the row asks for the room its texts need.
    row->setMinimumSize(layout->sizeHint());
    connect(row, &QPushButton::clicked, this, [this, index] { activate(index); });
    // The cast holds because the constructor installs a QVBoxLayout before it adds the first row.
    static_cast<QVBoxLayout*>(this->layout())->addWidget(row);
}

void ContactRows::activate(int index)
{
    // Without actions the rows are still shown, but a click does nothing.
    if (!m_actions) {
        return;
    }
    // Exceptions end here, since Qt does not support letting them leave a slot and pass through
    // the event loop.
    try {
        if (index < 3) {
            const QUrl url = telephoneUrl(m_contact.phones.at(index));
            if (m_actions->canOpenUrl(url)) {
                m_actions->openUrl(url);
            }
        } else if (index == 3) {
            // The e-mail goes through a helper that gets both the actions and the contact; this
            // method builds no URL for it.
            requestSupportEmail(*m_actions, m_contact);
        } else {
            const QUrl url = websiteUrl(m_contact.website);
            if (m_actions->canOpenUrl(url)) {
                m_actions->openUrl(url);
            }
        }
    } catch (const std::exception& e) {
        // Nothing is shown to the user.
        debugLog("ContactRows", QString::fromUtf8(e.what()));
    }
}

} // namespace tarvex::shell

#include "moc_contact_rows.cpp"
