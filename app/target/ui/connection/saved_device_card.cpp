/*
 * Presents one saved target as a row built from values fixed at construction; a changed device or
 * link state needs a new card. Child widgets carry the icon, texts and star, while paintEvent adds
 * the status dot and the connected tint. The press handler, the release handler and the long-press
 * timer share m_pressed and m_longPressFired, which turn one left press into either a tap or a
 * long press, not both.
 */
#include "target/ui/connection/saved_device_card.h"

#include "target/connection/connection_labels.h"
#include "target/ui/connection/connection_icon.h"
#include "target/ui/connection/connection_style.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvex::target
{

SavedDeviceCard::SavedDeviceCard(
    const SavedDevice& device, bool connectedHere, bool live, const QDateTime& now, QWidget* parent)
    : QWidget(parent)
    , m_device(device)
    , m_connectedHere(connectedHere)
    , m_live(live)
    , m_title(new QLabel(this))
    , m_detail(new QLabel(this))
    , m_star(new QToolButton(this))
{
    setObjectName(QStringLiteral("savedDeviceCard"));
    // The background comes from paintEvent, not from a style sheet.
    setAttribute(Qt::WA_StyledBackground, false);
    setCursor(connectedHere ? Qt::ArrowCursor : Qt::PointingHandCursor);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 6, 6);
    row->setSpacing(8);
    row->addSpacing(10); // the status dot is painted here
    const QColor modeColour
        = connectedHere ? connection_colours::brightGreen : networkModeQColor(device.mode);
    row->addWidget(new ConnectionIconView(networkModeIcon(device.mode), modeColour, 18, this));

    const QString name = titleText();
    m_title->setObjectName(QStringLiteral("savedDeviceTitle"));
    m_title->setText(m_title->fontMetrics().elidedText(name, Qt::ElideRight, 200));
    // The label may be cut at 200 pixels, so the tooltip keeps the whole name.
    m_title->setToolTip(name);
    m_title->setStyleSheet(
        QStringLiteral("QLabel { color: %1; font-size: 13px; font-weight: %2; background: transparent; }")
            .arg(cssColour(connection_colours::text))
            .arg(connectedHere ? 600 : 400));
    m_detail->setObjectName(QStringLiteral("savedDeviceDetail"));
    // Rich text lets one label hold several colours: the model word in its own, the separator and
    // the last-seen text dimmed. Without a model the line is just the last-seen text.
    m_detail->setTextFormat(Qt::RichText);
    QString detail;
    if (device.model) {
        detail = QStringLiteral("<span style='color:%1'>%2</span><span style='color:%3'> • </span>")
                     .arg(QColor::fromRgb(targetModelColor(*device.model)).name(),
                         targetModelWord(*device.model), connection_colours::textDim.name());
    }
    detail += QStringLiteral("<span style='color:%1'>%2</span>")
                  .arg(connection_colours::textDim.name(),
                      lastSeenLabel(device.lastConnected, now).toHtmlEscaped());
    m_detail->setText(detail);
    m_detail->setStyleSheet(QStringLiteral("QLabel { font-size: 11px; background: transparent; }"));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);

    m_star->setObjectName(QStringLiteral("savedDeviceStar"));
    m_star->setAutoRaise(true);
    m_star->setFixedSize(32, 32);
    m_star->setIconSize(QSize(16, 16));
    m_star->setIcon(device.isFavorite
            ? connectionIcon(ConnectionIcon::star, connection_colours::amber, 16)
            : connectionIcon(ConnectionIcon::starOutline, connection_colours::textDim, 16));
    // The star is a button of its own and takes its clicks, so pressing it doesn't also count as a
    // tap on the card.
    connect(m_star, &QToolButton::clicked, this, &SavedDeviceCard::starPressed);
    row->addWidget(m_star);
    if (connectedHere) {
        auto* check
            = new ConnectionIconView(ConnectionIcon::checkCircle, connection_colours::brightGreen, 18, this);
        check->setObjectName(QStringLiteral("savedDeviceConnectedMark"));
        row->addWidget(check);
    }

    m_longPressTimer.setSingleShot(true);
    // Starts from the platform's press-and-hold time; setLongPressMs can replace it later.
    m_longPressTimer.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&m_longPressTimer, &QTimer::timeout, this, [this] {
        m_longPressFired = true;
        Q_EMIT longPressed();
    });
}

QString SavedDeviceCard::titleText() const
{
    return m_device.name.isEmpty() ? targetAddressLabel(m_device.ip) : m_device.name;
}

QString SavedDeviceCard::detailText() const
{
    return m_detail->text();
}

QColor SavedDeviceCard::statusColour() const
{
    // Connected is tested first, so a target that is both connected here and live gets the bright
    // green.
    if (m_connectedHere) {
        return connection_colours::brightGreen;
    }
    if (m_live) {
        return connection_colours::green;
    }
    QColor red = connection_colours::red;
    red.setAlphaF(0.6);
    return red;
}

void SavedDeviceCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Painted first, so that the dot lies on top of the tint.
    if (m_connectedHere) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x69, 0xF0, 0xAE, 30));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
    // The dot is centred at x = 14 and its glow has a radius of 6, so it ends at x = 20: the left
    // margin of 10 plus the spacing of 10 that the constructor leaves free.
    const QPointF dot(14, height() / 2.0);
    const QColor colour = statusColour();
    if (m_connectedHere || m_live) {
        QColor glow = colour;
        glow.setAlpha(80);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(dot, 6, 6);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(dot, 4, 4);
}

// The event stays accepted, so Qt also delivers the release here, even when the pointer has left
// the card by then.
void SavedDeviceCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_longPressFired = false;
        m_longPressTimer.start();
    }
}

void SavedDeviceCard::mouseReleaseEvent(QMouseEvent* event)
{
    m_longPressTimer.stop();
    if (!m_pressed || event->button() != Qt::LeftButton) {
        return;
    }
    m_pressed = false;
    // With a long-press time of 500 ms, a release after 700 ms has already sent longPressed and
    // stops here, while one after 200 ms goes on to the tap. Dragging off the card before letting
    // go cancels the tap.
    if (m_longPressFired || !rect().contains(event->position().toPoint())) {
        return;
    }
    // A card connected here sends no tap, though its long press and star still work.
    if (!m_connectedHere) {
        Q_EMIT tapped();
    }
}

} // namespace tarvex::target

#include "moc_saved_device_card.cpp"
