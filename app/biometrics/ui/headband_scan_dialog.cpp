/*
 * Builds the dialog that scans for bands, lists the ones found and connects to one, and offers a
 * coroutine that opens it in an overlay and yields whether a band was connected. The service holds
 * the link state and the device list; the dialog reacts to its two change signals by throwing away
 * the middle of the window and building it anew from those values. A click on a card starts a
 * coroutine that waits for the service, so the dialog may be closed or deleted before the answer
 * comes. Every close from inside goes through one function, which ends the scan and hands the
 * result to the overlay.
 */
#include "biometrics/ui/headband_scan_dialog.h"

#include "shell/ui/readable_text.h"

#include "biometrics/band/velorin_band_service.h"
#include "shell/responsive_metrics.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/bundled_fonts.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/own_font.h"
#include "shell/ui/progress_spinner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::biometrics
{

namespace
{

const QColor kBlue(0x21, 0x96, 0xF3);
const QColor kGreen(0x4C, 0xAF, 0x50);
const QColor kRed(0xF4, 0x43, 0x36);
const QColor kGrey(0x9E, 0x9E, 0x9E);

// The alpha is part of the text (#AARRGGBB), so the faint backgrounds made with withAlpha stay
// translucent in a style sheet.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// The colour comes in by value, so the shared constants are never altered.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

QLabel* textLabel(const QString& text, int pixelSize, const QColor& colour, QWidget* parent, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(colour)));
    shell::setOwnFont(label, font);
    return label;
}

// A painted sign of the side in the colour, centred in its label.
QLabel* signLabel(shell::KitIcon sign, int side, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(shell::kitIcon(sign, colour, side).pixmap(side, side));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The pulsing circle of the scanning view.
class PulseCircle : public QWidget
{
public:
    // Keeps only a reference to the dialog's animation, which must outlive any painting here. The
    // circle does not listen to it: the dialog's valueChanged handler calls update().
    PulseCircle(const QVariantAnimation& pulse, int diameter, QWidget* parent)
        : QWidget(parent)
        , m_pulse(pulse)
    {
        setFixedSize(diameter, diameter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The value runs from 0 to 1, so the outline's opacity goes from 0.3 to 0.6 and the fill's
        // from 0.1 to 0.2.
        const double p = m_pulse.currentValue().toDouble();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(withAlpha(kBlue, 0.3 + 0.3 * p), 2));
        painter.setBrush(withAlpha(kBlue, 0.1 + 0.1 * p));
        // The pen is 2 wide and centred on the outline; pulling the rectangle in by 1 keeps the
        // outer half from being cut off at the widget's edge.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        // The sign takes half the height and sits in the middle: in a circle of 60 it is 30 wide
        // with 15 free on each side.
        const double side = height() / 2.0;
        shell::paintKitIcon(painter, shell::KitIcon::bluetooth,
            QRectF((width() - side) / 2, (height() - side) / 2, side, side), kBlue);
    }

private:
    const QVariantAnimation& m_pulse;
};

} // namespace

// The first limit that fits decides, and each limit belongs to the stronger step: -50 gives four
// bars, -51 three, -70 two and -71 one. There is no zero, so even the weakest reading shows one
// bar.
SignalBars::SignalBars(int rssi, QWidget* parent)
    : QWidget(parent)
{
    if (rssi >= -50) {
        m_bars = 4;
        m_colour = kGreen;
    } else if (rssi >= -60) {
        m_bars = 3;
        m_colour = QColor(0x8B, 0xC3, 0x4A);
    } else if (rssi >= -70) {
        m_bars = 2;
        m_colour = QColor(0xFF, 0x98, 0x00);
    } else {
        m_bars = 1;
        m_colour = kRed;
    }
    setFixedSize(sizeHint());
}

void SignalBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Bars are a fifth of the width and start 1.25 bar widths apart, so four bars and three gaps
    // fill 4.75 fifths. At a width of 20 they start at 0, 5, 10 and 15 and the last ends at 19.
    const double barWidth = width() / 5.0;
    for (int i = 0; i < 4; ++i) {
        const double h = height() * (i + 1) / 4.0;
        // Bars above the reading are still drawn, faintly, so the full scale stays visible.
        painter.setBrush(i < m_bars ? m_colour : withAlpha(m_colour, 0.2));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(i * barWidth * 1.25, height() - h, barWidth, h), 1, 1);
    }
}

// The screen size is passed in because the dialog is measured here, before it can rely on a window
// of its own. The fixed parts (header, divider, failure message) are built once; only the body
// changes later.
HeadbandScanDialog::HeadbandScanDialog(
    VelorinBandService& service, shell::ModalOverlay* overlay, QSize screen, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_overlay(overlay)
{
    setObjectName(QStringLiteral("headbandScanDialog"));
    const shell::ResponsiveMetrics metrics = shell::ResponsiveMetrics::of(QSizeF(screen));
    setFixedWidth(static_cast<int>(metrics.scaleByWidth(0.5, 280, 400)));
    setMaximumHeight(static_cast<int>(metrics.scaleByHeight(0.65, 300, 520)));
    setMinimumHeight(300);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto* header = new QHBoxLayout;
    // Painted signs, not emoji: a colour emoji keeps its own colours.
    auto* badge = signLabel(shell::KitIcon::bluetooth, 22, kBlue, this);
    badge->setObjectName(QStringLiteral("headbandScanBadge"));
    badge->setFixedSize(40, 40);
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px;")
                             .arg(css(kBlue), css(withAlpha(kBlue, 0.1))));
    header->addWidget(badge);
    auto* titles = new QVBoxLayout;
    auto* title = textLabel(QStringLiteral("Velorin"), 20, Qt::white, this, true);
    QFont titleFont = title->font();
    titleFont.setFamily(shell::kDisplayFamily);
    shell::setOwnFont(title, titleFont);
    titles->addWidget(title);
    titles->addWidget(textLabel(QStringLiteral("Focus Tracker"), 13, kGrey, this));
    header->addLayout(titles, 1);
    // The kit's painted cross: the range machine's fonts draw the cross character in colour or as an
    // empty box.
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("headbandScanClose"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(shell::kitIcon(shell::KitIcon::close, shell::palette::text, 20));
    close->setIconSize(QSize(20, 20));
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral("QPushButton { padding: 6px; }"));
    close->setMinimumSize(36, 36);
    connect(close, &QPushButton::clicked, this, [this] { closeWith(false); });
    header->addWidget(close);
    column->addLayout(header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    // Everything rebuildBody() replaces lives in this widget. The message label stays outside it,
    // so a failure text survives a rebuild.
    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_body, 1);

    m_message = textLabel(QString(), 14, Qt::white, this);
    m_message->setObjectName(QStringLiteral("headbandConnectFailed"));
    // Replaces the sheet textLabel set. The arguments go by number, not by place in the text: %1
    // is the red background, %2 the text colour readable on it.
    m_message->setStyleSheet(QStringLiteral("color: %2; background: %1; padding: 8px; border-radius: 4px;")
                                 .arg(css(kRed), shell::readableTextOn(kRed).name()));
    m_message->hide();
    column->addWidget(m_message);

    m_pulse.setStartValue(0.0);
    m_pulse.setEndValue(1.0);
    m_pulse.setDuration(1500);
    m_pulse.setLoopCount(-1);
    // The circle exists only while the scanning view is shown, yet the animation runs until the
    // dialog closes, hence the check.
    connect(&m_pulse, &QVariantAnimation::valueChanged, this, [this] {
        if (m_pulseCircle) {
            m_pulseCircle->update();
        }
    });
    m_pulse.start();

    // Connected before the scan starts, so that changes the scan reports at once already reach the
    // body.
    connect(&m_service, &VelorinBandService::connectionStateChanged, this, [this] { rebuildBody(); });
    connect(&m_service, &VelorinBandService::foundDevicesChanged, this, [this] { rebuildBody(); });
    rebuildBody();
    m_service.startBandScan(15000);
}

HeadbandScanDialog::~HeadbandScanDialog()
{
    m_pulse.stop();
    // Closed some other way (Escape, the window going): the scan ends with the dialog all the same.
    if (!m_closed && m_service.isBandScanning()) {
        m_service.stopBandScan();
    }
}

// Also sets m_pulseCircle, which the pulse handler repaints; rebuildBody() must have cleared the
// old pointer first.
QWidget* HeadbandScanDialog::scanningView()
{
    auto* view = new QWidget(m_body);
    view->setObjectName(QStringLiteral("headbandScanningView"));
    auto* column = new QVBoxLayout(view);
    const shell::ResponsiveMetrics metrics = shell::ResponsiveMetrics::of(this);
    m_pulseCircle = new PulseCircle(m_pulse, static_cast<int>(metrics.scaleByWidth(0.1, 44, 60)), view);
    column->addWidget(m_pulseCircle, 0, Qt::AlignHCenter);
    auto* text = textLabel(QStringLiteral("Scanning for Velorin devices..."), 14, kGrey, view);
    text->setObjectName(QStringLiteral("headbandScanningText"));
    column->addWidget(text, 0, Qt::AlignHCenter);
    return view;
}

QWidget* HeadbandScanDialog::emptyView()
{
    auto* view = new QWidget(m_body);
    view->setObjectName(QStringLiteral("headbandEmptyView"));
    auto* column = new QVBoxLayout(view);
    auto* icon = signLabel(shell::KitIcon::bluetoothOff, 36, kGrey, view);
    icon->setObjectName(QStringLiteral("headbandEmptyIcon"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = textLabel(QStringLiteral("No Velorin devices found"), 15, Qt::white, view, true);
    title->setObjectName(QStringLiteral("headbandEmptyTitle"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* hint = textLabel(QStringLiteral("Make sure your device is powered on\nand in range"), 13, kGrey, view);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint, 0, Qt::AlignHCenter);
    return view;
}

// Cards carry the device's position in the service's list, in their object names and click
// handlers. This holds because a change of the list rebuilds the cards with fresh positions.
QWidget* HeadbandScanDialog::bandList()
{
    auto* scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("headbandBandList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    auto* column = new QVBoxLayout(list);
    const QList<VelorinDevice>& devices = m_service.foundDevices();
    for (int i = 0; i < devices.size(); ++i) {
        const VelorinDevice& device = devices.at(i);
        auto* card = new QFrame(list);
        card->setObjectName(QStringLiteral("headbandBand_%1").arg(i));
        auto* row = new QHBoxLayout(card);
        auto* icon = signLabel(shell::KitIcon::headset, 18, kGreen, card);
        icon->setObjectName(QStringLiteral("headbandBandIcon"));
        icon->setFixedSize(36, 36);
        icon->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px;")
                                .arg(css(kGreen), css(withAlpha(kGreen, 0.1))));
        row->addWidget(icon);
        auto* text = new QVBoxLayout;
        auto* name = textLabel(device.name, 14, Qt::white, card, true);
        name->setObjectName(QStringLiteral("headbandBandName"));
        text->addWidget(name);
        auto* signalRow = new QHBoxLayout;
        auto* bars = new SignalBars(device.rssi, card);
        bars->setObjectName(QStringLiteral("headbandBandSignal"));
        signalRow->addWidget(bars);
        // Takes the colour from the bars, so the number and the bars cannot disagree about the
        // strength.
        auto* rssi = textLabel(QString::number(device.rssi) + QStringLiteral(" dBm"), 12, bars->colour(), card);
        rssi->setObjectName(QStringLiteral("headbandBandRssi"));
        signalRow->addWidget(rssi);
        signalRow->addStretch();
        text->addLayout(signalRow);
        row->addLayout(text, 1);
        // Matched by id rather than position, so the spinner stays with its device when the list
        // changes during the connect.
        if (m_connectingId && *m_connectingId == device.id) {
            auto* spinner = new shell::ProgressSpinner(
                shell::ProgressSpinner::Look { .size = 20, .colour = kGreen, .stroke = 2.0 }, nullptr, card);
            spinner->setObjectName(QStringLiteral("headbandBandConnecting"));
            row->addWidget(spinner);
        } else {
            auto* connectButton = new QPushButton(QStringLiteral("Connect"), card);
            connectButton->setObjectName(QStringLiteral("headbandConnect_%1").arg(i));
            connectButton->setStyleSheet(
                QStringLiteral(
                    "QPushButton { color: %3; background: %1; border-radius: 6px; padding: 6px 14px; }"
                    "QPushButton:disabled { background: %2; }")
                    .arg(css(kGreen), css(withAlpha(kGreen, 0.35)), shell::readableTextOn(kGreen).name()));
            // One connect at a time: while it runs, the other cards keep their buttons but
            // disabled.
            connectButton->setEnabled(!m_connecting);
            connect(connectButton, &QPushButton::clicked, this, [this, i] { connectTo(i); });
            row->addWidget(connectButton);
        }
        column->addWidget(card);
    }
    // Takes up the spare height, so a few cards stay at the top instead of spreading out.
    column->addStretch();
    scroll->setWidget(list);
    return scroll;
}

// Shows one of four bodies: scanning without devices gives the pulse alone, scanning with devices
// the pulse above the list, idle with devices the list, idle without devices the empty view. The
// button row follows in each case.
void HeadbandScanDialog::rebuildBody()
{
    // Closing stops the scan, and the state change from that can still arrive here; a closed
    // dialog is left as it is.
    if (m_closed) {
        return;
    }
    // Cleared before the old view goes, or the next tick of the pulse would reach a deleted
    // circle.
    m_pulseCircle = nullptr;
    // takeAt hands over the item, so it is deleted here; the spacing is an item without a widget.
    while (QLayoutItem* item = m_bodyLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of sight at once: it is gone from the layout and no longer sized.
            widget->hide();
            // Deletion waits for the event loop because this may be running inside a click of one
            // of these very buttons, as when Connect leads here through runConnect().
            widget->deleteLater();
        }
        delete item;
    }
    const bool scanning = m_service.connectionState.value() == VelorinConnectionState::scanning;
    if (scanning) {
        m_bodyLayout->addWidget(scanningView());
    }
    if (!m_service.foundDevices().isEmpty()) {
        m_bodyLayout->addWidget(bandList(), 1);
    } else if (!scanning) {
        m_bodyLayout->addWidget(emptyView(), 1);
    }
    m_bodyLayout->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (scanning) {
        auto* stop = new QPushButton(QStringLiteral("Stop Scan"), m_body);
        stop->setObjectName(QStringLiteral("headbandStopScan"));
        connect(stop, &QPushButton::clicked, this, [this] { m_service.stopBandScan(); });
        buttons->addWidget(stop);
    } else {
        auto* again = new QPushButton(QStringLiteral("Scan Again"), m_body);
        again->setObjectName(QStringLiteral("headbandScanAgain"));
        again->setIcon(shell::kitIcon(shell::KitIcon::refresh, shell::palette::text, 18));
        again->setIconSize(QSize(18, 18));
        again->setEnabled(!m_connecting);
        connect(again, &QPushButton::clicked, this, [this] { m_service.startBandScan(15000); });
        buttons->addWidget(again);
    }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), m_body);
    cancel->setObjectName(QStringLiteral("headbandCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    buttons->addWidget(cancel);
    // The row is wrapped in a widget because the clearing loop above removes widgets, not nested
    // layouts. setLayout moves the buttons under the holder, so they go with it.
    auto* holder = new QWidget(m_body);
    holder->setLayout(buttons);
    m_bodyLayout->addWidget(holder);
    // The new rows take their places now, not on the next turn of the loop.
    layout()->activate();
}

// Checks the position before runConnect() reads the list with at(). The returned task is dropped,
// which does not stop a QCoro coroutine: it runs on by itself.
void HeadbandScanDialog::connectTo(int index)
{
    if (m_connecting || index < 0 || index >= m_service.foundDevices().size()) {
        return;
    }
    runConnect(index);
}

QCoro::Task<> HeadbandScanDialog::runConnect(int index)
{
    // A copy, since the list may change while the connect is awaited and the name is needed
    // afterwards.
    const VelorinDevice device = m_service.foundDevices().at(index);
    // Both values are set before the rebuild, which reads them to draw the spinner and disable the
    // other buttons.
    m_connecting = true;
    m_connectingId = device.id;
    rebuildBody();
    QPointer<HeadbandScanDialog> self(this);
    // The service outlives the dialog; the connect goes on when the dialog is closed meanwhile.
    VelorinBandService* service = &m_service;
    const bool ok = co_await service->connectBand(device);
    // The dialog may have been deleted during the wait, so the pointer is tested before any member
    // is touched; a closed one has already given its result.
    if (!self || self->m_closed) {
        co_return;
    }
    if (ok) {
        closeWith(true);
        co_return;
    }
    // Reset before the rebuild, so that the cards get their Connect buttons back, enabled for
    // another try.
    m_connecting = false;
    m_connectingId.reset();
    rebuildBody();
    m_message->setText(QStringLiteral("Failed to connect to ") + device.name);
    m_message->show();
    // With the label as context, the call is dropped if the dialog is deleted within the four
    // seconds.
    QTimer::singleShot(4000, m_message, [message = QPointer<QLabel>(m_message)] {
        if (message) {
            message->hide();
        }
    });
}

// The flag is set first: it makes a second call do nothing and keeps rebuildBody() idle when
// stopping the scan signals a change. The overlay is told last, and its value becomes the answer
// of showHeadbandScanDialog().
void HeadbandScanDialog::closeWith(bool connected)
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    m_pulse.stop();
    if (m_service.isBandScanning()) {
        m_service.stopBandScan();
    }
    if (m_overlay) {
        m_overlay->close(connected);
    }
}

// The service is used by reference for as long as the dialog is open, so it must outlive the wait.
// Without a window to measure, a size of 1280 by 800 is assumed.
QCoro::Task<bool> showHeadbandScanDialog(QWidget* context, VelorinBandService& service)
{
    const QSize screen = context != nullptr && context->window() != nullptr ? context->window()->size() : QSize(1280, 800);
    shell::ModalOverlay* overlay = shell::openAppDialog(
        context, [&service, screen](shell::ModalOverlay* o) { return new HeadbandScanDialog(service, o, screen); }, false);
    if (overlay == nullptr) {
        co_return false;
    }
    const std::optional<QVariant> result = co_await overlay->result();
    // An overlay that ends without a value counts as not connected, the same as Cancel.
    co_return result && result->toBool();
}

} // namespace tarvex::biometrics

#include "moc_headband_scan_dialog.cpp"
