/*
 * Shows one player's profile and builds its body afresh from the working state instead of updating
 * widgets in place. That state is m_player, m_sessions, m_loading and the photo editor's unsaved
 * picture; a change to what is shown ends in rebuild(), while changePin() replaces just the PIN
 * and builds nothing. The constructor lays out the fixed bar, shows the loading bar, then starts
 * the session load and, for a player without events, the event load, which may finish in either
 * order. Code that resumes after a wait checks a QPointer to the screen before it touches a member
 * again.
 */
#include "players/ui/player_stats_screen.h"

#include "shell/ui/icon_kit.h"

#include "platform/error_text.h"
#include "players/player_labels.h"
#include "players/ui/merge_profiles_screen.h"
#include "players/ui/player_avatar.h"
#include "players/ui/player_dialog_frame.h"
#include "players/ui/player_pages.h"
#include "players/ui/player_profile_texts.h"
#include "players/ui/player_screen_bar.h"
#include "players/ui/profile_events_card.h"
#include "players/ui/profile_info_card.h"
#include "players/ui/profile_photo_editor.h"
#include "players/ui/profile_pin_change.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/exit_training_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/mode_selection_screen.h"
#include "shell/ui/navigator.h"
#include "shell/ui/shell_routes.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::players
{

namespace
{

// The painted signs beside a button's words.
constexpr int kButtonSignSize = 18;

// The header picture: the pending photo when it can be read, else the stored picture; a tap runs
// the given action.
class ProfileHeaderPicture : public PlayerTapArea
{
public:
    // The side is cut to whole pixels, so 120.75 gives a 120 px square. Picture and badge are both
    // children of this tap area, and the badge is created second so that it lies on top of the
    // picture.
    ProfileHeaderPicture(const Player& player, const std::optional<QString>& pending, double side,
        std::function<void()> tapped, QWidget* parent)
        : PlayerTapArea(std::move(tapped), parent)
    {
        setObjectName(QStringLiteral("profilePicture"));
        setCursor(Qt::PointingHandCursor);
        const int size = int(side);
        setFixedSize(size, size);
        QWidget* picture = nullptr;
        // A pending path alone is not enough: a file that has since gone or cannot be decoded
        // falls back to the stored picture instead of leaving the header blank.
        if (pending && QImageReader(*pending).canRead()) {
            picture = new players::ui::PlayerAvatar(pending, player.avatarId, player.id, side, this);
        } else {
            picture = players::ui::playerAvatar(player, side, this);
        }
        // Without this the picture would receive the press itself and the tap area around it might
        // not run its action; the badge is made transparent for the same reason.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The kit's camera in white on the dark disc: the fonts drew the camera character in colour.
        auto* badge = new QLabel(this);
        badge->setObjectName(QStringLiteral("profileCameraBadge"));
        badge->setAlignment(Qt::AlignCenter);
        // A quarter of the picture, but at least 22 px so that the camera stays readable: a side
        // of 120 gives a badge of 30 with a 20 px sign, a side of 80 gives 22 instead of 20, with
        // a 14 px sign.
        const int badgeSide = std::max(22, size / 4);
        badge->setFixedSize(badgeSide, badgeSide);
        const int signSide = badgeSide * 2 / 3;
        badge->setProperty("signSide", signSide);
        badge->setPixmap(
            shell::kitIcon(shell::KitIcon::camera, Qt::white, signSide).pixmap(signSide, signSide));
        // A radius of half the side turns the square label into a disc.
        badge->setStyleSheet(
            QStringLiteral("background: #21262D; color: white; border-radius: %1px;").arg(badgeSide / 2));
        // Puts the badge flush into the lower right corner: for a side of 120 and a badge of 30 it
        // sits at 90, 90.
        badge->move(size - badgeSide, size - badgeSide);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

// The name serves twice, as object name and as the style sheet's #name selector. The selector
// keeps the white rounded background on the card itself; a bare rule would spread to the labels
// inside it. The name therefore has to be a valid selector, without spaces.
QWidget* profileCard(const QString& name, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(name);
    card->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 12px; }").arg(name));
    return card;
}

} // namespace

// A width of 900 gives 135. Below about 534 the result stays at 80 and from 1000 up it stays at
// 150, so resizing within those ranges leaves the value equal and resizeEvent() has nothing to
// rebuild.
double profilePictureSize(int screenWidth)
{
    return std::clamp(screenWidth * 0.15, 80.0, 150.0);
}

// The photo editor is built from m_services, not from the parameter, which has been moved from by
// then. This relies on m_services being declared before m_photo in the class, since members are
// initialised in declaration order.
PlayerStatsScreen::PlayerStatsScreen(
    Player player, ProfileServices services, const PlayerPages* pages, QWidget* parent)
    : QWidget(parent)
    , m_player(std::move(player))
    , m_services(std::move(services))
    , m_pages(pages)
    , m_photo(new ProfilePhotoEditor(m_services, this))
{
    setObjectName(QStringLiteral("playerStatsScreen"));
    shell::appThemeData(this);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PlayerScreenBar(QStringLiteral("Player Profile"), this);
    // The shield drawn by the program in the bar's words' colour: the colour emoji's pale steel read at
    // 3.0 : 1 on the light bar.
    const QColor ink = shell::appLightScheme().onSurface;
    QToolButton* pin = bar->addSignAction(
        QStringLiteral("changePinButton"), shell::KitIcon::shield, QStringLiteral("Change PIN"), ink);
    QToolButton* exit = bar->addSignAction(
        QStringLiteral("exitButton"), shell::KitIcon::close, QStringLiteral("Exit"), ink);
    exit->setStyleSheet(QStringLiteral("QToolButton { background: #EEF0F3; border-radius: 8px; }"));
    column->addWidget(bar);
    // Has to be in place before the first rebuild(), which puts the body into it. The bar stays
    // outside this layout, so a rebuild leaves it and its connections alone.
    m_bodyLayout = new QVBoxLayout;
    m_bodyLayout->setContentsMargins(12, 8, 12, 8);
    column->addLayout(m_bodyLayout, 1);
    QPointer<PlayerStatsScreen> self(this);
    connect(pin, &QToolButton::clicked, this, [self] {
        if (self) {
            self->changePin();
        }
    });
    connect(exit, &QToolButton::clicked, this, [self] {
        if (self) {
            self->confirmExit();
        }
    });
    connect(m_photo, &ProfilePhotoEditor::changed, this, &PlayerStatsScreen::rebuild);
    connect(m_photo, &ProfilePhotoEditor::avatarStored, this, [self](const QString& avatarId) {
        if (self) {
            // Changes a copy of the current player so that the other fields, such as events loaded
            // in the meantime, are carried over into the new working copy.
            Player changed = self->m_player;
            changed.avatarId = avatarId;
            self->setPlayer(changed);
        }
    });
    // m_loading starts as true, so this first pass shows just the progress bar.
    rebuild();
    // The returned task is dropped on purpose: a QCoro task starts running at once and carries on
    // without being awaited, so the constructor does not wait for the records.
    loadProfileSessions();
    if (m_player.events.isEmpty()) {
        loadPlayerEvents();
    }
}

QCoro::Task<> PlayerStatsScreen::loadPlayerEvents()
{
    // Player lists hand over players without their event rows; the events card shows the stored ones.
    QPointer<PlayerStatsScreen> self(this);
    // A local copy of the shared pointer keeps the repository alive during the read even when the
    // screen, and m_services with it, is destroyed meanwhile.
    std::shared_ptr<PlayerRepository> players = m_services.players;
    if (!players) {
        co_return;
    }
    const QString playerId = m_player.id;
    const QList<PlayerEvent> events = co_await players->getPlayerEvents(playerId);
    // The order matters: self is tested first because the members may no longer exist. The id test
    // drops rows read for a player that a merge has since replaced, and the last test keeps events
    // that were edited or loaded while this read was running.
    if (self && !events.isEmpty() && m_player.id == playerId && m_player.events.isEmpty()) {
        Player changed = m_player;
        changed.events = events;
        setPlayer(changed);
    }
}

QCoro::Task<> PlayerStatsScreen::loadProfileSessions()
{
    QPointer<PlayerStatsScreen> self(this);
    // Each load takes the next number. If load 1 is still waiting when a merge starts load 2, load
    // 1 comes back to find 2 in m_loadGeneration and leaves the sessions and the loading state to
    // load 2.
    const int generation = ++m_loadGeneration;
    m_loading = true;
    rebuild();
    const QString playerId = m_player.id;
    // Copied into the coroutine so that the callable outlives the screen should it be closed
    // during the read.
    auto load = m_services.sessionsForPlayer;
    try {
        if (!load) {
            // Thrown inside the try so that a missing loader ends like a failed read: the loading
            // state is cleared and the notice is shown.
            throw std::runtime_error("the training records are not available");
        }
        QList<training::Session> sessions = co_await load(playerId);
        if (!self) {
            co_return;
        }
        // Two loads may overlap; the one started last decides.
        if (generation == m_loadGeneration) {
            m_sessions = groupSessionsByMode(std::move(sessions));
            m_loading = false;
            rebuild();
        }
    } catch (const std::exception& e) {
        if (!self) {
            co_return;
        }
        // A failure leaves m_sessions as it was, so an earlier list reappears together with the
        // notice. A superseded load still reports its error but must not end the loading state of
        // the newer one.
        if (generation == m_loadGeneration) {
            m_loading = false;
            rebuild();
        }
        showProfileNotice(this, QStringLiteral("Error loading sessions: ") + errorText(e));
    }
}

void PlayerStatsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Built before the screen was placed, the picture took the screen's own first width.
    const int screenWidth = window() ? window()->width() : width();
    // Compares against the side the header was last built with. While loading there is no header
    // to correct, and a side of 0 means that none has been built yet. The exact comparison of
    // doubles works because both values come from the same function: equal widths give equal
    // sides. Going from 800 to 900 changes 120 to 135 and rebuilds; going from 1200 to 1400 stays
    // at 150 and does not.
    if (!m_loading && m_pictureSide > 0.0 && profilePictureSize(screenWidth) != m_pictureSide) {
        rebuild();
    }
}

// Takes the player by value, so callers may pass a changed copy of m_player without the assignment
// reading from its own target.
void PlayerStatsScreen::setPlayer(Player player)
{
    m_player = std::move(player);
    rebuild();
}

// Can run from a slot of a widget inside the old body, for example when a card reports a saved
// player. Widgets of the previous body must therefore not be kept in members or used after this
// call; m_body is a QPointer and follows the new one.
void PlayerStatsScreen::rebuild()
{
    if (m_body) {
        // Out of the screen at once (a slot inside it may still be running), deleted later.
        m_bodyLayout->removeWidget(m_body);
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    auto* body = new QWidget(this);
    m_body = body;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->addWidget(body, 1);
    // Ends here while sessions are loading, so neither the header nor the cards exist then and
    // m_pictureSide keeps its earlier value. A range of 0 to 0 makes Qt show a busy bar without a
    // percentage.
    if (m_loading) {
        auto* progress = new QProgressBar(body);
        progress->setObjectName(QStringLiteral("profileLoading"));
        progress->setRange(0, 0);
        column->addStretch();
        column->addWidget(progress, 0, Qt::AlignCenter);
        column->addStretch();
        return;
    }
    column->addWidget(buildHeader());
    QPointer<PlayerStatsScreen> self(this);
    // The row appears and goes through the editor's changed signal, which is connected to
    // rebuild(); nothing here has to show or hide it.
    if (m_photo->hasUnsavedChanges()) {
        auto* row = new QHBoxLayout;
        auto* save = new QPushButton(QStringLiteral("Save Changes"), body);
        save->setObjectName(QStringLiteral("saveChangesButton"));
        save->setIcon(
            shell::kitIcon(shell::KitIcon::save, shell::appLightScheme().onSurface, kButtonSignSize));
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), body);
        cancel->setObjectName(QStringLiteral("cancelChangesButton"));
        cancel->setIcon(shell::kitIcon(shell::KitIcon::close, QColor(0xD3, 0x2F, 0x2F), kButtonSignSize));
        cancel->setFlat(true);
        cancel->setStyleSheet(QStringLiteral("color: #D32F2F;"));
        row->addStretch();
        row->addWidget(save);
        row->addStretch();
        row->addWidget(cancel);
        row->addStretch();
        column->addLayout(row);
        connect(save, &QPushButton::clicked, this, [self] {
            if (!self) {
                return;
            }
            // The coroutine is a lambda without captures that gets the screen as a parameter.
            // Parameters are copied into the coroutine's frame, whereas captures would live in the
            // temporary lambda object, which is gone once the call first suspends.
            [](QPointer<PlayerStatsScreen> screen) -> QCoro::Task<> {
                const std::optional<QString> stored
                    = co_await screen->m_photo->saveProfilePhoto(screen, screen->m_player.id);
                // No stored path means there is nothing to take over, and the working copy keeps
                // its previous photo.
                if (screen && stored) {
                    Player changed = screen->m_player;
                    changed.photoPath = stored;
                    screen->setPlayer(changed);
                }
            }(self);
        });
        connect(cancel, &QPushButton::clicked, this, [self] {
            if (self) {
                self->m_photo->cancel();
            }
        });
    }
    // Created without a parent; the scroll area takes ownership in setWidget() below. It is new on
    // each full rebuild, so the scroll position starts at the top again.
    auto* content = new QWidget;
    auto* scrolling = new QVBoxLayout(content);
    scrolling->setContentsMargins(0, 0, 0, 0);
    scrolling->setSpacing(12);
    scrolling->addWidget(buildStats());
    // The player's own analysis screen, with the figures and sessions behind these statistics.
    auto* analysis = new QPushButton(QStringLiteral("ANALYSIS"), content);
    analysis->setObjectName(QStringLiteral("profileAnalysisButton"));
    analysis->setIcon(
        shell::kitIcon(shell::KitIcon::chart, shell::appLightScheme().onSurface, kButtonSignSize));
    scrolling->addWidget(analysis);
    connect(analysis, &QPushButton::clicked, this, [self] {
        if (self) {
            if (shell::Navigator* navigator = shell::Navigator::of(self)) {
                players::ui::openPlayerAnalysis(*navigator, self->m_pages, self->m_player);
            }
        }
    });
    // The cards below are built from m_player as it stands now. What they change comes back
    // through their signals into setPlayer(), which replaces these very cards with new ones.
    auto* info = new ProfileInfoCard(m_player, m_services, content);
    connect(info, &ProfileInfoCard::playerSaved, this, [self](const Player& saved) {
        if (self) {
            self->setPlayer(saved);
        }
    });
    scrolling->addWidget(info);
    auto* events = new ProfileEventsCard(m_player, m_services, content);
    connect(events, &ProfileEventsCard::eventsChanged, this, [self](const QList<PlayerEvent>& list) {
        if (self) {
            Player changed = self->m_player;
            changed.events = list;
            self->setPlayer(changed);
        }
    });
    scrolling->addWidget(events);
    // The club card is optional twice over: the pages or their builder may be missing, and the
    // builder may return null for this player.
    if (m_pages != nullptr && m_pages->clubCard) {
        if (QWidget* built = m_pages->clubCard(m_player, content)) {
            scrolling->addWidget(built);
        }
    }
    auto* merge = new QPushButton(QStringLiteral("\u21C6  Merge Profiles"), content);
    merge->setObjectName(QStringLiteral("mergeProfilesButton"));
    scrolling->addWidget(merge);
    connect(merge, &QPushButton::clicked, this, [self] {
        if (self) {
            self->openMergeProfiles();
        }
    });
    scrolling->addWidget(new ProfileSessionHistory(m_sessions, m_player, m_services.reports, content));
    scrolling->addStretch();
    auto* scroll = new QScrollArea(body);
    scroll->setObjectName(QStringLiteral("profileScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
}

// Needs m_body to be set, since the card is created as its child. It also records the side it used
// in m_pictureSide, which resizeEvent() compares with later.
QWidget* PlayerStatsScreen::buildHeader()
{
    QWidget* card = profileCard(QStringLiteral("profileHeader"), m_body);
    auto* row = new QHBoxLayout(card);
    QPointer<PlayerStatsScreen> self(this);
    const int screenWidth = window() ? window()->width() : width();
    m_pictureSide = profilePictureSize(screenWidth);
    row->addWidget(new ProfileHeaderPicture(
        m_player, m_photo->pendingPhotoPath(), m_pictureSide,
        [self] {
            if (self) {
                self->m_photo->openUpdatePhotoDialog(self, self->m_player);
            }
        },
        card));
    auto* texts = new QVBoxLayout;
    auto* name = new QLabel(m_player.name, card);
    name->setObjectName(QStringLiteral("profileName"));
    name->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 22px;"));
    texts->addWidget(name);
    auto* chip
        = new QLabel(eventFullName(m_player) + QStringLiteral(" - ") + playerCategoryLabel(m_player), card);
    chip->setObjectName(QStringLiteral("profileCategory"));
    chip->setStyleSheet(QStringLiteral("background: #E8F0FE; border-radius: 10px; padding: 3px 10px;"));
    texts->addWidget(chip, 0, Qt::AlignLeft);
    row->addLayout(texts, 1);
    return card;
}

// The card starts without a parent and gets one when rebuild() adds it to the scrolling layout; a
// caller that did not place it would have to delete it.
QWidget* PlayerStatsScreen::buildStats()
{
    QWidget* card = profileCard(QStringLiteral("profileStats"), nullptr);
    auto* column = new QVBoxLayout(card);
    auto* heading = new QHBoxLayout;
    addProfileCardHeading(heading, shell::KitIcon::chart, QStringLiteral("Player Stats"),
        QStringLiteral("playerStatsHeading"), QStringLiteral("playerStatsSign"), card);
    column->addLayout(heading);
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    // The figures are the totals stored with the player, not sums over m_sessions, so they do not
    // depend on the session load. The average is shown with one decimal: 9.46 reads "9.5".
    const QList<std::pair<QString, QString>> rows {
        { QStringLiteral("Total Sessions"), QString::number(m_player.totalSessions) },
        { QStringLiteral("Best Score"), statScoreText(m_player.bestScore) },
        { QStringLiteral("Average Score"), QString::number(m_player.averageScore, 'f', 1) },
        { QStringLiteral("Total Training Time"), formatTrainingTime(m_player) },
    };
    for (const auto& [label, value] : rows) {
        addProfileInfoRow(column, label, value, QStringLiteral("stat_") + label, card);
    }
    return card;
}

QCoro::Task<> PlayerStatsScreen::openMergeProfiles()
{
    QPointer<PlayerStatsScreen> self(this);
    shell::Navigator* navigator = shell::Navigator::of(this);
    if (navigator == nullptr) {
        co_return;
    }
    MergeProfilesScreen::Services services;
    services.helper = m_services.helper;
    services.players = m_services.players;
    auto* merge = new MergeProfilesScreen(m_player, services);
    // Waits until the merge screen is left. An empty result means that no merge took place, and
    // the profile stays untouched.
    const std::optional<Player> merged = co_await pushForPlayer(*navigator, merge);
    if (!self || !merged) {
        co_return;
    }
    Player kept = *merged;
    // The events are fetched before the merged player becomes the working copy, so the next build
    // already has them.
    if (kept.events.isEmpty() && m_services.players) {
        std::shared_ptr<PlayerRepository> players = m_services.players;
        kept.events = co_await players->getPlayerEvents(kept.id);
        if (!self) {
            co_return;
        }
    }
    // Assigned directly instead of through setPlayer(), because loadProfileSessions() rebuilds at
    // once and reads the id of the new m_player for its query.
    m_player = kept;
    co_await loadProfileSessions();
}

QCoro::Task<> PlayerStatsScreen::changePin()
{
    QPointer<PlayerStatsScreen> self(this);
    const bool changed = co_await changePinFlow(this, m_services, m_player.id);
    if (!self || !changed || !m_services.players) {
        co_return;
    }
    // The working copy takes the stored (salted) form of the new PIN.
    std::shared_ptr<PlayerRepository> players = m_services.players;
    // The flow reports just whether the PIN changed, so the new value is read back from the
    // repository. Taking over the pin field alone keeps the rest of the working copy, whatever
    // else changed during the wait.
    const std::optional<Player> stored = co_await players->getPlayerById(m_player.id);
    if (self && stored) {
        m_player.pin = stored->pin;
    }
}

void PlayerStatsScreen::confirmExit()
{
    shell::ModalOverlay* overlay = shell::openExitTrainingDialog(this);
    QPointer<PlayerStatsScreen> self(this);
    connect(overlay, &shell::ModalOverlay::finished, this, [self](std::optional<QVariant> value) {
        // A dialog dismissed without a value and an answer of false both keep the profile open;
        // true alone leads on to the start screen.
        if (!self || !value || !value->toBool()) {
            return;
        }
        if (shell::Navigator* navigator = shell::Navigator::of(self)) {
            navigator->replaceAll(new shell::ModeSelectionScreen(navigator->shellRoutes().roles));
        }
    });
}

} // namespace tarvex::players

#include "moc_player_stats_screen.cpp"
