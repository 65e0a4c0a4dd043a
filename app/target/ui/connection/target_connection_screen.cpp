/*
 * Lets the user connect a tablet to a target, either directly, through a list of lanes or by a
 * typed address. TargetConnectionController holds the connection state, and this screen is a view
 * of it: buttons call the controller, its changed signal runs rebuild(), and rebuild() replaces
 * the cards according to the mode, the scan and the error it reads there. The connected signal is
 * passed on to the owner's callback. Two dialogs, for the mode and for advanced access, run as
 * coroutines and must check that the screen still exists after each wait before they touch it.
 */
#include "target/ui/connection/target_connection_screen.h"

#include "shell/ui/readable_text.h"

#include "target/connection/manual_entry_password.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "target/connection/connection_labels.h"
#include "target/connection/tablet_target_link.h"
#include "target/connection/target_choice.h"
#include "target/ui/connection/connection_dialogs.h"
#include "target/ui/connection/connection_icon.h"
#include "target/ui/connection/connection_mode_chip.h"
#include "target/ui/connection/connection_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tarvex::target
{

namespace
{

// Caps the width of the card column, and also bounds the target's name in the connecting view.
constexpr int kColumnWidth = 600;
const QColor kOrange(0xFF, 0x6B, 0x35);

// Rounded panel behind the direct, lanes and advanced contents. Its style sheet selects by object
// name, so the border and background apply to the card itself and don't cascade to the widgets
// inside it. A plain QWidget subclass needs WA_StyledBackground to paint such a background at all.
class Card : public QWidget
{
public:
    explicit Card(const QString& objectName, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(objectName);
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(
            QStringLiteral("QWidget#%1 { background: %2; border: 1px solid rgba(255, 255, 255, 25); "
                           "border-radius: 14px; }")
                .arg(objectName, cssColour(connection_colours::darkCard)));
    }
};

// One lane in the list, with its number, title and a callback for the tap. It declares no signals,
// so the owner hands in what a tap should do.
class LaneTile : public QWidget
{
public:
    LaneTile(const QString& title, int lane, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("laneTile"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(
            QStringLiteral("QWidget#laneTile { background: rgba(255, 255, 255, 10); border-radius: 10px; }"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 8, 10, 8);
        // Pads the number to two digits, so lane 7 shows as "07" and lane 12 as "12".
        QLabel* number
            = makeLabel(QStringLiteral("%1").arg(lane, 2, 10, QLatin1Char('0')), this, Qt::white, 16, 800);
        number->setFixedSize(44, 44);
        number->setAlignment(Qt::AlignCenter);
        // A widget holds one style sheet, so this one states the colour, size and weight itself
        // along with the orange background.
        number->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: %2; font-size: 16px; font-weight: 800; "
                           "border-radius: 10px; }")
                .arg(cssColour(kOrange), shell::readableTextOn(kOrange).name()));
        row->addWidget(number);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(makeLabel(title, this, Qt::white, 15, 700, QStringLiteral("laneTileTitle")));
        texts->addWidget(makeLabel(QStringLiteral("Tap to connect"), this, connection_colours::textDim, 12));
        row->addLayout(texts, 1);
        row->addWidget(
            new ConnectionIconView(ConnectionIcon::chevronRight, connection_colours::textDim, 20, this));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release counts only inside the tile, so a user can slide off it to cancel. An empty
        // callback is skipped.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
            m_onTap();
        }
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// Builds the parts that last as long as the screen: title bar, chip, scroll area, column and the
// two manual fields. The cards come from rebuild(). The column's layout is constructed on
// m_column, and members initialise in declaration order, so m_column has to stay declared before
// m_columnLayout.
TargetConnectionScreen::TargetConnectionScreen(TabletTargetLink& link, NetworkScan& scan,
    PreferenceStore& preferences, ManualEntryPassword& manualEntry, std::function<void()> onConnected,
    std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
    , m_controller(new TargetConnectionController(link, scan, preferences, manualEntry, this))
    , m_onConnected(std::move(onConnected))
    , m_onBack(std::move(onBack))
    , m_title(makeLabel(QString(), this, Qt::white, 20, 700, QStringLiteral("targetConnectionTitle")))
    , m_chip(new ConnectionModeChip(NetworkMode::direct, false, this))
    , m_column(new QWidget(this))
    , m_columnLayout(new QVBoxLayout(m_column))
    , m_manualAddress(new QLineEdit(QString::fromLatin1(kDirectApAddress), this))
    , m_manualPort(new QLineEdit(QStringLiteral("10901"), this))
{
    setObjectName(QStringLiteral("targetConnectionScreen"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QStringLiteral("QWidget#targetConnectionScreen { background: #0D1117; }"
                       "QLineEdit { background: #161B22; color: #F0F6FC; border: 1px solid #30363D; "
                       "border-radius: 8px; padding: 8px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    auto* titleBar = new QHBoxLayout;
    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("targetConnectionBack"));
    back->setAutoRaise(true);
    back->setIcon(connectionIcon(ConnectionIcon::arrowBack, Qt::white, 24));
    connect(back, &QToolButton::clicked, this, [this] {
        if (m_onBack) {
            m_onBack();
        }
    });
    titleBar->addWidget(back);
    titleBar->addWidget(m_title, 1);
    titleBar->addWidget(m_chip);
    // The returned task is dropped on purpose of the call: a QCoro task starts at once and runs on
    // without its handle. The same holds for the openAdvancedAccess() calls below.
    connect(m_chip, &ConnectionModeChip::tapped, this, [this] { openConnectionModeDialog(); });
    layout->addLayout(titleBar);

    m_manualAddress->setObjectName(QStringLiteral("manualAddressField"));
    m_manualAddress->setPlaceholderText(QString::fromLatin1(kDirectApAddress));
    // Filters characters while typing and does not check the form of an address: an empty field or
    // "1..2" passes. The text goes to the controller as typed.
    m_manualAddress->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_manualAddress));
    m_manualPort->setObjectName(QStringLiteral("manualPortField"));
    m_manualPort->setPlaceholderText(QStringLiteral("10901"));
    m_manualPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_manualPort));
    // The fields have a parent but no layout yet, so they would appear in the screen's corner if
    // left visible. advancedCard() shows them once it has placed them.
    m_manualAddress->hide();
    m_manualPort->hide();

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the holder follow the width of the viewport, which the centring below relies on.
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* holder = new QWidget(scroll);
    auto* holderLayout = new QHBoxLayout(holder);
    // The stretches of 1, 100 and 1 give the column nearly all the width of a narrow window. In a
    // wide one the column stops at 600, and the rest is split between both sides: a width of 1000
    // leaves about 200 on each.
    holderLayout->addStretch(1);
    m_column->setMaximumWidth(kColumnWidth);
    m_columnLayout->setContentsMargins(0, 8, 0, 8);
    m_columnLayout->setSpacing(12);
    holderLayout->addWidget(m_column, 100);
    holderLayout->addStretch(1);
    scroll->setWidget(holder);
    layout->addWidget(scroll, 1);

    connect(m_controller, &TargetConnectionController::changed, this, &TargetConnectionScreen::rebuild);
    connect(m_controller, &TargetConnectionController::connected, this, [this] {
        if (m_onConnected) {
            m_onConnected();
        }
    });
    // Fills the column once by hand, since no changed signal has arrived yet and the screen would
    // otherwise start empty.
    rebuild();
}

TargetConnectionScreen::~TargetConnectionScreen()
{
    // The controller is a child of this widget and is deleted by the base destructor, after this
    // body. Closing it here happens while the screen's members still exist.
    m_controller->close();
}

void TargetConnectionScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring the saved target is tried once per screen, at the first show; hiding and showing
    // it again doesn't repeat it.
    if (!m_started) {
        m_started = true;
        // The zero delay lets the show event finish first, so nothing that the restore reports can
        // rebuild the cards or run m_onConnected from inside it. With the controller as context,
        // the call is dropped if the controller is destroyed before the timer fires.
        QTimer::singleShot(
            0, m_controller, [controller = QPointer<TargetConnectionController>(m_controller)] {
                if (controller) {
                    controller->restoreSavedTarget();
                }
            });
    }
}

QString TargetConnectionScreen::titleText() const
{
    return m_title->text();
}

QString TargetConnectionScreen::bodyKind() const
{
    return m_bodyKind;
}

bool TargetConnectionScreen::showsChip() const
{
    // Asks whether the chip would be visible if the screen were, so the answer also holds while
    // the screen itself is hidden.
    return m_chip->isVisibleTo(this);
}

QStringList TargetConnectionScreen::laneTitles() const
{
    return m_laneTitles;
}

QString TargetConnectionScreen::errorCardText() const
{
    return m_errorText;
}

bool TargetConnectionScreen::showsAdvancedCard() const
{
    // Each rebuild resets the pointer and sets it again only when it adds the card, so it never
    // refers to a card of an earlier rebuild.
    return m_advanced != nullptr;
}

// Replaces the whole content of the column from the controller's current state. It can run at any
// moment, also while a button of an old card is still handling its click. The manual fields are
// moved back to the screen before the old cards go, so the text typed in them survives a rebuild.
void TargetConnectionScreen::rebuild()
{
    const TargetConnectionController& c = *m_controller;
    m_title->setText(
        c.mode() == NetworkMode::direct ? QStringLiteral("Connect") : QStringLiteral("Select Lane"));
    m_chip->setState(c.mode(), false);
    m_chip->setVisible(c.isInitialised());

    // The manual fields outlive the card.
    m_manualAddress->setParent(this);
    m_manualPort->setParent(this);
    m_manualAddress->hide();
    m_manualPort->hide();
    // Items taken from a layout belong to the caller, hence the delete below. The stretch at the
    // end has no widget, so there the item alone is freed.
    while (QLayoutItem* item = m_columnLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() waits for the event loop, so the old card is hidden at once to keep it
            // from showing through the new one. Deleting it directly could destroy the button or
            // tile whose click led here.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Cleared before the cards are built, because lanesCard() appends to the list as it adds its
    // tiles.
    m_laneTitles.clear();
    m_advanced = nullptr;
    m_errorText.clear();
    // While connecting, the progress view takes the place of the mode's card and of the advanced
    // card, so no second connection can be started from them.
    if (c.isConnecting()) {
        m_bodyKind = QStringLiteral("connecting");
        m_columnLayout->addWidget(connectingView());
    } else {
        // Direct has a card of its own; the other modes share the list of lanes.
        if (c.mode() == NetworkMode::direct) {
            m_bodyKind = QStringLiteral("direct");
            m_columnLayout->addWidget(directCard());
        } else {
            m_bodyKind = QStringLiteral("lanes");
            m_columnLayout->addWidget(lanesCard());
        }
        if (c.advancedUnlocked()) {
            m_advanced = advancedCard();
            m_columnLayout->addWidget(m_advanced);
        }
    }
    // Comes after the branches above, so an error can appear under any of the bodies, the
    // connecting view included.
    if (const std::optional<QString> error = c.shownError()) {
        m_errorText = *error;
        m_columnLayout->addWidget(errorCard(*error));
    }
    // Takes up the spare height, so the cards stay at the top and keep their natural size.
    m_columnLayout->addStretch(1);
}

// Busy view with up to two extra lines: the name of the target and a detail. Each is left out when
// the controller has none, so the view has no blank lines.
QWidget* TargetConnectionScreen::connectingView()
{
    auto* view = new QWidget(m_column);
    view->setObjectName(QStringLiteral("connectingView"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 40, 0, 20);
    auto* ring = new QProgressBar(view);
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    ring->setFixedSize(160, 6);
    layout->addWidget(ring, 0, Qt::AlignHCenter);
    QLabel* heading = makeLabel(QStringLiteral("Connecting..."), view, Qt::white, 20, 700);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    const QString label = m_controller->connectingLabel().value_or(QString());
    if (!label.isEmpty()) {
        // Created without text, because its own font is needed to measure the name. A name wider
        // than 580 pixels, the column width less 20, is cut with an ellipsis.
        QLabel* target = makeLabel(QString(), view, kOrange, 16, 600, QStringLiteral("connectingLabel"));
        target->setText(target->fontMetrics().elidedText(label, Qt::ElideRight, kColumnWidth - 20));
        target->setAlignment(Qt::AlignCenter);
        layout->addWidget(target);
    }
    if (const std::optional<QString> detail = m_controller->connectingDetail()) {
        QLabel* why = makeLabel(
            *detail, view, connection_colours::textDim, 13, 400, QStringLiteral("connectingDetail"));
        why->setAlignment(Qt::AlignCenter);
        layout->addWidget(why);
    }
    return view;
}

// Offers a single connect button and shows the endpoint the controller reports. The address and
// port are read when the card is built, so the text is as current as the last rebuild.
QWidget* TargetConnectionScreen::directCard()
{
    auto* card = new Card(QStringLiteral("directCard"), m_column);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->addWidget(new ConnectionIconView(ConnectionIcon::accessPoint, connection_colours::blue, 40, card),
        0, Qt::AlignHCenter);
    QLabel* heading = makeLabel(QStringLiteral("Direct connection"), card, Qt::white, 18, 700);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    const DisplayTarget endpoint = m_controller->directEndpoint();
    QLabel* text = makeLabel(QStringLiteral("Join the target Wi-Fi (TX10.9-LANExx), then tap Connect.\n")
            + endpoint.address + QLatin1Char(':') + QString::number(endpoint.port),
        card, connection_colours::textDim, 13, 400, QStringLiteral("directCardText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    QPushButton* connectButton = makeFilledButton(
        QStringLiteral("CONNECT"), card, connection_colours::blue, QStringLiteral("directConnect"));
    connect(connectButton, &QPushButton::clicked, this, [this] { m_controller->connectDirect(); });
    layout->addWidget(connectButton);
    QPushButton* help = makeTextButton(QStringLiteral("Can't connect?"), card, connection_colours::textDim,
        QStringLiteral("directCantConnect"));
    connect(help, &QPushButton::clicked, this, [this] { openAdvancedAccess(); });
    layout->addWidget(help, 0, Qt::AlignHCenter);
    return card;
}

// Shows one of three bodies. Found lanes are listed even while the scan is still running; an empty
// list shows a scanning picture during a scan and a hint with a second scan button after it. With
// two lanes found mid-scan, the card holds two tiles and the progress bar in its heading.
QWidget* TargetConnectionScreen::lanesCard()
{
    const TargetConnectionController& c = *m_controller;
    auto* card = new Card(QStringLiteral("lanesCard"), m_column);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 12);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new ConnectionIconView(ConnectionIcon::search,
        c.isScanning() ? connection_colours::blue : connection_colours::textDim, 20, card));
    heading->addWidget(makeLabel(QStringLiteral("Available Lanes"), card, Qt::white, 16, 700), 1);
    // During a scan the bar takes the place of the refresh button, so this card can't start
    // another scan on top of it.
    if (c.isScanning()) {
        auto* ring = new QProgressBar(card);
        ring->setObjectName(QStringLiteral("lanesScanning"));
        ring->setRange(0, 0);
        ring->setTextVisible(false);
        ring->setFixedSize(40, 4);
        heading->addWidget(ring);
    } else {
        auto* again = new QToolButton(card);
        again->setObjectName(QStringLiteral("lanesScanAgain"));
        again->setAutoRaise(true);
        again->setToolTip(QStringLiteral("Scan again"));
        again->setIcon(connectionIcon(ConnectionIcon::refresh, connection_colours::text, 20));
        connect(again, &QToolButton::clicked, this, [this] { m_controller->scanForLanes(); });
        heading->addWidget(again);
    }
    layout->addLayout(heading);
    if (!c.lanes().isEmpty()) {
        // The tap handler captures its own copy of the device, so a tile connects to the lane it
        // was built for even if the controller's list changes before the tap. The titles are
        // recorded in the same order as the tiles.
        for (const DiscoveredDevice& device : c.lanes()) {
            const QString title = laneTileTitle(device);
            m_laneTitles.append(title);
            layout->addWidget(new LaneTile(
                title, parseLaneNumber(device), [this, device] { m_controller->connectLane(device); }, card));
        }
    } else if (c.isScanning()) {
        layout->addWidget(new ConnectionIconView(ConnectionIcon::radar, connection_colours::blue, 40, card),
            0, Qt::AlignHCenter);
        QLabel* text = makeLabel(QStringLiteral("Scanning for lanes..."), card, connection_colours::textDim,
            13, 400, QStringLiteral("lanesEmptyText"));
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
    } else {
        layout->addWidget(
            new ConnectionIconView(ConnectionIcon::wifiOff, connection_colours::textDim, 40, card), 0,
            Qt::AlignHCenter);
        QLabel* text = makeLabel(
            QStringLiteral("No lanes found"), card, Qt::white, 15, 600, QStringLiteral("lanesEmptyText"));
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
        QLabel* hint = makeLabel(
            QStringLiteral("Make sure you are connected to the\ntarget WiFi network (TX10.9-LANExx)"), card,
            connection_colours::textDim, 12);
        hint->setAlignment(Qt::AlignCenter);
        layout->addWidget(hint);
        QPushButton* again = makeFilledButton(QStringLiteral("SCAN AGAIN"), card, connection_colours::blue,
            QStringLiteral("lanesScanAgainButton"));
        connect(again, &QPushButton::clicked, this, [this] { m_controller->scanForLanes(); });
        layout->addWidget(again, 0, Qt::AlignHCenter);
    }
    QPushButton* help = makeTextButton(QStringLiteral("Can't find your lane?"), card,
        connection_colours::textDim, QStringLiteral("lanesCantFind"));
    connect(help, &QPushButton::clicked, this, [this] { openAdvancedAccess(); });
    layout->addWidget(help, 0, Qt::AlignHCenter);
    return card;
}

// Form for a typed address and port and for the access point address. rebuild() adds it under the
// mode's card while the controller reports advanced access as unlocked. It borrows the two lasting
// manual fields, whereas the access point field is created anew each time from the controller's
// value.
QWidget* TargetConnectionScreen::advancedCard()
{
    auto* card = new Card(QStringLiteral("advancedCard"), m_column);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new ConnectionIconView(ConnectionIcon::tools, connection_colours::amber, 20, card));
    heading->addWidget(makeLabel(QStringLiteral("Advanced Connection"), card, Qt::white, 16, 700), 1);
    auto* close = new QToolButton(card);
    close->setObjectName(QStringLiteral("advancedClose"));
    close->setAutoRaise(true);
    close->setIcon(connectionIcon(ConnectionIcon::close, connection_colours::text, 18));
    connect(close, &QToolButton::clicked, this, [this] { m_controller->closeAdvanced(); });
    heading->addWidget(close);
    layout->addLayout(heading);
    layout->addWidget(makeLabel(QStringLiteral("IP Address"), card, connection_colours::textDim, 12));
    // setParent() hides a widget, so each field has to be shown again explicitly after its move
    // into the card.
    m_manualAddress->setParent(card);
    m_manualAddress->show();
    layout->addWidget(m_manualAddress);
    layout->addWidget(makeLabel(QStringLiteral("Port"), card, connection_colours::textDim, 12));
    m_manualPort->setParent(card);
    m_manualPort->show();
    layout->addWidget(m_manualPort);
    QPushButton* connectButton = makeFilledButton(
        QStringLiteral("CONNECT"), card, connection_colours::blue, QStringLiteral("manualConnect"));
    // Reads both fields at the click, not when the card is built, so the latest text is used.
    connect(connectButton, &QPushButton::clicked, this,
        [this] { m_controller->connectManual(m_manualAddress->text(), m_manualPort->text()); });
    layout->addWidget(connectButton);
    // The target's own Wi-Fi address, which Direct mode and the recovery dial.
    layout->addWidget(
        makeLabel(QStringLiteral("Access point address"), card, connection_colours::textDim, 12));
    auto* accessPoint = new QLineEdit(m_controller->accessPoint(), card);
    accessPoint->setObjectName(QStringLiteral("accessPointField"));
    accessPoint->setPlaceholderText(QString::fromLatin1(kDirectApAddress));
    accessPoint->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), accessPoint));
    layout->addWidget(accessPoint);
    QPushButton* saveAccessPoint = makeFilledButton(QStringLiteral("SAVE ACCESS POINT"), card,
        connection_colours::blue, QStringLiteral("accessPointSave"));
    // The field captured here is a child of the same card as the button, so the two are destroyed
    // together and the pointer holds for as long as the button can be clicked.
    connect(saveAccessPoint, &QPushButton::clicked, this,
        [this, accessPoint] { m_controller->setAccessPoint(accessPoint->text()); });
    layout->addWidget(saveAccessPoint);
    return card;
}

// Builds the red panel from the text handed in. Its close button calls the controller rather than
// hiding the panel, because the error is state of the controller and the next rebuild would bring
// it back.
QWidget* TargetConnectionScreen::errorCard(const QString& text)
{
    auto* card = new QWidget(m_column);
    card->setObjectName(QStringLiteral("errorCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(
        QStringLiteral("QWidget#errorCard { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(cssColour(connection_colours::red, 35), cssColour(connection_colours::red, 150)));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 8, 8, 8);
    row->addWidget(new ConnectionIconView(ConnectionIcon::error, connection_colours::red, 20, card));
    QLabel* label = makeLabel(text, card, Qt::white, 13, 400, QStringLiteral("errorCardText"));
    // Lets a long message grow in height instead of widening the column.
    label->setWordWrap(true);
    row->addWidget(label, 1);
    auto* close = new QToolButton(card);
    close->setObjectName(QStringLiteral("errorCardClose"));
    close->setAutoRaise(true);
    close->setIcon(connectionIcon(ConnectionIcon::close, Qt::white, 16));
    connect(close, &QToolButton::clicked, this, [this] { m_controller->dismissError(); });
    row->addWidget(close);
    return card;
}

// Shows the three modes and applies the chosen one. The dialog reports its choice as an integer,
// which is turned back into a NetworkMode after the wait.
QCoro::Task<> TargetConnectionScreen::openConnectionModeDialog()
{
    // The screen can be destroyed while the dialog is open, and the coroutine would still resume;
    // the pointer turns null in that case.
    QPointer<TargetConnectionScreen> self(this);
    // Read before the dialog opens and captured by value, so the builder doesn't need the
    // controller.
    const NetworkMode current = m_controller->mode();
    const std::optional<QVariant> choice
        = co_await shell::showAppDialog(this, [current](shell::ModalOverlay* overlay) {
              auto* content = new QWidget;
              content->setObjectName(QStringLiteral("connectionModeDialog"));
              auto* layout = new QVBoxLayout(content);
              layout->setContentsMargins(20, 20, 20, 14);
              // Wide enough for each mode's title on one line and its explanation on two.
              constexpr int kDialogWidth = 440;
              // The dialog width less the margins of 20 on each side: 440 - 40 = 400.
              constexpr int kRowWidth = kDialogWidth - 40;
              content->setMinimumWidth(kDialogWidth);
              layout->addWidget(makeLabel(QStringLiteral("Connection Mode"), content, Qt::white, 20, 600));
              // Turns null when the overlay is destroyed, so a click that arrives after that does
              // nothing.
              QPointer<shell::ModalOverlay> guard(overlay);
              for (NetworkMode mode : { NetworkMode::direct, NetworkMode::range, NetworkMode::lan }) {
                  auto* row = new QPushButton(content);
                  row->setObjectName(QStringLiteral("connectionModeRow_") + networkModeLabel(mode));
                  row->setProperty("current", mode == current);
                  row->setMinimumHeight(64);
                  row->setStyleSheet(
                      QStringLiteral("QPushButton { background: rgba(255, 255, 255, 8); border: none; "
                                     "border-radius: 10px; text-align: left; }"));
                  auto* line = new QHBoxLayout(row);
                  line->addWidget(
                      new ConnectionIconView(networkModeIcon(mode), networkModeQColor(mode), 24, row));
                  auto* texts = new QVBoxLayout;
                  texts->setSpacing(0);
                  texts->addWidget(makeLabel(connectionModeTitle(mode), row, Qt::white, 14, 600));
                  QLabel* explanation
                      = makeLabel(connectionModeExplanation(mode), row, connection_colours::textDim, 11);
                  // Wrapping makes the height of the line depend on its width, which
                  // heightForWidth(400) reads below. If that gives 80, the row is at least 80
                  // high; if it gives 50, the minimum of 64 stands.
                  explanation->setWordWrap(true);
                  texts->addWidget(explanation);
                  line->addLayout(texts, 1);
                  if (mode == current) {
                      line->addWidget(
                          new ConnectionIconView(ConnectionIcon::check, networkModeQColor(mode), 20, row));
                  }
                  // The labels and icons cover most of the button; letting the mouse pass through
                  // them keeps the whole row clickable. Must follow the creation of the last
                  // child.
                  for (QWidget* child : row->findChildren<QWidget*>()) {
                      child->setAttribute(Qt::WA_TransparentForMouseEvents, true);
                  }
                  // A button takes no height from the layout inside it: the row is as tall as its
                  // wrapped explanation needs, which a fixed height cut.
                  row->setMinimumHeight(std::max(64, line->heightForWidth(kRowWidth)));
                  QObject::connect(row, &QPushButton::clicked, content, [guard, mode] {
                      if (guard) {
                          guard->close(static_cast<int>(mode));
                      }
                  });
                  layout->addWidget(row);
              }
              return content;
          });
    // Checks the screen first, since m_controller may be read only while it exists. No choice
    // means the dialog was left without a pick, and the mode stays as it is.
    if (!self || !choice) {
        co_return;
    }
    // Picking the current mode is passed on like any other pick. Nothing of the screen is used
    // after this wait, so no further check follows.
    co_await m_controller->changeConnectionMode(static_cast<NetworkMode>(choice->toInt()));
}

// Asks for the manual entry password in three waits: whether one is set, what the user types, and
// whether it matches. On a match nothing more happens here; the advanced card comes from
// rebuild(), which reads the unlocked state from the controller.
QCoro::Task<> TargetConnectionScreen::openAdvancedAccess()
{
    QPointer<TargetConnectionScreen> self(this);
    const bool passwordSet = co_await m_controller->manualEntryPasswordIsSet();
    if (!self) {
        co_return;
    }
    // With no password set there is nothing to compare against, so the user gets a notice instead
    // of a prompt.
    if (!passwordSet) {
        showNotice(this, ManualEntryPassword::notSetText(), NoticeKind::failure);
        co_return;
    }
    const std::optional<QString> typed = co_await showAdvancedAccessDialog(this);
    // Leaving the prompt ends the attempt silently; only a wrong password brings up a notice.
    if (!self || !typed) {
        co_return;
    }
    const bool match = co_await m_controller->unlockAdvanced(*typed);
    // The screen may have gone during the comparison, and the notice needs it as its parent.
    if (self && !match) {
        showNotice(this, QStringLiteral("Incorrect password"), NoticeKind::failure);
    }
}

} // namespace tarvex::target

#include "moc_target_connection_screen.cpp"
