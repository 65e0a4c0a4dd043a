/*
 * Shows a small address and port form over an anchor widget and hands back what was typed as a
 * coroutine result. Connect, Enter and Cancel end in closedWith, whose handler in
 * askConnectionSettings stores the value in a shared slot and closes the floating panel. The
 * awaiting coroutine then returns that slot, which starts empty, so closing the panel in another
 * way gives the same result as Cancel.
 */
#include "target/ui/connection/connection_settings_popover.h"

#include "platform/link_defaults.h"
#include "target/ui/connection/anchored_panel.h"
#include "target/ui/connection/connection_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace tarvex::target
{

namespace
{

constexpr int kSettingsPopoverWidth = 300;

} // namespace

ConnectionSettingsPopover::ConnectionSettingsPopover(const QString& host, int port, QWidget* parent)
    : QWidget(parent)
    , m_address(new QLineEdit(host, this))
    , m_port(new QLineEdit(QString::number(port), this))
    , m_error(makeLabel({}, this, connection_colours::red, 11, 500, QStringLiteral("connectionSettingsError")))
{
    setObjectName(QStringLiteral("connectionSettingsPopover"));
    setStyleSheet(QStringLiteral("QLineEdit { background: #0D1117; color: white; border: 1px solid #30363D; "
                                 "border-radius: 6px; padding: 6px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(6);
    layout->addWidget(makeLabel(QStringLiteral("Connection Settings"), this, connection_colours::text, 14, 700));
    layout->addWidget(makeLabel(QStringLiteral("IP Address"), this, connection_colours::textDim, 11, 600));
    m_address->setObjectName(QStringLiteral("connectionSettingsPopoverAddress"));
    m_address->setPlaceholderText(QString::fromLatin1(kTargetAccessPointAddress));
    layout->addWidget(m_address);
    // A hidden widget takes no room in the layout, so the form grows by this line when submit()
    // shows it.
    m_error->hide();
    layout->addWidget(m_error);
    layout->addWidget(makeLabel(QStringLiteral("Port"), this, connection_colours::textDim, 11, 600));
    m_port->setObjectName(QStringLiteral("connectionSettingsPopoverPort"));
    m_port->setPlaceholderText(QStringLiteral("10901"));
    // The hint shapes on-screen keyboards only; other text can still be typed or pasted, so
    // submit() checks the port itself.
    m_port->setInputMethodHints(Qt::ImhDigitsOnly);
    layout->addWidget(m_port);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancel"), this, connection_colours::textDim,
        QStringLiteral("connectionSettingsPopoverCancel"));
    QPushButton* connectButton = makeFilledButton(QStringLiteral("Connect"), this, connection_colours::green,
        QStringLiteral("connectionSettingsPopoverConnect"));
    buttons->addWidget(cancel);
    buttons->addWidget(connectButton);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, [this] { Q_EMIT closedWith(std::nullopt); });
    connect(connectButton, &QPushButton::clicked, this, &ConnectionSettingsPopover::submit);
    connect(m_address, &QLineEdit::returnPressed, this, &ConnectionSettingsPopover::submit);
    connect(m_port, &QLineEdit::returnPressed, this, &ConnectionSettingsPopover::submit);
    connect(m_address, &QLineEdit::textEdited, this, [this] { m_error->hide(); });
}

QString ConnectionSettingsPopover::errorText() const
{
    // isHidden() reports the explicit hide() alone, so the text can be read even while the popover
    // itself is not on screen, where isVisible() would be false.
    return m_error->isHidden() ? QString() : m_error->text();
}

// An empty or blank address returns before the signal, which keeps the popover open for another
// try. The port never blocks: "8080 " is trimmed to 8080, while "70000" or "abc" falls back to
// 10901.
void ConnectionSettingsPopover::submit()
{
    const QString address = m_address->text().trimmed();
    if (address.isEmpty()) {
        m_error->setText(QStringLiteral("Enter an IP address"));
        m_error->show();
        return;
    }
    bool ok = false;
    const int port = m_port->text().trimmed().toInt(&ok);
    Q_EMIT closedWith(TypedEndpoint { address, ok && port > 0 && port <= 65535 ? port : 10901 });
}

void ConnectionSettingsPopover::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(connection_colours::darkSurface);
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

// The host is taken by value so that the coroutine frame owns its copy across the suspension.
QCoro::Task<std::optional<TypedEndpoint>> askConnectionSettings(QWidget* anchor, QString host, int port)
{
    // Shared by this frame and the signal handler, so the slot lives as long as either of them
    // does.
    auto answer = std::make_shared<std::optional<TypedEndpoint>>();
    auto* popover = new ConnectionSettingsPopover(host, port);
    // Named, not a temporary of the co_await expression: GCC destroys such temporaries twice.
    std::function<void(AnchoredPanel&)> wire = [popover, answer](AnchoredPanel& floating) {
        QObject::connect(popover, &ConnectionSettingsPopover::closedWith, &floating,
            [answer, panel = &floating](std::optional<TypedEndpoint> endpoint) {
                *answer = std::move(endpoint);
                // The answer is stored first, since closing the panel lets the awaiting coroutine
                // go on and read it.
                panel->close();
            });
    };
    co_await showAnchoredPopover(anchor, popover, kSettingsPopoverWidth, std::move(wire));
    co_return *answer;
}

} // namespace tarvex::target

#include "moc_connection_settings_popover.cpp"
