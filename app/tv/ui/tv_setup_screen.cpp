/*
 * Runs the TV setup page from loading indicator to connection request. The constructor shows the
 * indicator and queues start(), which reads the settings, builds the card and then either connects
 * at once or begins discovery. Discovered controllers go into the registry, a timer prunes them,
 * and the picker is refilled from the registry after a change. A choice in the picker or a typed
 * address ends in connectToChosenController, which needs a selected TV number before it calls
 * connectTv.
 */
#include "tv/ui/tv_setup_screen.h"

#include "lane_display/controller_listing.h"
#include "lane_display/ui/controller_picker.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/readable_text.h"
#include "shell/ui/snack_bar_messenger.h"
#include "tv/ui/tv_ui_kit.h"

#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::tv
{

namespace
{

// numberCellSheet spells the same colour out as #FF6B35, so a change here has to be made there as
// well.
const QColor kSetupAccent { 0xFF, 0x6B, 0x35 };

// The application's button padding would leave a tile too little room for a two-digit number.
QString numberCellSheet(bool selected)
{
    // The focus border changes with the state so that it stands out: white around a filled cell,
    // orange around a clear one.
    return selected
        ? QStringLiteral(
            "QPushButton { background: #FF6B35; color: %1; font-weight: bold; padding: 0px; border: 1px "
            "solid #FF6B35; border-radius: 8px; } QPushButton:focus { border: 3px solid white; }")
              .arg(shell::readableTextOn(tv_colours::accent).name())
        : QStringLiteral("QPushButton { background: transparent; color: white; padding: 0px; border: 1px "
                         "solid rgba(255,255,255,0.15); border-radius: 8px; } QPushButton:focus { border: "
                         "3px solid #FF6B35; }");
}

} // namespace

// The scheme has to go before the search for a colon, because its own colon would otherwise be
// found first and leave just "ws". Text with no colon after that comes back whole.
QString hostOfAddress(const QString& text)
{
    QString host = text;
    if (host.startsWith(QLatin1String("ws://"))) {
        host = host.mid(5);
    }
    const qsizetype colon = host.indexOf(QLatin1Char(':'));
    return colon >= 0 ? host.left(colon) : host;
}

// The registry takes its expiry from m_inputs, as the parameter has already been moved from. This
// relies on m_inputs being declared before m_registry in the class.
TvSetupScreen::TvSetupScreen(TvSetupInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_registry(m_inputs.expiryMs)
{
    setObjectName(QStringLiteral("tv_setup_screen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#tv_setup_screen { background: #0D1117; }"));
    // The prune timer and the discovery handler call nowMs without checking it, so an empty one is
    // replaced here, before either can run.
    if (!m_inputs.nowMs) {
        m_inputs.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    }
    auto* column = new QVBoxLayout(this);
    auto* progress = new QProgressBar(this);
    // An empty range makes the bar a busy indicator with no percentage.
    progress->setRange(0, 0);
    progress->setObjectName(QStringLiteral("tv_setup_loading"));
    m_progress = progress;
    column->addWidget(m_progress, 0, Qt::AlignCenter);
    // The timer is only set up here; restartDiscovery starts it and stopDiscovery stops it.
    m_prune.setInterval(m_inputs.pruneIntervalMs);
    connect(&m_prune, &QTimer::timeout, this, [this] {
        if (m_registry.prune(m_inputs.nowMs())) {
            showControllers();
        }
    });
    // The settings are read once the screen is in place, so that an automatic connection starts
    // from a screen that is already shown.
    QTimer::singleShot(0, this, &TvSetupScreen::start);
}

TvSetupScreen::~TvSetupScreen()
{
    stopDiscovery();
}

// Runs once from the event loop. Without preferences it returns early, so loading() stays true and
// the busy indicator remains.
void TvSetupScreen::start()
{
    if (m_inputs.preferences == nullptr) {
        return;
    }
    m_settings = loadTvSettings(*m_inputs.preferences);
    m_loading = false;
    // Set before buildContent, which marks and focuses the cell of this number.
    m_selected = m_settings.tvNumber;
    buildContent();
    if (m_settings.canAutoConnect()) {
        if (m_inputs.connectTv) {
            // The automatic connection uses the stored role, while a controller chosen by hand is
            // asked for the leaderboard. Discovery is not started on this path; restartDiscovery,
            // for example through the picker's rescan, can still start it.
            m_inputs.connectTv(*m_settings.serverIp, m_settings.lastRole, m_settings.tvNumber);
        }
        return;
    }
    restartDiscovery();
}

void TvSetupScreen::buildContent()
{
    const shell::ResponsiveMetrics m = shell::ResponsiveMetrics::of(this);
    // Deleting the indicator also takes it out of the layout, which leaves the space to the scroll
    // area added at the end.
    delete m_progress;
    m_progress = nullptr;
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_card = new QWidget;
    m_card->setObjectName(QStringLiteral("tv_setup_card"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(QStringLiteral("#tv_setup_card { background: #161B22; border-radius: 16px; }"));
    m_card->setMaximumWidth(900);
    auto* card = new QVBoxLayout(m_card);
    const int pad = qRound(m.cardPadding() * 1.5);
    card->setContentsMargins(pad, pad, pad, pad);
    card->setSpacing(qRound(m.spacing()));
    const int signSize = qRound(m.largeIconSize() * 1.5);
    card->addWidget(
        tvSignLabel(shell::KitIcon::tv, Qt::white, signSize, QStringLiteral("tv_setup_icon"), m_card), 0,
        Qt::AlignHCenter);
    QLabel* title = tvLabel(QStringLiteral("TV DISPLAY"), Qt::white,
        tvTextFont(m.titleFontSize() * 1.3, QFont::Bold), QStringLiteral("tv_setup_title"), m_card);
    title->setAlignment(Qt::AlignCenter);
    card->addWidget(title);
    card->addWidget(tvLabel(QStringLiteral("SELECT TV NUMBER"), tvFaded(Qt::white, tv_shades::muted),
        tvTextFont(m.captionFontSize(), QFont::Bold), {}, m_card));

    // The thirty cells make three rows of ten on a large display and five rows of six otherwise.
    m_perRow = m.isLargeDisplay() ? 10 : 6;
    auto* gridBox = new QWidget(m_card);
    auto* grid = new QGridLayout(gridBox);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(qRound(m.spacing() / 2));
    const int side = m.isLargeDisplay() ? 56 : 44;
    for (int n = 1; n <= 30; ++n) {
        auto* cell = new QPushButton(QString::number(n), gridBox);
        cell->setObjectName(QStringLiteral("tv_number_%1").arg(n));
        cell->setFixedSize(side, side);
        cell->setFocusPolicy(Qt::StrongFocus);
        // A push button outside a dialog reacts to Space but not to Enter, so eventFilter turns
        // Enter and Select into a click.
        cell->installEventFilter(this);
        connect(cell, &QPushButton::clicked, this, [this, n] { selectNumber(n); });
        // Counting from zero gives row and column: with six in a row, number 17 becomes index 16
        // and lands in row 2, column 4.
        grid->addWidget(cell, (n - 1) / m_perRow, (n - 1) % m_perRow);
        // Cells are appended in order, so number n sits at index n - 1; selectNumber and
        // numberCell rely on that.
        m_cells.append(cell);
    }
    card->addWidget(gridBox, 0, Qt::AlignHCenter);
    m_caption = tvLabel(QString(), kSetupAccent, tvTextFont(m.titleFontSize(), QFont::Bold),
        QStringLiteral("tv_selected_number"), m_card);
    m_caption->setAlignment(Qt::AlignCenter);
    card->addWidget(m_caption);

    m_picker = new lane_display::ControllerPicker(m_card);
    m_picker->setLastUsedHost(m_settings.serverIp);
    connect(m_picker, &lane_display::ControllerPicker::connectRequested, this,
        [this](const lane_display::ControllerListing& listing) { connectToChosenController(listing.host); });
    connect(
        m_picker, &lane_display::ControllerPicker::rescanRequested, this, &TvSetupScreen::restartDiscovery);
    // Typed text may carry a scheme and a port, so it is cut down to the host first; a listing's
    // host is passed on as it is.
    connect(m_picker, &lane_display::ControllerPicker::manualAddressEntered, this,
        [this](const QString& address) { connectToChosenController(hostOfAddress(address)); });
    card->addWidget(m_picker);

    m_previously = tvLabel(QStringLiteral("Previously connected — will auto-connect on restart"),
        tvFaded(Qt::white, tv_shades::muted), tvTextFont(m.captionFontSize()),
        QStringLiteral("tv_previously_connected"), m_card);
    m_previously->setAlignment(Qt::AlignCenter);
    m_previously->setVisible(m_settings.serverIp && !m_settings.serverIp->isEmpty());
    card->addWidget(m_previously);
    card->addWidget(
        tvFlatButton(
            QStringLiteral("Switch to Controller / Lane Display"), tvFaded(Qt::white, tv_shades::muted),
            [this] {
                if (m_inputs.leaveTvRole) {
                    // The local copy keeps the callable alive while it runs, even if the call ends
                    // up destroying this screen and its m_inputs.
                    const auto leave = m_inputs.leaveTvRole;
                    leave();
                }
            },
            QStringLiteral("tv_switch_role"), m_card),
        0, Qt::AlignHCenter);

    // Created without a parent: the scroll area takes ownership of the holder, and the holder's
    // layout adopts the card.
    auto* holder = new QWidget;
    auto* centre = new QVBoxLayout(holder);
    centre->addWidget(m_card, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    scroll->setWidget(holder);
    layout()->addWidget(scroll);
    // Called once the cells and the caption exist, since it styles the former and fills the
    // latter.
    selectNumber(m_selected);
    if (!m_cells.isEmpty()) {
        // The clamp affects focus only: with no number chosen (0) the first cell gets the focus
        // but stays unselected.
        m_cells.at(std::clamp(m_selected, 1, 30) - 1)->setFocus();
    }
}

bool TvSetupScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select) {
            if (auto* cell = qobject_cast<QPushButton*>(watched); cell != nullptr && m_cells.contains(cell)) {
                cell->click();
                // Reporting the key as handled keeps the button from acting on it a second time.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Zero means no selection: no cell matches it, so all are drawn clear and the caption is hidden.
void TvSetupScreen::selectNumber(int number)
{
    m_selected = number;
    for (int i = 0; i < m_cells.size(); ++i) {
        m_cells.at(i)->setStyleSheet(numberCellSheet(i + 1 == number));
    }
    if (m_caption != nullptr) {
        m_caption->setText(number > 0 ? QStringLiteral("TV #%1").arg(number) : QString());
        m_caption->setVisible(number > 0);
    }
}

QPushButton* TvSetupScreen::numberCell(int number) const
{
    // Also null before buildContent has run, because the list is still empty then.
    return number >= 1 && number <= m_cells.size() ? m_cells.at(number - 1) : nullptr;
}

QString TvSetupScreen::selectedCaption() const
{
    // isHidden asks about the label's own state, so the answer holds even while the screen itself
    // is not shown; isVisible would depend on the parents too.
    return m_caption != nullptr && !m_caption->isHidden() ? m_caption->text() : QString();
}

bool TvSetupScreen::autoConnectCaptionShown() const
{
    return m_previously != nullptr && !m_previously->isHidden();
}

bool TvSetupScreen::discoveryRunning() const
{
    return m_discovery && m_discovery->scanning();
}

void TvSetupScreen::connectToChosenController(const QString& address)
{
    // Connecting without a TV number is refused with a message, and connectTv is not called.
    if (m_selected == 0) {
        if (auto* messenger = shell::SnackBarMessenger::of(this)) {
            messenger->showSnackBar(QStringLiteral("Please select a TV number first"), tv_colours::red, 4000);
        }
        return;
    }
    if (m_inputs.connectTv) {
        m_inputs.connectTv(address, display_protocol::TvDisplayRole::leaderboard, m_selected);
    }
}

void TvSetupScreen::restartDiscovery()
{
    // The old discovery is stopped before the registry is cleared, so it can't add entries to the
    // fresh list. The picker is emptied at once and fills again as controllers are found.
    stopDiscovery();
    m_registry.clear();
    showControllers();
    m_discovery = std::make_unique<TvDiscovery>(m_inputs.discovery);
    connect(m_discovery.get(), &TvDiscovery::onControllerFound, this,
        [this](const TvDiscoveredController& found) {
            // Entries are stamped with the same clock that the prune timer passes in; mixing two
            // clocks would upset the expiry.
            m_registry.upsert(found, m_inputs.nowMs());
            showControllers();
        });
    // Started after the signal is connected, so that a controller found at once is not missed.
    m_discovery->startTvDiscovery();
    m_prune.start();
}

void TvSetupScreen::stopDiscovery()
{
    m_prune.stop();
    if (m_discovery) {
        // Disconnected before stopping, so a result delivered during shutdown no longer reaches
        // this screen. The destructor uses this path too, and without a discovery only the timer
        // is stopped.
        m_discovery->disconnect(this);
        m_discovery->stopTvDiscovery();
        m_discovery.reset();
    }
}

void TvSetupScreen::showControllers()
{
    // The picker exists only after buildContent; a call before that leaves the registry as it is
    // and shows nothing.
    if (m_picker != nullptr) {
        m_picker->setListings(lane_display::listingsFromDiscovered(m_registry.controllers()));
    }
}

} // namespace tarvex::tv

#include "moc_tv_setup_screen.cpp"
