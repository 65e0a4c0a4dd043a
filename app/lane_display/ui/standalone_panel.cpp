/*
 * Builds the card with which a tablet starts a session by itself, and keeps it in step with the
 * player lists, the stored preferences and the session recorder. Shooter, event, mode and
 * durations live in members; a handler changes them and rebuild then drops the widgets and creates
 * them anew from that state. The player lists arrive asynchronously, and until then rebuild draws
 * a progress bar in place of the controls. Durations are held together with the match mode they
 * were read for and count while that mode is still the chosen one. startSession turns the state
 * into a start request for the service and then emits sessionStarted.
 */
#include "lane_display/ui/standalone_panel.h"

#include "lane_display/display_state_service.h"
#include "lane_display/lane_solo_session.h"
#include "lane_display/practice_profiles.h"
#include "lane_display/ui/lane_page_frame.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/profile_sheets.h"
#include "platform/debug_log.h"
#include "platform/error_text.h"
#include "platform/preference_store.h"
#include "players/tablet_player_store.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/snack_bar_messenger.h"
#include "solo/views/panel_style.h"
#include "training/solo_session_recorder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::lane_display
{

using target::PhaseDurations;
using target::PracticeFormat;
using training::EventType;
using training::MatchMode;

namespace
{

constexpr char kStandalonePanelTag[] = "StandalonePanel";
// Limits and steps are in minutes while PhaseDurations holds seconds, so values are divided by 60
// for the rows and multiplied again in stepDuration. A lower limit of 0 lets sighting go down to
// "None"; the match stops at 5.
constexpr int kSightingMinMinutes = 0;
constexpr int kSightingMaxMinutes = 60;
constexpr int kSightingStepMinutes = 1;
constexpr int kMatchMinMinutes = 5;
constexpr int kMatchMaxMinutes = 240;
constexpr int kMatchStepMinutes = 5;
constexpr int kDurationFailureMs = 4000;
const QColor kPanelAccent { 0x18, 0xFF, 0xFF };
const QColor kSavedGreen { 0x4C, 0xAF, 0x50 };

// The order here is the order of the entries in the Mode choice. Each entry carries its enum value
// as item data, so reordering does not change what a pick means.
constexpr PracticeFormat kPanelModes[] { PracticeFormat::practice, PracticeFormat::match40,
    PracticeFormat::match60, PracticeFormat::finals, PracticeFormat::unlimited };

// Gives an athlete, the guest and a local profile one comparable key, although they are different
// alternatives of the variant.
QString shooterIdOf(const PracticeShooter& shooter)
{
    return practiceStartFor(shooter).shooterId;
}

QComboBox* panelChoice(const QString& objectName, QWidget* parent)
{
    auto* choice = new QComboBox(parent);
    choice->setObjectName(objectName);
    choice->setStyleSheet(QStringLiteral("QComboBox { background: %1; color: white; border: 1px solid %2;"
                                         " border-radius: 6px; padding: 6px 10px; font-size: 15px; }")
                              .arg(laneCss(laneSurface::card), laneCss(laneSurface::border)));
    return choice;
}

QLabel* panelCaption(const QString& text, QWidget* parent)
{
    return solo::styledLabel(text, 12, 600, laneSurface::muted, parent);
}

QString minutesText(int minutes)
{
    return minutes == 0 ? QStringLiteral("None") : QStringLiteral("%1 min").arg(minutes);
}

} // namespace

StandalonePanel::StandalonePanel(DisplayStateService& service, PreferenceStore& preferences,
    PracticeProfileSources sources, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_preferences(preferences)
    , m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("standalonePanel"));
    // A QWidget subclass does not paint a style sheet background without this attribute, so the
    // card would lose its fill and border.
    setAttribute(Qt::WA_StyledBackground, true);
    // The bare containers inside take the card's colour: the application's sheet gives a bare
    // widget the page colour, which drew a black box over the card.
    setStyleSheet(QStringLiteral("QWidget#standalonePanel { background: %1; border: 1px solid %2;"
                                 " border-radius: 14px; }"
                                 " QWidget#standaloneBody, QWidget#durationsHeadingRow, QWidget#sightingRow,"
                                 " QWidget#matchRow { background: transparent; }")
                      .arg(laneCss(laneSurface::card), laneCss(laneSurface::border)));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 16, 18, 16);
    // What rebuild creates goes under m_body and into m_column, so emptying the column leaves the
    // outer layout and its margins as they are.
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("standaloneBody"));
    m_column = new QVBoxLayout(m_body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    outer->addWidget(m_body);

    // A recorder change redoes the save line alone, so the choices on the card are not recreated
    // under the user's finger. A change that arrives during loading finds no line yet and does
    // nothing.
    if (training::SoloSessionRecorder* recorder = m_service.recorder()) {
        m_watchedRecorder = recorder;
        connect(recorder, &training::SoloSessionRecorder::changed, this, [this] { rebuildSaveLine(); });
    }
    // The first rebuild runs with m_loading still set and draws the progress bar. loadShooters
    // runs up to its first suspension and finishes later through the event loop, while
    // loadDurations completes within this call. The controls appear once the lists are in.
    rebuild();
    loadShooters();
    loadDurations();
}

// The panel can be destroyed while the lists load, so self is checked after the co_await before
// any member is touched.
QCoro::Task<> StandalonePanel::loadShooters()
{
    QPointer<StandalonePanel> self(this);
    PracticeShooterLists lists
        = co_await loadPracticeShooterLists(m_sources.store, m_sources.players, kStandalonePanelTag);
    if (!self) {
        co_return;
    }
    m_profiles = std::move(lists.localProfiles);
    m_athletes = std::move(lists.athletes);
    m_loading = false;
    // A reload keeps the shooter already picked; the guest stands in when there is none. The event
    // goes back to the shooter's own on each load, so a caller that wants another one has to set
    // it afterwards, as addLocalProfile does.
    if (!m_shooter) {
        m_shooter = GuestShooter {};
    }
    m_event = practiceStartFor(*m_shooter).event;
    rebuild();
    Q_EMIT shootersLoaded();
}

// The shooter is taken by value because the coroutine may wait on the PIN prompt while a rebuild
// clears m_choices, where the argument comes from. A reference into that list would dangle.
QCoro::Task<> StandalonePanel::chooseShooter(PracticeShooter shooter)
{
    QPointer<StandalonePanel> self(this);
    if (const auto* athlete = std::get_if<players::Player>(&shooter)) {
        const QPointer<QWidget> context(this);
        const bool confirmed
            = co_await confirmAthletePin(context, *athlete, m_sources.database.get(), m_sources.guard);
        if (!self) {
            co_return;
        }
        // The combo box moved to the athlete when the entry was picked, before the PIN was asked,
        // while m_shooter is untouched. Refilling the choice brings the two together again without
        // a full rebuild.
        if (!confirmed) {
            // The choice shows the shooter selected before.
            fillShooterChoice();
            co_return;
        }
    }
    // The event is read before the shooter is moved into the member; in the other order it would
    // come from a moved-from value.
    m_event = practiceStartFor(shooter).event;
    m_shooter = std::move(shooter);
    rebuild();
}

void StandalonePanel::chooseEvent(EventType event)
{
    m_event = event;
    rebuild();
}

// Needs no rebuild of its own: loadDurations reads the times of the new mode and rebuilds at its
// end, so the mode and its rows change together.
void StandalonePanel::chooseMode(PracticeFormat mode)
{
    m_mode = mode;
    loadDurations();
}

std::optional<MatchMode> StandalonePanel::currentMatchMode() const
{
    return target::practiceFormatMode(m_mode);
}

// Guards against times left over from another mode. Durations read for match40 do not apply once
// match60 is chosen, until loadDurations has run again. An empty optional on either side also
// means that no rows are shown and no times are passed to a session.
bool StandalonePanel::durationsApply() const
{
    return target::hasStoredDurations(m_mode) && m_durations && m_durationsMode
        && currentMatchMode() == m_durationsMode;
}

// Lends the shared loader three callbacks instead of the panel itself. They go through a QPointer,
// so after the panel's end they report no format, not shown, and drop the result. Durations and
// their mode are set together, which durationsApply relies on.
void StandalonePanel::loadDurations()
{
    QPointer<StandalonePanel> self(this);
    target::StoredDurationsPanel panel;
    panel.chosenFormat = [self]() -> std::optional<PracticeFormat> {
        return self ? std::optional<PracticeFormat>(self->m_mode) : std::nullopt;
    };
    panel.isShown = [self] { return !self.isNull(); };
    panel.setOverrides = [self](std::optional<PhaseDurations> durations, std::optional<MatchMode> mode) {
        if (self) {
            self->m_durations = durations;
            self->m_durationsMode = mode;
        }
    };
    target::loadStoredFormatDurations(m_preferences, panel);
    rebuild();
}

void StandalonePanel::stepDuration(DurationRow row, int direction)
{
    if (!durationsApply()) {
        return;
    }
    PhaseDurations changed = *m_durations;
    int& seconds = row == DurationRow::sighting ? changed.sighting : changed.match;
    const int low = row == DurationRow::sighting ? kSightingMinMinutes : kMatchMinMinutes;
    const int high = row == DurationRow::sighting ? kSightingMaxMinutes : kMatchMaxMinutes;
    const int step = row == DurationRow::sighting ? kSightingStepMinutes : kMatchStepMinutes;
    // Whole minutes are stepped, so odd seconds are dropped: 4530 s counts as 75 min, More gives
    // 80 and 4800 s is saved. At 240 min More is clamped back to 240, which equals the present
    // value, and nothing is written.
    const int minutes = seconds / 60;
    const int next = std::clamp(minutes + (direction < 0 ? -step : step), low, high);
    if (next == minutes) {
        return;
    }
    seconds = next * 60;
    saveDurations(changed);
    rebuild();
}

// The member changes before the write, so the panel and the next session use the new times even
// when sync fails and the message appears. All three parts are written although a step changes
// one; preparation, which has no row here, is stored as it was loaded.
void StandalonePanel::saveDurations(const PhaseDurations& durations)
{
    if (!m_durationsMode || currentMatchMode() != m_durationsMode) {
        return;
    }
    m_durations = durations;
    const MatchMode mode = *m_durationsMode;
    m_preferences.setInt(target::practiceFormatDurationKey(mode, QStringLiteral("match")), durations.match);
    m_preferences.setInt(
        target::practiceFormatDurationKey(mode, QStringLiteral("sighting")), durations.sighting);
    m_preferences.setInt(
        target::practiceFormatDurationKey(mode, QStringLiteral("prep")), durations.preparation);
    if (!m_preferences.sync()) {
        showFailure(QStringLiteral("Could not save the durations"));
    }
}

// Leaves the defaults to loadDurations, so the values after a reset come by the same path as those
// at the start. The mode check keeps the keys of a mode that is no longer chosen from being
// removed.
void StandalonePanel::resetDurations()
{
    if (!m_durationsMode || currentMatchMode() != m_durationsMode) {
        return;
    }
    const MatchMode mode = *m_durationsMode;
    for (const QString& part :
        { QStringLiteral("match"), QStringLiteral("sighting"), QStringLiteral("prep") }) {
        m_preferences.remove(target::practiceFormatDurationKey(mode, part));
    }
    if (!m_preferences.sync()) {
        showFailure(QStringLiteral("Could not reset the durations"));
    }
    loadDurations();
}

// The text goes to the log in either case; the snack bar needs a visible panel, so a failure while
// it is hidden shows up in the log alone.
void StandalonePanel::showFailure(const QString& text)
{
    debugLog(kStandalonePanelTag, text);
    if (isVisible()) {
        shell::SnackBarMessenger::of(this)->showSnackBar(text, shell::palette::error, kDurationFailureMs);
    }
}

QCoro::Task<> StandalonePanel::addLocalProfile()
{
    if (!m_sources.store) {
        co_return;
    }
    QPointer<StandalonePanel> self(this);
    const std::optional<players::TabletPlayer> created = co_await showProfileEditor(this, *m_sources.store);
    if (!self || !created) {
        co_return;
    }
    // The reload comes first so that the new profile is among the choices when it is selected. It
    // also resets the event to that of the previous shooter, hence shooter and event are set after
    // it, followed by a second rebuild. The panel may have gone during either wait, so self is
    // checked after both.
    co_await loadShooters();
    if (!self) {
        co_return;
    }
    m_shooter = *created;
    m_event = created->eventType;
    rebuild();
}

void StandalonePanel::startSession()
{
    if (!m_shooter) {
        return;
    }
    PracticeStart who = practiceStartFor(*m_shooter);
    // Plain practice has its own start call and takes the whole PracticeStart, with the event
    // replaced by the one chosen on the card, which may differ from the shooter's own.
    if (m_mode == PracticeFormat::practice) {
        who.event = m_event;
        startPractice(m_service, who);
        Q_EMIT sessionStarted();
        return;
    }
    SoloSessionStart start;
    start.announcementPreferences = who.announcementPreferences;
    start.event = m_event;
    start.hardwarePreferences = who.hardwarePreferences;
    start.playerId = who.persistPlayerId;
    start.shooterId = who.shooterId;
    start.shooterName = who.name;
    // Unlimited runs as the practice match mode without sighting. The other modes begin with
    // sighting and fall back to match60 if the format has no match mode. Stored times are passed
    // on only while they belong to the chosen mode; otherwise the time fields of SoloSessionStart
    // keep their initial values.
    if (m_mode == PracticeFormat::unlimited) {
        start.withSighting = false;
        start.mode = MatchMode::practice;
    } else {
        start.withSighting = true;
        start.mode = currentMatchMode().value_or(MatchMode::match60);
        if (durationsApply()) {
            start.preparationSeconds = m_durations->preparation;
            start.sightingSeconds = m_durations->sighting;
            start.matchSeconds = m_durations->match;
        }
    }
    startSoloSession(m_service, std::move(start));
    Q_EMIT sessionStarted();
}

void StandalonePanel::rebuildSaveLine()
{
    // Between the start of a rebuild and the creation of the labels m_saveLine is null, and during
    // loading it stays so. This check covers m_saveSign too, since rebuild creates the sign before
    // the line.
    if (m_saveLine == nullptr || !m_shooter) {
        return;
    }
    const bool athlete = std::holds_alternative<players::Player>(*m_shooter);
    training::SoloSessionRecorder* recorder = m_service.recorder();
    shell::KitIcon sign = shell::KitIcon::targetCross;
    QString text;
    QColor colour;
    // The recorder's error matters for an athlete alone and is tested first, so that the green
    // line cannot show after a failed round. A guest or local profile gets the neutral sign
    // whatever the recorder reports.
    if (athlete && recorder != nullptr && recorder->lastError()) {
        sign = shell::KitIcon::warning;
        text = QStringLiteral("NOT saved — the last round could not be recorded. Check storage.");
        colour = shell::palette::error;
    } else if (athlete) {
        sign = shell::KitIcon::check;
        text = QStringLiteral("Saved to this athlete's history, analysis and coaching");
        colour = kSavedGreen;
    } else {
        // A local profile's practice keeps no record either, but the line names who was picked.
        text = std::holds_alternative<players::TabletPlayer>(*m_shooter)
            ? QStringLiteral("Local profile — nothing is saved, snapshot only")
            : QStringLiteral("Guest — nothing is saved, snapshot only");
        colour = laneSurface::muted;
    }
    m_saveLine->setText(text);
    // The two properties hold the chosen text and sign as plain values, readable without comparing
    // pixmaps or styled text.
    m_saveLine->setProperty("plainText", text);
    solo::styleLabel(m_saveLine, 13, 500, colour);
    m_saveSign->setPixmap(shell::kitIcon(sign, colour, 16).pixmap(16, 16));
    m_saveSign->setProperty("sign", static_cast<int>(sign));
}

void StandalonePanel::fillShooterChoice()
{
    if (m_shooterChoice == nullptr) {
        return;
    }
    // Clearing and refilling changes the current index several times; the blocker keeps these
    // steps from being signalled as choices.
    const QSignalBlocker quiet(m_shooterChoice);
    m_shooterChoice->clear();
    m_choices.clear();
    // m_choices and the combo box grow in step, one append for one addItem, because the activated
    // handler looks up the shooter by the row's index. An entry added to just one of them would
    // make later rows select the wrong person.
    for (const players::Player& athlete : std::as_const(m_athletes)) {
        m_choices.append(athlete);
        m_shooterChoice->addItem(shell::kitIcon(shell::KitIcon::lock, Qt::white, 16), athlete.name);
    }
    m_choices.append(GuestShooter {});
    m_shooterChoice->addItem(
        shell::kitIcon(shell::KitIcon::star, Qt::white, 16), QString::fromLatin1(GuestShooter::name));
    // Sorts a copy, so m_profiles keeps the store's order. The comparison goes by character code,
    // which puts "Zoe" before "anna"; profiles of the same name stay in their stored order.
    QList<players::TabletPlayer> byName = m_profiles;
    std::stable_sort(byName.begin(), byName.end(),
        [](const players::TabletPlayer& a, const players::TabletPlayer& b) { return a.name < b.name; });
    for (const players::TabletPlayer& profile : std::as_const(byName)) {
        m_choices.append(profile);
        m_shooterChoice->addItem(profile.name);
    }
    const QString selected = m_shooter ? shooterIdOf(*m_shooter) : QString();
    for (int i = 0; i < m_choices.size(); ++i) {
        if (shooterIdOf(m_choices[i]) == selected) {
            m_shooterChoice->setCurrentIndex(i);
        }
    }
}

QWidget* StandalonePanel::durationRow(DurationRow row, const QString& label, int minutes, int low, int high)
{
    const QString name = row == DurationRow::sighting ? QStringLiteral("sighting") : QStringLiteral("match");
    auto* line = new QWidget(m_body);
    // Gives "sightingRow" or "matchRow", the names the constructor's style sheet makes
    // transparent. A changed name would bring the page colour back behind the row.
    line->setObjectName(name + QStringLiteral("Row"));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(solo::styledLabel(label, 14, 500, Qt::white, line));
    layout->addStretch(1);
    auto* less = new QPushButton(QStringLiteral("−"), line);
    less->setObjectName(name + QStringLiteral("Less"));
    less->setToolTip(QStringLiteral("Less"));
    // The buttons go grey at the limits: at 0 min sighting reads "None" and Less is disabled, at
    // 60 More is. A step rebuilds the card, so this state is worked out afresh from the new value.
    less->setEnabled(minutes > low);
    auto* value
        = solo::styledLabel(minutesText(minutes), 14, 700, Qt::white, line, name + QStringLiteral("Value"));
    value->setMinimumWidth(70);
    value->setAlignment(Qt::AlignCenter);
    auto* more = new QPushButton(QStringLiteral("+"), line);
    more->setObjectName(name + QStringLiteral("More"));
    more->setToolTip(QStringLiteral("More"));
    more->setEnabled(minutes < high);
    for (QPushButton* button : { less, more }) {
        button->setFixedSize(36, 36);
        // No padding: the application's button padding is wider than this circle and left the sign
        // no room, so the row showed two empty discs.
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; border-radius: 18px; padding: 0;"
                           " font-size: 18px; } QPushButton:disabled { color: %2; }")
                .arg(laneCss(laneSurface::raised), laneCss(laneSurface::muted)));
    }
    connect(less, &QPushButton::clicked, this, [this, row] { stepDuration(row, -1); });
    connect(more, &QPushButton::clicked, this, [this, row] { stepDuration(row, +1); });
    layout->addWidget(less);
    layout->addWidget(value);
    layout->addWidget(more);
    return line;
}

void StandalonePanel::rebuild()
{
    // The three pointers refer to widgets that are dropped here, so they are cleared at once.
    // fillShooterChoice and rebuildSaveLine test them for null and do nothing while the progress
    // bar is up.
    dropLayoutContent(m_column);
    m_shooterChoice = nullptr;
    m_saveLine = nullptr;
    m_saveSign = nullptr;
    if (m_loading) {
        auto* progress = new QProgressBar(m_body);
        progress->setObjectName(QStringLiteral("standaloneLoading"));
        // An equal minimum and maximum of 0 makes Qt show a busy bar without a percentage.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        m_column->addWidget(progress);
        return;
    }
    m_column->addWidget(solo::styledLabel(QStringLiteral("No coach session — start one manually"), 17, 700,
        Qt::white, m_body, QStringLiteral("standaloneHeading")));

    m_column->addWidget(panelCaption(QStringLiteral("Shooter"), m_body));
    m_shooterChoice = panelChoice(QStringLiteral("standaloneShooter"), m_body);
    fillShooterChoice();
    // activated reports picks by the user and not setCurrentIndex, so rebuilding the card does not
    // start chooseShooter and with it another PIN prompt.
    connect(m_shooterChoice, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_choices.size()) {
            chooseShooter(m_choices[index]);
        }
    });
    m_column->addWidget(m_shooterChoice);

    auto* saveRow = new QHBoxLayout;
    saveRow->setSpacing(8);
    m_saveSign = new QLabel(m_body);
    m_saveSign->setObjectName(QStringLiteral("standaloneSaveSign"));
    m_saveSign->setFixedSize(16, 16);
    saveRow->addWidget(m_saveSign, 0, Qt::AlignTop);
    m_saveLine
        = solo::styledLabel({}, 13, 500, laneSurface::muted, m_body, QStringLiteral("standaloneSaveLine"));
    m_saveLine->setWordWrap(true);
    saveRow->addWidget(m_saveLine, 1);
    m_column->addLayout(saveRow);
    rebuildSaveLine();

    auto* add = new QPushButton(QStringLiteral("+  Add a local profile"), m_body);
    add->setObjectName(QStringLiteral("standaloneAddProfile"));
    add->setFlat(true);
    add->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none;"
                                      " text-align: left; padding: 4px 0; }")
                           .arg(laneCss(kPanelAccent)));
    connect(add, &QPushButton::clicked, this, [this] { addLocalProfile(); });
    m_column->addWidget(add);

    m_column->addWidget(panelCaption(QStringLiteral("Event"), m_body));
    auto* event = panelChoice(QStringLiteral("standaloneEvent"), m_body);
    event->addItem(QStringLiteral("10m Air Rifle"), static_cast<int>(EventType::airRifle10m));
    event->addItem(QStringLiteral("10m Air Pistol"), static_cast<int>(EventType::airPistol10m));
    // Another event of an athlete shows no entry until one of the two is picked.
    event->setCurrentIndex(event->findData(static_cast<int>(m_event)));
    connect(event, &QComboBox::activated, this,
        [this, event](int index) { chooseEvent(static_cast<EventType>(event->itemData(index).toInt())); });
    m_column->addWidget(event);

    m_column->addWidget(panelCaption(QStringLiteral("Mode"), m_body));
    auto* mode = panelChoice(QStringLiteral("standaloneMode"), m_body);
    for (const PracticeFormat format : kPanelModes) {
        mode->addItem(target::practiceFormatLabel(format), static_cast<int>(format));
    }
    mode->setCurrentIndex(mode->findData(static_cast<int>(m_mode)));
    connect(mode, &QComboBox::activated, this,
        [this, mode](int index) { chooseMode(static_cast<PracticeFormat>(mode->itemData(index).toInt())); });
    m_column->addWidget(mode);

    // In the finals the times are shown as text without buttons, so they cannot be stepped or
    // reset from the card. The other modes with loaded durations get the two rows and Reset.
    if (durationsApply()) {
        if (m_mode == PracticeFormat::finals) {
            m_column->addWidget(solo::styledLabel(
                QStringLiteral("Timings"), 14, 700, Qt::white, m_body, QStringLiteral("durationsHeading")));
            auto* fixed = solo::styledLabel(
                QStringLiteral(
                    "Fixed by the ISSF finals command script: 5 min sighting, 250 s per 5-shot series, "
                    "50 s per command shot, 60 s / 30 s breaks."),
                13, 400, laneSurface::muted, m_body, QStringLiteral("finalsTimings"));
            fixed->setWordWrap(true);
            m_column->addWidget(fixed);
        } else {
            auto* heading = new QHBoxLayout;
            heading->addWidget(solo::styledLabel(
                QStringLiteral("Durations"), 14, 700, Qt::white, m_body, QStringLiteral("durationsHeading")));
            heading->addStretch(1);
            auto* reset = new QPushButton(QStringLiteral("Reset"), m_body);
            reset->setObjectName(QStringLiteral("durationsReset"));
            reset->setFlat(true);
            reset->setStyleSheet(
                QStringLiteral("QPushButton { background: transparent; color: %1; border: none; }")
                    .arg(laneCss(kPanelAccent)));
            connect(reset, &QPushButton::clicked, this, [this] { resetDurations(); });
            heading->addWidget(reset);
            auto* headingRow = new QWidget(m_body);
            headingRow->setObjectName(QStringLiteral("durationsHeadingRow"));
            headingRow->setLayout(heading);
            heading->setContentsMargins(0, 0, 0, 0);
            m_column->addWidget(headingRow);
            // The division drops the remainder, so 90 s would read as 1 min, in line with the way
            // stepDuration counts.
            m_column->addWidget(durationRow(DurationRow::sighting, QStringLiteral("Sighting"),
                m_durations->sighting / 60, kSightingMinMinutes, kSightingMaxMinutes));
            m_column->addWidget(durationRow(DurationRow::match, QStringLiteral("Match"),
                m_durations->match / 60, kMatchMinMinutes, kMatchMaxMinutes));
        }
    }

    auto* startButton = new QPushButton(QStringLiteral("START SESSION"), m_body);
    startButton->setObjectName(QStringLiteral("standaloneStart"));
    startButton->setMinimumHeight(48);
    startButton->setEnabled(m_shooter.has_value());
    startButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: none;"
                                              " border-radius: 10px; font-size: 16px; font-weight: 800; }"
                                              " QPushButton:disabled { background: %2; }")
                                   .arg(laneCss(kPanelAccent), laneCss(laneSurface::raised)));
    connect(startButton, &QPushButton::clicked, this, [this] { startSession(); });
    m_column->addWidget(startButton);
}

} // namespace tarvex::lane_display

#include "moc_standalone_panel.cpp"
