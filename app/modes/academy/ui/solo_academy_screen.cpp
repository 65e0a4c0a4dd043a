/*
 * Shows the lane's Academy page and leads the athlete from opening it to a running mode. The page
 * is one content widget that rebuild() throws away and makes anew from the athlete, event and
 * sounds held in members, so setters change the members first and then rebuild. The first show
 * queues startSoloAcademy(), which fetches the sounds, asks for an athlete if none is set and then
 * offers the tour. Cards, tour and mode details start a mode through guardAcademyEntry(). The
 * coroutines hold a QPointer to the screen and test it after waiting, as the page may be gone.
 */
#include "modes/academy/ui/solo_academy_screen.h"

#include "modes/academy/ui/academy_label.h"

#include "lane_display/display_state_service.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/offline_practice_picker.h"
#include "modes/academy/academy_modes.h"
#include "modes/academy/ui/academy_dialog_frame.h"
#include "modes/academy/ui/academy_mode_detail.h"
#include "modes/academy/ui/academy_tour_dialog.h"
#include "platform/debug_log.h"
#include "platform/signal_wait.h"
#include "players/academy_tour_service.h"
#include "shell/ui/navigator.h"
#include "shell/ui/not_available_page.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::academy
{

namespace
{

const QColor kSnackGrey(0x42, 0x42, 0x42);

// A lane mode card: tapping runs its action only while it is ready.
class LaneModeCard : public QWidget
{
public:
    LaneModeCard(bool ready, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_ready(ready)
        , m_onTap(std::move(onTap))
    {
        // Makes Qt paint the background and border that buildCard() sets by style sheet on this
        // plain widget.
        setAttribute(Qt::WA_StyledBackground, true);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press that slides off the card before the release does nothing, so a tap can still be
        // called off.
        if (m_ready && m_onTap && rect().contains(event->position().toPoint())) {
            m_onTap();
        }
    }

private:
    // Fixed for the card's life: when the athlete or event changes, rebuild() makes new cards
    // instead of updating these.
    bool m_ready;
    std::function<void()> m_onTap;
};

} // namespace

// The display service is held by reference and must outlive the screen; the environment and
// services are kept as pointers and may be null, which is why their uses are tested.
SoloAcademyScreen::SoloAcademyScreen(lane_display::DisplayStateService& service,
    lane_display::LaneDisplayEnvironmentPtr environment, AcademyUiServicesPtr services, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_environment(std::move(environment))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("soloAcademy"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#soloAcademy { background: #0A0A0A; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget(scroll);
    // This layout stays for the screen's whole life, while rebuild() swaps the one content widget
    // inside it.
    m_body = new QVBoxLayout(holder);
    m_body->setContentsMargins(16, 8, 16, 16);
    scroll->setWidget(holder);
    column->addWidget(scroll);
    // First pass without athlete or sounds, so the page already has its cards while those are
    // still being fetched.
    rebuild();
}

SoloAcademyScreen::~SoloAcademyScreen()
{
    // Covers a screen that is destroyed without going through closeAcademy(); after closeAcademy()
    // the released flag makes this a no-op.
    releaseAudioUnlessPlayed();
}

void SoloAcademyScreen::releaseAudioUnlessPlayed()
{
    // Once a mode has been played from here the sounds are left running, because the session
    // context handed to that mode plays through them. The flag is set before the call so that a
    // second way out cannot release twice.
    if (!m_modeLaunched && m_audio && !m_audioReleased) {
        m_audioReleased = true;
        m_audio->release();
    }
}

void SoloAcademyScreen::closeAcademy()
{
    shell::Navigator* navigator = shell::Navigator::of(this);
    // pop() takes off the top page, so with a dialog page or a mode above this screen the wrong
    // one would go.
    if (navigator == nullptr || navigator->top() != this) {
        return;
    }
    // Must come before pop(), which may destroy this screen along with its members.
    releaseAudioUnlessPlayed();
    navigator->pop();
}

bool SoloAcademyScreen::isShown() const
{
    // Asked again after each wait in the coroutines below: a screen that still exists may have
    // left the navigator by then.
    return shell::isOnNavigator(this);
}

void SoloAcademyScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the page is hidden and shown, but the opening sequence runs
    // once per screen.
    if (!m_started) {
        m_started = true;
        QPointer<SoloAcademyScreen> self(this);
        // Waits for the event loop, so that the athlete picker is not opened from inside the show
        // event.
        QTimer::singleShot(0, this, [self] {
            if (self) {
                self->startSoloAcademy();
            }
        });
    }
}

std::optional<lane_display::AcademySessionContext> SoloAcademyScreen::sessionContext() const
{
    if (!m_athlete) {
        return std::nullopt;
    }
    AcademyAthlete athlete = *m_athlete;
    // The row may be newer than the one inside m_athlete, since the tour and the mode details
    // replace only the row. It is put into a copy, and m_athlete stays as chosen.
    if (m_athleteRow) {
        athlete.player = m_athleteRow;
    }
    lane_display::AcademySessionContext context = academySessionContext(m_service, athlete, m_event);
    if (m_audio) {
        // The mode may outlive this screen; the sounds stay the process's.
        std::weak_ptr<SoloAcademyAudio> audio = m_audio;
        // The weak pointer keeps the context from prolonging the sounds' life: once their last
        // owner lets go, a shot is simply silent.
        context.playShotSound = [audio](const QString& kind) {
            if (const std::shared_ptr<SoloAcademyAudio> sounds = audio.lock()) {
                sounds->shotFx().playShotSound(kind);
            }
        };
    }
    return context;
}

void SoloAcademyScreen::chooseAthleteValue(const AcademyAthlete& athlete)
{
    m_athlete = athlete;
    // The athlete's own event replaces the one picked on the page. With air pistol showing,
    // choosing an air rifle athlete turns the cards back to air rifle.
    m_event = athlete.event;
    // Only a saved player has a row for the tour to work with; for other kinds it is cleared, so
    // the former athlete's row cannot linger.
    m_athleteRow = athlete.kind == AcademyAthleteKind::savedPlayer ? athlete.player : std::nullopt;
    rebuild();
}

void SoloAcademyScreen::setEvent(training::EventType event)
{
    // Changes the page's event alone: the chosen athlete keeps their own, and the blockers and
    // session context are worked out from m_event.
    m_event = event;
    rebuild();
}

QCoro::Task<> SoloAcademyScreen::startSoloAcademy()
{
    QPointer<SoloAcademyScreen> self(this);
    if (m_services && m_services->audio) {
        // Sounds are optional. If their factory throws, m_audio stays null, the page opens without
        // the "Shots" selector and the session context gets no sound callback from here.
        try {
            m_audio = m_services->audio();
        } catch (const std::exception& error) {
            debugPrint(QStringLiteral("[SoloAcademy] audio unavailable: ") + QString::fromUtf8(error.what()));
        }
    }
    // Drawn again because the "Shots" selector is built only when m_audio is set.
    if (isShown()) {
        rebuild();
    }
    // An athlete set through chooseAthleteValue() before this point skips the picker.
    if (!m_athlete) {
        co_await chooseAthlete();
        if (!self) {
            co_return;
        }
    }
    if (isShown()) {
        offerAcademyTour();
    }
}

QCoro::Task<> SoloAcademyScreen::chooseAthlete()
{
    shell::Navigator* navigator = shell::Navigator::of(this);
    if (navigator == nullptr) {
        co_return;
    }
    QPointer<SoloAcademyScreen> self(this);
    // Without an environment, or with one that gives no profile source, the picker works from the
    // standalone sources.
    lane_display::PracticeProfileSources sources = m_environment && m_environment->practiceProfiles
        ? m_environment->practiceProfiles()
        : lane_display::PracticeProfileSources::standalone();
    const std::optional<lane_display::PracticeShooter> picked
        = co_await lane_display::pickPracticeProfile(*navigator, std::move(sources));
    if (!self || !isShown()) {
        co_return;
    }
    // Leaving the picker without a choice keeps the athlete and event as they were.
    if (picked) {
        chooseAthleteValue(academyAthleteOf(*picked));
    }
}

void SoloAcademyScreen::offerAcademyTour()
{
    if (m_tourOffered || !players::AcademyTourService::isAcademyTourOpen(m_athleteRow)) {
        return;
    }
    // Set before opening, so a later call cannot offer the tour again on this screen. The "Tour
    // all 8 modes" button calls openAcademyTour() directly and is not held back by this flag.
    m_tourOffered = true;
    openAcademyTour();
}

void SoloAcademyScreen::openAcademyTour()
{
    // No athlete means no session context, and then no tour opens.
    const std::optional<lane_display::AcademySessionContext> context = sessionContext();
    if (!context || !isShown()) {
        return;
    }
    QPointer<SoloAcademyScreen> self(this);
    AcademyTourDialog::openOverLane(this, m_services,
        AcademyTourDialog::Lane { *context,
            [self](const std::optional<players::Player>& record) {
                if (self && record && self->isShown()) {
                    // Stored without a rebuild; the next sessionContext() or tour check picks the
                    // row up.
                    self->m_athleteRow = record;
                }
            },
            [self](const QString& key) {
                if (self) {
                    self->guardAcademyEntry(key);
                }
            } });
}

// The key is taken by value because the coroutine may outlive the card or dialog that passed it.
// The callers drop the returned task; a QCoro task starts at once and runs on without being
// awaited.
QCoro::Task<> SoloAcademyScreen::guardAcademyEntry(QString modeKey)
{
    const std::optional<lane_display::AcademySessionContext> context = sessionContext();
    if (!context) {
        co_return;
    }
    // The cards' blockers look at mode, event and athlete only. Whether the display itself can
    // take a mode now is checked here, at the moment of the tap, since its state may have changed
    // after the cards were built.
    if (const std::optional<QString> refusal = academyEntryRefusal(m_service)) {
        shell::SnackBarMessenger::of(this)->showSnackBar(*refusal, kSnackGrey, 4000);
        co_return;
    }
    const std::optional<AcademyModeEntry> entry
        = academyModeEntry(modeKey, m_event, AcademyHost::laneDisplay);
    shell::Navigator* navigator = shell::Navigator::of(this);
    // A key that has no entry for this event on the lane display starts nothing.
    if (!entry || navigator == nullptr) {
        co_return;
    }
    QPointer<SoloAcademyScreen> self(this);
    bool played = false;
    const lane_display::LaneModeViews* views = m_environment ? m_environment->modeViews : nullptr;
    if (const lane_display::AcademyModeLauncher launcher
        = views ? views->academyModeLauncher() : lane_display::AcademyModeLauncher {}) {
        // The result tells whether the mode was really played; if it was not, the Academy stays
        // open for another choice.
        played = co_await launcher(*navigator, *context, modeKey);
    } else {
        // Nothing starts until the lane modes put their launcher in.
        QPointer<QWidget> page(new shell::NotAvailablePage(entry->title));
        navigator->push(page);
        // The wait needs a living page: on one already destroyed the signal would never come.
        // Closing the page leaves played false, so the Academy is shown again.
        if (page) {
            SignalWait closing = SignalWait::withoutLimit().on(page.data(), &QObject::destroyed);
            co_await closing;
        }
    }
    if (!self || !played || !isShown()) {
        co_return;
    }
    // Must be set before pop(): the destructor that may follow reads it and then leaves the sounds
    // alone.
    m_modeLaunched = true;
    // The navigator is looked up afresh, as the pointer from before the wait may no longer hold.
    if (shell::Navigator* nav = shell::Navigator::of(this); nav != nullptr && nav->top() == this) {
        nav->pop();
    }
}

QCoro::Task<> SoloAcademyScreen::showSoloAcademyModeDetail(QString modeKey)
{
    if (!m_athlete || !isShown()) {
        co_return;
    }
    QPointer<SoloAcademyScreen> self(this);
    const AcademyStats stats = m_services && m_services->stats ? m_services->stats->loadAcademyStatsCached()
                                                               : academyStatsFallback();
    // Marking may write to the player's record, so it is awaited before the details open. A
    // returned record replaces the held row; without one the row stays.
    const std::optional<players::Player> record
        = co_await academyTourOf(m_services)->markModeSeenIfNeeded(m_athleteRow, modeKey);
    if (!self || !isShown()) {
        co_return;
    }
    if (record) {
        m_athleteRow = record;
    }
    openAcademyModeDetailFrame(
        this, modeKey, AcademyHost::laneDisplay, stats, std::nullopt, [self](QString key) {
            if (self) {
                self->guardAcademyEntry(key);
            }
        });
}

void SoloAcademyScreen::rebuild()
{
    if (m_content != nullptr) {
        // Deleted later rather than now, because a rebuild can start from a widget inside the old
        // content. Hiding it at once takes it out of the layout, so old and new content never
        // share the page.
        m_content->hide();
        m_content->deleteLater();
    }
    // Has no parent until m_body takes it in at the end, so it is filled before it can be seen.
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QPointer<SoloAcademyScreen> self(this);

    auto* bar = new QHBoxLayout;
    auto* back = new QToolButton(m_content);
    back->setObjectName(QStringLiteral("solo_academy_back"));
    back->setText(QStringLiteral("←"));
    back->setAutoRaise(true);
    back->setStyleSheet(QStringLiteral("color: #E5E7EB; font-size: 22px;"));
    connect(back, &QToolButton::clicked, this, [self] {
        if (self) {
            self->closeAcademy();
        }
    });
    bar->addWidget(back);
    bar->addWidget(academyLabel(QStringLiteral("TX Academy"),
        QStringLiteral("color: #F3F4F6; font-size: 22px; font-weight: 800;"), m_content,
        QStringLiteral("solo_academy_title")));
    bar->addStretch();
    if (m_audio) {
        auto* shots = new QComboBox(m_content);
        shots->setObjectName(QStringLiteral("solo_academy_shots_selector"));
        shots->setToolTip(QStringLiteral("Shot sounds"));
        shots->addItems(
            { QStringLiteral("Shots: Off"), QStringLiteral("Shots: Low"), QStringLiteral("Shots: Full") });
        // The level's number is used as the item index here and turned back into a level on
        // saving, so the items must stay in the order of the enum's values.
        shots->setCurrentIndex(static_cast<int>(m_audio->shotFx().level()));
        // activated comes from the user's choice alone; setting the index above does not save the
        // level again.
        connect(shots, &QComboBox::activated, this, [self](int index) {
            if (self && self->m_audio) {
                self->m_audio->shotFx().saveLevel(static_cast<audio::ShotFxLevel>(index));
            }
        });
        bar->addWidget(shots);
    }
    column->addLayout(bar);

    auto* header = new QWidget(m_content);
    header->setObjectName(QStringLiteral("solo_academy_header"));
    header->setAttribute(Qt::WA_StyledBackground, true);
    header->setStyleSheet(
        QStringLiteral("#solo_academy_header { background: #161C26; border-radius: 12px; }"));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->addWidget(academyLabel(QStringLiteral("Tarvex Academy"),
        QStringLiteral("color: #F3F4F6; font-size: 20px; font-weight: 800;"), header));
    headerColumn->addWidget(academyLabel(
        QStringLiteral("Performance Development Training Hub"), QStringLiteral("color: #D29922;"), header));
    headerColumn->addWidget(
        academyLabel(QStringLiteral("Elevate your shooting performance through scientifically-designed "
                                    "training modules that develop precision, consistency, and "
                                    "competitive edge."),
            QStringLiteral("color: #C9CED6;"), header));
    auto* athleteRow = new QHBoxLayout;
    const bool saved = m_athlete && m_athlete->kind == AcademyAthleteKind::savedPlayer;
    // A saved player's padlock, anyone else's figure: the kit's painted signs in the header's light
    // grey, as the range machine's fonts draw picture characters in colour or as empty boxes.
    athleteRow->addWidget(academySignLabel(saved ? shell::KitIcon::lock : shell::KitIcon::person,
        QColor(0xE5, 0xE7, 0xEB), 20, header, QStringLiteral("solo_academy_athlete_sign")));
    athleteRow->addWidget(academyLabel(m_athlete ? m_athlete->name : QStringLiteral("No athlete selected"),
        QStringLiteral("color: #F3F4F6; font-weight: 700;"), header,
        QStringLiteral("solo_academy_athlete_name")));
    auto* events = new QComboBox(header);
    events->setObjectName(QStringLiteral("solo_academy_event"));
    QList<training::EventType> offered { training::EventType::airRifle10m,
        training::EventType::airPistol10m };
    // An athlete may bring an event outside the two offered. It is added as a third item and
    // selected at index 2; otherwise indexOf() would give -1 and the picker would look empty.
    if (!offered.contains(m_event)) {
        offered << m_event;
    }
    for (training::EventType event : offered) {
        events->addItem(training::eventFullName(event), static_cast<int>(event));
    }
    events->setCurrentIndex(static_cast<int>(offered.indexOf(m_event)));
    // The list is captured by value, as the local one is gone when the user picks.
    connect(events, &QComboBox::activated, this, [self, offered](int index) {
        if (self && index >= 0 && index < offered.size()) {
            // After the signal: the picker is rebuilt.
            const training::EventType chosen = offered.at(index);
            QTimer::singleShot(0, self, [self, chosen] {
                if (self) {
                    self->setEvent(chosen);
                }
            });
        }
    });
    athleteRow->addWidget(events);
    auto* change = new QPushButton(QStringLiteral("CHANGE"), header);
    change->setObjectName(QStringLiteral("solo_academy_change_athlete"));
    // The hub's own faces: the style's button colour under these texts is not legible.
    change->setStyleSheet(
        QStringLiteral("QPushButton { color: #F3F4F6; background: #2E3645; border: 1px solid #4B5563; "
                       "border-radius: 6px; padding: 4px 12px; font-weight: 700; }"));
    connect(change, &QPushButton::clicked, this, [self] {
        if (self) {
            self->chooseAthlete();
        }
    });
    athleteRow->addWidget(change);
    athleteRow->addStretch();
    headerColumn->addLayout(athleteRow);
    column->addWidget(header);

    auto* tour = new QPushButton(QStringLiteral("Tour all 8 modes"), m_content);
    tour->setObjectName(QStringLiteral("solo_academy_tour_all"));
    tour->setStyleSheet(
        QStringLiteral("QPushButton { color: #FFFFFF; background: #1F4E96; border-radius: 6px; "
                       "padding: 6px 14px; font-weight: 700; } "
                       "QPushButton:disabled { color: #9CA3AF; background: #1F2937; }"));
    // Follows openAcademyTour(), which does nothing without an athlete. Choosing one rebuilds the
    // page and so enables the button.
    tour->setEnabled(m_athlete.has_value());
    connect(tour, &QPushButton::clicked, this, [self] {
        if (self) {
            self->openAcademyTour();
        }
    });
    column->addWidget(tour, 0, Qt::AlignLeft);

    const QList<AcademyModeEntry> entries = academyModeEntries(m_event, AcademyHost::laneDisplay);
    // The group text must match the entry's group exactly: an entry of another group gets no card,
    // and a group without entries still shows its heading.
    for (const auto& [group, heading] :
        { std::pair { QStringLiteral("TRAINING"), QStringLiteral("Training Modules") },
            std::pair { QStringLiteral("COMPETITION"), QStringLiteral("Competition") } }) {
        column->addWidget(academyLabel(
            heading, QStringLiteral("color: #8B93A1; font-weight: 800; font-size: 15px;"), m_content));
        for (const AcademyModeEntry& entry : entries) {
            if (entry.group == group) {
                column->addWidget(buildCard(entry, m_content));
            }
        }
    }
    column->addStretch();
    m_body->addWidget(m_content);
    m_content->show();
}

QWidget* SoloAcademyScreen::buildCard(const AcademyModeEntry& entry, QWidget* parent)
{
    // An empty result means the mode may start; otherwise the text is the reason, shown as the
    // first badge.
    const std::optional<QString> blocker = laneModeBlocker(entry.key, m_event, m_athlete);
    const bool ready = !blocker;
    QPointer<SoloAcademyScreen> self(this);
    // The key is copied into the closure because the entry belongs to a list local to rebuild().
    auto* card = new LaneModeCard(
        ready,
        [self, key = entry.key] {
            if (self) {
                self->guardAcademyEntry(key);
            }
        },
        parent);
    card->setObjectName(QStringLiteral("solo_academy_card_") + entry.key);
    card->setProperty("ready", ready);
    // The style is bound to the card's object name, so the border is not passed on to the labels
    // inside.
    card->setStyleSheet(
        QStringLiteral("#solo_academy_card_%1 { background: #161C26; border: 1px solid #2E3645; "
                       "border-radius: 12px; }")
            .arg(entry.key));
    auto* row = new QHBoxLayout(card);
    auto* texts = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    QLabel* title
        = academyLabel(entry.title, QStringLiteral("color: #F3F4F6; font-size: 17px; font-weight: 800;"),
            card, QStringLiteral("solo_academy_card_title"));
    top->addWidget(title);
    QStringList badges;
    // The blocker is read only when there is one. A ready mode whose result is not kept carries
    // two badges, "READY" and "NOT RECORDED".
    badges << (ready ? QStringLiteral("READY") : *blocker);
    if (laneModeNotRecorded(entry.key, m_event, m_athlete)) {
        badges << QStringLiteral("NOT RECORDED");
    }
    for (const QString& badge : badges) {
        auto* label = academyLabel(badge,
            QStringLiteral("color: #D29922; border: 1px solid #D29922; border-radius: 5px; padding: 0 6px;"),
            card, QStringLiteral("solo_academy_badge"));
        label->setWordWrap(false);
        top->addWidget(label);
    }
    top->addStretch();
    texts->addLayout(top);
    QLabel* description = academyLabel(entry.enabled ? entry.description : academyUnavailableText(),
        QStringLiteral("color: #C9CED6;"), card, QStringLiteral("solo_academy_card_description"));
    texts->addWidget(description);
    // As a button it takes its own clicks, so help does not start the mode and also works on a
    // closed card.
    auto* help = new QPushButton(QStringLiteral("What is this?"), card);
    help->setObjectName(QStringLiteral("solo_academy_help_") + entry.key);
    help->setFlat(true);
    help->setStyleSheet(QStringLiteral(
        "QPushButton { color: #E3B341; background: transparent; border: none; padding: 2px 0; }"));
    connect(help, &QPushButton::clicked, this, [self, key = entry.key] {
        if (self) {
            self->showSoloAcademyModeDetail(key);
        }
    });
    texts->addWidget(help, 0, Qt::AlignLeft);
    row->addLayout(texts, 1);
    if (ready) {
        row->addWidget(academyLabel(QStringLiteral("→"), QStringLiteral("color: #E5E7EB; font-size: 22px;"),
            card, QStringLiteral("solo_academy_card_arrow")));
    } else {
        // A closed mode is drawn faded, but not what says why it is closed ("PROFILE NEEDED") nor
        // its "What is this?": those are read at full strength. The faded words still read.
        const QColor face(0x16, 0x1C, 0x26);
        for (QLabel* faded : { title, description }) {
            // One effect per label, because Qt lets an effect serve a single widget, which then
            // owns it.
            auto* fade = new QGraphicsOpacityEffect(faded);
            fade->setOpacity(shell::readableFadeOpacity(*faded, face, face, 0.45));
            faded->setGraphicsEffect(fade);
        }
    }
    return card;
}

} // namespace tarvex::academy

#include "moc_solo_academy_screen.cpp"
