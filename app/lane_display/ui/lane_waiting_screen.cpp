/*
 * Shows what a lane is waiting for: a top bar with the lane and the controller's state, and under
 * it one of two bodies, chosen by whether shooter, event and session are all set. The service's
 * state changes, the wait timer and a resize across the width limit all lead to rebuild, which
 * refreshes the bar and replaces the body when the text from bodyShape differs from the last one.
 * Whatever a body shows or depends on therefore has to be part of bodyShape too. Presses go to the
 * Actions callbacks, the service or the practice dialogs.
 */
#include "lane_display/ui/lane_waiting_screen.h"

#include "biometrics/ui/pulsing_status_icon.h"
#include "lane_display/display_state_service.h"
#include "lane_display/lane_practice.h"
#include "lane_display/ui/lane_mode_views.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/practice_entry_points.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "solo/views/panel_style.h"
#include "target/ui/zoomable_target_view.h"
#include "training/event_type.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::lane_display
{

namespace
{

const QColor kWaitOrange { 0xFF, 0x98, 0x00 };

// Centred and wrapping by default; the wide layout of the unconfigured body sets another alignment
// on its title and text afterwards.
QLabel* waitLabel(const QString& text, double size, int weight, const QColor& colour, QWidget* parent,
    const QString& name = {})
{
    QLabel* label = solo::styledLabel(text, size, weight, colour, parent, name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QLabel* waitBadge(const QString& text, double size, QWidget* parent, const QString& name)
{
    QLabel* badge = waitLabel(text, size, 800, QColor(0x0D, 0x11, 0x17), parent, name);
    badge->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 10px; padding: 6px 18px;").arg(laneCss(kWaitOrange)));
    // The label may not grow past its size hint, so the orange fill stays close around the text
    // instead of spreading over the column.
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return badge;
}

// Fill and border are the text's own colour at 15 % and 60 %, so one colour argument sets the
// whole chip.
QLabel* waitChip(const QString& text, const QColor& colour, QWidget* parent, const QString& name)
{
    QLabel* chip = waitLabel(text, 14, 700, colour, parent, name);
    chip->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid %2; border-radius: 12px; padding: 4px 12px;")
            .arg(laneCss(colour, 0.15), laneCss(colour, 0.6)));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return chip;
}

// The green "Ready" chip: the kit's check before the word, both in the chip's green on its tint.
QWidget* readyChip(QWidget* parent)
{
    const QColor& green = solo::soloColours::green;
    auto* chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("waitingReady"));
    chip->setAttribute(Qt::WA_StyledBackground);
    // The selector names the chip, so its border is not drawn again around the sign and the word
    // inside.
    chip->setStyleSheet(
        QStringLiteral("#waitingReady { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(laneCss(green, 0.15), laneCss(green, 0.6)));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* line = new QHBoxLayout(chip);
    line->setContentsMargins(12, 4, 12, 4);
    line->setSpacing(6);
    auto* check = new QLabel(chip);
    check->setObjectName(QStringLiteral("waitingReadySign"));
    check->setPixmap(shell::kitIcon(shell::KitIcon::check, green, 16).pixmap(16, 16));
    line->addWidget(check);
    line->addWidget(
        solo::styledLabel(QStringLiteral("Ready"), 14, 700, green, chip, QStringLiteral("waitingReadyText")));
    return chip;
}

} // namespace

// Standalone is tested first, so the controller's state does not matter there: (true, true) still
// gives "Connected to Target". Otherwise (false, false) gives "Connecting to Controller" and
// (false, true) "Waiting for Session".
WaitingStatus waitingStatusFor(bool standalone, bool controllerVerified)
{
    if (standalone) {
        return { shell::KitIcon::accessPoint, solo::soloColours::green, QStringLiteral("Connected to Target"),
            QStringLiteral("Controller not available.\nYou can start standalone session to receive shots.") };
    }
    if (!controllerVerified) {
        return { shell::KitIcon::accessPoint, solo::soloColours::blue,
            QStringLiteral("Connecting to Controller"),
            QStringLiteral("Verifying connection with Range Controller...") };
    }
    return { shell::KitIcon::hourglass, solo::soloColours::green, QStringLiteral("Waiting for Session"),
        QStringLiteral("Range Controller will configure this display") };
}

// Takes what follows the last separator: "Target - Rev B - 2.1" gives "2.1". A text without the
// separator comes back whole, and an empty one stays empty, since split still returns one part for
// last() to read.
QString shortTargetVersion(const QString& version)
{
    return version.split(QStringLiteral(" - ")).last();
}

// The environment must not be null: its offer time is read here without a test. The title, the
// chip and the body's layout have to exist before the closing rebuild, which writes to all of
// them.
LaneWaitingScreen::LaneWaitingScreen(
    DisplayStateService& service, LaneDisplayEnvironmentPtr environment, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_environment(std::move(environment))
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("laneWaitingScreen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, laneSurface::background);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("waitingTopBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 8, 12, 8);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("waitingBack"));
    back->setText(QStringLiteral("←"));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, [this] {
        if (m_actions.onDisconnect) {
            m_actions.onDisconnect();
        }
    });
    barLayout->addWidget(back);
    m_title = solo::styledLabel(QString(), 20, 800, laneSurface::text, bar, QStringLiteral("waitingTitle"));
    // The title takes the spare width and so keeps the snapshots button and the controller chip at
    // the right edge.
    barLayout->addWidget(m_title, 1);
    auto* snapshots = new QToolButton(bar);
    snapshots->setObjectName(QStringLiteral("waitingSnapshots"));
    snapshots->setIcon(shell::kitIcon(shell::KitIcon::targetCross, laneSurface::text, 24));
    snapshots->setIconSize(QSize(24, 24));
    snapshots->setToolTip(QStringLiteral("Practice Snapshots"));
    // The button shows an icon without text, so its tooltip also serves as the name a screen
    // reader speaks.
    snapshots->setAccessibleName(snapshots->toolTip());
    snapshots->setAutoRaise(true);
    connect(snapshots, &QToolButton::clicked, this, [this] { openPracticeSnapshots(this, m_environment); });
    barLayout->addWidget(snapshots);
    m_chipDot
        = solo::styledLabel(QStringLiteral("●"), 12, 400, kWaitOrange, bar, QStringLiteral("waitingChipDot"));
    barLayout->addWidget(m_chipDot);
    m_chipText = solo::styledLabel(QString(), 14, 600, laneSurface::text, bar, QStringLiteral("waitingChip"));
    barLayout->addWidget(m_chipText);
    layout->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    // The holder follows the width of the scroll area, and a body taller than the window scrolls
    // instead of being squeezed.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget(scroll);
    m_bodyLayout = new QVBoxLayout(holder);
    m_bodyLayout->setContentsMargins(24, 24, 24, 24);
    scroll->setWidget(holder);
    layout->addWidget(scroll, 1);

    // The offer of a practice comes once this long has passed since the screen opened.
    m_waitTimer.setSingleShot(true);
    m_waitTimer.setInterval(m_environment->practiceOfferMs);
    // The flag is part of bodyShape, so this rebuild gets past its early return and configuredBody
    // can add the practice button.
    connect(&m_waitTimer, &QTimer::timeout, this, [this] {
        m_waitFlag = true;
        rebuild();
    });
    m_waitTimer.start();
    // With the screen as the context object the connection ends when the screen is destroyed,
    // though the service may live on.
    connect(&m_service, &DisplayStateService::stateChanged, this, [this] { onServiceChanged(); });
    // An Academy mode played before the lane came back to its wait must not go on sounding here.
    if (m_environment->modeViews != nullptr) {
        m_environment->modeViews->stopAcademyAudio();
    }
    rebuild();
}

LaneWaitingScreen::~LaneWaitingScreen()
{
    m_waitTimer.stop();
}

// All three are needed: a shooter and an event without a session still give the waiting body.
// bodyShape reads their names only after this test.
bool LaneWaitingScreen::isConfigured(const DisplayState& state)
{
    return state.shooter && state.event && state.session;
}

QString LaneWaitingScreen::titleText() const
{
    return m_title->text();
}

QString LaneWaitingScreen::chipText() const
{
    return m_chipText->text();
}

void LaneWaitingScreen::onServiceChanged()
{
    rebuild();
}

// The body is laid out for two kinds of width, so only crossing 900 matters: from 899 to 900 it is
// made again, from 900 to 1200 it merely stretches. The flag is set before the rebuild because
// bodyShape and both bodies read it.
void LaneWaitingScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= 900;
    if (wide != m_wide) {
        m_wide = wide;
        rebuild();
    }
}

// Title and chip are written on every call, as that is cheap and loses nothing; the body below
// them holds input and is treated with more care.
void LaneWaitingScreen::rebuild()
{
    const DisplayState& state = m_service.state();
    m_title->setText(state.connection ? QStringLiteral("LANE ") + QString::number(state.connection->lane)
                                      : QStringLiteral("LANE DISPLAY"));
    const bool verified = state.controllerVerified;
    m_chipText->setText(
        verified ? QStringLiteral("Controller Connected") : QStringLiteral("Waiting for Controller"));
    solo::styleLabel(m_chipDot, 12, 400, verified ? solo::soloColours::green : kWaitOrange);
    // The body is made again only when what it shows changed: the practice setup in it keeps its
    // choices across the service's other notifications.
    const QString shape = bodyShape();
    // On the first call there is no body yet, so one is made whatever the shape says.
    if (m_body && shape == m_bodyShape) {
        return;
    }
    m_bodyShape = shape;
    // The old body is hidden at once but deleted later: a rebuild can start from a press on one of
    // its own buttons, and deleting it here would destroy the button while its click is still
    // being handled.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    // The bodies are made without a parent, and addWidget hands them to the scroll area's holder.
    // Shown before that, a body would open as a window of its own.
    m_body = isConfigured(state) ? configuredBody() : unconfiguredBody();
    m_bodyLayout->addWidget(m_body);
    m_body->show();
}

// Puts everything that decides the body's look into one text, so that a single comparison tells
// whether it must be made again. A flag that is off leaves an empty part and the others keep their
// places.
QString LaneWaitingScreen::bodyShape() const
{
    const DisplayState& state = m_service.state();
    QStringList parts { isConfigured(state) ? QStringLiteral("configured") : QStringLiteral("waiting"),
        m_wide ? QStringLiteral("wide") : QStringLiteral("narrow"),
        m_service.standaloneMode() ? QStringLiteral("alone") : QString(),
        state.controllerVerified ? QStringLiteral("verified") : QString(),
        m_waitFlag ? QStringLiteral("offer") : QString() };
    if (state.connection) {
        parts << QString::number(state.connection->lane) << state.connection->name
              << state.connection->version;
    }
    if (isConfigured(state)) {
        parts << state.shooter->name << state.event->type << state.event->name << state.session->name;
    }
    // The separator is a control character that names do not normally contain. Without one, lane 1
    // with the name "2A" and lane 12 with the name "A" would give the same text.
    return parts.join(QLatin1Char('\x1f'));
}

// The card comes first, then what can be done: the practice setup and academy button in standalone
// mode, a retry while the controller is not verified, and nothing more once it is.
QWidget* LaneWaitingScreen::unconfiguredBody()
{
    const DisplayState& state = m_service.state();
    // Text sizes grow by this factor in a wide window: the status title goes from 22 to 28.6, the
    // lane badge from 28 to 36.4.
    const double scale = m_wide ? 1.3 : 1.0;
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("waitingUnconfigured"));
    // The column is centred by stretches, not by an alignment: a layout works out the height of
    // wrapping texts for the whole width it is given, while an aligned card is drawn narrower. Its
    // texts then wrapped onto more lines than that height had room for, and the practice setup
    // below was squeezed until START SESSION was cut.
    auto* centre = new QHBoxLayout(body);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* columnBox = new QWidget(body);
    columnBox->setObjectName(QStringLiteral("waitingColumn"));
    // The cap works with the stretches of 1, 100 and 1: a narrow body goes almost wholly to the
    // column, while in a wide body of 1200 the column stops at 720 and the sides share the other
    // 480.
    columnBox->setMaximumWidth(m_wide ? 720 : 480);
    columnBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centre->addStretch(1);
    centre->addWidget(columnBox, 100);
    centre->addStretch(1);
    auto* outer = new QVBoxLayout(columnBox);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(m_wide ? 14 : 16);

    auto* card = new QFrame(columnBox);
    card->setObjectName(QStringLiteral("waitingCard"));
    card->setStyleSheet(QStringLiteral("#waitingCard { background: %1; border-radius: 16px; }")
                            .arg(laneCss(laneSurface::card)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, m_wide ? 20 : 24, 24, m_wide ? 20 : 24);
    column->setSpacing(12);
    if (state.connection) {
        column->addWidget(waitBadge(QStringLiteral("LANE ") + QString::number(state.connection->lane),
                              28 * scale, card, QStringLiteral("waitingLaneBadge")),
            0, Qt::AlignHCenter);
    }
    const WaitingStatus status = waitingStatusFor(m_service.standaloneMode(), state.controllerVerified);
    QWidget* icon = nullptr;
    // Standalone mode awaits nothing, so its icon stands still: 48 pixels a side, or 62 in a wide
    // window, where 62.4 is rounded. Both kinds of icon carry the same object name, so a lookup by
    // name finds whichever is shown.
    if (m_service.standaloneMode()) {
        const int side = qRound(48 * scale);
        auto* still = new QLabel(card);
        still->setObjectName(QStringLiteral("waitingStatusIcon"));
        still->setPixmap(shell::kitIcon(status.sign, status.colour, side).pixmap(side, side));
        still->setAlignment(Qt::AlignCenter);
        icon = still;
    } else {
        // Connecting and waiting breathe: something is awaited.
        QColor faded = status.colour;
        faded.setAlphaF(0.6f);
        icon = new biometrics::PulsingStatusIcon(status.sign, m_wide ? 80 : 64, faded, card);
        icon->setObjectName(QStringLiteral("waitingStatusIcon"));
    }
    QLabel* title = waitLabel(
        status.title, 22 * scale, 700, laneSurface::text, card, QStringLiteral("waitingStatusTitle"));
    QLabel* text = waitLabel(
        status.text, 15 * scale, 400, laneSurface::muted, card, QStringLiteral("waitingStatusText"));
    if (m_wide) {
        // A landscape window is short: the icon stands beside its title and text, so the practice
        // setup and TX ACADEMY below stay in view at 800 high.
        auto* block = new QHBoxLayout;
        block->setSpacing(16);
        block->addWidget(icon, 0, Qt::AlignVCenter);
        auto* words = new QVBoxLayout;
        words->setSpacing(4);
        // Beside the icon the words start at the left, against the centring waitLabel gave them.
        title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        words->addWidget(title);
        words->addWidget(text);
        block->addLayout(words, 1);
        column->addLayout(block);
    } else {
        column->addWidget(icon, 0, Qt::AlignHCenter);
        column->addWidget(title);
        column->addWidget(text);
    }
    // Name and version come from the connection, so without one the card ends after the status
    // text; an empty version drops its caption along with it.
    if (state.connection) {
        auto* rule = new QFrame(card);
        rule->setFrameShape(QFrame::HLine);
        rule->setStyleSheet(QStringLiteral("color: %1;").arg(laneCss(laneSurface::border)));
        column->addWidget(rule);
        auto* info = new QHBoxLayout;
        info->addStretch();
        info->addWidget(solo::styledLabel(QStringLiteral("◎ Lane"), 14, 400, laneSurface::muted, card));
        info->addWidget(solo::styledLabel(
            state.connection->name, 14, 700, laneSurface::text, card, QStringLiteral("waitingTargetName")));
        if (!state.connection->version.isEmpty()) {
            info->addSpacing(16);
            info->addWidget(
                solo::styledLabel(QStringLiteral("\u2139 Version"), 14, 400, laneSurface::muted, card));
            info->addWidget(solo::styledLabel(shortTargetVersion(state.connection->version), 14, 700,
                laneSurface::text, card, QStringLiteral("waitingTargetVersion")));
        }
        info->addStretch();
        column->addLayout(info);
    }
    outer->addWidget(card);

    // Standalone is tested first, as in waitingStatusFor, so the buttons agree with the status:
    // the retry appears together with "Connecting to Controller".
    if (m_service.standaloneMode()) {
        outer->addWidget(buildStandalonePanel(m_service, m_environment, columnBox));
        QPushButton* academy = tintedSignButton(shell::KitIcon::schoolCap, QStringLiteral("TX ACADEMY"),
            solo::soloColours::blue, columnBox, QStringLiteral("standalone_open_academy"));
        connect(academy, &QPushButton::clicked, this, [this] {
            if (m_actions.onOpenAcademy) {
                m_actions.onOpenAcademy();
            }
        });
        outer->addWidget(academy, 0, Qt::AlignHCenter);
    } else if (!state.controllerVerified) {
        QPushButton* retry = tintedSignButton(shell::KitIcon::refresh, QStringLiteral("RETRY CONNECTION"),
            solo::soloColours::blue, columnBox, QStringLiteral("waitingRetry"));
        connect(retry, &QPushButton::clicked, this, [this] { m_service.connection().verifyController(); });
        outer->addWidget(retry, 0, Qt::AlignHCenter);
    }
    // Takes the spare height, so the card and its buttons stay at the top of a tall window.
    outer->addStretch();
    return body;
}

// The preview and the column share the width 3 to 2: of 1000 pixels beside the gap, 600 go to the
// face and 400 to the texts.
QWidget* LaneWaitingScreen::configuredBody()
{
    const DisplayState& state = m_service.state();
    const double scale = m_wide ? 1.3 : 1.0;
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("waitingConfigured"));
    auto* row = new QHBoxLayout(body);
    row->setSpacing(24);

    // The preview gets the event and nothing else, so its remaining inputs keep their defaults;
    // with interactive off it is a picture of the face, not a control.
    target::ZoomableTargetView::Inputs preview;
    preview.event = state.displayEventType();
    preview.interactive = false;
    auto* face = new target::ZoomableTargetView(preview, body);
    face->setObjectName(QStringLiteral("waitingPreview"));
    face->setMinimumSize(200, 200);
    row->addWidget(face, 3);

    auto* right = new QWidget(body);
    auto* column = new QVBoxLayout(right);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(14);
    // isConfigured does not ask for a connection, so a configured lane can lack one; the badge
    // then reads "LANE 0".
    const int lane = state.connection ? state.connection->lane : 0;
    column->addWidget(waitBadge(QStringLiteral("LANE ") + QString::number(lane), 26 * scale, right,
                          QStringLiteral("waitingConfiguredBadge")),
        0, Qt::AlignHCenter);
    // An empty name shows as "Unknown", as do an empty event or session name further down, so no
    // label or chip stands blank.
    QLabel* name = waitLabel(
        state.shooter && !state.shooter->name.isEmpty() ? state.shooter->name : QStringLiteral("Unknown"),
        26 * scale, 800, laneSurface::text, right, QStringLiteral("waitingShooterName"));
    // Room for two lines and 4 pixels over: with a line spacing of 40 the label ends at 84, and a
    // very long name cannot push the chips below it out of place.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 4);
    column->addWidget(name);
    auto* chips = new QHBoxLayout;
    chips->addStretch();
    const QString eventName
        = state.event && !state.event->name.isEmpty() ? state.event->name : QStringLiteral("Unknown");
    const QString modeName
        = state.session && !state.session->name.isEmpty() ? state.session->name : QStringLiteral("Unknown");
    chips->addWidget(waitChip(eventName, solo::soloColours::blue, right, QStringLiteral("waitingEventChip")));
    chips->addWidget(waitChip(modeName, solo::soloColours::green, right, QStringLiteral("waitingModeChip")));
    chips->addStretch();
    column->addLayout(chips);
    column->addWidget(readyChip(right), 0, Qt::AlignHCenter);
    column->addWidget(waitLabel(QStringLiteral("Waiting for session start"), 16 * scale, 400,
        laneSurface::muted, right, QStringLiteral("waitingForStart")));
    // Missing while the offer time still runs; the timer sets the flag and has the body made again
    // with the button in it.
    if (m_waitFlag) {
        QPushButton* practice = tintedButton(QStringLiteral("▶"), QStringLiteral("Practice while you wait"),
            solo::soloColours::green, right, QStringLiteral("waitingPractice"));
        connect(practice, &QPushButton::clicked, this, [this] { openPracticePicker(); });
        column->addWidget(practice, 0, Qt::AlignHCenter);
    }
    row->addWidget(right, 2);
    return body;
}

// The picker calls back when a shooter is chosen, and the screen may be gone by then. The QPointer
// turns null when the screen is deleted, so a late choice is dropped instead of reaching a
// destroyed object.
void LaneWaitingScreen::openPracticePicker()
{
    QPointer<LaneWaitingScreen> self(this);
    openPracticeProfilePicker(this, m_environment, [self](const PracticeShooter& shooter) {
        if (self && self->m_actions.onStartPractice) {
            self->m_actions.onStartPractice(shooter);
        }
    });
}

} // namespace tarvex::lane_display

#include "moc_lane_waiting_screen.cpp"
