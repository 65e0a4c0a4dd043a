/*
 * Shows the shooters a practice can be started with and hands the chosen one back.
 * OfflinePracticePicker loads the lists, rebuilds all its rows from them and passes a pick to its
 * callback; ProfilePickerScreen wraps it as a page, and pickPracticeProfile pushes that page and
 * waits for its finished() signal. The dialogs and store calls are coroutines that can outlive the
 * widget, so a QPointer is tested after a wait before members are used. Adding or removing a
 * profile changes no row directly but loads the lists again.
 */
#include "lane_display/ui/offline_practice_picker.h"

#include "lane_display/practice_profiles.h"
#include "lane_display/ui/lane_page_frame.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/profile_sheets.h"
#include "lane_display/ui/shooting_dialogs.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/signal_wait.h"
#include "players/player_repository.h"
#include "players/tablet_player_store.h"
#include "shell/service_locator.h"
#include "shell/service_lookup.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/navigator.h"
#include "solo/views/panel_style.h"
#include "storage/database_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::lane_display
{

namespace
{

constexpr char kOfflinePickerTag[] = "OfflinePracticePicker";

QFrame* profileDivider(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setObjectName(QStringLiteral("profileDivider"));
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: %1;").arg(laneCss(laneSurface::border)));
    return rule;
}

} // namespace

// Leaves players and database null.
PracticeProfileSources PracticeProfileSources::standalone()
{
    PracticeProfileSources sources;
    sources.store = std::make_shared<players::TabletPlayerStore>();
    return sources;
}

// Only the store has a fallback, a new TabletPlayerStore. The player repository and the database
// stay null when they are not registered.
PracticeProfileSources PracticeProfileSources::fromRegistry(shell::ServiceLocator& locator)
{
    PracticeProfileSources sources;
    sources.store = shell::registeredOrNull<players::TabletPlayerStore>(locator);
    if (!sources.store) {
        sources.store = std::make_shared<players::TabletPlayerStore>();
    }
    sources.players = shell::registeredOrNull<players::PlayerRepository>(locator);
    sources.database = shell::registeredOrNull<storage::DatabaseHelper>(locator);
    return sources;
}

ProfileSectionHeader::ProfileSectionHeader(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("profileSectionHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 8);
    column->setSpacing(2);
    column->addWidget(
        solo::styledLabel(title, 16, 600, Qt::white, this, QStringLiteral("profileSectionTitle")));
    column->addWidget(solo::styledLabel(
        subtitle, 12, 400, laneSurface::muted, this, QStringLiteral("profileSectionSubtitle")));
}

// The callbacks are kept as they are, and either may be empty. An empty subtitle gets no label, so
// the name then stands alone in the row.
ProfileListTile::ProfileListTile(shell::KitIcon mark, const QString& name, const QString& subtitle,
    std::function<void()> onTap, std::function<void()> onLongPress, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_subtitle(subtitle)
    , m_onTap(std::move(onTap))
    , m_onLongPress(std::move(onLongPress))
{
    setObjectName(QStringLiteral("profileTile"));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(12);
    auto* markLabel = new QLabel(this);
    markLabel->setObjectName(QStringLiteral("profileTileMark"));
    markLabel->setPixmap(shell::kitIcon(mark, Qt::white, 22).pixmap(22, 22));
    // A pixmap does not tell which icon it was drawn from, so the icon's enum value is kept beside
    // it as a property.
    markLabel->setProperty("sign", static_cast<int>(mark));
    markLabel->setFixedWidth(32);
    markLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(markLabel);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    text->addWidget(solo::styledLabel(name, 14, 300, Qt::white, this, QStringLiteral("profileTileName")));
    if (!subtitle.isEmpty()) {
        text->addWidget(solo::styledLabel(
            subtitle, 12, 400, laneSurface::muted, this, QStringLiteral("profileTileSubtitle")));
    }
    row->addLayout(text, 1);
    row->addWidget(solo::styledLabel(QStringLiteral("›"), 22, 400, laneSurface::muted, this));
    // Makes presses land on the tile itself and not on a label. The loop has to stay last, as
    // findChildren sees only the labels that exist by then.
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void ProfileListTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressedAt = event->timestamp();
    }
    QWidget::mousePressEvent(event);
}

// Tap or long press is decided on release, from the two event timestamps in milliseconds. Pressed
// at 1000 and released at 1499 is a tap; released at 1500 it is a long press, as 500 already
// counts. Nothing happens while the finger is still down.
void ProfileListTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressedAt) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const quint64 heldMs = event->timestamp() - *m_pressedAt;
    // Cleared before the position test, so a press that slid off the tile is used up too and
    // cannot pair with a later release.
    m_pressedAt.reset();
    if (!rect().contains(event->position().toPoint())) {
        return;
    }
    if (heldMs >= static_cast<quint64>(kLongPressMs)) {
        // A tile without a long-press action ignores the long press.
        if (m_onLongPress) {
            m_onLongPress();
        }
        return;
    }
    if (m_onTap) {
        m_onTap();
    }
}

// A widget paints before its children, so the highlight lies behind the labels. Without the
// pointer over it the tile draws nothing and the parent's background shows through.
void ProfileListTile::paintEvent(QPaintEvent*)
{
    if (underMouse()) {
        QPainter painter(this);
        painter.fillRect(rect(), laneSurface::card);
    }
}

OfflinePracticePicker::OfflinePracticePicker(
    PracticeProfileSources sources, std::function<void(PracticeShooter)> onPicked, QWidget* parent)
    : QWidget(parent)
    , m_sources(std::move(sources))
    , m_onPicked(std::move(onPicked))
{
    setObjectName(QStringLiteral("offlinePracticePicker"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_body = new QWidget(scroll);
    m_body->setObjectName(QStringLiteral("offlinePracticeBody"));
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(0, 0, 0, 16);
    m_column->setSpacing(0);
    scroll->setWidget(m_body);
    outer->addWidget(scroll);
    // m_loading starts as true, so this first call shows the progress bar. load() then runs on by
    // itself, as its task is not kept, and replaces the bar when the lists arrive.
    rebuild();
    load();
}

// Used for the first fill and again after a profile was added or removed. m_loading is not set
// back to true, so a reload keeps the old rows on screen until the new lists are there.
QCoro::Task<> OfflinePracticePicker::load()
{
    QPointer<OfflinePracticePicker> self(this);
    PracticeShooterLists lists
        = co_await loadPracticeShooterLists(m_sources.store, m_sources.players, kOfflinePickerTag);
    // The page may have been closed during the wait; from here on the members can be touched only
    // if the widget still exists.
    if (!self) {
        co_return;
    }
    m_profiles = std::move(lists.localProfiles);
    m_athletes = std::move(lists.athletes);
    // Has to come before rebuild(), which would otherwise draw the progress bar again and return.
    m_loading = false;
    rebuild();
    Q_EMIT loaded();
}

// Draws the whole column from m_loading, m_athletes and m_profiles. It starts by emptying the
// column, since the same layout is filled on each call.
void OfflinePracticePicker::rebuild()
{
    dropLayoutContent(m_column);
    if (m_loading) {
        auto* progress = new QProgressBar(m_body);
        progress->setObjectName(QStringLiteral("offlinePracticeLoading"));
        // A range of 0 to 0 makes QProgressBar show a busy indicator without a percentage.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        m_column->addWidget(progress);
        m_column->addStretch(1);
        return;
    }
    m_column->addWidget(new ProfileSectionHeader(QStringLiteral("No coach session yet"),
        QStringLiteral("Pick a profile to do a practice round"), m_body));
    if (!m_athletes.isEmpty()) {
        m_column->addWidget(new ProfileSectionHeader(QStringLiteral("Registered athletes"),
            QStringLiteral("PIN required · the session is saved to their history"), m_body));
        // Each tile's lambda holds its own copy of the athlete, because load() replaces m_athletes
        // while handlers may still refer to an entry. as_const keeps the loop from detaching the
        // shared list.
        for (const players::Player& athlete : std::as_const(m_athletes)) {
            auto* tile = new ProfileListTile(
                shell::KitIcon::lock, athlete.name,
                shooterSubtitle(athlete.isMale, players::primaryEventType(athlete)),
                [this, athlete] { pickAthlete(athlete); }, {}, m_body);
            tile->setProperty("shooterId", athlete.id);
            m_column->addWidget(tile);
        }
        // The guest heading is needed only to set these rows apart from the athletes. With no
        // athletes the guest follows the first header directly.
        m_column->addWidget(profileDivider(m_body));
        m_column->addWidget(new ProfileSectionHeader(
            QStringLiteral("Guest profiles"), QStringLiteral("Nothing is saved — snapshot only"), m_body));
    }
    // Offered even when both lists are empty, so a practice can start without a stored shooter. It
    // goes straight to pick(), with no PIN and no store access.
    auto* guest = new ProfileListTile(
        shell::KitIcon::star, QString::fromLatin1(GuestShooter::name),
        shooterSubtitle(true, training::EventType::airRifle10m), [this] { pick(GuestShooter {}); }, {},
        m_body);
    guest->setProperty("shooterId", QString::fromLatin1(GuestShooter::id));
    m_column->addWidget(guest);
    if (!m_profiles.isEmpty()) {
        m_column->addWidget(profileDivider(m_body));
        // These are the only tiles with a long-press action: a tap picks the profile, a hold of
        // 500 ms or more asks to remove it.
        for (const players::TabletPlayer& profile : std::as_const(m_profiles)) {
            auto* tile = new ProfileListTile(
                shell::KitIcon::person, profile.name, shooterSubtitle(profile.isMale, profile.eventType),
                [this, profile] { pick(profile); }, [this, profile] { removeProfile(profile); }, m_body);
            tile->setProperty("shooterId", profile.id);
            m_column->addWidget(tile);
        }
    }
    m_column->addWidget(profileDivider(m_body));
    auto* add = new ProfileListTile(
        shell::KitIcon::plus, QStringLiteral("Add a local profile"),
        QStringLiteral("Stays on this tablet only"), [this] { addProfile(); }, {}, m_body);
    // Replaces the name profileTile given by the constructor, so this row can be found apart from
    // the shooters.
    add->setObjectName(QStringLiteral("addLocalProfile"));
    m_column->addWidget(add);
    m_column->addStretch(1);
}

void OfflinePracticePicker::pick(PracticeShooter shooter)
{
    if (m_onPicked) {
        m_onPicked(std::move(shooter));
    }
}

// The athlete is taken by value so that it lives in the coroutine's frame while the PIN is asked
// for. A refused PIN or a closed picker ends here without calling the callback.
QCoro::Task<> OfflinePracticePicker::pickAthlete(players::Player athlete)
{
    QPointer<OfflinePracticePicker> self(this);
    const QPointer<QWidget> context(this);
    const bool confirmed
        = co_await confirmAthletePin(context, athlete, m_sources.database.get(), m_sources.guard);
    if (!self || !confirmed) {
        co_return;
    }
    pick(athlete);
}

QCoro::Task<> OfflinePracticePicker::removeProfile(players::TabletPlayer profile)
{
    QPointer<OfflinePracticePicker> self(this);
    LaneConfirm question { QStringLiteral("removeProfileDialog"),
        QStringLiteral("Remove \"%1\"?").arg(profile.name),
        QStringLiteral("This deletes the local profile from this tablet."), QStringLiteral("Cancel"),
        QStringLiteral("Remove"), shell::palette::error };
    const bool remove = co_await askLaneConfirm(this, question);
    if (!self || !remove || !m_sources.store) {
        co_return;
    }
    // A failed delete is logged and not passed on. The reload below runs either way, so the rows
    // show what the store really holds and a profile that could not be deleted appears again.
    try {
        co_await m_sources.store->deleteTabletPlayer(profile.id);
    } catch (const std::exception& e) {
        debugLog(kOfflinePickerTag, QStringLiteral("could not remove the local profile: ") + errorText(e));
    }
    if (!self) {
        co_return;
    }
    co_await load();
}

QCoro::Task<> OfflinePracticePicker::addProfile()
{
    if (!m_sources.store) {
        co_return;
    }
    QPointer<OfflinePracticePicker> self(this);
    const std::optional<players::TabletPlayer> created = co_await showProfileEditor(this, *m_sources.store);
    // The created profile serves only as a sign that something was added; its row comes from the
    // reload.
    if (!self || !created) {
        co_return;
    }
    co_await load();
}

ProfilePickerScreen::ProfilePickerScreen(PracticeProfileSources sources, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("profilePickerScreen"));
    QVBoxLayout* column = lanePageColumn(this, laneSurface::background);
    column->addLayout(
        lanePageTitleBar(this, QStringLiteral("Pick a profile"), QStringLiteral("profilePickerTitle"),
            QStringLiteral("profilePickerBack"), [this] { finish(std::nullopt); }));
    // The picker's callback and the back button both end in finish(), one with a shooter and one
    // with none.
    m_picker = new OfflinePracticePicker(
        std::move(sources), [this](PracticeShooter shooter) { finish(std::move(shooter)); }, this);
    column->addWidget(m_picker, 1);
}

// Covers a page that is destroyed without a pick or a back tap. It emits finished() so that a
// waiting pickPracticeProfile resumes, and picked() is then still empty. The members are alive
// here, as the destructor's body runs before they are destroyed.
ProfilePickerScreen::~ProfilePickerScreen()
{
    if (!m_finished) {
        m_finished = true;
        Q_EMIT finished();
    }
}

// Only the first call counts, so a second tap cannot change the result or pop another page.
void ProfilePickerScreen::finish(std::optional<PracticeShooter> shooter)
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    // Stored before the signal, because listeners read picked() from within it.
    m_picked = std::move(shooter);
    Q_EMIT finished();
    // Pops only when this page is on top; otherwise the pop would remove a different page.
    if (shell::Navigator* navigator = shell::Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop();
    }
}

QCoro::Task<std::optional<PracticeShooter>> pickPracticeProfile(
    shell::Navigator& navigator, PracticeProfileSources sources)
{
    // Shared with the slot below, so the result outlives the screen, which may be gone when the
    // coroutine resumes.
    auto picked = std::make_shared<std::optional<PracticeShooter>>();
    auto* screen = new ProfilePickerScreen(std::move(sources));
    // Connected before the push and before the wait. Qt calls slots in the order of connection, so
    // the value is copied before the waiting coroutine hears the signal.
    QObject::connect(
        screen, &ProfilePickerScreen::finished, screen, [picked, screen] { *picked = screen->picked(); });
    QPointer<ProfilePickerScreen> watched(screen);
    navigator.push(screen);
    // If the page finished or vanished during the push, its signal has already passed, and a wait
    // without a limit would not end.
    if (watched && !watched->isFinished()) {
        // Named, not a temporary of the co_await expression: GCC 12 destroys those twice.
        SignalWait closing = SignalWait::withoutLimit().on(watched.data(), &ProfilePickerScreen::finished);
        co_await closing;
    }
    co_return std::move(*picked);
}

} // namespace tarvex::lane_display

#include "moc_offline_practice_picker.cpp"
