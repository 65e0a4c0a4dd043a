/*
 * Shows a headband's connection state on one button and turns taps and holds on it into actions.
 * The service owns the state: its connectionStateChanged signal runs rebuild(), which picks the
 * look, pulse and spinner, and liveValuesChanged only refreshes the focus and blink figures of the
 * connected view. A tap opens the scan dialog or, once connected, a menu; a hold while connected
 * asks before disconnecting. Outcomes go back to the owner through the optional callbacks in
 * m_inputs, so each is tested before it is called. The scan and confirm dialogs can outlast the
 * panel, which is why their follow-up work goes through a QPointer.
 */
#include "biometrics/ui/headband_panel.h"

#include "biometrics/band/velorin_band_service.h"
#include "biometrics/ui/headband_scan_dialog.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/own_font.h"
#include "shell/ui/progress_spinner.h"
#include "shell/ui/readable_text.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::biometrics
{

namespace
{

constexpr int kSpinnerSize = 12;
constexpr int kEyeSize = 14;
// The connected view's eye and blink count: white at 80 %.
const QColor kDimWhite(255, 255, 255, 204);

// How the button looks in one state. The label is empty for the connected state, whose figures
// come from a row of labels instead; pulsing switches on the fade, the spinner and the thicker
// border together.
struct StatusLook {
    QString label;
    QColor background;
    QColor text;
    bool pulsing = false;
};

// Has no default case, so a compiler can warn when a new state is left out. Disconnected, and any
// value not matched, falls through to the grey SCAN look.
StatusLook lookOf(VelorinConnectionState state)
{
    const QColor blue(0x21, 0x96, 0xF3);
    const QColor amber(0xFF, 0xC1, 0x07);
    switch (state) {
    case VelorinConnectionState::scanning:
        return { QStringLiteral("SCANNING..."), blue, Qt::white, true };
    case VelorinConnectionState::deviceFound:
        return { QStringLiteral("CONNECT"), amber, Qt::black, false };
    case VelorinConnectionState::connecting:
        return { QStringLiteral("CONNECTING..."), blue, Qt::white, true };
    case VelorinConnectionState::reconnecting:
        return { QStringLiteral("RECONNECTING..."), amber, Qt::black, true };
    case VelorinConnectionState::error:
        return { QStringLiteral("ERROR"), QColor(0xF4, 0x43, 0x36), Qt::white, false };
    case VelorinConnectionState::connected:
        return { QString(), QColor(0x4C, 0xAF, 0x50), Qt::white, false };
    case VelorinConnectionState::disconnected:
        break;
    }
    return { QStringLiteral("SCAN"), QColor(0x8B, 0x94, 0x9E), Qt::white, false };
}

// The label's ink: the state's own colour where it reads on the state's fill, else the least change of
// it that does (white reads at 2.9 to 3.7 : 1 on the grey, blue and red). A pulsing button fades whole
// to 80 % over the bar, so its ink is judged on the fill as it shows at its dimmest.
QColor statusInk(const StatusLook& look)
{
    QColor dimmest = look.background;
    if (look.pulsing) {
        dimmest.setAlphaF(0.8f);
        dimmest = shell::shownFace(dimmest, shell::palette::background);
    }
    return shell::readableInkOn(look.text, dimmest);
}

// The state's fill, its colour at 80 % as the border, and the label colour.
QString buttonStyle(const QColor& background, const QColor& text, int border)
{
    // HexArgb keeps the alpha in the style sheet, which a plain name() would drop: a fill of
    // #ff2196f3 gets an edge of #cc2196f3.
    QColor edge = background;
    edge.setAlphaF(0.8f);
    return QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 12px;"
                          " padding: 2px 10px; }")
        .arg(background.name(QColor::HexArgb), text.name(QColor::HexArgb))
        .arg(border)
        .arg(edge.name(QColor::HexArgb));
}

// Ease-in-out as a cubic Bézier. QEasingCurve needs the spline to end at (1, 1), which the last
// point provides.
QEasingCurve pulseCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

// Tells a tap from a long press with a 500 ms single-shot timer started by the press. If it fires
// before the release, m_held is set and that press can no longer end as a tap.
HoldButton::HoldButton(QWidget* parent)
    : QPushButton(parent)
{
    m_hold.setSingleShot(true);
    m_hold.setInterval(500);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        m_held = true;
        Q_EMIT longPressed();
    });
}

// QPushButton sizes itself from its text and icon and ignores a layout inside it. With no text,
// the hint grows to the larger of both in each direction: a base of 40x24 and a content of 90x20
// give 90x24.
QSize HoldButton::sizeHint() const
{
    const QSize base = QPushButton::sizeHint();
    if (layout() == nullptr || text().isEmpty() == false) {
        return base;
    }
    const QSize content = layout()->sizeHint();
    return QSize(std::max(base.width(), content.width()), std::max(base.height(), content.height()));
}

void HoldButton::mousePressEvent(QMouseEvent* event)
{
    // Cleared on each press, otherwise one long press would swallow the taps after it.
    m_held = false;
    m_hold.start();
    QPushButton::mousePressEvent(event);
}

void HoldButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Stopped first, so a short press cannot turn into a long one after the finger is up.
    m_hold.stop();
    QPushButton::mouseReleaseEvent(event);
    // A release outside the button counts as a change of mind and emits nothing, as does the
    // release that ends a long press.
    if (!m_held && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped();
    }
}

HeadbandPanel::HeadbandPanel(VelorinBandService& service, HeadbandPanelInputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_inputs(std::move(inputs))
    , m_button(new HoldButton(this))
    , m_spinner(new shell::ButtonSpinner(m_button,
          shell::ProgressSpinner::Look { .size = kSpinnerSize, .colour = Qt::white, .stroke = 1.0 }))
    , m_connectedRow(new QWidget(m_button))
    , m_focusLabel(new QLabel(m_connectedRow))
    , m_eyeLabel(new QLabel(m_connectedRow))
    , m_blinkLabel(new QLabel(m_connectedRow))
    , m_caption(new QLabel(QStringLiteral("Velorin"), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_button->setObjectName(QStringLiteral("headbandStatusButton"));
    QFont font = m_button->font();
    font.setFamily(shell::kDisplayFamily);
    font.setBold(true);
    m_button->setFont(font);
    column->addWidget(m_button);
    // Needs the finished button font, since the focus and blink labels copy it.
    buildConnectedRow(font);
    m_caption->setObjectName(QStringLiteral("headbandCaption"));
    m_caption->setAlignment(Qt::AlignHCenter);
    QFont captionFont = m_caption->font();
    captionFont.setFamily(shell::kDisplayFamily);
    captionFont.setPixelSize(10);
    m_caption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    shell::setOwnFont(m_caption, captionFont);
    column->addWidget(m_caption);

    // 0.8 to 1.0 and back, 1.5 s each way, eased.
    m_pulse.setStartValue(0.8);
    // The middle key makes one 3000 ms loop go up and come back, and as it ends on its start value
    // the repeat shows no jump.
    m_pulse.setKeyValueAt(0.5, 1.0);
    m_pulse.setEndValue(0.8);
    m_pulse.setDuration(3000);
    m_pulse.setLoopCount(-1);
    // Kept linear because an easing curve here would bend the whole 3 s loop; the handler below
    // eases each half by itself.
    m_pulse.setEasingCurve(QEasingCurve::Linear);
    m_button->setIconSize(QSize(kSpinnerSize, kSpinnerSize));
    // The pulse fades the button through an opacity effect: its style sheet is set once per state.
    auto* fade = new QGraphicsOpacityEffect(m_button);
    fade->setOpacity(1.0);
    m_button->setGraphicsEffect(fade);
    connect(&m_pulse, &QVariantAnimation::valueChanged, this, [this, fade] {
        // Rewinding the stopped pulse sends its first value too: the button stays whole then.
        if (m_pulse.state() != QAbstractAnimation::Running) {
            return;
        }
        static const QEasingCurve ease = pulseCurve();
        // Maps 0.8..1.0 to 0..1, eases that, then stretches it over m_pulseLow..1. At 750 ms the
        // value is 0.9, so raw is 0.5 and the symmetric curve gives 0.5: with m_pulseLow at 0.9
        // the opacity is 0.95. The clamp absorbs rounding just outside the range.
        const double raw = (m_pulse.currentValue().toDouble() - 0.8) / 0.2;
        fade->setOpacity(m_pulseLow + (1.0 - m_pulseLow) * ease.valueForProgress(std::clamp(raw, 0.0, 1.0)));
    });
    // Whenever the pulse leaves the running state the button returns to full opacity, whatever
    // point of the fade it had reached.
    connect(&m_pulse, &QAbstractAnimation::stateChanged, this, [fade](QAbstractAnimation::State state) {
        if (state != QAbstractAnimation::Running) {
            fade->setOpacity(1.0);
        }
    });

    // The returned task is dropped on purpose of the call: a QCoro coroutine starts at once and
    // runs on without its Task object.
    connect(m_button, &HoldButton::tapped, this, [this] { headbandPanelAction(); });
    // In other states a long press does nothing at all, because HoldButton also withholds the tap
    // that would follow.
    connect(m_button, &HoldButton::longPressed, this, [this] {
        if (m_service.isBandConnected()) {
            confirmDisconnect();
        }
    });
    connect(&m_service, &VelorinBandService::connectionStateChanged, this, [this] { rebuild(); });
    connect(&m_service, &VelorinBandService::liveValuesChanged, this, [this] { refreshConnectedView(); });
    // Gives the panel its first look; no signal is needed for a state that was already set before
    // the panel existed.
    rebuild();
}

HeadbandPanel::~HeadbandPanel()
{
    // Members are destroyed before child widgets, so stopping here lets the stateChanged handler
    // run while the panel and the opacity effect are still whole.
    m_pulse.stop();
}

// The text now on show, for example "72%  14" when connected or "SCAN" when not. isVisibleTo()
// asks whether the row would show with its button, so the answer is right even before the panel is
// on screen.
QString HeadbandPanel::statusLabel() const
{
    if (m_connectedRow->isVisibleTo(m_button)) {
        return m_focusLabel->text() + QStringLiteral("  ") + m_blinkLabel->text();
    }
    return m_button->text();
}

// Puts the focus figure, eye sign and blink count in a layout inside the button. The inks are
// worked out once, as the connected fill is fixed.
void HeadbandPanel::buildConnectedRow(const QFont& font)
{
    auto* frame = new QHBoxLayout(m_button);
    frame->setContentsMargins(10, 2, 10, 2);
    frame->addWidget(m_connectedRow, 0, Qt::AlignCenter);
    m_connectedRow->setObjectName(QStringLiteral("headbandConnectedRow"));
    // Taps and long presses belong to the button under it.
    m_connectedRow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_connectedRow->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* row = new QHBoxLayout(m_connectedRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_focusLabel->setObjectName(QStringLiteral("headbandFocus"));
    shell::setOwnFont(m_focusLabel, font);
    // White and white at 80 % on the connected view's green read at 2.8 and 2.3 : 1: each takes the
    // least darkening that reads there.
    const QColor green = lookOf(VelorinConnectionState::connected).background;
    const QColor dimInk = shell::readableInkOn(kDimWhite, green);
    m_focusLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                    .arg(shell::readableInkOn(Qt::white, green).name()));
    row->addWidget(m_focusLabel);
    row->addSpacing(4);
    m_eyeLabel->setObjectName(QStringLiteral("headbandBlinkSign"));
    m_eyeLabel->setPixmap(
        shell::kitIcon(shell::KitIcon::eye, dimInk, kEyeSize).pixmap(kEyeSize, kEyeSize));
    m_eyeLabel->setFixedSize(kEyeSize, kEyeSize);
    m_eyeLabel->setStyleSheet(QStringLiteral("background: transparent;"));
    row->addWidget(m_eyeLabel);
    m_blinkLabel->setObjectName(QStringLiteral("headbandBlinks"));
    shell::setOwnFont(m_blinkLabel, font);
    // The dim ink starts from a translucent white, so it is written with its alpha.
    m_blinkLabel->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(dimInk.name(QColor::HexArgb)));
    row->addWidget(m_blinkLabel);
    // Hidden until rebuild() finds the connected state.
    m_connectedRow->hide();
}

// Needs both a running spinner and an icon on the button, so a spinner that has nothing on the
// button yet does not count.
bool HeadbandPanel::isShowingSpinner() const
{
    return m_spinner->isRunning() && !m_button->icon().isNull();
}

QColor HeadbandPanel::spinnerColour() const
{
    return m_spinner->colour();
}

// Brings the whole button in line with the service's current state. It reads the state itself
// rather than taking it from the signal, so calling it again is harmless.
void HeadbandPanel::rebuild()
{
    const VelorinConnectionState state = m_service.connectionState.value();
    const StatusLook look = lookOf(state);
    // The pulse breathes down to 80 %, or less deep where the label would no longer read there.
    m_pulseLow = shell::readableFadeOpacity(look.text, look.background, shell::palette::background, 0.8);
    // m_pulseLow is set before this because the fade handler reads it on every step. Going from
    // one pulsing state to another, such as scanning to connecting, leaves the pulse running in
    // its phase.
    if (look.pulsing) {
        if (m_pulse.state() != QAbstractAnimation::Running) {
            m_pulse.start();
        }
    } else if (m_pulse.state() == QAbstractAnimation::Running) {
        // Stop comes before the rewind: the rewind sends a value change, which the handler ignores
        // only once the pulse is no longer running.
        m_pulse.stop();
        m_pulse.setCurrentTime(0);
    }
    const QColor ink = statusInk(look);
    showSpinner(look.pulsing, ink);
    if (state == VelorinConnectionState::connected) {
        m_button->setObjectName(QStringLiteral("headbandConnectedView"));
        // The empty text makes HoldButton::sizeHint() measure the row instead.
        m_button->setText(QString());
        // Shown before the refresh, because the refresh takes the accessible name from
        // statusLabel(), which reads the figures only while the row is visible.
        m_connectedRow->show();
        refreshConnectedView();
        return;
    }
    m_connectedRow->hide();
    // With no accessible name of its own, the button is announced by its text again instead of by
    // the last focus and blink figures.
    m_button->setAccessibleName(QString());
    m_button->setObjectName(QStringLiteral("headbandStatusButton"));
    m_button->setText(look.label);
    m_button->setStyleSheet(buttonStyle(look.background, ink, look.pulsing ? 2 : 1));
    updateCaption();
}

void HeadbandPanel::showSpinner(bool shown, const QColor& colour)
{
    // Scanning's white may pass straight to reconnecting's black: the ring takes the label's colour.
    if (shown) {
        m_spinner->start(colour);
    } else {
        m_spinner->stop();
    }
}

// Runs on each change of the live values and from rebuild(). Without a connected band it returns
// early, so a late value cannot paint the connected green over another state's look.
void HeadbandPanel::refreshConnectedView()
{
    if (!m_service.isBandConnected()) {
        return;
    }
    const StatusLook look = lookOf(VelorinConnectionState::connected);
    // Rounded to a whole percent: 72.6 shows as "73%".
    m_focusLabel->setText(QString::number(std::lround(m_service.focus.value())) + QStringLiteral("%"));
    m_blinkLabel->setText(QString::number(m_service.blinkCount.value()));
    m_button->setAccessibleName(statusLabel());
    m_button->setStyleSheet(buttonStyle(look.background, look.text, 1));
    // The size hint depends on the labels' width, which the parent layout would not know has
    // changed, for instance when the count goes from 9 to 10.
    m_button->updateGeometry();
}

// Shows the caption only where the window's shorter side is at least 600, so turning the device
// does not change the result: 1280x720 shows it, 900x400 does not.
void HeadbandPanel::updateCaption()
{
    const QSize screen = window() != nullptr ? window()->size() : size();
    m_caption->setVisible(std::min(screen.width(), screen.height()) >= 600);
}

void HeadbandPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateCaption();
}

// While the panel is being built it may not sit in its final window yet, so the caption is judged
// again once it is shown.
void HeadbandPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateCaption();
}

// What a tap does in each state. Scanning and connecting ignore it, as an attempt is already under
// way; the remaining unconnected states go on to the scan dialog.
QCoro::Task<> HeadbandPanel::headbandPanelAction()
{
    switch (m_service.connectionState.value()) {
    case VelorinConnectionState::connected:
        openMenu();
        co_return;
    case VelorinConnectionState::scanning:
    case VelorinConnectionState::connecting:
        co_return;
    case VelorinConnectionState::reconnecting:
        // Ends the automatic attempt before the dialog opens, so the two do not run side by side.
        m_service.cancelBandReconnect();
        break;
    case VelorinConnectionState::disconnected:
    case VelorinConnectionState::deviceFound:
    case VelorinConnectionState::error:
        break;
    }
    // The panel may be deleted while the dialog is awaited, so self is tested first, before
    // m_inputs is touched.
    QPointer<HeadbandPanel> self(this);
    const bool connected = co_await showHeadbandScanDialog(this, m_service);
    if (self && connected && m_inputs.onConnected) {
        m_inputs.onConnected();
    }
}

// Builds a new menu for each opening. The previous one goes through deleteLater(), which waits for
// the event loop in case that menu is still handling an event.
void HeadbandPanel::openMenu()
{
    if (m_menu != nullptr) {
        m_menu->deleteLater();
    }
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("headbandMenu"));
    // Painted signs in the entries' colours, the texts the entries' own: an emoji before the text
    // kept its own colours.
    const QColor blue(0x21, 0x96, 0xF3);
    QAction* live
        = m_menu->addAction(shell::kitIcon(shell::KitIcon::eyeWide, blue, 20), QStringLiteral("Live Widget"));
    live->setObjectName(QStringLiteral("headbandMenuLive"));
    QAction* review
        = m_menu->addAction(shell::kitIcon(shell::KitIcon::list, blue, 20), QStringLiteral("Shot Review"));
    review->setObjectName(QStringLiteral("headbandMenuReview"));
    QAction* disconnect
        = m_menu->addAction(shell::kitIcon(shell::KitIcon::bluetoothOff, QColor(0xF4, 0x43, 0x36), 20),
            QStringLiteral("Disconnect"));
    disconnect->setObjectName(QStringLiteral("headbandMenuDisconnect"));
    connect(live, &QAction::triggered, this, [this] {
        if (m_inputs.onToggleLivePanel) {
            m_inputs.onToggleLivePanel();
        }
    });
    connect(review, &QAction::triggered, this, [this] {
        if (m_inputs.onToggleShotReview) {
            m_inputs.onToggleShotReview();
        }
    });
    connect(disconnect, &QAction::triggered, this, [this] {
        // The owner's callback runs before the service is told to disconnect, the same order as in
        // confirmDisconnect().
        if (m_inputs.onDisconnected) {
            m_inputs.onDisconnected();
        }
        m_service.disconnectBand();
    });
    m_menu->setMinimumWidth(width());
    // Opens at the panel's lower left corner, at least as wide as the panel. popup() returns at
    // once, so the entries act later through their triggered signals.
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

// Asks before disconnecting after a long press. The figures are read once here and stay as they
// were while the dialog is open.
void HeadbandPanel::confirmDisconnect()
{
    const QString text = QStringLiteral("Current focus: ") + QString::number(std::lround(m_service.focus.value()))
        + QStringLiteral("%\nBlinks detected: ") + QString::number(m_service.blinkCount.value());
    QPointer<HeadbandPanel> self(this);
    shell::openAppDialog(
        this,
        [self, text](shell::ModalOverlay* overlay) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("headbandDisconnectDialog"));
            auto* column = new QVBoxLayout(content);
            auto* title = new QLabel(QStringLiteral("Disconnect Velorin?"), content);
            title->setObjectName(QStringLiteral("headbandDisconnectTitle"));
            QFont font = title->font();
            font.setBold(true);
            font.setPixelSize(18);
            shell::setOwnFont(title, font);
            column->addWidget(title);
            auto* body = new QLabel(text, content);
            body->setObjectName(QStringLiteral("headbandDisconnectText"));
            column->addWidget(body);
            auto* row = new QHBoxLayout;
            row->addStretch();
            auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
            cancel->setObjectName(QStringLiteral("headbandDisconnectCancel"));
            cancel->setFlat(true);
            // The overlay is the context object, so the connection ends with it.
            QObject::connect(cancel, &QPushButton::clicked, overlay, [overlay] { overlay->close(false); });
            row->addWidget(cancel);
            auto* confirm = new QPushButton(QStringLiteral("Disconnect"), content);
            confirm->setObjectName(QStringLiteral("headbandDisconnectConfirm"));
            // The destructive answer's red with the words that read on it (white on #F44336 did not).
            confirm->setStyleSheet(shell::filledButtonStyle(QColor(0xD3, 0x2F, 0x2F))
                + QStringLiteral(" QPushButton { border-radius: 6px; padding: 6px 14px; }"));
            // The disconnect happens in this handler, not from the value given to close(), which
            // is not read here. Once the overlay is told to close, the panel is reached only
            // through self, and nothing is disconnected if it is gone.
            QObject::connect(confirm, &QPushButton::clicked, overlay, [overlay, self] {
                overlay->close(true);
                if (self) {
                    if (self->m_inputs.onDisconnected) {
                        self->m_inputs.onDisconnected();
                    }
                    self->m_service.disconnectBand();
                }
            });
            row->addWidget(confirm);
            column->addLayout(row);
            return content;
        },
        true);
}

} // namespace tarvex::biometrics

#include "moc_headband_panel.cpp"
