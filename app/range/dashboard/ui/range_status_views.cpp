/*
 * Shows a range controller's status: the relay clock, the number of connected devices, and the
 * controller's name and address. The clock strip and the identity chip follow their sources by
 * themselves, one through a listener on an observable value and the other through the controller's
 * changed signal, while the gauge waits to be given counts. A click on the chip opens a dialog
 * whose answer is saved through the controller, and the changed signal then brings the new name
 * back to the chip. The dialogs are coroutines that suspend until their overlay closes, so
 * whatever they use afterwards has to survive the wait.
 */
#include "range/dashboard/ui/range_status_views.h"

#include "platform/link_defaults.h"
#include "players/ui/player_dialog_frame.h"

#include "range/controller/controller_service.h"
#include "range/dashboard/lane_card_model.h"
#include "shell/app_settings_repository.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/pulse_dot.h"
#include "shell/ui/readable_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::range
{

namespace
{

// Used by the chip and by the dialog's address lines alike, so the two can't show different ports.
constexpr int kDisplayPort = kDisplayLinkPort;
const QColor kStatusBlue(0x58, 0xA6, 0xFF);
const QColor kStatusGreen(0x3F, 0xB9, 0x50);
const QColor kStatusOrange(0xFF, 0x6B, 0x35);
const QColor kDimmed(0x8B, 0x94, 0x9E);

// The clock's font and the sheets set in show() both take this size and have to agree.
constexpr int kClockPixels = 28;

// Builds bare declarations without a selector, for a sheet set directly on one label. Orange at 12
// pixels in bold gives "color: #ff6b35; font-size: 12px; font-weight: bold;".
QString colourStyle(const QColor& colour, int pixels, bool bold)
{
    return QStringLiteral("color: %1; font-size: %2px; %3")
        .arg(colour.name())
        .arg(pixels)
        .arg(bold ? QStringLiteral("font-weight: bold;") : QString());
}

} // namespace

// Keeps the address of clock and uses it again in the destructor, so clock has to outlive the
// header. The child widgets are all built before the listener is added, because show() touches
// nearly every one of them.
RelayClockHeader::RelayClockHeader(ObservableValue<RelayClockState>& clock, QString relayLabel,
    std::function<void()> onPause, std::function<void()> onResume, QWidget* parent)
    : QWidget(parent)
    , m_clock(&clock)
    , m_hourglass(new QLabel(this))
    // Made breathing: one stopped later stands at full strength, one made still would stand faint.
    , m_dot(new shell::PulseDot(kStatusGreen, true, nullptr, this))
    , m_phase(new QLabel(this))
    , m_time(new QLabel(this))
    , m_armedNote(new QLabel(QStringLiteral("starts with first lane"), this))
    , m_paused(new QLabel(QStringLiteral("PAUSED"), this))
    , m_label(new QLabel(relayLabel, this))
    , m_pause(new QPushButton(QStringLiteral("PAUSE"), this))
    , m_resume(new QPushButton(QStringLiteral("RESUME"), this))
{
    // The sheets set in show() select this name; under another name the strip would lose its
    // background.
    setObjectName(QStringLiteral("relayClockHeader"));
    // A plain QWidget subclass doesn't paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->addWidget(m_hourglass);
    row->addWidget(m_dot);
    row->addWidget(m_phase);
    row->addWidget(m_time);
    row->addWidget(m_armedNote);
    row->addWidget(m_paused);
    row->addWidget(m_pause);
    row->addWidget(m_resume);
    // The stretch takes up the spare width and so keeps the relay label at the right edge,
    // whichever of the widgets before it are hidden.
    row->addStretch(1);
    row->addWidget(m_label);
    m_paused->setStyleSheet(colourStyle(kStatusOrange, 12, true));
    m_label->setStyleSheet(QStringLiteral("color: #8B949E;"));
    m_armedNote->setStyleSheet(colourStyle(kDimmed, 13, false));
    // The spacing goes on the font because the phase's sheet, replaced at each change, sets only
    // colour, size and weight.
    QFont spaced = m_phase->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    m_phase->setFont(spaced);
    m_hourglass->setPixmap(shell::kitIcon(shell::KitIcon::hourglass, kDimmed, 20).pixmap(20, 20));
    // Paused, going on is the one thing to do: the filled green face; running, the pause is there
    // but not pressed on the officer, an orange outline.
    m_resume->setStyleSheet(shell::filledButtonStyle(kStatusGreen));
    m_resume->setIcon(shell::kitIcon(shell::KitIcon::play, shell::readableTextOn(kStatusGreen), 18));
    m_pause->setProperty("outlined", true);
    m_pause->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1;"
                                          " border: 1px solid %1; border-radius: 4px; padding: 4px 12px; }")
                               .arg(kStatusOrange.name()));
    m_pause->setIcon(shell::kitIcon(shell::KitIcon::pause, kStatusOrange, 18));
    m_time->setObjectName(QStringLiteral("relayClockTime"));
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(kClockPixels);
    mono.setBold(true);
    // The size and weight are also the clock's own sheet, set with its colour at every change: the
    // application's sheet would draw it at the body size.
    m_time->setFont(mono);
    // The button only passes the press on. PAUSE and RESUME change places when the clock reports
    // its new state through the listener, so a callback that leaves the clock alone leaves the
    // strip as it was.
    connect(m_pause, &QPushButton::clicked, this, [onPause] {
        if (onPause) {
            onPause();
        }
    });
    connect(m_resume, &QPushButton::clicked, this, [onResume] {
        if (onResume) {
            onResume();
        }
    });
    // The listener holds a guarded pointer, so a call that comes once the header is gone does
    // nothing.
    QPointer<RelayClockHeader> self(this);
    m_listener = clock.addListener([self](const RelayClockState& state) {
        if (self) {
            self->show(state);
        }
    });
    // Draws the state the clock already has; a relay that was running before the header was built
    // shows without waiting for the next change.
    show(clock.value());
}

// Takes the listener back out of the clock, which would otherwise keep calling a function that has
// nothing left to draw.
RelayClockHeader::~RelayClockHeader()
{
    if (m_clock != nullptr) {
        m_clock->removeListener(m_listener);
    }
}

// Redraws the strip from one state: hidden when the relay is neither running nor armed, READY when
// armed, otherwise the running or paused clock. Both visible forms share the same widgets, so each
// branch has to set whatever the other one changes, or a leftover from the earlier state would
// stay on screen.
void RelayClockHeader::show(const RelayClockState& state)
{
    // Stored first because phaseText(), clockText() and clockColour() read m_state and not the
    // argument.
    m_state = state;
    if (!state.isRunning && !state.armed) {
        setVisible(false);
        return;
    }
    setVisible(true);
    // Armed is tested before running, so a state with both flags set is drawn as READY, without
    // either button.
    if (state.armed) {
        m_hourglass->show();
        m_armedNote->show();
        m_dot->hide();
        m_dot->setActive(false);
        m_phase->setText(QStringLiteral("READY"));
        m_phase->setStyleSheet(colourStyle(Qt::white, 14, true));
        m_time->setText(relayClockText(state.remaining.count()));
        m_time->setStyleSheet(colourStyle(kDimmed, kClockPixels, true));
        m_paused->hide();
        m_pause->hide();
        m_resume->hide();
        setStyleSheet(
            QStringLiteral("#relayClockHeader { background: #161B22; border-bottom: 1px solid #30363D; }"));
        return;
    }
    const QColor phaseColour = state.phase == training::MatchPhase::sighting ? kStatusBlue : kStatusGreen;
    m_hourglass->hide();
    m_armedNote->hide();
    m_dot->setColour(phaseColour);
    // The dot stands still while paused. A paused sighting phase thus shows a still blue dot,
    // SIGHTING, PAUSED and only the RESUME button.
    m_dot->setActive(!state.isPaused);
    m_dot->show();
    m_phase->setText(phaseText());
    m_phase->setStyleSheet(colourStyle(phaseColour, 14, true));
    m_time->setText(clockText());
    m_time->setStyleSheet(colourStyle(clockColour(), kClockPixels, true));
    m_paused->setVisible(state.isPaused);
    m_pause->setVisible(!state.isPaused);
    m_resume->setVisible(state.isPaused);
    // The whole sheet is replaced, which also removes the border line of the armed form.
    setStyleSheet(state.isExpired ? QStringLiteral("#relayClockHeader { background: #3D1414; }")
                                  : QStringLiteral("#relayClockHeader { background: #161B22; }"));
}

// Any phase other than sighting reads MATCH.
QString RelayClockHeader::phaseText() const
{
    return m_state.phase == training::MatchPhase::sighting ? QStringLiteral("SIGHTING")
                                                           : QStringLiteral("MATCH");
}

// Expiry wins over the remaining time, so the words appear whatever number is left in the state.
QString RelayClockHeader::clockText() const
{
    return m_state.isExpired ? QStringLiteral("TIME UP") : relayClockText(m_state.remaining.count());
}

QColor RelayClockHeader::clockColour() const
{
    return relayClockColour(m_state.remaining.count(), m_state.isExpired);
}

ServerLoadGauge::ServerLoadGauge(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loadGauge"));
    setMinimumSize(170, 24);
    // Goes through setCounts() so that the tooltip is there before the first real counts arrive.
    setCounts(0, 0, 0);
}

// The test for an empty tooltip lets the first call through even when the counts are already zero;
// without it a gauge starting at 0, 0, 0 would never get a tooltip.
void ServerLoadGauge::setCounts(int targets, int tvs, int laneDisplays)
{
    // Asked on every lane change: only a change of a count redraws the gauge.
    if (targets == m_targets && tvs == m_tvs && laneDisplays == m_laneDisplays && !toolTip().isEmpty()) {
        return;
    }
    m_targets = targets;
    m_tvs = tvs;
    m_laneDisplays = laneDisplays;
    setToolTip(loadGaugeTooltip(targets, tvs, laneDisplays));
    update();
}

// The text and the dot's colour both go by the sum of the three counts: 10 targets, 2 TVs and 3
// lane displays are judged as 15. The tooltip is what gets them separately.
QString ServerLoadGauge::text() const
{
    return loadGaugeText(m_targets + m_tvs + m_laneDisplays);
}

QColor ServerLoadGauge::dotColour() const
{
    switch (loadLevel(m_targets + m_tvs + m_laneDisplays)) {
    case LoadLevel::critical:
        return QColor(0xF8, 0x51, 0x49);
    case LoadLevel::high:
        return QColor(0xD2, 0x99, 0x22);
    case LoadLevel::normal:
        return kStatusGreen;
    }
    // Reached only by a value outside the enumeration. The switch has no default case, so a
    // compiler can warn when a new level isn't handled.
    return kStatusGreen;
}

void ServerLoadGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColour());
    // With its centre at 6 and a radius of 4 the dot covers x from 2 to 10, which leaves a gap of
    // 6 before the text at 16.
    painter.drawEllipse(QPointF(6, height() / 2.0), 4, 4);
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(QColor(0xC9, 0xD1, 0xD9));
    painter.drawText(QRectF(16, 0, width() - 16, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// Falls back from the name that was set to the host name, and then to fixed words, so the result
// is never empty.
QString controllerDisplayName(const ControllerService& controller)
{
    const ControllerStatus status = controller.status();
    if (!status.controllerName.isEmpty()) {
        return status.controllerName;
    }
    return status.hostName.isEmpty() ? QStringLiteral("Range Controller") : status.hostName;
}

// Spaces around the name are dropped, and a blank entry means no name: "  Range A " is saved as
// "Range A", while three spaces become nullopt. The running controller gets the name even when
// there are no settings to keep it in.
void saveControllerName(ControllerService& controller, std::shared_ptr<shell::AppSettingsRepository> settings,
    const QString& typed)
{
    const QString trimmed = typed.trimmed();
    const std::optional<QString> name = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    controller.setControllerName(name);
    if (settings) {
        // Not awaited: the dialog closes at once.
        [](std::shared_ptr<shell::AppSettingsRepository> repository,
            std::optional<QString> value) -> QCoro::Task<> {
            // The lambda is a temporary that is gone after this statement, so the repository and
            // the value come in as parameters, which the coroutine keeps in its own frame.
            // Captures would dangle once it had suspended.
            co_await repository->setControllerName(value);
        }(settings, name);
    }
    // Sent after the name is set, since the chip reads the name again as soon as it hears this.
    Q_EMIT controller.changed();
}

// The controller is only locked when needed, so the chip doesn't keep it alive. The address
// function is kept and not its result, because refresh() and the dialog each ask for the current
// addresses; an empty function counts as no address.
ControllerIdentityChip::ControllerIdentityChip(std::shared_ptr<ControllerService> controller,
    std::shared_ptr<shell::AppSettingsRepository> settings, std::function<QStringList()> localIps,
    QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_settings(std::move(settings))
    , m_localIps(std::move(localIps))
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("identityChip"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    row->addWidget(m_text);
    m_text->setStyleSheet(QStringLiteral("color: #58A6FF;"));
    // The label takes the chip's width; the chip asks for the whole text and accepts less.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(kMinimumWidth);
    if (controller) {
        connect(controller.get(), &ControllerService::changed, this, &ControllerIdentityChip::refresh);
    }
    refresh();
}

QString ControllerIdentityChip::text() const
{
    return m_fullText;
}

// What the label holds now, which may be cut; text() gives the whole.
QString ControllerIdentityChip::shownText() const
{
    return m_text->text();
}

// Measures the full text and not the label, which may hold a cut version: a hint taken from that
// would keep the chip narrow even when room came free. A text 200 pixels wide asks for 216 with
// the margins of 8 on both sides, unless the minimum is larger.
QSize ControllerIdentityChip::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    const QMargins margins = layout()->contentsMargins();
    hint.setWidth(std::max(kMinimumWidth,
        m_text->fontMetrics().horizontalAdvance(m_fullText) + margins.left() + margins.right()));
    return hint;
}

void ControllerIdentityChip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    showText();
}

// Fits the text to the present width, on each resize and each refresh. With room for 150 pixels
// and a tail of 110, the name is elided to 40.
void ControllerIdentityChip::showText()
{
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    const QFontMetrics metrics = m_text->fontMetrics();
    QString shown = m_fullText;
    if (metrics.horizontalAdvance(m_fullText) > room) {
        // The name gives way; the address and port a tablet needs stay whole.
        const QString tail = QStringLiteral(" · ") + m_address;
        // Relies on m_fullText ending in exactly this separator and address, which is why
        // refresh() sets the two members together.
        const QString name = m_fullText.left(m_fullText.size() - tail.size());
        const QString cut = metrics.elidedText(name, Qt::ElideRight, room - metrics.horizontalAdvance(tail));
        // When not even an ellipsis fits, the separator goes too and the address stands alone.
        shown = cut.isEmpty() ? m_address : cut + tail;
    }
    if (m_text->text() != shown) {
        m_text->setText(shown);
    }
    // The tooltip is there only while something is cut, so it never repeats what can be read in
    // full.
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}

// Hides the chip once the controller is gone, and otherwise rebuilds the text from its current
// name and the first local address. With no address a dash stands before the port.
void ControllerIdentityChip::refresh()
{
    std::shared_ptr<ControllerService> controller = m_controller.lock();
    setVisible(controller != nullptr);
    if (!controller) {
        return;
    }
    const QStringList ips = m_localIps ? m_localIps() : QStringList();
    const QString address
        = QStringLiteral("%1:%2").arg(ips.isEmpty() ? QStringLiteral("—") : ips.first()).arg(kDisplayPort);
    const QString text = controllerDisplayName(*controller) + QStringLiteral(" · ") + address;
    if (text != m_fullText) {
        // Both members are set before the width changes, because a resize runs showText(), which
        // needs them to match.
        m_fullText = text;
        m_address = address;
        // Never narrower than the address with an ellipsis for the name before it.
        const QMargins margins = layout()->contentsMargins();
        const int shortest = m_text->fontMetrics().horizontalAdvance(QStringLiteral("… · ") + address)
            + margins.left() + margins.right();
        setMinimumWidth(std::max(kMinimumWidth, shortest));
        // The size hint depends on m_fullText, and the layout has to be told even when the minimum
        // width comes out the same as before.
        updateGeometry();
    }
    // Runs for an unchanged text as well, which costs little and keeps the label in step with the
    // width.
    showText();
}

// The release has to land inside the chip, so dragging off it cancels the click. The returned task
// isn't awaited; the dialog goes on by itself.
void ControllerIdentityChip::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint())) {
        openIdentityDialog();
    }
}

QCoro::Task<> ControllerIdentityChip::openIdentityDialog()
{
    // The chip may be deleted while the dialog is open. This pointer is tested after the wait,
    // before any member is used.
    QPointer<ControllerIdentityChip> self(this);
    std::shared_ptr<ControllerService> controller = m_controller.lock();
    if (!controller) {
        co_return;
    }
    // The name and addresses are read once and copied into the builder, so an open dialog doesn't
    // follow later changes.
    const QString name = controllerDisplayName(*controller);
    const QStringList ips = m_localIps ? m_localIps() : QStringList();
    shell::ModalOverlay* overlay = players::openPlayerDialog(
        window(),
        [name, ips](shell::ModalOverlay* where) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("controllerIdentityDialog"));
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(24, 24, 24, 16);
            auto* title = new QLabel(QStringLiteral("This Range Controller"), content);
            title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
            column->addWidget(title);
            column->addWidget(new QLabel(QStringLiteral("Addresses (port %1):").arg(kDisplayPort), content));
            if (ips.isEmpty()) {
                column->addWidget(new QLabel(QStringLiteral("No local IP detected"), content));
            }
            for (const QString& ip : ips) {
                auto* line = new QLabel(QStringLiteral("%1:%2").arg(ip).arg(kDisplayPort), content);
                line->setTextInteractionFlags(Qt::TextSelectableByMouse);
                column->addWidget(line);
            }
            column->addWidget(
                new QLabel(QStringLiteral("Controller name (shown in display pickers)"), content));
            auto* field = new QLineEdit(name, content);
            field->setObjectName(QStringLiteral("controllerNameField"));
            field->setPlaceholderText(QStringLiteral("e.g. Range A"));
            column->addWidget(field);
            auto* buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto* close = new QPushButton(QStringLiteral("Close"), content);
            close->setFlat(true);
            auto* save = new QPushButton(QStringLiteral("Save name"), content);
            save->setObjectName(QStringLiteral("saveControllerName"));
            buttons->addWidget(close);
            buttons->addWidget(save);
            column->addLayout(buttons);
            // An invalid QVariant stands for no answer, which the type test after the wait tells
            // apart from a typed name. The overlay is the connection's context, so the connection
            // ends with it.
            QObject::connect(close, &QPushButton::clicked, where, [where] { where->close(QVariant()); });
            // The typed name is the dialog's answer.
            QObject::connect(save, &QPushButton::clicked, where,
                [where, field] { where->close(QVariant(field->text())); });
            return content;
        },
        true);
    if (overlay == nullptr) {
        co_return;
    }
    const std::optional<QVariant> answer = co_await overlay->result();
    // Only a string counts as Save. An emptied field still arrives as a string, so it passes here
    // and saveControllerName() turns it into no name.
    if (!self || !answer || answer->typeId() != QMetaType::QString) {
        co_return;
    }
    if (std::shared_ptr<ControllerService> still = m_controller.lock()) {
        saveControllerName(*still, m_settings, answer->toString());
    }
}

// Asks whether to load although the listed displays are missing; only Load Anyway gives true. An
// empty list gives false without a dialog, so false alone doesn't mean that somebody cancelled.
// The lines are taken by value because the coroutine outlives the caller's own list while it
// waits.
QCoro::Task<bool> confirmMissingPrimaryDisplays(QWidget* context, QStringList lines)
{
    if (lines.isEmpty()) {
        co_return false;
    }
    shell::ModalOverlay* overlay = players::openPlayerDialog(
        context,
        [lines](shell::ModalOverlay* where) {
            auto* content = new QWidget;
            content->setObjectName(QStringLiteral("missingPrimaryDialog"));
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(24, 24, 24, 16);
            // The count in the title is the number of lines, so each missing display has to be one
            // entry of the list.
            auto* title = new QLabel(missingPrimaryTitle(static_cast<int>(lines.size())), content);
            title->setObjectName(QStringLiteral("missingPrimaryTitle"));
            title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
            column->addWidget(title);
            for (const QString& line : lines) {
                column->addWidget(new QLabel(QStringLiteral("  •  ") + line, content));
            }
            auto* hint
                = new QLabel(QStringLiteral("These shooters won't see scores at the firing line."), content);
            hint->setStyleSheet(QStringLiteral("color: #8B949E;"));
            column->addWidget(hint);
            auto* buttons = new QHBoxLayout;
            buttons->addStretch(1);
            auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
            cancel->setFlat(true);
            auto* load = new QPushButton(QStringLiteral("Load Anyway"), content);
            buttons->addWidget(cancel);
            buttons->addWidget(load);
            column->addLayout(buttons);
            QObject::connect(cancel, &QPushButton::clicked, where, [where] { where->close(false); });
            QObject::connect(load, &QPushButton::clicked, where, [where] { where->close(true); });
            return content;
        },
        true);
    if (overlay == nullptr) {
        co_return false;
    }
    const std::optional<QVariant> answer = co_await overlay->result();
    // An overlay closed without an answer counts as Cancel.
    co_return answer && answer->toBool();
}

} // namespace tarvex::range

#include "moc_range_status_views.cpp"
