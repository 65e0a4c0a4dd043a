#include "modes/academy/ui/academy_tour_dialog.h"

#include "modes/academy/ui/academy_dialog_frame.h"
#include "modes/academy/ui/academy_hub_page.h"
#include "modes/academy/ui/academy_mode_pages.h"
#include "modes/academy/ui/academy_tour_page_card.h"
#include "players/academy_tour_service.h"
#include "players/ui/match_selector_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/readable_text.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::academy
{

namespace
{

constexpr int kPageCount = 10;

QToolButton* arrowButton(const QString& text, const QString& tip, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("QToolButton { color: #E5E7EB; font-size: 20px; } "
                                         "QToolButton:disabled { color: %1; }")
                              .arg(shell::disabledTextOn(shell::palette::background).name()));
    return button;
}

} // namespace

AcademyTourDialog::AcademyTourDialog(AcademyUiServicesPtr services, Desktop desktop, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_host(AcademyHost::desktop)
    , m_desktop(std::move(desktop))
{
    m_player = m_desktop->player;
    m_dontShowAgain = players::AcademyTourService::academyTourStateOf(m_player).tourDismissed;
    m_stats = m_services && m_services->stats ? m_services->stats->fetchLiveStats() : academyStatsFallback();
    build(academyTourPosition(m_desktop->startKey, m_host));
}

AcademyTourDialog::AcademyTourDialog(AcademyUiServicesPtr services, Lane lane, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_host(AcademyHost::laneDisplay)
    , m_lane(std::move(lane))
{
    m_player = m_lane->context.player;
    m_dontShowAgain = players::AcademyTourService::academyTourStateOf(m_player).tourDismissed;
    m_stats = m_services && m_services->stats ? m_services->stats->loadAcademyStatsCached()
                                              : academyStatsFallback();
    build(0);
}

AcademyDialogFrame* AcademyTourDialog::desktopPage(AcademyUiServicesPtr services, Desktop desktop)
{
    auto* dialog = new AcademyTourDialog(std::move(services), std::move(desktop));
    auto* frame = new AcademyDialogFrame(dialog, QStringLiteral("academy_tour_close"));
    frame->setObjectName(QStringLiteral("academyTourPage"));
    connect(
        frame, &AcademyDialogFrame::closeRequested, dialog, [dialog] { dialog->closeAcademyTour(false); });
    return frame;
}

AcademyDialogFrame* AcademyTourDialog::openOverLane(
    QWidget* context, AcademyUiServicesPtr services, Lane lane)
{
    auto* dialog = new AcademyTourDialog(std::move(services), std::move(lane));
    AcademyDialogFrame* frame
        = AcademyDialogFrame::openOver(context, dialog, QStringLiteral("academy_tour_close"));
    if (frame != nullptr) {
        frame->setObjectName(QStringLiteral("academyTourOverlay"));
        connect(frame, &AcademyDialogFrame::closeRequested, dialog,
            [dialog] { dialog->closeAcademyTour(false); });
    }
    return frame;
}

void AcademyTourDialog::build(int startPosition)
{
    setObjectName(QStringLiteral("academyTourDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_pager = new QStackedWidget(this);
    m_pager->setObjectName(QStringLiteral("academyTourPager"));
    const std::optional<QString> group
        = m_host == AcademyHost::desktop ? academyTourOf(m_services)->eventGroupCode() : std::nullopt;
    const QList<AcademyTourPage>& pages = academyTourPages(m_host);
    QPointer<AcademyTourDialog> self(this);
    for (const AcademyTourPage& page : pages) {
        AcademyTourPageCard::Inputs inputs;
        inputs.page = page;
        inputs.stats = m_stats;
        inputs.host = m_host;
        inputs.eventGroup = group;
        if (page.finishesTour) {
            inputs.primaryAction = [self] {
                if (self) {
                    self->closeAcademyTour(true);
                }
            };
        } else if (page.modeKey) {
            inputs.primaryAction = [self, key = *page.modeKey] {
                if (self) {
                    self->openModeFromTour(key);
                }
            };
        }
        if (page.index >= 1) {
            inputs.nextAction = [self] {
                if (self) {
                    self->goTo(self->m_position + 1);
                }
            };
        }
        if (page.key == QLatin1String("intro")) {
            inputs.skipTourAction = [self] {
                if (self) {
                    self->closeAcademyTour(true);
                }
            };
        }
        inputs.dontShowAgain = m_dontShowAgain;
        if (page.showsDontShowAgain) {
            inputs.onDontShowAgainChanged = [self](bool value) {
                if (self) {
                    self->m_dontShowAgain = value;
                }
            };
        }
        auto* card = new AcademyTourPageCard(std::move(inputs));
        auto* scroll = new QScrollArea(m_pager);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(card);
        m_pager->addWidget(scroll);
        m_cards << card;
    }
    column->addWidget(m_pager, 1);

    auto* bar = new QHBoxLayout;
    m_prev = arrowButton(QStringLiteral("←"), tr("Previous"), QStringLiteral("academy_tour_prev"), this);
    m_next = arrowButton(QStringLiteral("→"), tr("Next"), QStringLiteral("academy_tour_next"), this);
    connect(m_prev, &QToolButton::clicked, this, [this] { goTo(m_position - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { goTo(m_position + 1); });
    bar->addWidget(m_prev);
    bar->addStretch();
    for (int i = 0; i < kPageCount; ++i) {
        auto* dot = new QLabel(this);
        dot->setObjectName(QStringLiteral("academyTourDot"));
        m_dots << dot;
        bar->addWidget(dot);
    }
    bar->addStretch();
    bar->addWidget(m_next);
    column->addLayout(bar);
    goTo(startPosition);
}

AcademyTourPageCard* AcademyTourDialog::currentCard() const
{
    return m_cards.value(m_position);
}

void AcademyTourDialog::goTo(int position)
{
    if (position < 0 || position >= kPageCount) {
        return;
    }
    m_position = position;
    m_pager->setCurrentIndex(position);
    // A card built before a tick elsewhere shows the current value.
    if (QWidget* card = currentCard()) {
        for (auto* box : card->findChildren<QWidget*>(QStringLiteral("academyTourDontShowAgain"))) {
            if (auto* check = qobject_cast<QAbstractButton*>(box)) {
                const QSignalBlocker block(check);
                check->setChecked(m_dontShowAgain);
            }
        }
    }
    refreshNavigation();
}

void AcademyTourDialog::refreshNavigation()
{
    m_prev->setEnabled(m_position > 0);
    m_next->setEnabled(m_position < kPageCount - 1);
    for (int i = 0; i < m_dots.size(); ++i) {
        const bool current = i == m_position;
        m_dots[i]->setFixedSize(current ? 22 : 8, 8);
        m_dots[i]->setProperty("current", current);
        m_dots[i]->setStyleSheet(current ? QStringLiteral("background: #D29922; border-radius: 4px;")
                                         : QStringLiteral("background: #4B5563; border-radius: 4px;"));
    }
}

AcademyDialogFrame* AcademyTourDialog::frame() const
{
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        if (auto* found = qobject_cast<AcademyDialogFrame*>(widget)) {
            return found;
        }
    }
    return nullptr;
}

bool AcademyTourDialog::isOpen() const
{
    AcademyDialogFrame* owner = frame();
    return owner != nullptr && !owner->isClosed();
}

void AcademyTourDialog::handClosed()
{
    if (m_desktop && m_desktop->onClosed && m_player) {
        m_desktop->onClosed(*m_player);
    }
    if (m_lane && m_lane->onClosed) {
        m_lane->onClosed(m_player);
    }
}

QCoro::Task<> AcademyTourDialog::storeDismissal()
{
    QPointer<AcademyTourDialog> self(this);
    const std::shared_ptr<players::AcademyTourService> service = academyTourOf(m_services);
    std::optional<players::Player> stored = m_player;
    if (m_host == AcademyHost::desktop && m_player) {
        stored = co_await service->markDismissed(*m_player);
    } else if (m_host == AcademyHost::laneDisplay) {
        stored = co_await service->markDismissedViaRepository(m_player);
    }
    if (self) {
        m_player = stored;
    }
}

QCoro::Task<> AcademyTourDialog::closeAcademyTour(bool commit)
{
    if (m_leaving) {
        co_return;
    }
    m_leaving = true;
    QPointer<AcademyTourDialog> self(this);
    if (commit && m_dontShowAgain) {
        co_await storeDismissal();
        if (!self) {
            co_return;
        }
    }
    if (!isOpen()) {
        co_return;
    }
    // Closed first, so that a home under the tour is shown again when it takes the record.
    frame()->closeFrame();
    handClosed();
}

namespace
{

// Where a mode opened from the tour goes: over the Academy hub. The tour also opens over the solo home
// (at a new player's first visit, or from a mode chip of the TX Academy card); a lobby's START replaces
// the lobby with the shooting screen, so a mode opened straight over the home came back to the home at
// its result's "Back to Academy". The hub takes the home's place first, as the home's TX Academy does.
QWidget* academyUnder(QWidget* anchor, const AcademyUiServicesPtr& services, const players::Player& player)
{
    shell::Navigator* navigator = qobject_cast<shell::Navigator*>(anchor);
    if (navigator == nullptr) {
        navigator = shell::Navigator::of(anchor);
    }
    if (navigator == nullptr || qobject_cast<players::ui::MatchSelectorScreen*>(navigator->top()) == nullptr) {
        return anchor;
    }
    navigator->replace(new AcademyHubPage(services, player));
    return navigator;
}

} // namespace

QCoro::Task<> AcademyTourDialog::openModeFromTour(QString modeKey)
{
    if (m_leaving) {
        co_return;
    }
    m_leaving = true;
    QPointer<AcademyTourDialog> self(this);
    if (m_dontShowAgain && !players::AcademyTourService::academyTourStateOf(m_player).tourDismissed) {
        co_await storeDismissal();
        if (!self) {
            co_return;
        }
    }
    if (!isOpen()) {
        co_return;
    }
    AcademyDialogFrame* owner = frame();
    // Where the mode opens once the tour is gone.
    QWidget* anchor = owner->parentWidget();
    const std::optional<players::Player> player = m_player;
    const std::function<void(const QString&)> openMode = m_lane ? m_lane->openMode : nullptr;
    const bool desktop = m_host == AcademyHost::desktop;
    owner->closeFrame();
    handClosed();
    if (desktop && player && anchor != nullptr) {
        openAcademyModePage(academyUnder(anchor, m_services, *player),
            m_services ? m_services->pages : nullptr, modeKey, *player);
    } else if (openMode) {
        openMode(modeKey);
    }
}

bool openAcademyModePage(QWidget* context, const players::PlayerPages* pages, const QString& modeKey,
    const players::Player& player)
{
    shell::Navigator* navigator = qobject_cast<shell::Navigator*>(context);
    if (navigator == nullptr) {
        navigator = shell::Navigator::of(context);
    }
    if (navigator == nullptr) {
        return false;
    }
    QWidget* page = academyModePageFor(pages, modeKey, player);
    if (page == nullptr) {
        return false;
    }
    navigator->push(page);
    return true;
}

} // namespace tarvex::academy

#include "moc_academy_tour_dialog.cpp"
