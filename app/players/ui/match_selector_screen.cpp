/*
 * Builds the home screen, with a header for the player and a body that switches between a prompt
 * and a panel of mode cards, and drives what follows a click. The constructor lays out widgets;
 * the first show event runs startUp(), which adopts the given player or awaits the repository, and
 * selectPlayer() then refreshes header and body together. A tapped card goes through
 * onMatchModeSelected() to a dialog, and from there to saved sessions or startSelectedMode().
 * These steps share m_selectedPlayer and m_selectedMode. Coroutines that use the screen after a
 * wait hold a QPointer and test it first.
 */
#include "players/ui/match_selector_screen.h"

#include "platform/app_logger.h"
#include "players/academy_tour_service.h"
#include "players/player_repository.h"
#include "players/player_timing_preset.h"
#include "players/ui/match_mode_card_panel.h"
#include "players/ui/match_mode_cards.h"
#include "players/ui/player_avatar.h"
#include "players/ui/player_category_text.h"
#include "players/ui/player_pages.h"
#include "shell/responsive_metrics.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/door_illustration.h"
#include "shell/ui/help_guide_screen.h"
#include "shell/ui/home_contact_dialog.h"
#include "shell/ui/home_icon.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/own_font.h"
#include "shell/ui/resume_offer_dialog.h"
#include "shell/ui/role_screens.h"
#include "shell/ui/shell_routes.h"
#include "shell/ui/snack_bar_messenger.h"
#include "shell/ui/solo_screen_route.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace tarvex::players::ui
{

using players::Player;
using training::EventType;
using training::MatchMode;

namespace
{

const QColor kInk(0x1F, 0x23, 0x28);
const QColor kMutedInk(0x57, 0x60, 0x6A);
const QColor kPanelFill(0xF6, 0xF8, 0xFA);
// The player button's style sheet spells the same border colour out as #D0D7DE, so a change here
// does not reach that button.
const QColor kPanelBorder(0xD0, 0xD7, 0xDE);

// An empty event counts as no match: nullopt gives false, airPistol10m gives true. The emptiness
// test must come before the dereference.
bool isTenMetreAirEvent(const std::optional<EventType>& event)
{
    return event && (*event == EventType::airPistol10m || *event == EventType::airRifle10m);
}

// Makes a flat button that ends the dialog. An empty value leads to dismiss(), any other to
// close(value), and the coroutine that awaits the dialog compares that value with its own strings.
// The parent is also the context of the connection, so the connection goes when the dialog content
// does.
QPushButton* dialogButton(const QString& text, const QString& name, const QString& value,
    shell::ModalOverlay* overlay, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("flat", true);
    // The overlay is watched, not owned; a click that arrives after it has been destroyed does
    // nothing.
    QPointer<shell::ModalOverlay> where(overlay);
    QObject::connect(button, &QPushButton::clicked, parent, [where, value] {
        if (where) {
            if (value.isEmpty()) {
                where->dismiss();
            } else {
                where->close(value);
            }
        }
    });
    return button;
}

// Builds a whole list row as one button: icon on the left, title over subtitle on the right. The
// labels leave mouse presses unaccepted, so a click on the text or picture still reaches the
// button and closes the overlay with value. Unlike dialogButton(), it has no dismiss case, so
// callers pass a value that is not empty.
QPushButton* optionRow(const QString& name, shell::HomeIcon icon, const QString& title,
    const QString& subtitle, const QString& value, shell::ModalOverlay* overlay, QWidget* parent)
{
    auto* row = new QPushButton(parent);
    row->setObjectName(name);
    row->setProperty("listTile", true);
    row->setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(16);
    auto* picture = new QLabel(row);
    picture->setPixmap(shell::homeIcon(icon, shell::appDialogColours::tileIcon, 24).pixmap(24, 24));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = new QLabel(title, row);
    heading->setObjectName(QStringLiteral("optionTitle"));
    auto* detail = new QLabel(subtitle, row);
    detail->setObjectName(QStringLiteral("optionSubtitle"));
    detail->setProperty("muted", true);
    texts->addWidget(heading);
    texts->addWidget(detail);
    layout->addWidget(picture);
    layout->addLayout(texts, 1);
    // A button takes no size from the layout inside it; the dialog is as wide as the rows need.
    row->setMinimumSize(layout->sizeHint());
    QPointer<shell::ModalOverlay> where(overlay);
    QObject::connect(row, &QPushButton::clicked, parent, [where, value] {
        if (where) {
            where->close(value);
        }
    });
    return row;
}

} // namespace

MatchSelectorScreen::MatchSelectorScreen(
    std::optional<Player> player, std::optional<MatchMode> initialMode, QWidget* parent)
    : MatchSelectorScreen(std::move(player), initialMode, Options {}, parent)
{
}

// Creates every lasting widget once. The player passed in is stored in m_inputPlayer but not
// selected here, so the screen starts in its no-player state and changes over in startUp(), at the
// first show.
MatchSelectorScreen::MatchSelectorScreen(
    std::optional<Player> player, std::optional<MatchMode> initialMode, Options options, QWidget* parent)
    : QWidget(parent)
    , m_inputPlayer(std::move(player))
    , m_initialMode(initialMode)
    , m_options(std::move(options))
{
    // The object name is fixed by the player passed in, for example "match_selector_7" for id "7";
    // choosing another player later does not rename the screen.
    setObjectName(m_inputPlayer ? keyFor(m_inputPlayer->id) : QStringLiteral("match_selector"));
    m_options.actions = shell::orDesktopSystemActions(std::move(m_options.actions));
    shell::appThemeData(this);
    // A QWidget subclass paints a background from a style sheet only with this attribute set.
    setAttribute(Qt::WA_StyledBackground, true);

    auto* root = new QVBoxLayout(this);
    root->setSpacing(12);

    // Header: player, logo and title, analysis, help.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);

    m_playerButton = new QPushButton(this);
    m_playerButton->setObjectName(QStringLiteral("playerButton"));
    m_playerButton->setCursor(Qt::PointingHandCursor);
    m_playerButton->setStyleSheet(QStringLiteral(
        "QPushButton#playerButton { background: transparent; border: 1px solid #D0D7DE; border-radius: 12px;"
        " padding: 0px; text-align: left; } QPushButton#playerButton:hover { background: #EEF1F4; }"));
    auto* playerLayout = new QHBoxLayout(m_playerButton);
    // A push button sizes itself by its own text, not by the layout inside it: the layout holds the
    // button at its own size each time a name, a font or the style changes.
    playerLayout->setSizeConstraint(QLayout::SetMinimumSize);
    playerLayout->setContentsMargins(8, 6, 10, 6);
    playerLayout->setSpacing(10);
    // A slot of its own lets rebuildHeader() swap the avatar without disturbing the order of the
    // name and the arrow beside it.
    m_avatarSlot = new QWidget(m_playerButton);
    m_avatarSlot->setLayout(new QHBoxLayout);
    m_avatarSlot->layout()->setContentsMargins(0, 0, 0, 0);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    m_playerName = new QLabel(m_playerButton);
    m_playerName->setObjectName(QStringLiteral("playerName"));
    m_playerCategory = new QLabel(m_playerButton);
    m_playerCategory->setObjectName(QStringLiteral("playerCategory"));
    names->addWidget(m_playerName);
    names->addWidget(m_playerCategory);
    auto* arrow = new QLabel(m_playerButton);
    arrow->setPixmap(shell::homeIcon(shell::HomeIcon::arrowDown, kMutedInk, 18).pixmap(18, 18));
    playerLayout->addWidget(m_avatarSlot);
    playerLayout->addLayout(names);
    playerLayout->addWidget(arrow);
    // The choice is made at click time: with a player the options dialog opens, without one the
    // click leads straight to the hub.
    connect(m_playerButton, &QPushButton::clicked, this, [this] {
        if (m_selectedPlayer) {
            showPlayerOptions();
        } else {
            openPlayersHub();
        }
    });

    m_title = new QWidget(this);
    m_title->setObjectName(QStringLiteral("homeTitle"));
    m_title->setCursor(Qt::PointingHandCursor);
    auto* titleLayout = new QHBoxLayout(m_title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(10);
    m_logo = new QLabel(m_title);
    m_logo->setObjectName(QStringLiteral("homeLogo"));
    m_titleText = new QLabel(QStringLiteral("Tarvex Quillon"), m_title);
    m_titleText->setObjectName(QStringLiteral("homeTitleText"));
    m_titleText->setWordWrap(true);
    titleLayout->addWidget(m_logo);
    titleLayout->addWidget(m_titleText);
    // The title is a plain widget with no clicked signal, so eventFilter() turns its mouse events
    // into a click.
    m_title->installEventFilter(this);

    // This button and the Help button get their icons in applyMetrics(), because the icon size
    // follows the metrics.
    m_analysis = new QToolButton(this);
    m_analysis->setObjectName(QStringLiteral("analysisButton"));
    m_analysis->setText(tr("Analysis"));
    m_analysis->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_analysis->setAutoRaise(true);
    // The button is disabled while there is no player, but the handler tests again because it
    // dereferences both the player and the navigator.
    connect(m_analysis, &QToolButton::clicked, this, [this] {
        shell::Navigator* nav = navigator();
        if (m_selectedPlayer && nav != nullptr) {
            openAnalysisDashboard(*nav, m_options.pages, *m_selectedPlayer);
        }
    });

    m_help = new QToolButton(this);
    m_help->setObjectName(QStringLiteral("helpButton"));
    m_help->setText(tr("Help"));
    m_help->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_help->setAutoRaise(true);
    connect(m_help, &QToolButton::clicked, this, [this] {
        if (shell::Navigator* nav = navigator()) {
            nav->push(new shell::HelpGuideScreen(m_options.actions, m_options.contact));
        }
    });

    header->addWidget(m_playerButton);
    header->addStretch(1);
    header->addWidget(m_title);
    header->addStretch(1);
    header->addWidget(m_analysis);
    header->addWidget(m_help);
    root->addLayout(header);

    // Body: the invitation to choose a player, or the cards.
    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("homeBody"));

    m_noPlayer = new QWidget(m_body);
    m_noPlayer->setObjectName(QStringLiteral("noPlayerBody"));
    auto* noPlayerLayout = new QVBoxLayout(m_noPlayer);
    noPlayerLayout->addStretch(1);
    auto* addIcon = new QLabel(m_noPlayer);
    addIcon->setObjectName(QStringLiteral("noPlayerIcon"));
    addIcon->setPixmap(shell::homeIcon(shell::HomeIcon::personAdd, kMutedInk, 96).pixmap(96, 96));
    addIcon->setAlignment(Qt::AlignCenter);
    auto* prompt = new QLabel(tr("Select a player to continue"), m_noPlayer);
    prompt->setObjectName(QStringLiteral("noPlayerTitle"));
    prompt->setAlignment(Qt::AlignCenter);
    auto* hint = new QLabel(tr("Add or select an existing player to start a match"), m_noPlayer);
    hint->setObjectName(QStringLiteral("noPlayerHint"));
    hint->setAlignment(Qt::AlignCenter);
    noPlayerLayout->addWidget(addIcon);
    noPlayerLayout->addWidget(prompt);
    noPlayerLayout->addWidget(hint);
    noPlayerLayout->addStretch(1);

    m_panelFrame = new QWidget(m_body);
    m_panelFrame->setObjectName(QStringLiteral("modePanelFrame"));
    m_panelFrame->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names this one frame, so the border and rounded corners do not spread to the
    // cards inside it.
    m_panelFrame->setStyleSheet(QStringLiteral("QWidget#modePanelFrame { background-color: %1;"
                                               " border: 1px solid %2; border-radius: 20px; }")
                                    .arg(kPanelFill.name(), kPanelBorder.name()));
    m_panelLayout = new QVBoxLayout(m_panelFrame);

    m_body->addWidget(m_noPlayer);
    m_body->addWidget(m_panelFrame);
    root->addWidget(m_body, 1);

    // These calls need all the widgets above. applyMetrics() also writes margins to m_panelLayout,
    // so it cannot run before the body exists.
    rebuildHeader();
    rebuildBody();
    applyMetrics();
}

QString MatchSelectorScreen::keyFor(const QString& playerId)
{
    return QStringLiteral("match_selector_") + playerId;
}

// The free function is called by its qualified name; unqualified, the name would find this member
// instead. The answer follows the player selected now.
bool MatchSelectorScreen::isAcademyAvailable() const
{
    return players::ui::isAcademyAvailable(m_selectedPlayer);
}

bool MatchSelectorScreen::isShown() const
{
    return shell::isOnNavigator(this);
}

// Looked up afresh on each call instead of being stored, because the screen can leave its
// navigator during a wait. Callers test for null.
shell::Navigator* MatchSelectorScreen::navigator() const
{
    return shell::Navigator::of(this);
}

// A widget can be hidden and shown many times, for instance when another page covers it. m_started
// is set before startUp() runs, so the start sequence happens once per screen.
void MatchSelectorScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        startUp();
    }
}

// Takes one of three ways. No player: the last active one is loaded and the initial mode is not
// used. Player and mode: the mode starts and the tour is not offered. Player alone: the tour may
// open.
void MatchSelectorScreen::startUp()
{
    if (!m_inputPlayer) {
        loadLastActivePlayer();
        return;
    }
    selectPlayer(*m_inputPlayer);
    if (m_initialMode) {
        // The mode is set directly, not through onMatchModeSelected(), which would open the mode
        // dialog. selectPlayer() has just built the panel with no mode, so the panel has to be
        // told as well.
        m_selectedMode = m_initialMode;
        if (m_panel) {
            m_panel->setSelectedMode(m_selectedMode);
        }
        // A zero timer lets the current show event finish before another screen is opened. With
        // this as its context, the timer is dropped if the screen is destroyed first, and
        // isShown() covers a screen that has left its navigator.
        QTimer::singleShot(0, this, [this] {
            if (isShown()) {
                startSelectedMode();
            }
        });
        return;
    }
    QTimer::singleShot(0, this, [this] { maybeOpenAcademyTour(); });
}

// Awaits the player list and selects the player with the latest lastActive. An empty list leaves
// the no-player page up without an error; an exception is logged and shown.
QCoro::Task<> MatchSelectorScreen::loadLastActivePlayer()
{
    // Lives in the coroutine frame, so it can still be read after the screen has gone.
    QPointer<MatchSelectorScreen> self(this);
    QString failure;
    bool failed = false;
    try {
        // Held through the wait: the screen may be gone when the list arrives.
        const std::shared_ptr<players::PlayerRepository> repository = m_options.players;
        if (!repository) {
            // Thrown so that a missing repository takes the same path as a failed read: log entry,
            // then message.
            throw std::runtime_error("no player repository");
        }
        QList<Player> all = co_await repository->getAllPlayers();
        if (!self) {
            co_return;
        }
        if (!all.isEmpty()) {
            // Latest first, and stable, so players with equal times keep the repository's order.
            // With A at 5, B at 9 and C at 9, the order becomes B, C, A and B is selected.
            std::stable_sort(all.begin(), all.end(),
                [](const Player& a, const Player& b) { return a.lastActive > b.lastActive; });
            selectPlayer(all.first());
        }
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failed = true;
        failure = QStringLiteral("unknown error");
    }
    // Tested again because an exception can arrive after the screen has been destroyed. The
    // handlers above write to locals alone; from here on members are used.
    if (!self) {
        co_return;
    }
    if (failed) {
        const QString text = QStringLiteral("Error loading last active player: ") + failure;
        AppLogger::log(text, QStringLiteral("MatchSelector"), LogLevel::error);
        if (isShown()) {
            showError(text);
        }
    }
    // Also reached after an empty list or a failed read; with no player selected,
    // maybeOpenAcademyTour() simply returns.
    QTimer::singleShot(0, this, [this] { maybeOpenAcademyTour(); });
}

// The one place where m_selectedPlayer is assigned. Header and body are both derived from it, so
// they are rebuilt together. The selected mode is kept and handed to the new panel.
void MatchSelectorScreen::selectPlayer(const Player& player)
{
    m_selectedPlayer = player;
    rebuildHeader();
    rebuildBody();
}

void MatchSelectorScreen::rebuildHeader()
{
    // takeAt() hands over the layout item but leaves the widget alone, so both are deleted here.
    // The slot holds one avatar at most; on the first call it is empty and takeAt() returns null.
    if (QLayoutItem* item = m_avatarSlot->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_selectedPlayer) {
        m_avatarSlot->layout()->addWidget(playerAvatar(*m_selectedPlayer, 40, m_avatarSlot));
        m_avatarSlot->show();
        m_playerName->setText(m_selectedPlayer->name);
        m_playerCategory->setText(players::ui::eventFullName(*m_selectedPlayer) + QStringLiteral(" \u2022 ")
            + players::ui::playerCategoryLabel(*m_selectedPlayer));
        m_playerCategory->show();
    } else {
        m_avatarSlot->hide();
        m_playerName->setText(tr("Select Player"));
        m_playerCategory->clear();
        m_playerCategory->hide();
    }
    m_analysis->setEnabled(m_selectedPlayer.has_value());
}

// Replaces the card panel instead of updating it, since the cards, their texts and the Academy
// state all depend on the player. Without a player m_panel stays null, which is why other methods
// test it before use.
void MatchSelectorScreen::rebuildBody()
{
    if (m_panel != nullptr) {
        m_panelLayout->removeWidget(m_panel);
        delete m_panel;
        // Cleared at once, because the return below would otherwise leave a dangling pointer for
        // cardPanel() and onMatchModeSelected().
        m_panel = nullptr;
    }
    if (!m_selectedPlayer) {
        m_body->setCurrentWidget(m_noPlayer);
        return;
    }
    const EventType event = players::primaryEventType(*m_selectedPlayer);
    // The callbacks capture this without a guard: the panel is a descendant of the screen and is
    // destroyed with it. They read m_selectedPlayer when called, not when the panel is built.
    MatchModeCardPanel::Callbacks callbacks;
    callbacks.select = [this](MatchMode mode) { onMatchModeSelected(mode); };
    callbacks.enterAcademy = [this] { startAcademy(); };
    callbacks.academyMode = [this](const QString& key) { openAcademyTour(m_selectedPlayer, key); };
    if (m_options.pages != nullptr) {
        callbacks.academyCompetitionCount = m_options.pages->home.academyCompetitionCount;
    }
    m_panel = new MatchModeCardPanel(
        matchModeCardsFor(*m_selectedPlayer), m_selectedMode,
        [event](MatchMode mode) { return matchModeCardData(mode, event); }, isAcademyAvailable(),
        std::move(callbacks), m_options.ticker, m_panelFrame);
    m_panelLayout->addWidget(m_panel);
    m_body->setCurrentWidget(m_panelFrame);
}

// Derives margins, icons and fonts from the current metrics. It runs at construction and on every
// resize, so it computes from fresh metrics and does not scale earlier results, which would drift.
void MatchSelectorScreen::applyMetrics()
{
    const shell::ResponsiveMetrics metrics = shell::ResponsiveMetrics::of(this);
    const double pad = metrics.pagePadding() * 0.5;
    // The order is left, top, right, bottom, and fractions are cut off. A page padding of 25 gives
    // a pad of 12.5, hence 12 at the sides and bottom and 7 at the top.
    layout()->setContentsMargins(int(pad), int(pad * 0.6), int(pad), int(pad));
    m_panelLayout->setContentsMargins(int(metrics.cardPadding()), int(metrics.cardPadding()),
        int(metrics.cardPadding()), int(metrics.cardPadding()));

    const int icon = int(metrics.iconSize());
    m_analysis->setIcon(shell::homeIcon(shell::HomeIcon::chart, kInk, icon));
    m_analysis->setIconSize(QSize(icon, icon));
    m_help->setIcon(shell::homeIcon(shell::HomeIcon::book, kInk, icon));
    m_help->setIconSize(QSize(icon, icon));

    QFont name = m_playerName->font();
    name.setBold(true);
    name.setPixelSize(int(metrics.bodyFontSize()));
    shell::setOwnFont(m_playerName, name);
    QFont category = m_playerCategory->font();
    category.setPixelSize(int(metrics.captionFontSize()));
    m_playerCategory->setStyleSheet(QStringLiteral("color: %1;").arg(kMutedInk.name()));
    shell::setOwnFont(m_playerCategory, category);

    QFont title = m_titleText->font();
    title.setBold(true);
    title.setPixelSize(int(metrics.titleFontSize()));
    shell::setOwnFont(m_titleText, title);
    // The title wraps, and this cap holds it to two lines: a line spacing of 30 allows 60 pixels.
    // It must be measured with the new font, not the one the label had before.
    m_titleText->setMaximumHeight(QFontMetrics(title).lineSpacing() * 2);
    const int logo = int(metrics.largeIconSize());
    // Loading comes before the lookup; if there is still no image, the label stays as it was. Each
    // pass scales the source image, not the last pixmap, so repeated resizes do not blur it. At
    // size 48 a 200 by 100 image becomes 48 by 24.
    shell::DoorIllustration::loadLogo();
    if (const QImage* image = shell::DoorIllustration::logo()) {
        m_logo->setPixmap(
            QPixmap::fromImage(image->scaled(logo, logo, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}

void MatchSelectorScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyMetrics();
}

void MatchSelectorScreen::keyPressEvent(QKeyEvent* event)
{
    // Returning without calling the base class consumes the key, so it does not travel on to a
    // parent widget.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        requestBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Makes the title act like a button. The logo and text labels leave mouse events unaccepted, so
// clicks on them arrive at m_title too.
bool MatchSelectorScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_title) {
        if (event->type() == QEvent::MouseButtonPress) {
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The press decides which widget receives the release, even when the pointer has moved
            // off. Testing the rectangle lets the user cancel by dragging away before letting go.
            if (mouse->button() == Qt::LeftButton && m_title->rect().contains(mouse->position().toPoint())) {
                showContactInformation();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Without a messenger for this screen the text is dropped, so a failure that must leave a trace
// has to be logged by the caller.
void MatchSelectorScreen::showError(const QString& text)
{
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, shell::palette::error, kSnackBarMs);
    }
}

// Works as a toggle. Tapping a card selects it and opens its dialog; after Cancel the card stays
// selected, so a second tap clears it without a dialog and a third opens the dialog again. Tapping
// a different card moves the selection there.
void MatchSelectorScreen::onMatchModeSelected(MatchMode mode)
{
    if (mode == MatchMode::txAcademy && !isAcademyAvailable()) {
        return;
    }
    if (m_selectedMode == mode) {
        m_selectedMode.reset();
    } else {
        m_selectedMode = mode;
    }
    if (m_panel) {
        m_panel->setSelectedMode(m_selectedMode);
    }
    // After the reset above the optional is empty and equals no mode, so deselecting opens
    // nothing. The Academy mode has no such dialog and is merely marked.
    if (m_selectedMode == mode && mode != MatchMode::txAcademy && m_selectedPlayer) {
        showMatchModeDialog(mode);
    }
}

QCoro::Task<> MatchSelectorScreen::showMatchModeDialog(MatchMode mode)
{
    if (!m_selectedPlayer) {
        co_return;
    }
    QPointer<MatchSelectorScreen> self(this);
    // Taken before the wait and copied into the builder, so the dialog content does not depend on
    // the screen's members.
    const MatchModeCardData data = matchModeCardData(mode, players::primaryEventType(*m_selectedPlayer));
    // Named, not a temporary of the co_await expression: GCC destroys such temporaries twice.
    shell::ModalBuilder builder = [data, mode](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("matchModeDialog"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(24, 24, 24, 16);
        layout->setSpacing(12);
        auto* titleRow = new QHBoxLayout;
        auto* icon = new QLabel(content);
        icon->setPixmap(shell::homeIcon(data.icon, matchModeAccent(mode), 28).pixmap(28, 28));
        auto* title = new QLabel(data.title, content);
        title->setObjectName(QStringLiteral("matchModeDialogTitle"));
        title->setProperty("role", QStringLiteral("title"));
        titleRow->addWidget(icon);
        titleRow->addWidget(title, 1);
        layout->addLayout(titleRow);
        auto* body = new QLabel(data.subtitle, content);
        body->setObjectName(QStringLiteral("matchModeDialogBody"));
        body->setWordWrap(true);
        layout->addWidget(body);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(
            dialogButton(tr("Cancel"), QStringLiteral("matchModeDialogCancel"), QString(), overlay, content));
        QPushButton* load = dialogButton(tr("Load Sessions"), QStringLiteral("matchModeDialogLoad"),
            QStringLiteral("load"), overlay, content);
        load->setIcon(shell::homeIcon(shell::HomeIcon::history, shell::appDialogColours::textButton, 18));
        buttons->addWidget(load);
        QPushButton* start = dialogButton(tr("Start Match"), QStringLiteral("matchModeDialogStart"),
            QStringLiteral("start"), overlay, content);
        start->setIcon(shell::homeIcon(shell::HomeIcon::play, shell::appDialogColours::textButton, 18));
        QFont bold = start->font();
        bold.setBold(true);
        start->setFont(bold);
        buttons->addWidget(start);
        layout->addLayout(buttons);
        return content;
    };
    const std::optional<QVariant> choice = co_await shell::showAppDialog(this, std::move(builder));
    // The screen may have been destroyed or replaced while the dialog was open, so self is tested
    // before anything else. An empty choice means that neither action was picked.
    if (!self || !self->isShown() || !choice) {
        co_return;
    }
    const QString value = choice->toString();
    if (value == QLatin1String("load")) {
        // Both branches work from m_selectedMode, not from the mode this dialog was opened with.
        loadSessionsForMode();
    } else if (value == QLatin1String("start")) {
        startSelectedMode();
    }
}

void MatchSelectorScreen::loadSessionsForMode()
{
    shell::Navigator* nav = navigator();
    if (!m_selectedPlayer || !m_selectedMode || nav == nullptr) {
        return;
    }
    openSessionBrowser(*nav, m_options.pages, *m_selectedPlayer, *m_selectedMode);
}

// Opens the solo screen for the selected mode, first settling any session still in progress. Up to
// three waits lie on the way: looking up the session, asking the user and abandoning it. After
// each, the screen must still exist and be shown, or the start is given up.
QCoro::Task<> MatchSelectorScreen::startSelectedMode()
{
    if (!m_selectedMode || !m_selectedPlayer) {
        co_return;
    }
    if (*m_selectedMode == MatchMode::txAcademy) {
        if (isAcademyAvailable()) {
            startAcademy();
        }
        co_return;
    }
    // Copies, because the selection may change during the waits; lookup, question and timing
    // preset then all refer to the same player and mode.
    const MatchMode mode = *m_selectedMode;
    const Player player = *m_selectedPlayer;
    std::optional<training::Session> resume;
    QPointer<MatchSelectorScreen> self(this);
    // A copy: the frame holds it across the waits below.
    const shell::SoloResumeHooks hooks
        = navigator() != nullptr ? navigator()->shellRoutes().soloResume : shell::SoloResumeHooks {};
    if (hooks.latestInProgress) {
        const std::optional<training::Session> open = co_await hooks.latestInProgress(player.id, mode);
        if (!self || !isShown()) {
            co_return;
        }
        if (open) {
            const MatchModeCardData data = matchModeCardData(mode, players::primaryEventType(player));
            const std::optional<shell::ResumeChoice> choice
                = co_await shell::askResumeSession(this, *open, data.title);
            // Closing the question without an answer stops the start: nothing is opened and the
            // open session is left alone.
            if (!self || !isShown() || !choice) {
                co_return;
            }
            // Continuing passes the found session on. Otherwise resume stays empty, and the old
            // session is abandoned before the fresh one opens, if there is a hook for it.
            if (*choice == shell::ResumeChoice::continueSession) {
                resume = open;
            } else if (hooks.abandon) {
                co_await hooks.abandon(*open);
                if (!self || !isShown()) {
                    co_return;
                }
            }
        }
    }
    // Looked up again, since a pointer fetched before the waits could be out of date.
    shell::Navigator* nav = navigator();
    if (nav == nullptr) {
        co_return;
    }
    shell::openSoloScreen(*nav, players::timingPresetForPlayer(mode, player), resume);
}

// Opens the Academy hub for the selected player. An exception is caught here and turned into a
// message, so it does not escape into the click handler that called.
void MatchSelectorScreen::startAcademy()
{
    shell::Navigator* nav = navigator();
    if (!m_selectedPlayer || nav == nullptr) {
        return;
    }
    QString failure;
    try {
        openAcademyHub(*nav, m_options.pages, *m_selectedPlayer);
        return;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (isShown()) {
        showError(QStringLiteral("Error starting TX Academy: ") + failure);
    }
}

// Offers the tour unasked, at most once per screen. A condition that fails leaves m_tourOpened
// false, so a later call can still succeed.
void MatchSelectorScreen::maybeOpenAcademyTour()
{
    if (m_tourOpened || !isShown() || !m_selectedPlayer) {
        return;
    }
    // Without a tour to show, a "not available" page would only cover the home at every visit.
    if (m_options.pages == nullptr || !m_options.pages->home.academyTour) {
        return;
    }
    // The stored event decides here, not the event of the cards.
    if (!isTenMetreAirEvent(m_selectedPlayer->eventType)) {
        return;
    }
    if (!players::AcademyTourService::isAcademyTourOpen(m_selectedPlayer)) {
        return;
    }
    // Set before the page opens, so a further call finds it. Tours opened from a card call
    // openAcademyTour() directly and do not touch this flag.
    m_tourOpened = true;
    openAcademyTour(m_selectedPlayer, std::nullopt);
}

// Opens the tour page for a player. An empty modeKey comes from the automatic offer, a filled one
// from the card panel.
void MatchSelectorScreen::openAcademyTour(
    const std::optional<Player>& player, const std::optional<QString>& modeKey)
{
    shell::Navigator* nav = navigator();
    if (!player || !isShown() || nav == nullptr) {
        return;
    }
    if (m_options.tour) {
        m_options.tour->setTourEventGroup(*player);
    }
    QPointer<MatchSelectorScreen> self(this);
    openAcademyTourPage(
        *nav, m_options.pages, *player,
        [self](const Player& returned) {
            if (self && self->isShown()) {
                self->selectPlayer(returned);
            }
        },
        modeKey);
}

// Asks whether to view the profile or change the player, then acts on the string the chosen row
// closed with. Cancel brings neither string and ends here.
QCoro::Task<> MatchSelectorScreen::showPlayerOptions()
{
    if (!m_selectedPlayer || !isShown()) {
        co_return;
    }
    QPointer<MatchSelectorScreen> self(this);
    const std::optional<QVariant> choice
        = co_await shell::showAppDialog(this, [](shell::ModalOverlay* overlay) {
              auto* content = new QWidget;
              content->setObjectName(QStringLiteral("playerOptionsDialog"));
              auto* layout = new QVBoxLayout(content);
              // No side margins, so the rows span the full width of the content; the title and the
              // button row bring their own 24 pixels.
              layout->setContentsMargins(0, 24, 0, 16);
              layout->setSpacing(4);
              auto* title = new QLabel(tr("Player Options"), content);
              title->setObjectName(QStringLiteral("playerOptionsTitle"));
              title->setProperty("role", QStringLiteral("title"));
              title->setContentsMargins(24, 0, 24, 8);
              layout->addWidget(title);
              layout->addWidget(optionRow(QStringLiteral("playerOptionsProfile"), shell::HomeIcon::person,
                  tr("View Profile"), tr("View player details and statistics"), QStringLiteral("profile"),
                  overlay, content));
              layout->addWidget(optionRow(QStringLiteral("playerOptionsChange"), shell::HomeIcon::group,
                  tr("Change Player"), tr("Select a different player"), QStringLiteral("change"), overlay,
                  content));
              auto* buttons = new QHBoxLayout;
              buttons->setContentsMargins(24, 8, 24, 0);
              buttons->addStretch(1);
              buttons->addWidget(dialogButton(
                  tr("Cancel"), QStringLiteral("playerOptionsCancel"), QString(), overlay, content));
              layout->addLayout(buttons);
              return content;
          });
    if (!self || !self->isShown() || !choice) {
        co_return;
    }
    if (choice->toString() == QLatin1String("profile")) {
        shell::Navigator* nav = navigator();
        // Tested again after the wait, because the player and navigator checked at the start may
        // have changed.
        if (m_selectedPlayer && nav != nullptr) {
            openPlayerProfile(*nav, m_options.pages, *m_selectedPlayer);
        }
    } else if (choice->toString() == QLatin1String("change")) {
        openPlayersHub();
    }
}

void MatchSelectorScreen::openPlayersHub()
{
    shell::Navigator* nav = navigator();
    if (!isShown() || nav == nullptr) {
        return;
    }
    // The hub takes this screen's place instead of being stacked on top, so no member is used
    // after this call.
    nav->replace(shell::buildPlayersHubScreen(nav->shellRoutes().roles));
}

void MatchSelectorScreen::requestBack()
{
    openPlayersHub();
}

// Nothing follows the wait, so no guard for the screen is needed here.
QCoro::Task<> MatchSelectorScreen::showContactInformation()
{
    co_await shell::showHomeContactInformation(this, m_options.actions, m_options.contact);
}

} // namespace tarvex::players::ui

#include "moc_match_selector_screen.cpp"
