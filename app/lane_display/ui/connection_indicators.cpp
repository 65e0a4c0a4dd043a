/*
 * Draws the widgets that tell a user how the tablet is connected, from the choice of mode to the
 * small badges for sync, link and lane. Most of them hold no link logic: their owner pushes a
 * state in through setInputs() or setConnected(), and taps go back out through callbacks that may
 * be empty. ControllerBanner differs in that it listens to its client and refreshes itself. No
 * timer runs here, so an age such as "3s ago" moves on only when the owner passes new inputs.
 */
#include "lane_display/ui/connection_indicators.h"
#include "shell/ui/bundled_fonts.h"

#include "lane_display/lane_display_ws.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/shooting_rules.h"
#include "shell/ui/bundled_fonts.h"
#include "solo/views/panel_style.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::lane_display
{

namespace
{

const QColor kIndicatorOrange { 0xFF, 0x98, 0x00 };
// The shortest press that counts as long: 499 ms is still a tap, 500 ms is not.
constexpr qint64 kChipLongPressMs = 500;

const QColor kCardHighlightFill { 0x1F, 0x3A, 0x5F };
const QColor kCardHighlightBorder { 0x18, 0xFF, 0xFF };
const QColor kCardPlainFill { 0x1A, 0x1A, 0x1A };
const QColor kBannerCyan { 0x18, 0xFF, 0xFF };
const QColor kBannerAmber { 0xFF, 0xC1, 0x07 };

// The kit's painted sign, side pixels square: the tablet's fonts draw the picture characters in
// colour or as empty boxes.
void showSign(QLabel* label, shell::KitIcon sign, const QColor& ink, int side)
{
    // A pixmap does not reveal which sign it shows, so the sign's number is kept beside it as a
    // property that can be read back.
    label->setProperty("sign", static_cast<int>(sign));
    label->setPixmap(shell::kitIcon(sign, ink, side).pixmap(side, side));
    label->setFixedSize(side, side);
}

} // namespace

ConnectionModeCard::ConnectionModeCard(shell::KitIcon sign, const QString& title, const QString& description,
    std::function<void()> onTap, bool highlighted, QWidget* parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
    , m_highlighted(highlighted)
{
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto* mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("connectionModeSign"));
    showSign(mark, sign, Qt::white, 56);
    column->addWidget(mark);
    column->addWidget(
        solo::styledLabel(title, 22, 600, Qt::white, this, QStringLiteral("connectionModeTitle")));
    auto* text = solo::styledLabel(
        description, 14, 400, QColor(255, 255, 255, 179), this, QStringLiteral("connectionModeDescription"));
    text->setWordWrap(true);
    // Line height 1.5 through rich text: the label keeps its line breaks.
    text->setTextFormat(Qt::RichText);
    // The order of the replacements matters: escaping comes first, or it would also escape the
    // tags and spaces added after it. Rich text folds runs of spaces, so each pair becomes two
    // fixed ones and an indented line such as "  - Field / demo" keeps its indent.
    text->setText(QStringLiteral("<div style=\"line-height:150%;\">")
        + description.toHtmlEscaped()
              .replace(QLatin1Char('\n'), QStringLiteral("<br>"))
              .replace(QStringLiteral("  "), QStringLiteral("&nbsp;&nbsp;"))
        + QStringLiteral("</div>"));
    // The label's own text is now markup, so the description is also kept as it was given.
    text->setProperty("plainText", description);
    column->addWidget(text);
    column->addStretch(1);
    // A tap on the card's text is a tap on the card: the rich-text label would take it for itself.
    for (QLabel* label : findChildren<QLabel*>()) {
        // Reaches the labels that exist at this moment, so this loop has to stay behind the last
        // one added. A label created later would take taps away from the card.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void ConnectionModeCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor plainBorder(Qt::white);
    plainBorder.setAlphaF(0.24f);
    painter.setPen(QPen(m_highlighted ? kCardHighlightBorder : plainBorder, 2));
    painter.setBrush(m_highlighted ? kCardHighlightFill : kCardPlainFill);
    // The pen is 2 wide and centred on the outline, so half of it falls outside. Moving the
    // rectangle in by 1 on every side keeps the whole border within the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
}

void ConnectionModeCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Counts on release, and only while the pointer is still over the card, so sliding off before
    // letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        m_onTap();
    }
}

LaneConnectionChoice::LaneConnectionChoice(
    std::function<void()> onDirect, std::function<void()> onNetworked, QWidget* parent)
    : QWidget(parent)
{
    shell::registerEmojiFont();
    setObjectName(QStringLiteral("laneConnectionChoice"));
    // A plain QWidget subclass does not paint a background from its style sheet without this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#laneConnectionChoice { background: black; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page grow to fill the scroll area. On a small screen it keeps its minimum size and
    // scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: black; }"));
    auto* page = new QWidget(scroll);
    auto* centre = new QHBoxLayout(page);
    auto* content = new QWidget(page);
    // Works together with the stretches of 1, 100 and 1 below: the content takes nearly all the
    // width until it reaches 900, and what is left is shared equally by both sides. On a page 1200
    // wide that leaves about 150 on each side.
    content->setMaximumWidth(900);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(12);
    auto* title = solo::styledLabel(QStringLiteral("Tarvex Lane Display"), 32, 800, Qt::white, content,
        QStringLiteral("connectionChoiceTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* line = solo::styledLabel(QStringLiteral("Choose how this tablet connects"), 16, 400,
        laneSurface::muted, content, QStringLiteral("connectionChoiceLine"));
    line->setAlignment(Qt::AlignCenter);
    column->addWidget(line);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(20);
    auto* direct = new ConnectionModeCard(shell::KitIcon::accessPoint, QStringLiteral("Direct Mode"),
        QStringLiteral(
            "Connect straight to a Target via its WiFi.\n\nBest for:\n  - Small training\n  - 1-10 lanes\n"
            "  - Field / demo\n  - No router"),
        std::move(onDirect), false, content);
    direct->setObjectName(QStringLiteral("directModeCard"));
    // Passes true for the highlight, so this card gets the blue fill and cyan border while the
    // direct one stays plain.
    auto* networked = new ConnectionModeCard(shell::KitIcon::globe, QStringLiteral("Networked Mode"),
        QStringLiteral(
            "Connect via the Range Controller.\nTarget data is relayed via WebSocket.\n\nBest for:\n"
            "  - Competitions\n  - 10+ lanes\n  - Cheap tablets\n  - Stable WiFi"),
        std::move(onNetworked), true, content);
    networked->setObjectName(QStringLiteral("networkedModeCard"));
    cards->addWidget(direct, 1);
    cards->addWidget(networked, 1);
    column->addLayout(cards);
    column->addStretch(1);
    centre->addStretch(1);
    centre->addWidget(content, 100);
    centre->addStretch(1);
    // The scroll area takes ownership of the page here, and the page is handed over with its
    // layout already filled.
    scroll->setWidget(page);
    outer->addWidget(scroll);
}

SyncIndicator::SyncIndicator(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("syncIndicator"));
    setToolTip(QStringLiteral("Tap to sync now"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(4);
    m_sign = new QLabel(this);
    m_sign->setObjectName(QStringLiteral("syncIndicatorSign"));
    m_label = solo::styledLabel({}, 11, 600, laneColours::red, this, QStringLiteral("syncIndicatorText"));
    row->addWidget(m_sign);
    row->addWidget(m_label);
    // Has to stay last, because it writes to the sign and the label, which exist only from here
    // on. It also gives the indicator a complete look before its owner has passed anything in.
    setInputs({});
}

// Drops the fraction rather than rounding: 10999 ms gives 10. A sync time up to a second ahead of
// nowMs gives 0, since integer division cuts towards zero.
qint64 SyncIndicator::wholeSecondsSince(qint64 lastSyncAt, qint64 nowMs)
{
    const qint64 micros = (nowMs - lastSyncAt) * 1000;
    return micros / 1000000;
}

void SyncIndicator::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    // Hiding does not end the update. Text, sign and colour are still worked out below, so text()
    // gives a current answer for a hidden indicator too.
    setVisible(m_inputs.connected);
    QString text;
    // A running sync outranks the other states, so neither an old time nor a missing one shows
    // until it is over. The missing time has to be ruled out next, because the last branch reads
    // it.
    if (m_inputs.syncing) {
        m_icon = QStringLiteral("spinner");
        m_colour = kIndicatorOrange;
        text = QStringLiteral("Syncing...");
    } else if (!m_inputs.lastSyncAt) {
        m_icon = QStringLiteral("sync-problem");
        m_colour = laneColours::red;
        text = QStringLiteral("Not synced");
    } else {
        const qint64 micros = (m_inputs.nowMs - *m_inputs.lastSyncAt) * 1000;
        // Compares the exact age, not the whole seconds shown. At 10000 ms the indicator is green
        // with "10s ago"; at 10001 ms it is red with the same text.
        const bool stale = micros > 10 * 1000000LL;
        m_icon = stale ? QStringLiteral("sync-problem") : QStringLiteral("check");
        m_colour = stale ? laneColours::red : laneColours::green;
        text = QString::number(wholeSecondsSince(*m_inputs.lastSyncAt, m_inputs.nowMs))
            + QStringLiteral("s ago");
    }
    // Turns the icon's name into a sign the kit can draw. The spinner becomes the refresh sign,
    // and whatever is neither syncing nor "check" becomes the warning.
    const shell::KitIcon sign = m_inputs.syncing ? shell::KitIcon::refresh
        : m_icon == QLatin1String("check")       ? shell::KitIcon::check
                                                 : shell::KitIcon::warning;
    showSign(m_sign, sign, m_colour, 13);
    m_label->setText(text);
    // text() reads this property and not the label, so the two have to be set together.
    m_label->setProperty("plainText", text);
    solo::styleLabel(m_label, 11, 600, m_colour);
    setStyleSheet(
        QStringLiteral("#syncIndicator { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(laneCss(m_colour, 0.12), laneCss(m_colour, 0.4)));
}

QString SyncIndicator::text() const
{
    return m_label->property("plainText").toString();
}

void SyncIndicator::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap during a sync is ignored, so an impatient user does not ask for a second one. This
    // goes by the inputs passed in last.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !m_inputs.syncing
        && m_inputs.onSyncNow) {
        m_inputs.onSyncNow();
    }
}

ConnectionDot::ConnectionDot(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("connectionDot"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_dot = solo::styledLabel(QStringLiteral("\u25CF"), 12, 400, laneColours::red, this);
    m_label = solo::styledLabel(
        QStringLiteral("Disconnected"), 11, 600, laneColours::red, this, QStringLiteral("connectionDotText"));
    row->addWidget(m_dot);
    row->addWidget(m_label);
}

// Colours the dot and the word together, so they cannot disagree about the state.
void ConnectionDot::setConnected(bool connected)
{
    m_connected = connected;
    const QColor colour = connected ? laneColours::green : laneColours::red;
    solo::styleLabel(m_dot, 12, 400, colour);
    solo::styleLabel(m_label, 11, 600, colour);
    m_label->setText(connected ? QStringLiteral("Connected") : QStringLiteral("Disconnected"));
    // When just the dot is visible, the tooltip is the one place that still has the word, so it
    // must follow each change of state.
    if (m_label->isHidden()) {
        setToolTip(m_label->text());
    }
}

void ConnectionDot::setWordHidden(bool hidden)
{
    m_label->setVisible(!hidden);
    // The tooltip stands in for the hidden word and is cleared when the word is back, as it would
    // merely repeat it.
    setToolTip(hidden ? m_label->text() : QString());
}

QString ConnectionDot::text() const
{
    return m_label->text();
}

// Gives the text and colour for the states a user should be warned about. Idle and live yield an
// empty look, which refresh() takes as the sign to hide the banner. The switch has no default, so
// a compiler that warns about unhandled values will point out a newly added state.
ControllerBanner::Look ControllerBanner::lookFor(LaneDisplayConnState state)
{
    switch (state) {
    case LaneDisplayConnState::connecting:
        return { QStringLiteral("Connecting to Controller\u2026"), kBannerCyan };
    case LaneDisplayConnState::reconnecting:
        return { QStringLiteral("DISCONNECTED \u2014 reconnecting\u2026"), kBannerAmber };
    case LaneDisplayConnState::offline:
        return { QStringLiteral("CONTROLLER UNREACHABLE"), laneColours::red };
    case LaneDisplayConnState::idle:
    case LaneDisplayConnState::live:
        break;
    }
    return {};
}

ControllerBanner::ControllerBanner(LaneDisplayWS* client, QWidget* parent)
    : QWidget(parent)
    , m_client(client)
{
    setObjectName(QStringLiteral("controllerBanner"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    m_dot = solo::styledLabel(QStringLiteral("\u25CF"), 10, 400, Qt::white, this);
    m_label = solo::styledLabel({}, 13, 700, Qt::white, this, QStringLiteral("controllerBannerText"));
    row->addWidget(m_dot);
    row->addWidget(m_label, 1);
    if (client) {
        // Passing this as the context ends the connection when the banner is destroyed, so the
        // client cannot call into a banner that is gone.
        connect(client, &LaneDisplayWS::changed, this, [this] { refresh(); });
    }
    // The client may have reached its state before the banner existed, and no signal will come for
    // that, so the first look is fetched here.
    refresh();
}

QString ControllerBanner::text() const
{
    return m_label->text();
}

void ControllerBanner::refresh()
{
    // Without a client the banner behaves as if idle, which means it stays hidden.
    const Look look = lookFor(m_client ? m_client->state() : LaneDisplayConnState::idle);
    m_colour = look.colour;
    m_label->setText(look.text);
    setVisible(!look.text.isEmpty());
    // The colour of an empty look means nothing, so the styling is left as it was until there is
    // text again.
    if (look.text.isEmpty()) {
        return;
    }
    solo::styleLabel(m_dot, 10, 400, look.colour);
    solo::styleLabel(m_label, 13, 700, look.colour);
    QColor fill = look.colour;
    fill.setAlphaF(0.15F);
    // The name is written with its alpha in front, which keeps the fill translucent: the cyan at
    // 0.15 becomes #2618ffff.
    setStyleSheet(QStringLiteral("#controllerBanner { background: %1; }").arg(fill.name(QColor::HexArgb)));
}

LaneStatusChip::LaneStatusChip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("laneStatusChip"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#laneStatusChip { background: rgba(0, 0, 0, 0.7); border-radius: 10px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(4);
    m_sign = new QLabel(this);
    m_sign->setObjectName(QStringLiteral("laneStatusChipSign"));
    m_label = solo::styledLabel({}, 11, 700, Qt::white, this, QStringLiteral("laneStatusChipLabel"));
    m_dot = solo::styledLabel(QStringLiteral("\u25CF"), 10, 400, laneSurface::muted, this);
    row->addWidget(m_sign);
    row->addWidget(m_label);
    row->addWidget(m_dot);
}

// Takes over the whole state at once and rebuilds sign, label, dot and tooltip from it, so that no
// part is left showing an earlier lane or mode.
void LaneStatusChip::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    showSign(m_sign, sign(), Qt::white, 13);
    m_label->setText(label());
    // Grey until a first sync is known, then green up to and including 10 seconds, and orange from
    // 11 on.
    m_dotColour = !m_inputs.secondsSinceSync ? laneSurface::muted
        : *m_inputs.secondsSinceSync > 10    ? kIndicatorOrange
                                             : laneColours::green;
    solo::styleLabel(m_dot, 10, 400, m_dotColour);
    QStringList lines;
    // For lane 4 in direct mode the first line reads "DIRECT · L4". The controller line is left
    // out when there is no address, so the tooltip has either three or four lines.
    lines << m_inputs.modeText + QStringLiteral(" \u00B7 L") + QString::number(m_inputs.lane);
    if (m_inputs.controllerAddress) {
        lines << QStringLiteral("ctrl ") + *m_inputs.controllerAddress;
    }
    lines << (m_inputs.secondsSinceSync ? QStringLiteral("synced ")
                + QString::number(*m_inputs.secondsSinceSync) + QStringLiteral("s ago")
                                        : QStringLiteral("no sync yet"));
    lines << QStringLiteral("tap=sync \u00B7 long-press=diagnostics");
    setToolTip(lines.join(QLatin1Char('\n')));
    // The label may have changed its width, for example from "L4" to "L12", so the chip is fitted
    // to its content again.
    adjustSize();
}

QString LaneStatusChip::label() const
{
    return QStringLiteral("L") + QString::number(m_inputs.lane);
}

shell::KitIcon LaneStatusChip::sign() const
{
    // The comparison is exact and in capitals; any other mode text, even an empty one, gets the
    // globe.
    return m_inputs.modeText == QLatin1String("DIRECT") ? shell::KitIcon::accessPoint : shell::KitIcon::globe;
}

void LaneStatusChip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Only noted here. The release compares against this time to tell a tap from a long press.
        m_pressedAt = QDateTime::currentMSecsSinceEpoch();
    }
}

void LaneStatusChip::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the chip cancels both actions, which gives the user a way out of a press
    // begun by mistake.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        return;
    }
    // Decided when the finger lifts, so nothing happens during the hold itself, however long it
    // lasts.
    const bool longPress = QDateTime::currentMSecsSinceEpoch() - m_pressedAt >= kChipLongPressMs;
    const std::function<void()>& action = longPress ? m_inputs.onLongPress : m_inputs.onTap;
    // A long press without a handler does nothing; it does not fall back to the tap action and
    // start a sync.
    if (action) {
        action();
    }
}

} // namespace tarvex::lane_display

#include "moc_connection_indicators.cpp"
