#include "players/ui/players_hub_screen.h"

#include "players/ui/player_pages.h"
#include "shell/service_locator.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/role_screens.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace tarvex::players
{

PlayersHubScreen::PlayersHubScreen(PlayerScreenServices services, QWidget* parent)
    : QWidget(parent)
    , m_tabs(new QTabBar(this))
    , m_pages(new QStackedWidget(this))
    , m_players(new PlayerManagementScreen(services, m_pages))
    , m_playerPages(services.pages)
{
    setObjectName(QStringLiteral("playersHub"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pages, 1);
    m_tabs->setObjectName(QStringLiteral("playersHubTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->addTab(QStringLiteral("Players"));
    m_tabs->addTab(QStringLiteral("Coaches"));
    m_tabs->addTab(QStringLiteral("Club"));
    m_tabs->setIconSize(QSize(kTabSignSize, kTabSignSize));
    layout->addWidget(m_tabs);
    m_pages->addWidget(m_players);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        markTabs();
        showTab(tab);
    });
    markTabs();
    m_tabs->installEventFilter(this);
}

QColor PlayersHubScreen::tabSignColour(bool chosen) const
{
    return chosen ? m_tabs->palette().color(QPalette::Highlight)
                  : m_tabs->palette().color(QPalette::PlaceholderText);
}

bool PlayersHubScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The bar takes its theme's colours when it is polished or put on a themed page, after it was
    // made: its signs follow.
    if (watched == m_tabs && event->type() == QEvent::PaletteChange) {
        markTabs();
    }
    return QWidget::eventFilter(watched, event);
}

void PlayersHubScreen::markTabs()
{
    // The chosen tab's sign stands out in the highlight, the others stay muted.
    const shell::KitIcon signs[]
        = { shell::KitIcon::person, shell::KitIcon::whistle, shell::KitIcon::groups };
    for (int tab = 0; tab < m_tabs->count(); ++tab) {
        m_tabs->setTabIcon(
            tab, shell::kitIcon(signs[tab], tabSignColour(tab == m_tabs->currentIndex()), kTabSignSize));
    }
}

void PlayersHubScreen::showTab(int tab)
{
    QWidget* shown = m_players;
    // A tab's screen is made on its first choice and then kept, with its state.
    const auto built = [this](QWidget*& page, const ClubWorkspaceTabs::Builder& builder, const QString& title) {
        if (page == nullptr) {
            page = builder ? builder(m_pages) : nullptr;
            if (page == nullptr) {
                page = new shell::NotAvailablePage(title, m_pages);
            }
            m_pages->addWidget(page);
        }
        return page;
    };
    if (tab == coachesTab) {
        shown = built(
            m_coaches, m_playerPages ? m_playerPages->clubTabs.coaches : nullptr, QStringLiteral("Coaches"));
    } else if (tab == clubTab) {
        shown = built(m_club, m_playerPages ? m_playerPages->clubTabs.club : nullptr, QStringLiteral("Club"));
    }
    m_pages->setCurrentWidget(shown);
    if (m_tabs->currentIndex() != tab) {
        m_tabs->setCurrentIndex(tab);
    }
}

QWidget* PlayersHubScreen::page(int tab) const
{
    switch (tab) {
    case playersTab:
        return m_players;
    case coachesTab:
        return m_coaches;
    case clubTab:
        return m_club;
    default:
        return nullptr;
    }
}

void registerPlayersHub(shell::RoleScreens& roles, shell::ServiceLocator& locator, const PlayerPages& pages,
    PlayerFlowTimings timings)
{
    // The hub's factory reads the registry and the account chip as it builds: the chip's builder may
    // be put in after the hub's.
    roles.playersHub = [timings, &locator, &roles, &pages] {
        PlayerScreenServices services = PlayerScreenServices::fromRegistry(locator);
        services.timings = timings;
        services.accountChip = roles.accountChip;
        services.pages = &pages;
        return new PlayersHubScreen(std::move(services));
    };
}

} // namespace tarvex::players

#include "moc_players_hub_screen.cpp"
