/*
 * Shows the Management page as a column of cards built from one table. The cards are decided once,
 * when the page is built, but the slot behind a card is read at each click. A click therefore
 * opens whatever builder the slot holds at that moment, or a placeholder page.
 */
#include "accounts/ui/management_hub.h"

#include "accounts/ui/account_top_bar.h"
#include "accounts/ui/club_screen_slots.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/shell_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::accounts
{

namespace
{

struct HubCard {
    const char* name;
    shell::KitIcon icon;
    const char* title;
    const char* subtitle;
    // Points at a member of ClubScreenSlots, not at a builder, so the table can be constant while
    // the slots are filled at run time.
    ClubScreenSlots::Builder ClubScreenSlots::*opens;
};

// The order here is the order of the cards on the page and in cardTitles(). Each name must be
// unique, as cardTitles() finds the buttons by it.
const HubCard kCards[] = {
    { "managementClub", shell::KitIcon::groups, "Club",
        "Roster, coaches, invites, recycle bin, audit, cloud sync — admin PIN protected",
        &ClubScreenSlots::clubAdmin },
    { "managementCoaches", shell::KitIcon::schoolCap, "Coaches",
        "Coach workspace — your athletes, sessions, notes. Head coach sees the whole club",
        &ClubScreenSlots::coachWorkspace },
    { "managementPlayers", shell::KitIcon::person, "Players",
        "Every profile on this device — sessions, analysis, export, club & coach",
        &ClubScreenSlots::clubPlayers },
    { "managementCloudClub", shell::KitIcon::globe, "My club (cloud)",
        "View your club from anywhere — owner sees all, a coach sees their athletes (read-only)",
        &ClubScreenSlots::cloudClub },
};

constexpr int kCardIconSize = 32;

} // namespace

ManagementHub::ManagementHub(const ClubScreenSlots* clubScreens, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("managementHub"));
    auto* layout = new QVBoxLayout(this);
    auto* back
        = addAccountTopBar(this, layout, QStringLiteral("Management"), QStringLiteral("managementBack"));
    connect(back, &QPushButton::clicked, this, [this] {
        // Looked up at the click, because the page is built before it is pushed onto a navigator.
        if (auto* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    // A card whose screen is not built opens the not-yet page; the cloud club card is there only
    // while the remote club service runs.
    for (const HubCard& entry : kCards) {
        // The order of the tests matters: the pointer comes first, then whether cloudClubAvailable
        // is set, since calling an empty std::function throws. The builder must be set as well, so
        // this card does not lead to the not-yet page for want of one.
        if (entry.opens == &ClubScreenSlots::cloudClub
            && !(clubScreens && clubScreens->cloudClubAvailable && clubScreens->cloudClubAvailable()
                && clubScreens->cloudClub)) {
            continue;
        }
        auto* card = new QPushButton(this);
        card->setObjectName(QString::fromLatin1(entry.name));
        // The title is drawn by a child label and the button's own text stays empty, so
        // cardTitles() reads it from this property.
        card->setProperty("cardTitle", QString::fromUtf8(entry.title));
        card->setMinimumHeight(72);
        // A card on the page's surface, not a filled orange button: its grey subtitle reads there.
        card->setStyleSheet(
            QStringLiteral("QPushButton { background-color: #161B22; border: 1px solid #21262D;"
                           " border-radius: 12px; padding: 8px 16px; }"
                           " QPushButton:hover { border-color: #FF6B35; }"));
        auto* row = new QHBoxLayout(card);
        auto* icon = new QLabel(card);
        icon->setObjectName(QStringLiteral("managementCardIcon"));
        icon->setPixmap(
            shell::kitIcon(entry.icon, Qt::white, kCardIconSize).pixmap(kCardIconSize, kCardIconSize));
        icon->setFixedSize(kCardIconSize, kCardIconSize);
        // Lets a press on the icon go through to the button beneath it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
        auto* texts = new QVBoxLayout;
        auto* cardTitle = new QLabel(QString::fromUtf8(entry.title), card);
        QFont titleFont = cardTitle->font();
        titleFont.setBold(true);
        cardTitle->setFont(titleFont);
        auto* subtitle = new QLabel(QString::fromUtf8(entry.subtitle), card);
        subtitle->setStyleSheet(QStringLiteral("color: #8B93A1;"));
        subtitle->setWordWrap(true);
        texts->addWidget(cardTitle);
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
        row->addWidget(new QLabel(QStringLiteral("›"), card));
        // The clubScreens pointer is kept for the life of the card. For the Coaches card, opens is
        // &ClubScreenSlots::coachWorkspace: a set builder there is called for the screen, an empty
        // one gives NotAvailablePage with "Coaches" as its title.
        connect(card, &QPushButton::clicked, this,
            [this, clubScreens, title = QString::fromUtf8(entry.title), opens = entry.opens] {
                auto* nav = shell::Navigator::of(this);
                // Leaves before the builder runs, so no screen is made that nobody would take
                // over.
                if (nav == nullptr) {
                    return;
                }
                QWidget* screen = nullptr;
                if (clubScreens && clubScreens->*opens) {
                    screen = (clubScreens->*opens)();
                }
                // A builder may also return null, which ends at the same placeholder as a missing
                // one.
                nav->push(screen != nullptr ? screen : new shell::NotAvailablePage(title));
            });
        layout->addWidget(card);
    }
    layout->addStretch();
}

// Walks the table instead of the child widgets to keep the shown order. A card left out by the
// constructor is not found and is skipped, so the result has three or four titles.
QStringList ManagementHub::cardTitles() const
{
    QStringList titles;
    for (const HubCard& entry : kCards) {
        if (const auto* card = findChild<QPushButton*>(QString::fromLatin1(entry.name))) {
            titles << card->property("cardTitle").toString();
        }
    }
    return titles;
}

} // namespace tarvex::accounts

#include "moc_management_hub.cpp"
