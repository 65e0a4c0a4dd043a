/*
 * Lists one lane's latest sample as label and value rows and opens that list as a modal dialog.
 * The constructor builds the lasting frame (title, body, CLOSE button); rebuild() fills the body
 * once there and again on each change the hub announces, throwing the old rows away first. Rows
 * carry an object name and a text property, and rowTexts() reads the shown state back through
 * them. The hub is not owned: it is held by a guarded pointer, and a rebuild without it falls back
 * to the empty notice.
 */
#include "range/display_link/ui/lane_biometrics_panel.h"

#include "range/display_link/lane_biometrics_hub.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvex::range
{

namespace
{

const char* const kCyan = "#18FFFF";
const char* const kRed = "#FF5252";
const char* const kAmber = "#FFD740";
const char* const kOrange = "#FFAB40";
const char* const kGreyBlue = "#8B949E";
const char* const kGrey = "#9E9E9E";

// The parent has to be the panel's body, because rowTexts() searches the body's direct children.
// The colour applies to the value alone; the label keeps the muted tone.
void addRow(QVBoxLayout* rows, QWidget* parent, const QString& label, const QString& value, const char* colour)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("laneBioRow"));
    // The joined text, such as "Battery: 19%", is kept on the row so that rowTexts() need not know
    // how the two labels are laid out.
    line->setProperty("rowText", label + QStringLiteral(": ") + value);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* name = new QLabel(label, line);
    name->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(kGreyBlue)));
    auto* shown = new QLabel(value, line);
    shown->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(colour)));
    layout->addWidget(name);
    layout->addStretch(1);
    layout->addWidget(shown);
    rows->addWidget(line);
}

// A gap is a layout item without a widget: rowTexts() does not see it, and in rebuild() deleting
// its null widget does nothing.
void addGap(QVBoxLayout* rows)
{
    rows->addSpacing(8);
}

} // namespace

LaneBiometricsPanel::LaneBiometricsPanel(
    LaneBiometricsHub& hub, int lane, std::optional<QString> shooterName, std::function<void()> close, QWidget* parent)
    : QWidget(parent)
    , m_hub(&hub)
    , m_lane(lane)
    , m_shooter(std::move(shooterName))
    , m_title(new QLabel(this))
    , m_body(new QWidget(this))
    , m_rows(new QVBoxLayout(m_body))
{
    setObjectName(QStringLiteral("laneBiometricsPanel"));
    auto* layout = new QVBoxLayout(this);
    m_title->setObjectName(QStringLiteral("laneBiometricsTitle"));
    m_title->setText(titleText());
    m_title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_title->setMaximumWidth(280);
    // Only the drawn title is shortened, with an ellipsis past 280 pixels; titleText() still
    // returns the whole string.
    m_title->setText(m_title->fontMetrics().elidedText(titleText(), Qt::ElideRight, 280));
    // The brain sign painted in cyan beside the title: the emoji kept its own colours.
    auto* heading = new QHBoxLayout;
    heading->setSpacing(4);
    auto* sign = new QLabel(this);
    sign->setObjectName(QStringLiteral("laneBiometricsSign"));
    sign->setPixmap(shell::kitIcon(shell::KitIcon::psychology, QColor(0x18, 0xFF, 0xFF), 16).pixmap(16, 16));
    heading->addWidget(sign);
    heading->addWidget(m_title, 1);
    layout->addLayout(heading);
    m_body->setFixedWidth(300);
    m_rows->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
    auto* closeButton = new QPushButton(QStringLiteral("CLOSE"), this);
    closeButton->setObjectName(QStringLiteral("laneBiometricsClose"));
    closeButton->setFlat(true);
    // The callback may be empty, and calling an empty std::function throws, so a click then does
    // nothing.
    connect(closeButton, &QPushButton::clicked, this, [close] {
        if (close) {
            close();
        }
    });
    layout->addWidget(closeButton, 0, Qt::AlignRight);
    connect(&hub, &LaneBiometricsHub::changed, this, &LaneBiometricsPanel::rebuild);
    // The connection reports later changes only, so the first rows are filled by hand.
    rebuild();
}

QString LaneBiometricsPanel::titleText() const
{
    return QStringLiteral("Lane %1").arg(m_lane)
        + (m_shooter ? QStringLiteral(" — ") + *m_shooter : QString());
}

QStringList LaneBiometricsPanel::rowTexts() const
{
    QStringList texts;
    // The search stops at direct children, in the order they were created, which is also the order
    // rebuild() adds them to the layout.
    for (QWidget* row : m_body->findChildren<QWidget*>(QStringLiteral("laneBioRow"), Qt::FindDirectChildrenOnly)) {
        texts.append(row->property("rowText").toString());
    }
    for (QLabel* label : m_body->findChildren<QLabel*>(QStringLiteral("laneBioEmpty"), Qt::FindDirectChildrenOnly)) {
        texts.append(label->text());
    }
    return texts;
}

// Replaces the whole content rather than updating values, since the set of rows itself depends on
// the sample: heart, EMG, device, battery and pairing rows can each be absent.
void LaneBiometricsPanel::rebuild()
{
    // Taking an item out of a layout leaves its widget alive, so both are deleted. The widget goes
    // at once, not through deleteLater(), so that rowTexts() called straight afterwards finds no
    // old rows.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A vanished hub and a lane without data take the same path. Past the early return m_hub is
    // known to be set, which is why it is used unchecked below.
    const std::optional<LaneBiometricSample> entry = m_hub ? m_hub->laneBiometrics(m_lane) : std::nullopt;
    if (!entry) {
        auto* empty = new QLabel(QStringLiteral("No biometric data for this lane."), m_body);
        empty->setObjectName(QStringLiteral("laneBioEmpty"));
        m_rows->addWidget(empty);
        return;
    }
    addRow(m_rows, m_body, QStringLiteral("Focus"), QStringLiteral("%1%").arg(std::lround(entry->focus)), kCyan);
    addRow(m_rows, m_body, QStringLiteral("Distraction"), QStringLiteral("%1%").arg(std::lround(entry->distraction)), kGreyBlue);
    addRow(m_rows, m_body, QStringLiteral("Blinks"), QString::number(entry->blinks), kGreyBlue);
    if (entry->ecgOn) {
        // Both a positive rate and a quality strictly above 0.4 are needed: 64.6 at quality 0.9
        // shows "65", at 0.3 it shows "calibrating" in grey and the HRV row is left out.
        const bool trusted = entry->bpm > 0 && entry->ecgQuality > 0.4;
        addGap(m_rows);
        addRow(m_rows, m_body, QStringLiteral("Heart rate"),
            trusted ? QString::number(std::lround(entry->bpm)) : QStringLiteral("calibrating"), trusted ? kRed : kGrey);
        if (trusted) {
            addRow(m_rows, m_body, QStringLiteral("HRV"), entry->hrvReady ? QStringLiteral("ready") : QStringLiteral("collecting beats"),
                kGreyBlue);
        }
    }
    if (entry->emgOn) {
        // Unlike the heart rate, only the quality decides here, so an envelope of zero still shows
        // as "0.0".
        const bool trusted = entry->emgQuality > 0.4;
        addGap(m_rows);
        addRow(m_rows, m_body, QStringLiteral("Trigger EMG"),
            trusted ? QString::number(entry->emgEnvelope, 'f', 1) : QStringLiteral("calibrating"), trusted ? kAmber : kGrey);
    }
    addGap(m_rows);
    if (entry->device) {
        addRow(m_rows, m_body, QStringLiteral("Device"), *entry->device, kGreyBlue);
    }
    // A negative level means unknown and gives no row. Levels 0 to 19 are orange, the same bound
    // at which the headband chip shows its battery sign.
    if (entry->battery >= 0) {
        addRow(m_rows, m_body, QStringLiteral("Battery"), QStringLiteral("%1%").arg(entry->battery),
            entry->battery <= 19 ? kOrange : kGreyBlue);
    }
    if (const std::optional<LanePairingState> pairing = m_hub->laneBiometricsStatus(m_lane)) {
        addRow(m_rows, m_body, QStringLiteral("Pairing"), pairing->state, kGreyBlue);
    }
    addRow(m_rows, m_body, QStringLiteral("Shot windows"), QString::number(m_hub->windows(m_lane).size()), kGreyBlue);
}

void showLaneBiometricsPanel(QWidget* context, LaneBiometricsHub& hub, int lane, const std::optional<QString>& shooterName)
{
    shell::openAppDialog(
        context,
        [&hub, lane, shooterName](shell::ModalOverlay* where) -> QWidget* {
            // The callback outlives this builder, so it holds the overlay by guarded pointer; a
            // click after the overlay is gone has no effect.
            QPointer<shell::ModalOverlay> guard(where);
            return new LaneBiometricsPanel(hub, lane, shooterName, [guard] {
                if (guard) {
                    guard->close(true);
                }
            });
        },
        true);
}

} // namespace tarvex::range

#include "moc_lane_biometrics_panel.cpp"
