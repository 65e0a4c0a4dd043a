#include "target/ui/connection/target_wifi_section.h"

#include "shell/ui/button_text.h"
#include "target/connection/wifi_provisioning.h"
#include "target/ui/connection/connection_icon.h"
#include "target/ui/connection/connection_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace tarvex::target
{

namespace
{

QColor statusColourOf(TargetWifiStatus status)
{
    switch (status) {
    case TargetWifiStatus::connected:
        return connection_colours::green;
    case TargetWifiStatus::savedNotConnected:
        return connection_colours::orange;
    case TargetWifiStatus::notSet:
        return connection_colours::grey;
    }
    return connection_colours::grey;
}

QString statusWordOf(TargetWifiStatus status)
{
    switch (status) {
    case TargetWifiStatus::connected:
        return QStringLiteral("Connected");
    case TargetWifiStatus::savedNotConnected:
        return QStringLiteral("Saved, not connected");
    case TargetWifiStatus::notSet:
        return QStringLiteral("No router saved yet");
    }
    return {};
}

QLineEdit* makeField(const QString& placeholder, QWidget* parent, const QString& objectName)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                                        "border-radius: 8px; padding: 6px; }")
                             .arg(cssColour(connection_colours::darkCard),
                                 cssColour(connection_colours::text), cssColour(Qt::white, 40)));
    return field;
}

} // namespace

TargetWifiSection::TargetWifiSection(
    DeviceInfoPtr info, bool connected, CommandSender sender, QWidget* parent)
    : QWidget(parent)
    , m_info(std::move(info))
    , m_connected(connected)
    , m_sender(std::move(sender))
    , m_header(new QWidget(this))
    , m_headerIcon(new ConnectionIconView(ConnectionIcon::wifiSearch, connection_colours::text, 20, m_header))
    , m_headerTitle(makeLabel(QStringLiteral("Configure WiFi (STA)"), m_header, connection_colours::text, 13,
          600, QStringLiteral("wifiSectionTitle")))
    , m_headerSubtitle(makeLabel(
          QString(), m_header, connection_colours::textDim, 11, 400, QStringLiteral("wifiSectionSubtitle")))
    , m_arrow(new ConnectionIconView(ConnectionIcon::expandMore, connection_colours::textDim, 18, m_header))
    , m_form(new QWidget(this))
    , m_statusLine(
          makeLabel(QString(), m_form, connection_colours::text, 12, 600, QStringLiteral("wifiStatusLine")))
    , m_statusWord(
          makeLabel(QString(), m_form, connection_colours::grey, 11, 500, QStringLiteral("wifiStatusWord")))
    , m_ssid(makeField(QStringLiteral("Enter WiFi network name"), m_form, QStringLiteral("wifiSsidField")))
    , m_password(
          makeField(QStringLiteral("Enter WiFi password"), m_form, QStringLiteral("wifiPasswordField")))
    , m_eye(new QToolButton(m_form))
    , m_send(makeFilledButton(QStringLiteral("Send & Reboot"), m_form, connection_colours::green,
          QStringLiteral("wifiSendButton")))
{
    setObjectName(QStringLiteral("targetWifiSection"));
    m_header->setObjectName(QStringLiteral("wifiSectionHeader"));
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->installEventFilter(this);
    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(12, 8, 12, 8);
    headerRow->addWidget(m_headerIcon);
    auto* headerTexts = new QVBoxLayout;
    headerTexts->setSpacing(0);
    headerTexts->addWidget(m_headerTitle);
    headerTexts->addWidget(m_headerSubtitle);
    headerRow->addLayout(headerTexts, 1);
    headerRow->addWidget(m_arrow);

    m_form->setObjectName(QStringLiteral("wifiSectionForm"));
    m_form->setAttribute(Qt::WA_StyledBackground, true);
    m_form->setStyleSheet(QStringLiteral("QWidget#wifiSectionForm { background: %1; border-radius: 10px; }")
                              .arg(cssColour(Qt::white, 12)));
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(10, 10, 10, 10);
    auto* status = new QWidget(m_form);
    status->setObjectName(QStringLiteral("wifiStatusCard"));
    auto* statusRow = new QHBoxLayout(status);
    const TargetWifiState state = targetWifiStateOf(m_info.get());
    statusRow->addWidget(
        new ConnectionIconView(ConnectionIcon::wifi, statusColourOf(state.status), 18, status));
    auto* statusTexts = new QVBoxLayout;
    statusTexts->setSpacing(0);
    statusTexts->addWidget(m_statusLine);
    statusTexts->addWidget(m_statusWord);
    statusRow->addLayout(statusTexts, 1);
    status->setAttribute(Qt::WA_StyledBackground, true);
    status->setStyleSheet(QStringLiteral("QWidget#wifiStatusCard { background: %1; border-radius: 8px; }")
                              .arg(cssColour(statusColourOf(state.status), 35)));
    form->addWidget(status);
    form->addWidget(makeLabel(QStringLiteral("Router SSID"), m_form, connection_colours::textDim, 11));
    auto* ssidRow = new QHBoxLayout;
    ssidRow->addWidget(
        new ConnectionIconView(ConnectionIcon::router, connection_colours::textDim, 16, m_form));
    ssidRow->addWidget(m_ssid, 1);
    form->addLayout(ssidRow);
    form->addWidget(makeLabel(QStringLiteral("Password"), m_form, connection_colours::textDim, 11));
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(
        new ConnectionIconView(ConnectionIcon::lock, connection_colours::textDim, 16, m_form));
    passwordRow->addWidget(m_password, 1);
    m_eye->setObjectName(QStringLiteral("wifiPasswordEye"));
    m_eye->setAutoRaise(true);
    connect(m_eye, &QToolButton::clicked, this, &TargetWifiSection::togglePasswordHidden);
    passwordRow->addWidget(m_eye);
    form->addLayout(passwordRow);
    auto* infoRow = new QHBoxLayout;
    infoRow->addWidget(new ConnectionIconView(ConnectionIcon::info, connection_colours::textDim, 14, m_form));
    infoRow->addWidget(makeLabel(QStringLiteral("Device will reboot and connect to this network"), m_form,
                           connection_colours::textDim, 11),
        1);
    form->addLayout(infoRow);
    m_send->setIcon(connectionIcon(ConnectionIcon::send, Qt::white, 16));
    connect(m_send, &QPushButton::clicked, this, &TargetWifiSection::sendStaWifiConfig);
    form->addWidget(m_send);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_header);
    layout->addWidget(m_form);
    refresh();
}

bool TargetWifiSection::isEnabledForm() const
{
    return m_connected && static_cast<bool>(m_sender);
}

void TargetWifiSection::toggleExpanded()
{
    if (!isEnabledForm()) {
        return;
    }
    m_expanded = !m_expanded;
    refresh();
}

void TargetWifiSection::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    refresh();
}

void TargetWifiSection::sendStaWifiConfig()
{
    const QString ssid = m_ssid->text().trimmed();
    const QString password = m_password->text();
    if (ssid.isEmpty()) {
        showNotice(this, QStringLiteral("Please enter SSID"), NoticeKind::removal);
        return;
    }
    if (!m_sender) {
        return;
    }
    QPointer<TargetWifiSection> self(this);
    m_sending = true;
    refresh();
    try {
        m_sender(staWifiConfigCommand(ssid, password));
        if (self) {
            showNotice(this,
                QStringLiteral("WiFi config sent! Device will reboot and connect to \"") + ssid
                    + QLatin1Char('"'),
                NoticeKind::success);
            Q_EMIT sent();
        }
    } catch (const std::exception& error) {
        if (self) {
            showNotice(this, QStringLiteral("Error sending WiFi config: ") + QString::fromUtf8(error.what()),
                NoticeKind::failure);
        }
    }
    if (self) {
        m_sending = false;
        refresh();
    }
}

void TargetWifiSection::refresh()
{
    const bool enabled = isEnabledForm();
    const QColor headerColour = enabled ? connection_colours::text : connection_colours::textDim;
    m_headerIcon->setIcon(ConnectionIcon::wifiSearch, headerColour);
    m_headerTitle->setEnabled(enabled);
    m_headerSubtitle->setText(
        enabled ? QStringLiteral("Set router SSID & password") : QStringLiteral("Connect to device first"));
    m_arrow->setIcon(m_expanded ? ConnectionIcon::expandLess : ConnectionIcon::expandMore, headerColour);
    m_header->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_form->setVisible(m_expanded && enabled);

    const TargetWifiState state = targetWifiStateOf(m_info.get());
    m_statusLine->setText(targetWifiLine(state));
    m_statusWord->setText(statusWordOf(state.status));
    m_statusWord->setStyleSheet(
        QStringLiteral("QLabel { color: %1; font-size: 11px; background: transparent; }")
            .arg(cssColour(statusColourOf(state.status))));
    m_password->setEchoMode(m_passwordHidden ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setIcon(connectionIcon(
        m_passwordHidden ? ConnectionIcon::eye : ConnectionIcon::eyeOff, connection_colours::textDim, 18));
    m_send->setEnabled(!m_sending);
    m_send->setText(
        shell::literalButtonText(m_sending ? QStringLiteral("Sending...") : QStringLiteral("Send & Reboot")));
}

bool TargetWifiSection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease) {
        toggleExpanded();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvex::target

#include "moc_target_wifi_section.cpp"
