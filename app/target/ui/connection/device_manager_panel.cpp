#include "target/ui/connection/device_manager_panel.h"

#include "shell/ui/readable_text.h"

#include "shell/ui/app_dialog.h"
#include "shell/ui/modal_overlay.h"
#include "target/connection/connection_labels.h"
#include "target/discovered_device.h"
#include "target/ui/connection/anchored_panel.h"
#include "target/ui/connection/connection_style.h"
#include "target/ui/connection/saved_device_card.h"
#include "target/ui/connection/target_wifi_section.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::target
{

namespace
{

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("QFrame { background: rgba(255, 255, 255, 25); border: none; }"));
    return line;
}

// A row that reacts to a release inside it.
class TapRow : public QWidget
{
public:
    TapRow(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground, true);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
            m_onTap();
        }
    }

private:
    std::function<void()> m_onTap;
};

QWidget* iconRow(QWidget* parent, ConnectionIcon icon, const QColor& colour, const QString& title,
    const QString& subtitle, std::function<void()> onTap, const QString& objectName)
{
    auto* row = new TapRow(std::move(onTap), parent);
    row->setObjectName(objectName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(new ConnectionIconView(icon, colour, 22, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(makeLabel(
        title, row, colour == connection_colours::text ? connection_colours::text : colour, 13, 600));
    if (!subtitle.isEmpty()) {
        texts->addWidget(makeLabel(subtitle, row, connection_colours::textDim, 11));
    }
    layout->addLayout(texts, 1);
    layout->addWidget(
        new ConnectionIconView(ConnectionIcon::chevronRight, connection_colours::textDim, 18, row));
    return row;
}

NetworkMode linkMode(const DeviceManagerLink& link)
{
    return link.info ? networkModeForIp(link.info->connectionIp) : NetworkMode::direct;
}

} // namespace

DeviceManagerPanel::DeviceManagerPanel(NetworkScan& scan, SavedDeviceRepo& savedDevices,
    DeviceManagerLink link, DeviceManagerActions actions, QWidget* parent)
    : QWidget(parent)
    , m_state(new DeviceManagerState(scan, savedDevices, std::move(link), this))
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("deviceManagerPanel"));
    setAttribute(Qt::WA_StyledBackground, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    buildHeader();
    layout->addWidget(m_header);
    layout->addWidget(divider(this));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("deviceManagerBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_body = new QWidget(m_scroll);
    m_body->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(6, 6, 6, 6);
    m_bodyLayout->setSpacing(4);
    const DeviceManagerLink& current = m_state->link();
    m_top = current.connected ? connectedCard() : accessPointRow();
    m_bodyLayout->addWidget(m_top);
    if (!current.connected) {
        m_bodyLayout->addWidget(divider(m_body));
    }
    m_wifi = new TargetWifiSection(current.info, current.connected,
        current.connected ? m_actions.sendCommand : TargetWifiSection::CommandSender(), m_body);
    connect(m_wifi, &TargetWifiSection::sent, this, &DeviceManagerPanel::closePanel);
    m_bodyLayout->addWidget(m_wifi);
    m_devices = new QWidget(m_body);
    m_devicesLayout = new QVBoxLayout(m_devices);
    m_devicesLayout->setContentsMargins(0, 0, 0, 0);
    m_devicesLayout->setSpacing(2);
    m_bodyLayout->addWidget(m_devices);
    m_bodyLayout->addWidget(scanRow());
    m_bodyLayout->addStretch(1);
    m_scroll->setWidget(m_body);
    layout->addWidget(m_scroll, 1);

    connect(m_state, &DeviceManagerState::changed, this, &DeviceManagerPanel::rebuildBody);
    connect(m_state, &DeviceManagerState::notice, this,
        [this](const QString& text, NoticeKind kind) { showNotice(this, text, kind); });
    rebuildBody();
    m_state->open();
}

DeviceManagerPanel::~DeviceManagerPanel()
{
    m_state->close();
}

void DeviceManagerPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(connection_colours::darkSurface);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void DeviceManagerPanel::closePanel()
{
    m_state->close();
    Q_EMIT closeRequested();
}

void DeviceManagerPanel::buildHeader()
{
    const DeviceManagerLink& link = m_state->link();
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("deviceManagerHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground, true);
    const QColor tint = link.connected ? networkModeQColor(linkMode(link)) : connection_colours::red;
    m_header->setStyleSheet(
        QStringLiteral("QWidget#deviceManagerHeader { background: %1; border-top-left-radius: 12px; "
                       "border-top-right-radius: 12px; }")
            .arg(cssColour(tint, 40)));
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(12, 10, 8, 10);
    auto* dot = new QLabel(m_header);
    dot->setFixedSize(10, 10);
    dot->setStyleSheet(
        QStringLiteral("QLabel { background: %1; border-radius: 5px; }")
            .arg(cssColour(link.connected ? connection_colours::green : connection_colours::red)));
    row->addWidget(dot);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(makeLabel(link.connected ? QStringLiteral("Connected") : QStringLiteral("Not Connected"),
        m_header, connection_colours::text, 14, 700, QStringLiteral("deviceManagerTitle")));
    if (link.connected && link.info) {
        texts->addWidget(makeLabel(link.info->name.value_or(QStringLiteral("Unknown")) + QStringLiteral(" - ")
                + networkModeLabel(linkMode(link)),
            m_header, connection_colours::textDim, 11, 400, QStringLiteral("deviceManagerSubtitle")));
    }
    row->addLayout(texts, 1);
    if (link.connected) {
        auto* disconnect = makeTextButton(QStringLiteral("Disconnect"), m_header, connection_colours::red,
            QStringLiteral("deviceManagerDisconnect"));
        connect(disconnect, &QPushButton::clicked, this, [this] {
            auto action = m_actions.disconnect;
            closePanel();
            if (action) {
                action();
            }
        });
        row->addWidget(disconnect);
    }
}

QWidget* DeviceManagerPanel::connectedCard()
{
    const DeviceManagerLink& link = m_state->link();
    const NetworkMode mode = linkMode(link);
    const QColor colour = networkModeQColor(mode);
    auto* card = new QWidget(m_body);
    card->setObjectName(QStringLiteral("deviceManagerConnectedCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(
        QStringLiteral("QWidget#deviceManagerConnectedCard { background: %1; border: 1px solid %2; "
                       "border-radius: 10px; }")
            .arg(cssColour(connection_colours::green, 30), cssColour(connection_colours::green, 160)));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(10, 8, 10, 8);
    row->addWidget(new ConnectionIconView(networkModeIcon(mode), colour, 24, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    const QString title = link.info && link.info->name ? *link.info->name : targetAddressLabel(link.address);
    texts->addWidget(
        makeLabel(title, card, connection_colours::text, 14, 700, QStringLiteral("connectedCardTitle")));
    texts->addWidget(
        makeLabel(networkModeLabel(mode) + QStringLiteral(" - ") + targetAddressLabel(link.address), card,
            connection_colours::textDim, 11, 400, QStringLiteral("connectedCardSubtitle")));
    if (link.info) {
        if (const std::optional<QString> notice = giftNoticeOf(*link.info)) {
            QLabel* gift = makeLabel(
                *notice, card, connection_colours::amber, 10, 600, QStringLiteral("connectedCardGift"));
            gift->setStyleSheet(gift->styleSheet()
                + QStringLiteral("QLabel { border: 1px solid %1; border-radius: 4px; padding: 1px 4px; }")
                      .arg(cssColour(connection_colours::amber)));
            texts->addWidget(gift, 0, Qt::AlignLeft);
        }
    }
    row->addLayout(texts, 1);
    QLabel* badge
        = makeLabel(networkModeLabel(mode), card, Qt::white, 11, 700, QStringLiteral("connectedCardBadge"));
    badge->setStyleSheet(
        // The least darkened white that reads on the mode's colour: on the LAN's violet neither white
        // nor the theme's dark words reach 4.5 : 1.
        QStringLiteral("QLabel { background: %1; color: %2; font-weight: 700; font-size: 11px; "
                       "border-radius: 6px; padding: 2px 8px; }")
            .arg(cssColour(colour), shell::readableInkOn(Qt::white, colour).name()));
    row->addWidget(badge);
    return card;
}

QWidget* DeviceManagerPanel::accessPointRow()
{
    return iconRow(
        m_body, ConnectionIcon::accessPoint, connection_colours::orange,
        QStringLiteral("Direct Connect (AP)"), QString::fromLatin1(kDirectApAddress),
        [this] {
            auto action = m_actions.connect;
            closePanel();
            if (action) {
                action(QString::fromLatin1(kDirectApAddress), kDirectApPort);
            }
        },
        QStringLiteral("deviceManagerAccessPoint"));
}

QWidget* DeviceManagerPanel::scanRow()
{
    return iconRow(
        m_body, ConnectionIcon::radar, connection_colours::text, QStringLiteral("Scan Network"), QString(),
        [this] {
            auto action = m_actions.scan;
            closePanel();
            if (action) {
                action();
            }
        },
        QStringLiteral("deviceManagerScan"));
}

QList<SavedDeviceCard*> DeviceManagerPanel::cards() const
{
    return m_cards;
}

QStringList DeviceManagerPanel::sectionTitles() const
{
    return m_sectionTitles;
}

bool DeviceManagerPanel::showsEmptyMessage() const
{
    return m_emptyShown;
}

bool DeviceManagerPanel::showsSpinner() const
{
    return m_spinnerShown;
}

void DeviceManagerPanel::addSection(const QString& title, const QList<SavedDevice>& devices,
    const QColor& colour, ConnectionIcon icon, bool gap)
{
    if (devices.isEmpty()) {
        return;
    }
    m_sectionTitles.append(title);
    auto* header = new QWidget(m_devices);
    header->setObjectName(QStringLiteral("deviceSectionHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(10, 6, 10, 2);
    row->addWidget(new ConnectionIconView(icon, colour, 14, header));
    row->addWidget(makeLabel(title, header, colour, 11, 700), 1);
    m_devicesLayout->addWidget(header);
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    for (const SavedDevice& device : devices) {
        auto* card = new SavedDeviceCard(
            device, m_state->isConnectedHere(device), m_state->isLive(device), now, m_devices);
        connect(card, &SavedDeviceCard::tapped, this, [this, device] {
            auto action = m_actions.connect;
            closePanel();
            if (action) {
                action(device.ip, device.port);
            }
        });
        connect(card, &SavedDeviceCard::starPressed, this,
            [this, device] { m_state->toggleFavorite(device.id); });
        connect(card, &SavedDeviceCard::longPressed, this, [this, device] { openDeviceMenu(device); });
        m_cards.append(card);
        m_devicesLayout->addWidget(card);
    }
    if (gap) {
        m_devicesLayout->addSpacing(6);
    }
}

void DeviceManagerPanel::rebuildBody()
{
    while (QLayoutItem* item = m_devicesLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_cards.clear();
    m_sectionTitles.clear();
    m_emptyShown = false;
    m_spinnerShown = false;
    if (m_state->isLoading()) {
        auto* spinner = new QProgressBar(m_devices);
        spinner->setObjectName(QStringLiteral("deviceManagerSpinner"));
        spinner->setRange(0, 0);
        spinner->setMaximumHeight(4);
        spinner->setTextVisible(false);
        m_devicesLayout->addWidget(spinner);
        m_spinnerShown = true;
        return;
    }
    if (m_state->isEmpty()) {
        QLabel* empty = makeLabel(QStringLiteral("No live devices found\nScan network to discover devices"),
            m_devices, connection_colours::textDim, 12, 400, QStringLiteral("deviceManagerEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        m_devicesLayout->addWidget(empty);
        m_emptyShown = true;
        return;
    }
    addSection(QStringLiteral("Favorites"), m_state->favorites(), connection_colours::amber,
        ConnectionIcon::star, true);
    addSection(QStringLiteral("Recent"), m_state->recent(), connection_colours::textDim,
        ConnectionIcon::history, true);
    addSection(QStringLiteral("Discovered"), m_state->discovered(), connection_colours::cyan,
        ConnectionIcon::radar, false);
}

QCoro::Task<> DeviceManagerPanel::openDeviceMenu(SavedDevice device)
{
    QPointer<DeviceManagerPanel> self(this);
    QPointer<shell::ModalOverlay> overlay
        = new shell::ModalOverlay(this, shell::ModalOverlay::Kind::bottomSheet);
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("deviceMenuSheet"));
    sheet->setAttribute(Qt::WA_StyledBackground, true);
    sheet->setStyleSheet(
        QStringLiteral("QWidget#deviceMenuSheet { background: %1; border-top-left-radius: 16px; "
                       "border-top-right-radius: 16px; }")
            .arg(cssColour(connection_colours::darkSurface)));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* header = new QHBoxLayout;
    header->addWidget(
        new ConnectionIconView(networkModeIcon(device.mode), networkModeQColor(device.mode), 24, sheet));
    auto* texts = new QVBoxLayout;
    texts->addWidget(
        makeLabel(device.name, sheet, connection_colours::text, 15, 700, QStringLiteral("deviceMenuName")));
    texts->addWidget(makeLabel(maskIpAddresses(device.ip), sheet, connection_colours::textDim, 12, 400,
        QStringLiteral("deviceMenuAddress")));
    header->addLayout(texts, 1);
    if (device.isDefault) {
        QLabel* badge = makeLabel(
            QStringLiteral("DEFAULT"), sheet, Qt::black, 10, 700, QStringLiteral("deviceMenuDefault"));
        badge->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: black; font-size: 10px; font-weight: 700; "
                           "border-radius: 4px; padding: 2px 6px; }")
                .arg(cssColour(connection_colours::amber)));
        header->addWidget(badge);
    }
    layout->addLayout(header);
    layout->addWidget(divider(sheet));
    QPointer<shell::ModalOverlay> guard(overlay);
    layout->addWidget(iconRow(
        sheet, device.isDefault ? ConnectionIcon::star : ConnectionIcon::starOutline,
        device.isDefault ? connection_colours::amber : connection_colours::text,
        device.isDefault ? QStringLiteral("Remove as Default") : QStringLiteral("Set as Default"),
        device.isDefault ? QStringLiteral("Remove from auto-connect list")
                         : QStringLiteral("Add to auto-connect list (multiple allowed)"),
        [guard] {
            if (guard) {
                guard->close(QStringLiteral("default"));
            }
        },
        QStringLiteral("deviceMenuToggleDefault")));
    layout->addWidget(iconRow(
        sheet, ConnectionIcon::remove, connection_colours::red, QStringLiteral("Delete Device"),
        QStringLiteral("Remove from saved devices"),
        [guard] {
            if (guard) {
                guard->close(QStringLiteral("delete"));
            }
        },
        QStringLiteral("deviceMenuDelete")));
    overlay->setContent(sheet);
    overlay->open();
    const std::optional<QVariant> choice = co_await overlay->result();
    if (!self || !choice) {
        co_return;
    }
    if (choice->toString() == QLatin1String("default")) {
        co_await m_state->toggleDefault(device);
    } else if (choice->toString() == QLatin1String("delete")) {
        co_await confirmDeleteDevice(device);
    }
}

QCoro::Task<> DeviceManagerPanel::confirmDeleteDevice(SavedDevice device)
{
    QPointer<DeviceManagerPanel> self(this);
    const QString name = device.name;
    // Built outside the co_await: the compiler destroys a capturing lambda
    // temporary there twice.
    const shell::ModalBuilder builder = [name](shell::ModalOverlay* overlay) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("deleteDeviceDialog"));
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(24, 24, 24, 16);
        auto* title = new QLabel(QStringLiteral("Delete Device?"), content);
        title->setProperty("role", QStringLiteral("title"));
        layout->addWidget(title);
        auto* text
            = new QLabel(QStringLiteral("Remove ") + name + QStringLiteral(" from saved devices?"), content);
        text->setObjectName(QStringLiteral("deleteDeviceText"));
        text->setWordWrap(true);
        layout->addWidget(text);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* cancel = makeTextButton(QStringLiteral("Cancel"), content, connection_colours::textDim,
            QStringLiteral("deleteDeviceCancel"));
        auto* remove = makeTextButton(QStringLiteral("Delete"), content, connection_colours::red,
            QStringLiteral("deleteDeviceConfirm"));
        buttons->addWidget(cancel);
        buttons->addWidget(remove);
        layout->addLayout(buttons);
        QPointer<shell::ModalOverlay> guard(overlay);
        QObject::connect(cancel, &QPushButton::clicked, content, [guard] {
            if (guard) {
                guard->close(false);
            }
        });
        QObject::connect(remove, &QPushButton::clicked, content, [guard] {
            if (guard) {
                guard->close(true);
            }
        });
        return content;
    };
    const std::optional<QVariant> answer = co_await shell::showAppDialog(this, builder);
    if (!self || !answer || !answer->toBool()) {
        co_return;
    }
    co_await m_state->remove(device.id);
}

QCoro::Task<> openDeviceManagerPanel(QWidget* anchor, NetworkScan& scan, SavedDeviceRepo& savedDevices,
    DeviceManagerLink link, DeviceManagerActions actions)
{
    if (anchor == nullptr) {
        co_return;
    }
    auto* panel = new DeviceManagerPanel(scan, savedDevices, std::move(link), std::move(actions));
    QPointer<AnchoredPanel> floating = new AnchoredPanel(anchor, panel);
    QObject::connect(panel, &DeviceManagerPanel::closeRequested, floating, &AnchoredPanel::close);
    QWidget* window = anchor->window();
    const QSize screen = window->size();
    const int width = std::clamp(screen.width() * 3 / 10, 280, 400);
    const int maxHeight = std::clamp(screen.height() / 2, 350, 550);
    const int height = std::min(maxHeight, std::max(panel->sizeHint().height(), 200));
    const QPoint anchorBottomRight = anchor->mapTo(window, QPoint(anchor->width(), anchor->height()));
    floating->placeContent(QRect(anchorBottomRight.x() - width, anchorBottomRight.y() + 4, width, height));
    floating->open();
    co_await floating->closedTask();
}

} // namespace tarvex::target

#include "moc_device_manager_panel.cpp"
