/*
 * Builds the panel that drops from the link indicator: the connected target, three mode tiles, and
 * the buttons that suit the current state. The content is put together once in the constructor
 * from the values passed in, so a change of link or mode needs a new panel. Clicks go through
 * run(), which emits closeRequested() and then calls the caller's action. openConnectionPanel()
 * creates the panel, ties that signal to the floating AnchoredPanel around it and waits for the
 * popover.
 */
#include "target/ui/connection/connection_panel.h"

#include "shell/ui/readable_text.h"

#include "target/connection/connection_labels.h"
#include "target/ui/connection/anchored_panel.h"
#include "target/ui/connection/connection_icon.h"
#include "target/ui/connection/connection_style.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvex::target
{

namespace
{

// The least width; openConnectionPanel() goes beyond it when the content asks for more.
constexpr int kPanelWidth = 300;
constexpr int kRaise = 200;

// One colour gives the whole look: faint for the background, stronger for the border and full for
// the word and icon. The button belongs to parent, so the caller does not delete it.
QPushButton* actionButton(const QString& text, ConnectionIcon icon, const QColor& colour, QWidget* parent,
    const QString& objectName)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setIcon(connectionIcon(icon, colour, 18));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                                         "border-radius: 8px; padding: 8px 10px; font-weight: 600; }")
                              .arg(cssColour(colour, 25), cssColour(colour), cssColour(colour, 90)));
    return button;
}

} // namespace

ConnectionPanel::ConnectionPanel(DeviceInfoPtr info, bool connected, const QString& host, NetworkMode mode,
    ConnectionPanelActions actions, QWidget* parent)
    : QWidget(parent)
    , m_info(std::move(info))
    , m_connected(connected)
    , m_host(host)
    , m_mode(mode)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("connectionPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);
    // targetCard(), modeTile() and liveMode() read the members and not the constructor's
    // parameters, so the members have to be set before this point.
    if (m_connected) {
        m_targetCard = targetCard();
        layout->addWidget(m_targetCard);
    }
    layout->addWidget(makeLabel(QStringLiteral("NETWORK MODE"), this, connection_colours::textDim, 11, 700,
        QStringLiteral("connectionPanelModeHeading")));
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(6);
    for (NetworkMode tileMode : { NetworkMode::direct, NetworkMode::range, NetworkMode::lan }) {
        tiles->addWidget(modeTile(tileMode), 1);
    }
    layout->addLayout(tiles);
    auto* line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("QFrame { background: rgba(255, 255, 255, 30); border: none; }"));
    layout->addWidget(line);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    // The helper refers to the constructor's locals and may be used only in here, while the slot
    // it connects holds its own copy of the action and can run later. The order of the calls is
    // the order on screen and in actionTexts().
    const auto add = [&](QPushButton* button, std::function<void()> action) {
        connect(button, &QPushButton::clicked, this, [this, action] { run(action); });
        m_actionButtons.append(button);
        row->addWidget(button, 1);
    };
    // Range and LAN offer Scan and Saved, followed by Disconnect while connected. Direct offers
    // Connect while offline and Disconnect while connected, so the row holds at least one button
    // in each case.
    if (m_mode != NetworkMode::direct) {
        add(actionButton(QStringLiteral("Scan"), ConnectionIcon::radar, connection_colours::text, this,
                QStringLiteral("connectionPanelScan")),
            m_actions.scan);
        add(actionButton(QStringLiteral("Saved"), ConnectionIcon::devices, connection_colours::text, this,
                QStringLiteral("connectionPanelSaved")),
            m_actions.saved);
    } else if (!m_connected) {
        add(actionButton(QStringLiteral("Connect"), ConnectionIcon::power, connection_colours::green, this,
                QStringLiteral("connectionPanelConnect")),
            m_actions.connectDirect);
    }
    if (m_connected) {
        add(actionButton(QStringLiteral("Disconnect"), ConnectionIcon::linkOff, connection_colours::red, this,
                QStringLiteral("connectionPanelDisconnect")),
            m_actions.disconnect);
    }
    layout->addLayout(row);
    // Shown only when the caller supplied an action. Like the reset button below, it is not added
    // to m_actionButtons, so actionTexts() does not list it.
    if (m_actions.settings) {
        QPushButton* settings = makeTextButton(QStringLiteral("Connection Settings"), this,
            connection_colours::text, QStringLiteral("connectionPanelSettings"));
        connect(settings, &QPushButton::clicked, this, [this] { run(m_actions.settings); });
        layout->addWidget(settings);
    }
    // Offered only while offline, so the reset cannot be chosen here over a running connection.
    if (m_actions.resetToDefault && !m_connected) {
        QPushButton* reset = makeTextButton(QStringLiteral("Reset to Default"), this,
            connection_colours::text, QStringLiteral("connectionPanelResetDefault"));
        reset->setToolTip(QStringLiteral("Direct target %1, port %2")
                              .arg(QLatin1String(kDirectApAddress))
                              .arg(kDirectApPort));
        connect(reset, &QPushButton::clicked, this, [this] { run(m_actions.resetToDefault); });
        layout->addWidget(reset);
    }
    if (m_connected) {
        QPushButton* wifi = makeFilledButton(QStringLiteral("WiFi Setup"), this, connection_colours::green,
            QStringLiteral("connectionPanelWifiSetup"));
        wifi->setIcon(connectionIcon(ConnectionIcon::wifi, Qt::white, 18));
        connect(wifi, &QPushButton::clicked, this, [this] { run(m_actions.wifiSetup); });
        // Stands below the row but is still listed, as the last entry of actionTexts().
        m_actionButtons.append(wifi);
        layout->addWidget(wifi);
    }
}

QStringList ConnectionPanel::actionTexts() const
{
    QStringList texts;
    for (const QPushButton* button : m_actionButtons) {
        texts.append(button->text());
    }
    return texts;
}

// The mode the link really uses, worked out from the target's address, as opposed to m_mode, which
// is the chosen one. It is empty while offline and also when connected without device info.
std::optional<NetworkMode> ConnectionPanel::liveMode() const
{
    if (!m_connected || !m_info) {
        return std::nullopt;
    }
    return networkModeForIp(m_info->connectionIp);
}

void ConnectionPanel::run(const std::function<void()>& action)
{
    // The reference may point into a member or into a slot's captured data, and closeRequested()
    // may lead to the panel being destroyed. The copy on the stack outlives both, and after the
    // signal nothing of the panel is touched, so keep member access out of the lines below it.
    const std::function<void()> copy = action;
    Q_EMIT closeRequested();
    if (copy) {
        copy();
    }
}

QWidget* ConnectionPanel::targetCard()
{
    // Without device info the card falls back to direct, whereas liveMode() stays empty, so no
    // tile is marked live in that case.
    const NetworkMode linkMode = m_info ? networkModeForIp(m_info->connectionIp) : NetworkMode::direct;
    const QColor colour = networkModeQColor(linkMode);
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("connectionPanelTarget"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new ConnectionIconView(networkModeIcon(linkMode), colour, 28, card);
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // A target without a name is titled by a label made from its host address.
    m_targetTitle = m_info && m_info->name ? *m_info->name : targetAddressLabel(m_host);
    texts->addWidget(makeLabel(
        m_targetTitle, card, connection_colours::text, 14, 700, QStringLiteral("connectionPanelTargetName")));
    auto* line = new QHBoxLayout;
    QLabel* badge = makeLabel(
        networkModeLabel(linkMode), card, Qt::white, 10, 700, QStringLiteral("connectionPanelBadge"));
    // setStyleSheet() replaces the label's whole sheet, so size and weight are stated again along
    // with the colours.
    badge->setStyleSheet(
        // The least darkened white that reads on the mode's colour: on the LAN's violet neither white
        // nor the theme's dark words reach 4.5 : 1.
        QStringLiteral("QLabel { background: %1; color: %2; font-size: 10px; font-weight: 700; "
                       "border-radius: 4px; padding: 1px 6px; }")
            .arg(cssColour(colour), shell::readableInkOn(Qt::white, colour).name()));
    line->addWidget(badge);
    line->addWidget(
        makeLabel(m_host, card, connection_colours::textDim, 11, 400, QStringLiteral("connectionPanelHost")));
    if (m_info && m_info->model) {
        QLabel* model = makeLabel(targetModelWord(m_info->targetModel()), card, connection_colours::text, 10,
            600, QStringLiteral("connectionPanelModel"));
        model->setStyleSheet(
            QStringLiteral("QLabel { color: white; font-size: 10px; border: 1px solid rgba(255,255,255,80); "
                           "border-radius: 4px; padding: 1px 6px; }"));
        line->addWidget(model);
    }
    line->addStretch(1);
    texts->addLayout(line);
    row->addLayout(texts, 1);
    return card;
}

QWidget* ConnectionPanel::modeTile(NetworkMode tileMode)
{
    const std::optional<NetworkMode> live = liveMode();
    const bool isLive = live && *live == tileMode;
    // A tile lights up when it is the chosen mode or the live one. With range chosen and the
    // target reached at a LAN address, both tiles are lit, but only LAN carries the green dot.
    const bool lit = tileMode == m_mode || isLive;
    const QColor colour = lit ? networkModeQColor(tileMode) : connection_colours::textDim;
    auto* tile = new QPushButton(this);
    tile->setObjectName(QStringLiteral("connectionPanelMode_") + networkModeLabel(tileMode));
    // The sheet below does not select on these two properties; the look comes from lit and the
    // colour.
    tile->setProperty("selected", tileMode == m_mode);
    tile->setProperty("live", isLive);
    tile->setCursor(Qt::PointingHandCursor);
    // A QPushButton takes its size hint from its own text and icon, not from a layout placed
    // inside it, so the height for the icon and word has to be set by hand.
    tile->setMinimumHeight(58);
    tile->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(cssColour(colour, lit ? 35 : 10), cssColour(colour, lit ? 200 : 60)));
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->setSpacing(2);
    auto* iconRow = new QHBoxLayout;
    iconRow->addStretch(1);
    iconRow->addWidget(new ConnectionIconView(networkModeIcon(tileMode), colour, 20, tile));
    if (isLive) {
        auto* dot = new QLabel(tile);
        dot->setObjectName(QStringLiteral("connectionPanelLiveDot"));
        dot->setFixedSize(7, 7);
        dot->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 3px; }")
                               .arg(cssColour(connection_colours::green)));
        iconRow->addWidget(dot, 0, Qt::AlignTop);
    }
    iconRow->addStretch(1);
    layout->addLayout(iconRow);
    QLabel* word = makeLabel(networkModeLabel(tileMode), tile, colour, 11, 700);
    word->setAlignment(Qt::AlignCenter);
    // Lets a click on the word reach the tile underneath.
    word->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    layout->addWidget(word);
    connect(tile, &QPushButton::clicked, this, [this, tileMode] {
        // The action is copied out of the panel because run() calls it after asking the panel to
        // close. The check for an empty action has to be inside the wrapper: the wrapper itself is
        // never empty, so the check in run() passes, and calling an empty std::function throws. A
        // tap on the mode already chosen is passed on as well.
        auto action = m_actions.changeMode;
        run([action, tileMode] {
            if (action) {
                action(tileMode);
            }
        });
    });
    return tile;
}

void ConnectionPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // The shadow goes first and reaches 2.5 pixels lower than the surface drawn over it, which
    // leaves a dark strip along the bottom edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 3, -1, -1), 14, 14);
    p.setBrush(connection_colours::darkSurface);
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -1.5, -3.5), 14, 14);
}

// host is a reference, and a coroutine does not keep a copy of the string behind it. It is read
// only before the co_await; a use after that would depend on the caller's string still existing.
QCoro::Task<> openConnectionPanel(QWidget* anchor, DeviceInfoPtr info, bool connected, const QString& host,
    NetworkMode mode, ConnectionPanelActions actions)
{
    auto* panel = new ConnectionPanel(std::move(info), connected, host, mode, std::move(actions));
    // Named, not a temporary of the co_await expression: GCC destroys such temporaries twice.
    std::function<void(AnchoredPanel&)> wire = [panel](AnchoredPanel& floating) {
        // With the floating panel as the receiver, Qt drops the connection when either of the two
        // objects is destroyed.
        QObject::connect(panel, &ConnectionPanel::closeRequested, &floating, &AnchoredPanel::close);
    };
    // Wider when its row holds more than it fits (Scan, Saved and Disconnect in the fonts of the
    // machine), so that no action reads cut.
    panel->ensurePolished();
    // Measured after polishing, so that styles and fonts already count. A hint of 260 gives 300, a
    // hint of 340 gives 340.
    const int width = std::max(kPanelWidth, panel->sizeHint().width());
    co_await showAnchoredPopover(anchor, panel, width, std::move(wire), kRaise);
}

} // namespace tarvex::target

#include "moc_connection_panel.cpp"
