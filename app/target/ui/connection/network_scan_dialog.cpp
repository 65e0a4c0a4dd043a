/*
 * Runs the scan dialog: a header, a body with four exchangeable pages, and a footer, drawn from a
 * ScanDialogState that holds the scan's status, devices and defaults. User actions go to that
 * state, its changed signal leads to refresh(), and refresh() picks the page and has rebuildRows()
 * renew the list when its content differs. Picking a row or closing calls finish() on the state,
 * whose finished signal becomes closedWith. showNetworkScanDialog() turns that into the overlay's
 * result and resumes the caller with a device or nothing. The widgets must be built and the
 * signals connected before the state is opened.
 */
#include "target/ui/connection/network_scan_dialog.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "target/connection/connection_labels.h"
#include "target/ui/connection/connection_icon.h"
#include "target/ui/connection/connection_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace tarvex::target
{

namespace
{

const QColor kAccent(0x3F, 0xB9, 0x50);
const QColor kDialogBackground(0x14, 0x19, 0x22);

QString modeWordOf(const DiscoveredDevice& device)
{
    return networkModeLabel(device.mode);
}

} // namespace

// The status and searching pictures, following the pulse.
class ScanPicture : public QWidget
{
public:
    // ring and radarSearching move with the pulse, while check and radarIdle are still pictures.
    enum class Kind { ring, check, radarIdle, radarSearching };

    ScanPicture(Kind kind, int size, QWidget* parent)
        : QWidget(parent)
        , m_kind(kind)
    {
        setFixedSize(size, size);
        setAttribute(Qt::WA_TranslucentBackground, true);
    }

    void setKind(Kind kind)
    {
        m_kind = kind;
        update();
    }
    // The value is stored for the still pictures too, so a later setKind() to a moving one begins
    // in step with the running animation. Repainting is left out where the pulse does not show.
    void setPulse(double pulse)
    {
        m_pulse = pulse;
        if (m_kind == Kind::ring || m_kind == Kind::radarSearching) {
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QRectF box(rect());
        const QPointF c = box.center();
        const double r = box.width() / 2.0;
        switch (m_kind) {
        // With the header's size of 36 the radius is 18. Over a pulse from 0 to 1 the glow grows
        // from 12.6 to 18 and its opacity rises from 0.15 to 0.5, around a steady ring of radius
        // 9.9.
        case Kind::ring: {
            QColor glow = kAccent;
            glow.setAlphaF(0.15 + 0.35 * m_pulse);
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(c, r * (0.7 + 0.3 * m_pulse), r * (0.7 + 0.3 * m_pulse));
            p.setPen(QPen(kAccent, 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, r * 0.55, r * 0.55);
            break;
        }
        case Kind::check:
            paintConnectionIcon(p, ConnectionIcon::checkCircle, box.adjusted(2, 2, -2, -2), kAccent);
            break;
        case Kind::radarIdle:
            paintConnectionIcon(
                p, ConnectionIcon::radar, box.adjusted(2, 2, -2, -2), QColor(255, 255, 255, 180));
            break;
        // At size 96 the radius is 48: the outer circle runs from 38.4 to 48 and the inner one
        // from 28.8 to 48. The inner one fades from 0.8 to 0 on the way, so it has vanished when
        // the loop jumps back to its start. Taking 1 off each radius keeps the 2 wide pen, which
        // is centred on the path, inside the widget.
        case Kind::radarSearching: {
            const double outer = r * (0.8 + 0.2 * m_pulse);
            const double inner = r * (0.6 + 0.4 * m_pulse);
            QColor ring = kAccent;
            ring.setAlphaF(0.6);
            p.setPen(QPen(ring, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, outer - 1, outer - 1);
            ring.setAlphaF(std::max(0.0, 0.8 * (1.0 - m_pulse)));
            p.setPen(QPen(ring, 2));
            p.drawEllipse(c, inner - 1, inner - 1);
            paintConnectionIcon(p, ConnectionIcon::radar,
                QRectF(c.x() - r * 0.4, c.y() - r * 0.4, r * 0.8, r * 0.8), kAccent);
            break;
        }
        }
    }

private:
    Kind m_kind;
    double m_pulse = 0.0;
};

// ---- row ----

ScanDeviceRow::ScanDeviceRow(const DiscoveredDevice& device, bool isDefault, QWidget* parent)
    : QWidget(parent)
    , m_device(device)
    , m_default(isDefault)
    , m_star(new QToolButton(this))
{
    setObjectName(QStringLiteral("scanDeviceRow"));
    setCursor(Qt::PointingHandCursor);
    const QColor kind = networkModeQColor(device.mode);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);
    // The square has no layout, so its children are placed by hand: a 22 pixel icon in 36 pixels
    // leaves a margin of 7, and the 8 pixel dot at 27, 1 ends one pixel short of the right edge.
    auto* square = new QWidget(this);
    square->setFixedSize(36, 36);
    square->setAttribute(Qt::WA_StyledBackground, true);
    square->setStyleSheet(
        QStringLiteral("QWidget { background: %1; border-radius: 8px; }").arg(cssColour(kind, 50)));
    auto* icon = new ConnectionIconView(networkModeIcon(device.mode), kind, 22, square);
    icon->move(7, 7);
    auto* online = new QLabel(square);
    online->setFixedSize(8, 8);
    online->move(27, 1);
    // The dot needs a sheet of its own, because the square's QWidget rule also applies to its
    // children and would give the dot the tile's tint.
    online->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: 4px; }").arg(cssColour(kAccent)));
    row->addWidget(square);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    nameRow->addWidget(makeLabel(nameText(), this, Qt::white, 14, 600, QStringLiteral("scanDeviceName")));
    if (isDefault) {
        QLabel* tag = makeLabel(
            QStringLiteral("DEFAULT"), this, Qt::black, 9, 700, QStringLiteral("scanDeviceDefault"));
        tag->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: black; font-size: 9px; font-weight: 700; "
                           "border-radius: 3px; padding: 1px 4px; }")
                .arg(cssColour(connection_colours::amber)));
        nameRow->addWidget(tag);
    }
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    auto* second = new QHBoxLayout;
    second->setSpacing(6);
    auto* kindTag = new QWidget(this);
    kindTag->setObjectName(QStringLiteral("scanDeviceKind"));
    auto* kindLayout = new QHBoxLayout(kindTag);
    kindLayout->setContentsMargins(4, 1, 6, 1);
    kindLayout->setSpacing(3);
    kindLayout->addWidget(new ConnectionIconView(networkModeIcon(device.mode), kind, 12, kindTag));
    kindLayout->addWidget(makeLabel(modeWordOf(device), kindTag, kind, 10, 700));
    kindTag->setAttribute(Qt::WA_StyledBackground, true);
    // The id selector keeps the tint on the tag itself. A plain QWidget rule would also paint it
    // behind the icon and the label inside.
    kindTag->setStyleSheet(QStringLiteral("QWidget#scanDeviceKind { background: %1; border-radius: 4px; }")
                               .arg(cssColour(kind, 40)));
    second->addWidget(kindTag);
    // A device whose model is not known gets no model word, and the tag then stands alone on the
    // second line.
    if (device.model) {
        second->addWidget(makeLabel(targetModelWord(*device.model), this, connection_colours::textDim, 11,
            500, QStringLiteral("scanDeviceModel")));
    }
    second->addStretch(1);
    texts->addLayout(second);
    row->addLayout(texts, 1);

    m_star->setObjectName(QStringLiteral("scanDeviceStar"));
    m_star->setAutoRaise(true);
    m_star->setIconSize(QSize(20, 20));
    // The star is drawn once, from the default flag given at construction. A change of default
    // becomes visible when rebuildRows() replaces the row.
    m_star->setIcon(isDefault ? connectionIcon(ConnectionIcon::star, connection_colours::amber, 20)
                              : connectionIcon(ConnectionIcon::starOutline, QColor(255, 255, 255, 170), 20));
    m_star->setToolTip(isDefault ? QStringLiteral("Remove Default") : QStringLiteral("Set as Default"));
    // The row passes the press on and changes nothing itself. The button consumes its own left
    // clicks, so a tap on the star does not also reach mouseReleaseEvent() and pick the device.
    connect(m_star, &QToolButton::clicked, this, &ScanDeviceRow::starPressed);
    row->addWidget(m_star);
    row->addWidget(
        new ConnectionIconView(ConnectionIcon::arrowForward, QColor(255, 255, 255, 120), 18, this));
}

QString ScanDeviceRow::nameText() const
{
    return m_device.displayName();
}

// Draws an amber strip, 3 pixels wide and as high as the row, at the left edge of a default
// device.
void ScanDeviceRow::paintEvent(QPaintEvent*)
{
    if (!m_default) {
        return;
    }
    QPainter p(this);
    p.fillRect(QRect(0, 0, 3, height()), connection_colours::amber);
}

// A pick needs the left button to be released inside the row. Qt sends the release to the widget
// that took the press, even when the pointer has left it, so the position check lets the user drag
// away to cancel.
void ScanDeviceRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT picked();
    }
}

// ---- dialog ----

NetworkScanDialog::NetworkScanDialog(NetworkScan& scan, SavedDeviceRepo& savedDevices, bool recoveryMode,
    std::optional<QString> message, ConnectionHandler* link, ScanDialogTiming timing, QWidget* parent)
    : QWidget(parent)
    , m_state(new ScanDialogState(scan, savedDevices, recoveryMode, std::move(message), link, timing, this))
    , m_pulse(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("networkScanDialog"));
    // A QWidget subclass does not paint a style sheet background without this attribute, and the
    // dialog would lose its dark face and rounded corners.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#networkScanDialog { background: %1; border-radius: 20px; }")
                      .arg(cssColour(kDialogBackground)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("scanDialogHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 14, 8, 10);
    m_headerPicture = new ScanPicture(ScanPicture::Kind::radarIdle, 36, header);
    headerRow->addWidget(m_headerPicture);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title = makeLabel(
        QStringLiteral("Network Scan"), header, Qt::white, 17, 700, QStringLiteral("scanDialogTitle"));
    m_statusLine = makeLabel(
        QString(), header, connection_colours::textDim, 12, 400, QStringLiteral("scanDialogStatus"));
    titles->addWidget(m_title);
    titles->addWidget(m_statusLine);
    headerRow->addLayout(titles, 1);
    m_close = new QToolButton(header);
    m_close->setObjectName(QStringLiteral("scanDialogClose"));
    m_close->setAutoRaise(true);
    m_close->setIcon(connectionIcon(ConnectionIcon::close, QColor(255, 255, 255, 200), 20));
    // Closing goes through the state and not straight to the overlay, so a close and a pick leave
    // by the same finished signal.
    connect(m_close, &QToolButton::clicked, this, [this] { m_state->finish(std::nullopt); });
    headerRow->addWidget(m_close, 0, Qt::AlignTop);
    layout->addWidget(header);

    // "Reconnected!" banner, drawn over the header.
    m_banner = new QWidget(this);
    m_banner->setObjectName(QStringLiteral("scanDialogReconnected"));
    m_banner->setAttribute(Qt::WA_StyledBackground, true);
    m_banner->setStyleSheet(
        QStringLiteral("QWidget#scanDialogReconnected { background: %1; border-top-left-radius: 20px; "
                       "border-top-right-radius: 20px; }")
            .arg(cssColour(connection_colours::green)));
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->addStretch(1);
    bannerRow->addWidget(new ConnectionIconView(ConnectionIcon::check, Qt::white, 20, m_banner));
    bannerRow->addWidget(makeLabel(QStringLiteral("Reconnected!"), m_banner, Qt::white, 15, 700));
    bannerRow->addStretch(1);
    // The banner is in no layout, as it has to cover the header. Its place and width therefore
    // come from refresh() and resizeEvent(), which must agree on its height of 64.
    m_banner->hide();

    // Message strip.
    m_message = new QWidget(this);
    m_message->setObjectName(QStringLiteral("scanDialogMessage"));
    m_message->setAttribute(Qt::WA_StyledBackground, true);
    m_message->setStyleSheet(
        QStringLiteral("QWidget#scanDialogMessage { background: %1; border-radius: 8px; }")
            .arg(cssColour(connection_colours::orange, 40)));
    auto* messageRow = new QHBoxLayout(m_message);
    messageRow->addWidget(
        new ConnectionIconView(ConnectionIcon::info, connection_colours::orange, 18, m_message));
    // The text is read once, here. Later refreshes just show or hide the strip, so a message that
    // changed afterwards would not appear.
    QLabel* messageText
        = makeLabel(m_state->message().value_or(QString()), m_message, connection_colours::orange, 12);
    messageText->setWordWrap(true);
    messageRow->addWidget(messageText, 1);
    auto* messageHolder = new QVBoxLayout;
    messageHolder->setContentsMargins(16, 0, 16, 8);
    messageHolder->addWidget(m_message);
    layout->addLayout(messageHolder);

    // Body.
    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("scanDialogBody"));
    // The three builders also set m_radar, m_failureText and m_quickFix, and buildEmpty() reads
    // the state. They must run after m_state exists and before the pulse handler and refresh() use
    // those pointers.
    m_searching = buildSearching();
    m_failure = buildFailure();
    m_empty = buildEmpty();
    m_listArea = new QScrollArea(this);
    m_listArea->setObjectName(QStringLiteral("scanDialogList"));
    m_listArea->setFrameShape(QFrame::NoFrame);
    m_listArea->setWidgetResizable(true);
    m_list = new QWidget(m_listArea);
    m_list->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // This stretch stays the last item for the dialog's whole life and keeps a short list at the
    // top. rebuildRows() inserts in front of it and relies on it being there.
    m_listLayout->addStretch(1);
    // The layout has to be in place before this call, since QScrollArea does not show a widget
    // whose layout is added later.
    m_listArea->setWidget(m_list);
    // The filter lets eventFilter() notice presses on the list and on the viewport around it. The
    // rows get the same filter when they are made.
    m_list->installEventFilter(this);
    m_listArea->viewport()->installEventFilter(this);
    m_body->addWidget(m_searching);
    m_body->addWidget(m_failure);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_listArea);
    layout->addWidget(m_body, 1);

    // Footer.
    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("scanDialogFooter"));
    auto* footer = new QVBoxLayout(m_footer);
    footer->setContentsMargins(12, 8, 12, 12);
    m_scanningFooter = new QWidget(m_footer);
    auto* scanningRow = new QHBoxLayout(m_scanningFooter);
    scanningRow->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(m_scanningFooter);
    // An equal minimum and maximum of 0 turns the bar into a busy indicator, which suits a scan
    // with no known length.
    spinner->setRange(0, 0);
    spinner->setFixedSize(40, 4);
    spinner->setTextVisible(false);
    scanningRow->addWidget(spinner);
    scanningRow->addWidget(
        makeLabel(QStringLiteral("Scanning..."), m_scanningFooter, connection_colours::textDim, 12));
    scanningRow->addStretch(1);
    QPushButton* stop = makeTextButton(
        QStringLiteral("Stop"), m_scanningFooter, connection_colours::red, QStringLiteral("scanDialogStop"));
    connect(stop, &QPushButton::clicked, this, [this] { m_state->stopScan(); });
    scanningRow->addWidget(stop);
    m_idleFooter = new QWidget(m_footer);
    auto* idleRow = new QHBoxLayout(m_idleFooter);
    idleRow->setContentsMargins(0, 0, 0, 0);
    QPushButton* rescan
        = makeTextButton(QStringLiteral("Rescan"), m_idleFooter, kAccent, QStringLiteral("scanDialogRescan"));
    rescan->setIcon(connectionIcon(ConnectionIcon::refresh, kAccent, 18));
    connect(rescan, &QPushButton::clicked, this, [this] { m_state->rescan(); });
    idleRow->addWidget(rescan);
    idleRow->addStretch(1);
    QPushButton* close = makeTextButton(QStringLiteral("Close"), m_idleFooter, connection_colours::textDim,
        QStringLiteral("scanDialogCloseButton"));
    connect(close, &QPushButton::clicked, this, [this] { m_state->finish(std::nullopt); });
    idleRow->addWidget(close);
    footer->addWidget(m_scanningFooter);
    footer->addWidget(m_idleFooter);
    layout->addWidget(m_footer);

    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(1.0);
    m_pulse->setDuration(1500);
    // The pulse repeats without end, one round in 1.5 seconds, until the finished handler stops
    // it.
    m_pulse->setLoopCount(-1);
    // Both pictures share this one animation and so move in step. Each decides in setPulse()
    // whether the new value calls for a repaint.
    connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_headerPicture->setPulse(value.toDouble());
        m_radar->setPulse(value.toDouble());
    });
    m_pulse->start();

    // The signals are connected before open(), so nothing the state emits while opening is missed.
    connect(m_state, &ScanDialogState::changed, this, &NetworkScanDialog::refresh);
    connect(m_state, &ScanDialogState::notice, this,
        [this](const QString& text, NoticeKind kind) { showNotice(this, text, kind); });
    // The device, or an empty optional for a plain close, is passed on unchanged. The dialog does
    // not delete itself here; what happens next is up to the receiver of closedWith.
    connect(m_state, &ScanDialogState::finished, this, [this](std::optional<DiscoveredDevice> device) {
        m_pulse->stop();
        Q_EMIT closedWith(std::move(device));
    });
    m_state->open();
    // Brings the widgets in line with the state once, whether or not open() has signalled a
    // change.
    refresh();
}

QWidget* NetworkScanDialog::buildSearching()
{
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("scanDialogSearching"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, 24, 16, 24);
    m_radar = new ScanPicture(ScanPicture::Kind::radarSearching, 96, view);
    layout->addWidget(m_radar, 0, Qt::AlignHCenter);
    QLabel* title = makeLabel(QStringLiteral("Scanning network..."), view, Qt::white, 15, 600);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    QLabel* hint
        = makeLabel(QStringLiteral("Looking for Tarvex devices"), view, connection_colours::textDim, 12);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);
    return view;
}

QWidget* NetworkScanDialog::buildFailure()
{
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("scanDialogFailure"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->addWidget(new ConnectionIconView(ConnectionIcon::error, connection_colours::red, 48, view), 0,
        Qt::AlignHCenter);
    QLabel* title = makeLabel(QStringLiteral("Scan Failed"), view, Qt::white, 15, 700);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    // Left empty here, because refresh() writes the state's last error into it each time before it
    // shows this page.
    m_failureText
        = makeLabel(QString(), view, connection_colours::textDim, 12, 400, QStringLiteral("scanDialogError"));
    m_failureText->setAlignment(Qt::AlignCenter);
    m_failureText->setWordWrap(true);
    layout->addWidget(m_failureText);
    QPushButton* retry
        = makeTextButton(QStringLiteral("Retry"), view, kAccent, QStringLiteral("scanDialogRetry"));
    retry->setIcon(connectionIcon(ConnectionIcon::refresh, kAccent, 18));
    retry->setStyleSheet(retry->styleSheet()
        + QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; }")
              .arg(cssColour(kAccent)));
    // Retry takes the same path as Rescan in the footer, so both start over in the same way.
    connect(retry, &QPushButton::clicked, this, [this] { m_state->rescan(); });
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    return view;
}

QWidget* NetworkScanDialog::buildEmpty()
{
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("scanDialogEmpty"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, 20, 16, 20);
    layout->addWidget(new ConnectionIconView(ConnectionIcon::devices, connection_colours::textDim, 44, view),
        0, Qt::AlignHCenter);
    QLabel* title = makeLabel(QStringLiteral("No Devices Found"), view, Qt::white, 15, 700);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    QLabel* hint
        = makeLabel(QStringLiteral("Make sure your device is powered on and connected to the same network"),
            view, connection_colours::textDim, 12);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_quickFix = new QWidget(view);
    m_quickFix->setObjectName(QStringLiteral("scanDialogQuickFix"));
    m_quickFix->setAttribute(Qt::WA_StyledBackground, true);
    m_quickFix->setStyleSheet(
        QStringLiteral("QWidget#scanDialogQuickFix { background: %1; border-radius: 8px; }")
            .arg(cssColour(Qt::white, 15)));
    auto* steps = new QVBoxLayout(m_quickFix);
    steps->addWidget(makeLabel(QStringLiteral("Quick Fix Steps:"), m_quickFix, Qt::white, 12, 700));
    for (const QString& step :
        { QStringLiteral("1. Check target WiFi connection"), QStringLiteral("2. Restart WiFi on your device"),
            QStringLiteral("3. Restart target hardware") }) {
        steps->addWidget(makeLabel(step, m_quickFix, connection_colours::textDim, 12));
    }
    layout->addWidget(m_quickFix);
    // Decided once, at construction, since the steps are meant for recovery mode. showsQuickFix()
    // applies the same condition and also asks that this page be the current one.
    m_quickFix->setVisible(m_state->recoveryMode());
    return view;
}

QString NetworkScanDialog::statusLineText() const
{
    return m_statusLine->text();
}

// Reads the page that is really on top instead of working it out from the status again, so it
// cannot drift from the choice made in refresh(). Whatever is not one of the first three pages
// counts as the list.
QString NetworkScanDialog::bodyKind() const
{
    QWidget* current = m_body->currentWidget();
    if (current == m_searching) {
        return QStringLiteral("searching");
    }
    if (current == m_failure) {
        return QStringLiteral("failure");
    }
    if (current == m_empty) {
        return QStringLiteral("empty");
    }
    return QStringLiteral("list");
}

bool NetworkScanDialog::showsQuickFix() const
{
    return bodyKind() == QLatin1String("empty") && m_state->recoveryMode();
}

bool NetworkScanDialog::showsBanner() const
{
    return m_state->showReconnected();
}

// The strip gives way to the banner once the link is back. It is the presence of a message that
// counts, not its text, so a message that is set but empty still shows the strip.
bool NetworkScanDialog::showsMessage() const
{
    return m_state->recoveryMode() && m_state->message() && !m_state->showReconnected();
}

void NetworkScanDialog::refresh()
{
    // Once the state has finished, the dialog keeps its last look while it is being closed, and
    // late changes no longer touch the widgets.
    if (m_state->isFinished()) {
        return;
    }
    const ScanStatus status = m_state->status();
    const QList<DiscoveredDevice> devices = m_state->devices();
    m_statusLine->setText(ScanDialogState::statusLine(status, static_cast<int>(devices.size())));
    switch (status) {
    case ScanStatus::scanning:
        m_headerPicture->setKind(ScanPicture::Kind::ring);
        break;
    case ScanStatus::completed:
        m_headerPicture->setKind(ScanPicture::Kind::check);
        break;
    case ScanStatus::idle:
    case ScanStatus::error:
        m_headerPicture->setKind(ScanPicture::Kind::radarIdle);
        break;
    }
    m_message->setVisible(showsMessage());
    // The order of the tests decides the page. A scan with 0 devices shows the searching page and
    // moves to the list with the first device found, while the scan goes on. An error shows the
    // failure page even if devices were found. Completed with 0 devices gives the empty page. The
    // rest falls to the list, which includes idle, with or without devices.
    if (status == ScanStatus::scanning && devices.isEmpty()) {
        m_body->setCurrentWidget(m_searching);
    } else if (status == ScanStatus::error) {
        m_failureText->setText(m_state->lastError().value_or(QStringLiteral("Unknown error occurred")));
        m_body->setCurrentWidget(m_failure);
    } else if (status == ScanStatus::completed && devices.isEmpty()) {
        m_body->setCurrentWidget(m_empty);
    } else {
        m_body->setCurrentWidget(m_listArea);
    }
    // Runs whichever page is on top, so the list is already up to date when it is next shown.
    rebuildRows();
    m_scanningFooter->setVisible(status == ScanStatus::scanning);
    m_idleFooter->setVisible(status != ScanStatus::scanning);
    m_banner->setVisible(m_state->showReconnected());
    if (m_banner->isVisible()) {
        // Follows the dialog's current width, and is raised so that no sibling covers it.
        m_banner->setGeometry(0, 0, width(), 64);
        m_banner->raise();
    }
}

void NetworkScanDialog::rebuildRows()
{
    const QList<DiscoveredDevice> devices = m_state->devices();
    // Each device is reduced to a string of what its row displays. Key K, name Lane 4, mode value
    // 1 and no model give K|Lane 4|1| with nothing after the last bar. Anything new that a row
    // displays must be added here, or a change in it will not redraw the row.
    QStringList keys;
    for (const DiscoveredDevice& device : devices) {
        keys.append(device.key() + QLatin1Char('|') + device.displayName() + QLatin1Char('|')
            + QString::number(static_cast<int>(device.mode)) + QLatin1Char('|')
            + (device.model ? QString::number(static_cast<int>(*device.model)) : QString()));
    }
    const QSet<QString> defaults = m_state->defaultAddresses();
    // Refreshes that alter nothing in the list stop here. Replacing the rows regardless would
    // destroy one that the user is just pressing, and its release would be lost. The order of the
    // devices counts, while the defaults are compared as a set.
    if (keys == m_shownKeys && defaults == m_shownDefaults) {
        return;
    }
    m_shownKeys = keys;
    m_shownDefaults = defaults;
    // Emptied before the widgets go, so that m_rows holds no pointer to a row that is waiting for
    // deletion.
    m_rows.clear();
    // Takes items from the front until just the closing stretch is left.
    while (m_listLayout->count() > 1) {
        QLayoutItem* item = m_listLayout->takeAt(0);
        if (QWidget* widget = item->widget()) {
            // A rebuild can start from a click inside one of these rows, such as the star changing
            // the default. Deleting the row at once would destroy the sender in the middle of its
            // signal, so it is hidden now and deleted when control is back in the event loop.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the item over to the caller. Deleting it frees the layout entry and not
        // the widget, which is dealt with above.
        delete item;
    }
    int index = 0;
    for (const DiscoveredDevice& device : devices) {
        // A line goes before each row but the first, so 3 devices give 3 rows and 2 lines,
        // followed by the stretch.
        if (index > 0) {
            auto* line = new QWidget(m_list);
            line->setFixedHeight(1);
            line->setAttribute(Qt::WA_StyledBackground, true);
            line->setStyleSheet(QStringLiteral("QWidget { background: rgba(255, 255, 255, 20); }"));
            m_listLayout->insertWidget(m_listLayout->count() - 1, line);
        }
        auto* row = new ScanDeviceRow(device, m_state->isDefault(device), m_list);
        row->installEventFilter(this);
        // The handlers hold their own copy of the device, so they depend neither on the local list
        // nor on what the state's list holds by the time of the click.
        connect(row, &ScanDeviceRow::picked, this, [this, device] { m_state->finish(device); });
        connect(row, &ScanDeviceRow::starPressed, this, [this, device] { m_state->toggleDefault(device); });
        // The index before the last item is the place in front of the stretch: 0 for an empty
        // list, and after that the end of what has been added.
        m_listLayout->insertWidget(m_listLayout->count() - 1, row);
        m_rows.append(row);
        ++index;
    }
}

// Sizes the dialog from the window, with 600 on the shorter side as the border between two sets of
// limits. A 1280 by 800 window gives a width of 640, cut to 480, and a maximum height of 600. A
// 700 by 310 window gives 385, cut to 380, and 263.
void NetworkScanDialog::fitTo(const QSize& window)
{
    const int shorter = std::min(window.width(), window.height());
    int width = 0;
    int maxHeight = 0;
    if (shorter >= 600) {
        width = std::clamp(window.width() / 2, 300, 480);
        maxHeight = std::clamp(window.height() * 3 / 4, 300, 700);
    } else {
        width = std::clamp(static_cast<int>(window.width() * 0.55), 260, 380);
        maxHeight = std::clamp(static_cast<int>(window.height() * 0.85), 200, 400);
    }
    setFixedWidth(width);
    setMaximumHeight(maxHeight);
    // Bounded by the maximum, so the two never cross: 360 in the first example above, but 263 in
    // the second.
    setMinimumHeight(std::min(maxHeight, 360));
}

void NetworkScanDialog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Hiding and showing the dialog again must not repeat the first-frame step. The zero timer
    // puts it off until the event loop runs again, after this show event has been handled, and
    // drops it if the dialog is destroyed before that.
    if (!m_firstFrameSeen) {
        m_firstFrameSeen = true;
        QTimer::singleShot(0, this, [this] { m_state->afterFirstFrame(); });
    }
}

void NetworkScanDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_banner->isVisible()) {
        m_banner->setGeometry(0, 0, width(), 64);
    }
}

// Tells the state that the user has touched the list. An ignored press climbs from row to list to
// viewport, so a single press may call touchList() more than once. The event is not consumed, so
// the row still gets its click.
bool NetworkScanDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        m_state->touchList();
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<std::optional<DiscoveredDevice>> showNetworkScanDialog(QWidget* context, NetworkScan& scan,
    SavedDeviceRepo& savedDevices, bool recoveryMode, std::optional<QString> message, ConnectionHandler* link,
    ScanDialogTiming timing)
{
    // The scan and the repository belong to the caller, and the guards let the builder notice if
    // either has been destroyed before it runs. The dialog is then not built and the builder
    // returns no content.
    QPointer<NetworkScan> scanGuard(&scan);
    QPointer<SavedDeviceRepo> repoGuard(&savedDevices);
    // Capturing by reference works because the parameters and guards live in the coroutine's
    // frame, which stays alive while it waits here.
    const std::optional<QVariant> result = co_await shell::showAppDialog(
        context, [&](shell::ModalOverlay* overlay) -> QWidget* {
            if (!scanGuard || !repoGuard) {
                return nullptr;
            }
            auto* dialog = new NetworkScanDialog(*scanGuard, *repoGuard, recoveryMode, message, link, timing);
            // Without a context or its window there is no size to measure against, and the dialog
            // keeps the limits that its layout gives it.
            if (context != nullptr && context->window() != nullptr) {
                dialog->fitTo(context->window()->size());
            }
            QPointer<shell::ModalOverlay> guard(overlay);
            QObject::connect(dialog, &NetworkScanDialog::closedWith, overlay,
                [guard](std::optional<DiscoveredDevice> device) {
                    if (!guard) {
                        return;
                    }
                    // A picked device closes the overlay with a value, while a plain close
                    // dismisses it without one. This is how the result below tells the two apart.
                    if (device) {
                        guard->close(QVariant::fromValue(*device));
                    } else {
                        guard->dismiss();
                    }
                });
            return dialog;
        });
    // Covers a dismissed dialog as well as a result that does not hold a device, so the caller
    // sees either a real device or nothing.
    if (!result || !result->canConvert<DiscoveredDevice>()) {
        co_return std::nullopt;
    }
    co_return result->value<DiscoveredDevice>();
}

} // namespace tarvex::target

#include "moc_network_scan_dialog.cpp"
