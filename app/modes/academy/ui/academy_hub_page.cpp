/*
 * Builds the desktop Academy page for one player, with a back arrow, a tour button and a scrolling
 * grid of mode tiles. The clicks lead to goBack, openTour, openMode and explainMode, which share
 * m_player. The tour and the explanation can hand back a newly stored player, which replaces
 * m_player, so that later clicks and the way back work with the newer one. goBack and openTour
 * need a Navigator around the page and do nothing without it.
 */
#include "modes/academy/ui/academy_hub_page.h"

#include "modes/academy/academy_modes.h"
#include "modes/academy/ui/academy_dialog_frame.h"
#include "modes/academy/ui/academy_mode_detail.h"
#include "modes/academy/ui/academy_mode_grid.h"
#include "modes/academy/ui/academy_tour_dialog.h"
#include "players/academy_tour_service.h"
#include "players/ui/match_selector_screen.h"
#include "shell/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::academy
{

AcademyHubPage::AcademyHubPage(AcademyUiServicesPtr services, players::Player player, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_player(std::move(player))
{
    setObjectName(QStringLiteral("academyHubPage"));
    // A QWidget subclass does not paint a style sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#academyHubPage { background: #0D1117; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 8);
    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("academyHubBack"));
    back->setText(QStringLiteral("←"));
    back->setToolTip(tr("Back"));
    back->setAutoRaise(true);
    back->setStyleSheet(QStringLiteral("color: #E5E7EB; font-size: 22px;"));
    connect(back, &QToolButton::clicked, this, &AcademyHubPage::goBack);
    bar->addWidget(back);
    auto* title = new QLabel(QStringLiteral("Tarvex Academy"), this);
    title->setObjectName(QStringLiteral("academyHubTitle"));
    title->setStyleSheet(QStringLiteral("color: #F3F4F6; font-size: 22px; font-weight: 800;"));
    bar->addWidget(title);
    auto* pro = new QLabel(QStringLiteral("PRO"), this);
    pro->setObjectName(QStringLiteral("academyHubProBadge"));
    pro->setStyleSheet(
        QStringLiteral("color: #D29922; border: 1px solid #D29922; border-radius: 5px; padding: 0 6px;"));
    bar->addWidget(pro);
    bar->addStretch();
    column->addLayout(bar);

    auto* scroll = new QScrollArea(this);
    // The body follows the width of the view and grows downwards only, which is why the horizontal
    // bar can stay off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(20, 8, 20, 20);
    inner->setSpacing(14);
    auto* tour = new QPushButton(QStringLiteral("Tour all 8 modes"), body);
    tour->setObjectName(QStringLiteral("academyHubTourAll"));
    tour->setStyleSheet(
        QStringLiteral("QPushButton { color: #E3B341; background: #161B22; border: 1px solid #D29922; "
                       "border-radius: 8px; padding: 8px 16px; }"));
    connect(tour, &QPushButton::clicked, this, &AcademyHubPage::openTour);
    inner->addWidget(tour, 0, Qt::AlignLeft);
    // The grid keeps the callbacks, so they check a weak pointer before they reach for the page.
    QPointer<AcademyHubPage> self(this);
    // The tiles are chosen once, from the event the player has now; replacing m_player later does
    // not rebuild them.
    m_grid = new AcademyModeGrid(
        academyModeEntries(players::primaryEventType(m_player), AcademyHost::desktop),
        [self](const QString& key) {
            if (self) {
                self->openMode(key);
            }
        },
        [self](const QString& key) {
            if (self) {
                // The returned task is dropped on purpose of the call's form: a QCoro task starts
                // at once and runs to its end without anyone holding it.
                self->explainMode(key);
            }
        },
        body);
    inner->addWidget(m_grid);
    inner->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

void AcademyHubPage::goBack()
{
    // The hub took the place of the home, so there is no home beneath to pop back to. A new one is
    // built from the current m_player and put in the hub's place.
    if (shell::Navigator* navigator = shell::Navigator::of(this)) {
        players::ui::MatchSelectorScreen::Options options;
        // Each service is optional by itself: where the services or one of their functions are
        // missing, the option keeps its default.
        if (m_services && m_services->players) {
            options.players = m_services->players();
        }
        if (m_services && m_services->tour) {
            options.tour = m_services->tour();
        }
        if (m_services && m_services->actions) {
            options.actions = m_services->actions();
        }
        if (m_services) {
            options.pages = m_services->pages;
        }
        // Must stay the last step, since replace takes this page off the navigator.
        navigator->replace(new players::ui::MatchSelectorScreen(m_player, std::nullopt, std::move(options)));
    }
}

void AcademyHubPage::openTour()
{
    shell::Navigator* navigator = shell::Navigator::of(this);
    if (navigator == nullptr) {
        return;
    }
    // The event group is set before the tour page is built, so the tour service already has this
    // player's group by then.
    academyTourOf(m_services)->setTourEventGroup(m_player);
    // The tour page gets a callback into this page, and the weak pointer makes a late call
    // harmless when the hub has gone.
    QPointer<AcademyHubPage> self(this);
    navigator->push(AcademyTourDialog::desktopPage(m_services,
        AcademyTourDialog::Desktop { m_player, std::nullopt, [self](const players::Player& stored) {
                                        if (self) {
                                            self->m_player = stored;
                                        }
                                    } }));
}

void AcademyHubPage::openMode(const QString& modeKey)
{
    // The grid is shown for any event, but modes open for Academy events alone; for others the
    // click is silently ignored.
    if (!isAcademyEvent(players::primaryEventType(m_player))) {
        return;
    }
    // Null services are passed on as null pages.
    openAcademyModePage(this, m_services ? m_services->pages : nullptr, modeKey, m_player);
}

// The key is taken by value because the coroutine outlives the call: a reference to the caller's
// string could dangle once it has been suspended.
QCoro::Task<> AcademyHubPage::explainMode(QString modeKey)
{
    QPointer<AcademyHubPage> self(this);
    const players::Player stored = co_await showAcademyModeDetail(this, m_services, m_player, modeKey);
    // The page may have been destroyed during the wait, so m_player is written only if it still
    // exists.
    if (self) {
        m_player = stored;
    }
}

} // namespace tarvex::academy

#include "moc_academy_hub_page.cpp"
