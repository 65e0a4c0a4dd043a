/*
 * Draws the target's connection state as a badge with a caption, and keeps an address and port
 * panel behind a long hold and a password. State arrives through setInputs and the link's signals;
 * refreshBadge then has statusBadgeLook turn it into what the badge paints. Mouse events on the
 * badge go through eventFilter, where a short press emits tapped and a long enough hold leads to
 * requestSettingsAccess and, on a match, toggleSettingsPanel. The panel's animation moves
 * m_panelProgress between 0 and 1, and updatePanelGeometry turns that into height and visibility.
 */
#include "target/ui/connection/connection_status_bar.h"

#include "platform/debug_log.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/readable_text.h"
#include "target/connection/connection_labels.h"
#include "target/connection/manual_entry_password.h"
#include "target/connection_handler.h"
#include "target/ui/connection/connection_icon.h"
#include "target/ui/connection/connection_style.h"

#include <QDateTime>
#include <QEasingCurve>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QStyleHints>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace tarvex::target
{

namespace
{

constexpr int kBadgeMinWidth = 80;
constexpr int kBadgeMaxWidth = 150;
constexpr int kBadgeHeight = 28;
constexpr int kLabelPixelSize = 11;
constexpr int kDotSize = 6;
constexpr int kStatusPanelWidth = 300;
const QString kDefaultHost = QString::fromLatin1(kDirectApAddress);
// This is the text a reset puts in the port field, while kDirectApPort is the number it applies,
// so the two have to be kept in agreement.
const QString kDefaultPortText = QStringLiteral("10901");

// Used for both measuring and painting, so that the width found in sizeHint belongs to the font
// that is drawn. An empty family keeps the application's default font.
QFont statusBadgeFont(const StatusBadgeLook& look, int pixelSize)
{
    QFont font;
    if (!look.fontFamily.isEmpty()) {
        font.setFamily(look.fontFamily);
    }
    font.setBold(true);
    font.setPixelSize(pixelSize);
    return font;
}

QFont statusChipFont()
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(9);
    return font;
}

// Width of the mode chip with its gap: 4 before the chip, 12 for the icon, 2 between, the text,
// and 6 at the end. A text of 20 pixels gives 44. paintEvent lays the chip out from the same
// numbers, so a change here needs one there.
int chipWidth(const StatusBadgeLook& look)
{
    if (!look.chip) {
        return 0;
    }
    return 4 + 12 + 2 + QFontMetrics(statusChipFont()).horizontalAdvance(networkModeLabel(*look.chip)) + 6;
}

// Room for the spinner or dot before the label. Both drawings fit in the same 10 pixels, so
// switching between them does not move the text.
int leadWidth(const StatusBadgeLook& look)
{
    return look.spinner || look.dot ? 10 : 0;
}

} // namespace

// The order of the tests is the priority: connecting wins over connected, and the name matters
// only once connected. A connected link with a missing or empty name shows as authenticating.
StatusBadgeLook statusBadgeLook(const ConnectionStatusInputs& inputs,
    const std::optional<QString>& targetName, bool hasDeviceInfo,
    const std::optional<QString>& connectionAddress)
{
    StatusBadgeLook look;
    // Without device info there is no chip, rather than a mode worked out from a missing address.
    // Only the two connected looks below take it over.
    const std::optional<NetworkMode> chip
        = hasDeviceInfo ? std::optional<NetworkMode>(networkModeForIp(connectionAddress)) : std::nullopt;
    if (inputs.connecting) {
        look.state = StatusBadgeState::connecting;
        look.label = QStringLiteral("CONNECTING...");
        look.fill = QColor(0x21, 0x96, 0xF3);
        look.labelColour = shell::readableTextOn(look.fill);
        look.pulseWanted = true;
        // Exactly one of the two is set while connecting: the spinner until there is traffic, then
        // the dot.
        look.spinner = !inputs.traffic;
        look.dot = inputs.traffic;
        return look;
    }
    if (!inputs.connected) {
        look.state = StatusBadgeState::notConnected;
        look.label = QStringLiteral("NOT CONNECTED");
        look.fill = QColor(0xF4, 0x43, 0x36);
        look.labelColour = shell::readableTextOn(look.fill);
        look.fontFamily = shell::kDisplayFamily;
        return look;
    }
    look.pulseWanted = inputs.traffic;
    look.dot = inputs.traffic;
    look.chip = chip;
    if (!targetName || targetName->isEmpty()) {
        look.state = StatusBadgeState::authenticating;
        look.label = QStringLiteral("AUTHENTICATING...");
        look.fill = QColor(0xFF, 0xC1, 0x07);
        look.labelColour = Qt::black;
        return look;
    }
    look.state = StatusBadgeState::named;
    look.label = *targetName;
    look.fill = QColor(0x4C, 0xAF, 0x50);
    look.labelColour = shell::readableTextOn(look.fill);
    return look;
}

// ---- badge ----

StatusBadge::StatusBadge(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("connectionStatusBadge"));
    setAttribute(Qt::WA_TranslucentBackground, true);
    setCursor(Qt::PointingHandCursor);
    m_spinnerTimer.setInterval(50);
    connect(&m_spinnerTimer, &QTimer::timeout, this, &StatusBadge::advanceSpinner);
}

// Takes over a new look. The size hint depends on the label, lead and chip, hence updateGeometry()
// as well as a repaint.
void StatusBadge::setLook(const StatusBadgeLook& look)
{
    m_look = look;
    // A badge that is not visible does not start the timer here; paintEvent starts it at the first
    // paint that needs it.
    if (look.spinner && isVisible()) {
        m_spinnerTimer.start();
    } else if (!look.spinner) {
        m_spinnerTimer.stop();
    }
    updateGeometry();
    update();
}

// Maps the pulse value to opacity and a much smaller change of scale: 0.7 gives opacity 0.7 and
// scale 0.985. When not pulsing, the value is ignored and both go back to 1.0.
void StatusBadge::setPulse(double value, bool pulsing)
{
    m_pulsing = pulsing;
    m_opacity = pulsing ? value : 1.0;
    m_scale = pulsing ? 0.95 + 0.05 * value : 1.0;
    update();
}

void StatusBadge::advanceSpinner()
{
    // 30 degrees every 50 ms makes a full turn in 12 steps, or 600 ms.
    m_spinnerAngle = (m_spinnerAngle + 30) % 360;
    update();
}

QSize StatusBadge::sizeHint() const
{
    const int label = QFontMetrics(statusBadgeFont(m_look, kLabelPixelSize)).horizontalAdvance(m_look.label);
    // The clamp keeps short labels from making a tiny badge and long names from widening the bar.
    // A plain label of 40 pixels asks for 64 and gets 80; one of 140 asks for 164 and gets 150,
    // and paintEvent then shrinks its font.
    const int width
        = std::clamp(12 + leadWidth(m_look) + label + chipWidth(m_look) + 12, kBadgeMinWidth, kBadgeMaxWidth);
    return { width, kBadgeHeight };
}

void StatusBadge::paintEvent(QPaintEvent*)
{
    // Catches a spinner look that was set while the badge was not visible, when setLook left the
    // timer stopped.
    if (m_look.spinner && !m_spinnerTimer.isActive()) {
        m_spinnerTimer.start();
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setOpacity(m_opacity);
    const QPointF centre = QRectF(rect()).center();
    // Moving the centre to the origin and back makes the scale act around the badge's middle
    // instead of its top left corner.
    p.translate(centre);
    p.scale(m_scale, m_scale);
    p.translate(-centre);

    // The 2 pixel inset leaves room inside the widget for the shifted shadow and for the border,
    // which is thicker while pulsing.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    // A faint shadow, stronger while pulsing.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, m_pulsing ? 70 : 30));
    p.drawRoundedRect(box.translated(0, 1.5), 6, 6);
    QColor border = m_look.fill;
    border.setAlphaF(0.8);
    p.setPen(QPen(border, m_pulsing ? 2.0 : 1.0));
    p.setBrush(m_look.fill);
    p.drawRoundedRect(box, 6, 6);

    const int lead = leadWidth(m_look);
    const int chip = chipWidth(m_look);
    const double available = box.width() - 12 - lead - chip;
    int pixelSize = kLabelPixelSize;
    QFont font = statusBadgeFont(m_look, pixelSize);
    // Steps the font down one pixel at a time until the label fits, but not below 6 pixels. Past
    // that point the label is held to the available width, so it cannot push the chip out of the
    // box.
    while (pixelSize > 6 && QFontMetrics(font).horizontalAdvance(m_look.label) > available) {
        font = statusBadgeFont(m_look, --pixelSize);
    }
    const double labelWidth = std::min<double>(QFontMetrics(font).horizontalAdvance(m_look.label), available);
    // Centres lead, label and chip as one group. With the box centre at 75, a lead of 10, a label
    // of 60 and a chip of 40, the group is 110 wide and starts at 20.
    double x = box.center().x() - (lead + labelWidth + chip) / 2.0;
    if (m_look.spinner) {
        p.setPen(QPen(m_look.labelColour, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt takes arc angles in sixteenths of a degree; the 270 degree sweep leaves a quarter
        // open, which makes the turning visible.
        p.drawArc(QRectF(x, box.center().y() - 4, 8, 8), m_spinnerAngle * 16, 270 * 16);
    } else if (m_look.dot) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(x + 1, box.center().y() - kDotSize / 2.0, kDotSize, kDotSize));
    }
    x += lead;
    p.setFont(font);
    p.setPen(m_look.labelColour);
    p.drawText(QRectF(x, box.top(), labelWidth, box.height()), Qt::AlignCenter, m_look.label);
    x += labelWidth;
    if (m_look.chip) {
        QColor fill = networkModeQColor(*m_look.chip);
        fill.setAlpha(200);
        // The width from chipWidth includes the 4 pixel gap, so the box starts after the gap and
        // is narrower by the same 4.
        const QRectF chipBox(x + 4, box.center().y() - 8, chip - 4, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(chipBox, 4, 4);
        // The chip is drawn at alpha 200 and the badge's fill shows through it, so the ink is
        // chosen from both colours together, not from the chip's colour alone.
        paintConnectionIcon(p, networkModeIcon(*m_look.chip),
            QRectF(chipBox.left() + 2, chipBox.top() + 2, 12, 12),
            shell::readableInkOn(Qt::white, shell::shownFace(fill, m_look.fill)));
        p.setFont(statusChipFont());
        p.setPen(shell::readableInkOn(Qt::white, shell::shownFace(fill, m_look.fill)));
        p.drawText(
            chipBox.adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, networkModeLabel(*m_look.chip));
    }
}

// ---- bar ----

ConnectionStatusBar::ConnectionStatusBar(ConnectionHandler* link, ManualEntryPassword* password,
    ApplySettings applySettings, const ConnectionStatusInputs& inputs, QWidget* parent)
    : QWidget(parent)
    , m_link(link)
    , m_password(password)
    , m_applySettings(std::move(applySettings))
    , m_inputs(inputs)
    , m_badge(new StatusBadge(this))
    , m_caption(makeLabel(QStringLiteral("Target Status"), this, connection_colours::textDim, 10, 500,
          QStringLiteral("connectionStatusCaption")))
    , m_panel(new QFrame(this))
    , m_address(new QLineEdit(inputs.host, m_panel))
    , m_port(new QLineEdit(QString::number(inputs.port), m_panel))
    , m_close(new QPushButton(m_panel))
    , m_reset(new QPushButton(QStringLiteral("Reset to Default"), m_panel))
    , m_apply(new QPushButton(QStringLiteral("Apply"), m_panel))
    , m_pulseAnimation(new QSequentialAnimationGroup(this))
    , m_panelAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("connectionStatusBar"));
    // Presses on the badge are handled in this class's eventFilter, which tells a tap from a hold.
    m_badge->installEventFilter(this);

    // The pulse: 1.0 to 0.7 and back, 400 ms each way, without end.
    for (const auto& [from, to] : { std::pair { 1.0, 0.7 }, std::pair { 0.7, 1.0 } }) {
        auto* leg = new QVariantAnimation(m_pulseAnimation);
        leg->setStartValue(from);
        leg->setEndValue(to);
        leg->setDuration(400);
        leg->setEasingCurve(QEasingCurve::InOutQuad);
        // Each leg reports its own values, since the group that runs them one after the other has
        // no value of its own. m_pulse keeps the last one for refreshBadge.
        connect(leg, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_pulse = value.toDouble();
            m_badge->setPulse(m_pulse, true);
        });
        m_pulseAnimation->addAnimation(leg);
    }
    m_pulseAnimation->setLoopCount(-1);

    m_panelAnimation->setStartValue(0.0);
    m_panelAnimation->setEndValue(1.0);
    m_panelAnimation->setDuration(300);
    m_panelAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_panelAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_panelProgress = value.toDouble();
        updatePanelGeometry();
    });

    m_panel->setObjectName(QStringLiteral("connectionSettingsPanel"));
    // The background rule names the panel's object because QLabel is a QFrame too, and a bare
    // QFrame selector would also match the labels inside.
    m_panel->setStyleSheet(QStringLiteral(
        "QFrame#connectionSettingsPanel { background: white; border-radius: 12px; }"
        "QLabel { color: #616161; background: transparent; }"
        "QLineEdit { background: white; color: #212121; border: 1px solid #BDBDBD; border-radius: 6px; "
        "padding: 6px; }"
        "QPushButton { border: none; border-radius: 6px; padding: 8px 12px; font-weight: 600; }"));
    auto* shadow = new QGraphicsDropShadowEffect(m_panel);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 60));
    m_panel->setGraphicsEffect(shadow);
    auto* header = new QLabel(QStringLiteral("Connection Settings"), m_panel);
    header->setObjectName(QStringLiteral("connectionSettingsHeader"));
    header->setStyleSheet(QStringLiteral("QLabel { color: #757575; font-weight: 700; }"));
    m_close->setObjectName(QStringLiteral("connectionSettingsClose"));
    m_close->setIcon(connectionIcon(ConnectionIcon::close, QColor(0x75, 0x75, 0x75), 18));
    m_close->setStyleSheet(QStringLiteral("QPushButton { background: transparent; padding: 2px; }"));
    m_address->setObjectName(QStringLiteral("connectionSettingsAddress"));
    m_address->setPlaceholderText(kDefaultHost);
    m_port->setObjectName(QStringLiteral("connectionSettingsPort"));
    m_port->setPlaceholderText(kDefaultPortText);
    m_port->setInputMethodHints(Qt::ImhDigitsOnly);
    m_reset->setObjectName(QStringLiteral("connectionSettingsReset"));
    m_reset->setStyleSheet(QStringLiteral("QPushButton { background: #EEEEEE; color: #424242; }"));
    m_apply->setObjectName(QStringLiteral("connectionSettingsApply"));
    // White reads at 3.1 : 1 on the blue.
    m_apply->setStyleSheet(shell::filledButtonStyle(QColor(0x21, 0x96, 0xF3)));

    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(14, 10, 14, 14);
    auto* headerRow = new QHBoxLayout;
    headerRow->addWidget(header, 1);
    headerRow->addWidget(m_close);
    panelLayout->addLayout(headerRow);
    auto* addressLabel = new QLabel(QStringLiteral("IP Address"), m_panel);
    panelLayout->addWidget(addressLabel);
    panelLayout->addWidget(m_address);
    auto* portLabel = new QLabel(QStringLiteral("Port"), m_panel);
    panelLayout->addWidget(portLabel);
    panelLayout->addWidget(m_port);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_reset);
    buttons->addWidget(m_apply);
    panelLayout->addLayout(buttons);
    // Starts fully closed, in step with a progress of 0, so the first opening grows from nothing.
    m_panel->setMaximumHeight(0);
    m_panel->hide();

    connect(m_close, &QPushButton::clicked, this, &ConnectionStatusBar::toggleSettingsPanel);
    connect(m_apply, &QPushButton::clicked, this, &ConnectionStatusBar::applyConnectionSettings);
    connect(m_reset, &QPushButton::clicked, this, &ConnectionStatusBar::resetConnectionSettings);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_badge, 0, Qt::AlignHCenter);
    layout->addWidget(m_caption, 0, Qt::AlignHCenter);
    layout->addWidget(m_panel, 0, Qt::AlignHCenter);

    m_recognition.setSingleShot(true);
    // The platform's own press-and-hold time decides when a press stops being a tap.
    m_recognition.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&m_recognition, &QTimer::timeout, this, &ConnectionStatusBar::onLongPressRecognised);

    // The link may be null; the badge then draws from the inputs alone. The name and device info
    // are not part of the inputs, so their changes need a refresh of their own.
    if (m_link) {
        connect(m_link, &ConnectionHandler::targetNameChanged, this, [this] { refreshBadge(); });
        connect(m_link, &ConnectionHandler::deviceInfoChanged, this, [this] { refreshBadge(); });
    }
    refreshBadge();
    // The parent given to the constructor was set in the QWidget base, before this class's event()
    // could see it, so the first watch is started by hand. It comes last because it can call
    // updatePanelGeometry, which needs the panel's layout.
    watchParent();
}

ConnectionStatusBar::~ConnectionStatusBar()
{
    // The animations are child objects, deleted by the base destructor after this class's own
    // members are gone, so they are stopped while their handlers can still use those members.
    m_pulseAnimation->stop();
    m_panelAnimation->stop();
    m_recognition.stop();
}

qint64 ConnectionStatusBar::now() const
{
    // A clock function, when set, replaces the system time, so hold durations can be driven
    // without waiting.
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

StatusBadgeLook ConnectionStatusBar::look() const
{
    const DeviceInfoPtr info = m_link ? m_link->deviceInfo() : nullptr;
    return statusBadgeLook(m_inputs, m_link ? m_link->targetName() : std::nullopt, info != nullptr,
        info ? info->connectionIp : std::nullopt);
}

bool ConnectionStatusBar::isPulsing() const
{
    return m_pulseAnimation->state() == QAbstractAnimation::Running;
}

// Takes a new state and compares it with the old one before storing it. The comparisons below need
// m_inputs unchanged until then.
void ConnectionStatusBar::setInputs(const ConnectionStatusInputs& inputs)
{
    const bool wasWanted = m_inputs.connecting || m_inputs.traffic;
    const bool wanted = inputs.connecting || inputs.traffic;
    // The fields are rewritten only when the host or port really changed, so a traffic or notice
    // update does not wipe what is being typed.
    if (inputs.host != m_inputs.host) {
        m_address->setText(inputs.host);
    }
    if (inputs.port != m_inputs.port) {
        m_port->setText(QString::number(inputs.port));
    }
    m_inputs = inputs;
    m_caption->setText(inputs.notice.isEmpty() ? QStringLiteral("Target Status") : inputs.notice);
    m_caption->setToolTip(inputs.notice);
    // Only a change between wanted and not wanted touches the animation. Going from connecting to
    // connected with traffic keeps the pulse running without a jump.
    if (wanted && !wasWanted) {
        startPulse();
    } else if (!wanted && wasWanted) {
        stopPulse();
    }
    refreshBadge();
}

void ConnectionStatusBar::startPulse()
{
    m_pulseAnimation->stop();
    m_pulseAnimation->start();
}

void ConnectionStatusBar::stopPulse()
{
    m_pulseAnimation->stop();
    // stop() leaves the last value in place, perhaps 0.8, so full strength is restored by hand.
    m_pulse = 1.0;
    m_badge->setPulse(1.0, false);
}

void ConnectionStatusBar::refreshBadge()
{
    m_badge->setLook(look());
    m_badge->setPulse(m_pulse, isPulsing());
}

// Flips the panel open or closed. Each run starts from the current progress, so a toggle halfway
// continues from the height shown: closing at 0.4 runs from 0.4 to 0.0. The direction stays
// Forward because the start and end values themselves are swapped.
void ConnectionStatusBar::toggleSettingsPanel()
{
    debugPrint(QStringLiteral("Toggle settings panel called. Current state: ")
        + (m_panelOpen ? QStringLiteral("true") : QStringLiteral("false")));
    m_panelOpen = !m_panelOpen;
    m_panelAnimation->stop();
    if (m_panelOpen) {
        debugPrint(QStringLiteral("Opening settings panel"));
        m_panel->show();
        m_panelAnimation->setDirection(QAbstractAnimation::Forward);
        m_panelAnimation->setStartValue(m_panelProgress);
        m_panelAnimation->setEndValue(1.0);
    } else {
        debugPrint(QStringLiteral("Closing settings panel"));
        m_panelAnimation->setDirection(QAbstractAnimation::Forward);
        m_panelAnimation->setStartValue(m_panelProgress);
        m_panelAnimation->setEndValue(0.0);
    }
    m_panelAnimation->start();
}

// Text that does not parse as a number, an empty field included, gives kDirectApPort. With an
// empty address nothing is applied, but the panel is still toggled.
void ConnectionStatusBar::applyConnectionSettings()
{
    const QString address = m_address->text();
    bool ok = false;
    int port = m_port->text().toInt(&ok);
    if (!ok) {
        port = kDirectApPort;
    }
    if (!address.isEmpty() && m_applySettings) {
        m_applySettings(address, port);
    }
    toggleSettingsPanel();
}

// Applies the defaults at once, without a press on Apply, and leaves the panel open with the new
// values in view.
void ConnectionStatusBar::resetConnectionSettings()
{
    m_address->setText(kDefaultHost);
    m_port->setText(kDefaultPortText);
    if (m_applySettings) {
        m_applySettings(kDefaultHost, kDirectApPort);
    }
}

// Asks for the password and opens the panel on a match. The bar can be destroyed during each wait,
// so self is tested after every co_await before a member is used again.
QCoro::Task<> ConnectionStatusBar::requestSettingsAccess()
{
    QPointer<ConnectionStatusBar> self(this);
    // A null password object counts as no password set, which ends in the notice below and not in
    // open access.
    const bool passwordSet = m_password != nullptr && co_await m_password->isSet();
    if (!self) {
        co_return;
    }
    if (!passwordSet) {
        showNotice(this, ManualEntryPassword::notSetText(), NoticeKind::failure);
        co_return;
    }
    const std::optional<QVariant> answer
        = co_await shell::showAppDialog(this, [](shell::ModalOverlay* overlay) {
              auto* content = new QWidget;
              content->setObjectName(QStringLiteral("connectionSettingsAccessDialog"));
              auto* layout = new QVBoxLayout(content);
              layout->setContentsMargins(24, 24, 24, 16);
              auto* title = new QLabel(QStringLiteral("Connection Settings Access"), content);
              title->setProperty("role", QStringLiteral("title"));
              layout->addWidget(title);
              auto* label = new QLabel(QStringLiteral("Password"), content);
              layout->addWidget(label);
              auto* field = new QLineEdit(content);
              field->setObjectName(QStringLiteral("connectionSettingsAccessPassword"));
              field->setEchoMode(QLineEdit::Password);
              layout->addWidget(field);
              auto* buttons = new QHBoxLayout;
              buttons->addStretch(1);
              auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
              cancel->setObjectName(QStringLiteral("connectionSettingsAccessCancel"));
              cancel->setProperty("flat", true);
              auto* access = new QPushButton(QStringLiteral("Access"), content);
              access->setObjectName(QStringLiteral("connectionSettingsAccessSubmit"));
              access->setProperty("flat", true);
              buttons->addWidget(cancel);
              buttons->addWidget(access);
              layout->addLayout(buttons);
              // The overlay can go away before its buttons do their work, so the handlers hold it
              // through a guarded pointer.
              QPointer<shell::ModalOverlay> guard(overlay);
              QObject::connect(cancel, &QPushButton::clicked, content, [guard] {
                  if (guard) {
                      guard->dismiss();
                  }
              });
              QObject::connect(access, &QPushButton::clicked, content, [guard, field] {
                  if (guard) {
                      guard->close(field->text());
                  }
              });
              field->setFocus();
              return content;
          });
    // No answer means the dialog ended without a password being submitted; that is not a wrong
    // password, so no notice appears.
    if (!self || !answer) {
        co_return;
    }
    const bool match = m_password != nullptr && co_await m_password->matches(answer->toString());
    if (!self) {
        co_return;
    }
    if (match) {
        toggleSettingsPanel();
    } else {
        showNotice(this, QStringLiteral("Incorrect password"), NoticeKind::failure);
    }
}

void ConnectionStatusBar::onLongPressRecognised()
{
    m_longPress = true;
    // Timing starts when the hold is recognised, not at the press, so the button must stay down
    // for the recognition interval plus kAccessHoldMs. With an interval of 800 ms, a 5 second
    // press counts as 4200 ms.
    m_longPressStart = now();
    debugPrint(QStringLiteral("Target name bar long press started at: ") + QString::number(m_longPressStart));
}

void ConnectionStatusBar::onLongPressReleased()
{
    const qint64 duration = now() - m_longPressStart;
    debugPrint(QStringLiteral("Target name bar long press ended. Duration: ") + QString::number(duration)
        + QStringLiteral(" ms"));
    // A hold that is too short does nothing more; eventFilter has already ruled out a tap for it.
    if (duration < kAccessHoldMs) {
        debugPrint(QStringLiteral("Long press too short: ") + QString::number(duration)
            + QStringLiteral(" ms (needs ") + QString::number(kAccessHoldMs) + QStringLiteral(" ms)"));
        return;
    }
    debugPrint(QStringLiteral("10-second threshold reached, opening connection settings access"));
    requestSettingsAccess();
}

bool ConnectionStatusBar::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        watchParent();
    }
    return QWidget::event(event);
}

// Moves the resize filter from the old parent to the current one. The early return avoids doing
// the work again when the parent is the same, and removing the old filter stops a former parent
// from resizing the panel.
void ConnectionStatusBar::watchParent()
{
    if (m_watchedParent == parentWidget()) {
        return;
    }
    if (m_watchedParent) {
        m_watchedParent->removeEventFilter(this);
    }
    m_watchedParent = parentWidget();
    if (m_watchedParent) {
        m_watchedParent->installEventFilter(this);
    }
    updatePanelGeometry();
}

bool ConnectionStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedParent && event->type() == QEvent::Resize) {
        updatePanelGeometry();
        // The resize is only observed, so it is passed on for the parent to handle as usual.
        return false;
    }
    if (watched == m_badge) {
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_pressed = true;
            m_longPress = false;
            // If this timer fires before the release, onLongPressRecognised sets m_longPress, and
            // the release below then ends a hold instead of a tap.
            m_recognition.start();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
            m_pressed = false;
            m_recognition.stop();
            if (m_longPress) {
                m_longPress = false;
                onLongPressReleased();
            } else {
                Q_EMIT tapped();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ConnectionStatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updatePanelGeometry();
}

void ConnectionStatusBar::updatePanelGeometry()
{
    // The parent's inner width decides, since the bar itself may be narrower than the room around
    // it. Without a parent the bar's own width is used.
    const int available = m_watchedParent ? m_watchedParent->contentsRect().width() : width();
    // Above 350 the width is fixed at 300; otherwise it is nine tenths of the room, so 320 gives
    // 288. The lower bound of 0 covers margins larger than the parent.
    m_panel->setFixedWidth(available > 350 ? kStatusPanelWidth : std::max(0, available * 9 / 10));
    const int full = m_panel->layout()->sizeHint().height();
    // The height cap is what makes the panel slide: a full height of 200 at progress 0.25 shows 50
    // pixels. At 0 the panel is hidden, which also takes its layout spacing away.
    m_panel->setMaximumHeight(static_cast<int>(full * m_panelProgress));
    m_panel->setVisible(m_panelProgress > 0.0);
}

} // namespace tarvex::target

#include "moc_connection_status_bar.cpp"
