/*
 * Draws a small strip over a parent card with one lane's focus, heart rate and low-battery sign,
 * and hides itself while the hub has no sample for that lane. The state is read in refresh()
 * alone, which runs at construction and on each hub change, settles texts, colours and dimming,
 * and then places the strip through anchor(). Resizes of the card reach the same anchor() through
 * an event filter. A left click is handed to the onTap callback.
 */
#include "range/display_link/ui/lane_headband_chip.h"

#include "range/display_link/lane_biometric_status.h"
#include "range/display_link/lane_biometrics_hub.h"
#include "shell/ui/icon_kit.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

#include <cmath>

namespace tarvex::range
{

namespace
{

QLabel* chipLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// Setting a style sheet replaces the former one, so colour, size and weight are written together
// on each call.
void paintLabel(QLabel* label, const QString& text, const char* colour, int points, bool bold)
{
    label->setText(text);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2pt; font-weight: %3; background: transparent;")
                             .arg(QLatin1String(colour))
                             .arg(points)
                             .arg(bold ? QStringLiteral("bold") : QStringLiteral("normal")));
}

} // namespace

LaneHeadbandChip::LaneHeadbandChip(LaneBiometricsHub& hub, int lane, QWidget* parent)
    : QWidget(parent)
    , m_hub(&hub)
    , m_lane(lane)
    , m_row(new QWidget(this))
    , m_opacity(new QGraphicsOpacityEffect(m_row))
{
    setObjectName(QStringLiteral("vl_chip_opacity_%1").arg(lane));
    m_row->setObjectName(QStringLiteral("vl_chip_%1").arg(lane));
    // The effect sits on the inner row, which holds all the signs, so one opacity value dims them
    // together.
    m_row->setGraphicsEffect(m_opacity);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_row);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(3);
    // Painted signs in the chip's cyan and orange: the brain and low-battery emoji kept their own colours.
    auto* focusSign = chipLabel(QStringLiteral("vl_chip_focus_sign_%1").arg(lane), m_row);
    focusSign->setPixmap(
        shell::kitIcon(shell::KitIcon::psychology, QColor(0x18, 0xFF, 0xFF), 16).pixmap(16, 16));
    row->addWidget(focusSign);
    m_focus = chipLabel(QStringLiteral("vl_chip_focus_%1").arg(lane), m_row);
    // The kit's heart before the rate, in the rate's colour: the range machine's fonts draw the heart
    // character in colour or as an empty box.
    m_heartSign = chipLabel(QStringLiteral("vl_chip_heart_sign_%1").arg(lane), m_row);
    m_heart = chipLabel(QStringLiteral("vl_chip_heart_%1").arg(lane), m_row);
    m_battery = chipLabel(QStringLiteral("vl_chip_battery_%1").arg(lane), m_row);
    m_battery->setPixmap(
        shell::kitIcon(shell::KitIcon::batteryLow, QColor(0xFF, 0xAB, 0x40), 15).pixmap(15, 15));
    row->addWidget(m_focus);
    row->addWidget(m_heartSign);
    row->addWidget(m_heart);
    row->addWidget(m_battery);
    setCursor(Qt::PointingHandCursor);
    connect(&hub, &LaneBiometricsHub::changed, this, &LaneHeadbandChip::refresh);
    // A child gets no event when its parent is resized, hence the filter. Without a parent there
    // is no card to keep to and anchor() does nothing.
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
    refresh();
}

bool LaneHeadbandChip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        anchor();
    }
    // The event is passed on, so the card still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void LaneHeadbandChip::anchor()
{
    if (QWidget* card = parentWidget()) {
        // The size is settled first because the position depends on the width: on a card 200 wide,
        // a chip 80 wide lands at x = 112. On a card too narrow for the chip and its margin, x
        // stays at 0.
        adjustSize();
        move(std::max(0, card->width() - width() - 8), 30);
    }
}

bool LaneHeadbandChip::batteryAlertShown() const
{
    // isHidden() tells whether the sign itself was switched off, so the answer holds even while
    // the window around it is not on screen.
    return !m_battery->isHidden();
}

void LaneHeadbandChip::refresh()
{
    const std::optional<LaneBiometricSample> entry = m_hub ? m_hub->laneBiometrics(m_lane) : std::nullopt;
    if (!entry) {
        hide();
        return;
    }
    const std::optional<LanePairingState> pairing = m_hub->laneBiometricsStatus(m_lane);
    // A lane without any pairing status is not dimmed for that reason; then only the age of the
    // sample counts.
    m_dimmed = (pairing && pairing->state == QLatin1String("disconnected"))
        || isLiveEntryStale(*entry, QDateTime::currentDateTime());
    paintLabel(m_focus, QStringLiteral("%1%").arg(std::lround(entry->focus)), "#18FFFF", 11, true);
    if (entry->ecgOn) {
        // Same condition as in the panel: 64.6 at quality 0.9 draws a red "65", at 0.3 a grey
        // "--".
        const bool trusted = entry->bpm > 0 && entry->ecgQuality > 0.4;
        const char* ink = trusted ? "#FF5252" : "#757575";
        m_heartSign->setPixmap(
            shell::kitIcon(shell::KitIcon::heart, QColor(QLatin1String(ink)), 13).pixmap(13, 13));
        m_heartSign->setProperty("sign", static_cast<int>(shell::KitIcon::heart));
        paintLabel(m_heart, trusted ? QString::number(std::lround(entry->bpm)) : QStringLiteral("--"), ink,
            10, false);
        m_heartSign->show();
        m_heart->show();
    } else {
        // Both are hidden, or the rate of an earlier sample would stay on show after ECG is
        // switched off.
        m_heartSign->hide();
        m_heart->hide();
    }
    // A negative level is unknown and raises no sign: 19 shows it, while 20 and -1 do not.
    const bool low = entry->battery >= 0 && entry->battery < 20;
    m_battery->setVisible(low);
    m_opacity->setOpacity(m_dimmed ? 0.4 : 1.0);
    // Shown and placed last, when the visible labels are settled, so that anchor() measures the
    // final width; raise() keeps the chip above its siblings on the card.
    show();
    if (parentWidget() != nullptr) {
        raise();
        anchor();
    }
}

void LaneHeadbandChip::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the chip before release is not a tap. Without a callback the release
    // goes to the base class.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) {
        onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace tarvex::range

#include "moc_lane_headband_chip.cpp"
