/*
 * Builds the sheet of a connected headband and keeps its switches in step with the screen that
 * opened it. The sheet stores neither flag: a toggle goes out through the Panels setter, and
 * refresh then reads the getter back into the box. Battery changes of the band run through the
 * same refresh.
 */
#include "lane_display/ui/headband_sheet.h"

#include "biometrics/band/velorin_band_service.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/own_font.h"
#include "shell/ui/readable_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::lane_display
{

// The band is held by reference and has to outlive the sheet. The overlay may be null; Disconnect
// then skips the closing and still drops the band.
HeadbandSheet::HeadbandSheet(
    biometrics::VelorinBandService& band, Panels panels, shell::ModalOverlay* overlay, QWidget* parent)
    : QWidget(parent)
    , m_band(band)
    , m_panels(std::move(panels))
    , m_overlay(overlay)
    , m_battery(new QLabel(this))
    , m_live(new QCheckBox(QStringLiteral("Live Widget"), this))
    , m_review(new QCheckBox(QStringLiteral("Shot Review"), this))
{
    setObjectName(QStringLiteral("headbandSheet"));
    setMinimumWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    auto* header = new QHBoxLayout;
    // The kit's painted head in the text's ink: the tablet's fonts draw the brain character in colour
    // or as an empty box.
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("headbandSheetSign"));
    icon->setPixmap(shell::kitIcon(shell::KitIcon::psychology, shell::palette::text, 28).pixmap(28, 28));
    header->addWidget(icon);
    auto* names = new QVBoxLayout;
    // Read once, so the name does not follow a later change; a band without a name is shown as
    // "Velorin".
    auto* name = new QLabel(m_band.connectedDeviceName.value().value_or(QStringLiteral("Velorin")), this);
    name->setObjectName(QStringLiteral("headbandSheetName"));
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setPixelSize(17);
    shell::setOwnFont(name, nameFont);
    names->addWidget(name);
    m_battery->setObjectName(QStringLiteral("headbandSheetBattery"));
    names->addWidget(m_battery);
    header->addLayout(names, 1);
    column->addLayout(header);

    m_live->setObjectName(QStringLiteral("headbandSheetLiveWidget"));
    m_review->setObjectName(QStringLiteral("headbandSheetShotReview"));
    column->addWidget(m_live);
    column->addWidget(m_review);
    connect(m_live, &QCheckBox::toggled, this, [this](bool on) {
        if (m_panels.setLiveWidget) {
            m_panels.setLiveWidget(on);
        }
        // Reads the flag back after setting it, so the box shows what the screen really holds. If
        // the setter is empty or declines the change, the tick jumps back.
        refresh();
    });
    connect(m_review, &QCheckBox::toggled, this, [this](bool on) {
        if (m_panels.setShotReview) {
            m_panels.setShotReview(on);
        }
        refresh();
    });

    auto* disconnect = new QPushButton(QStringLiteral("⊘  Disconnect"), this);
    disconnect->setObjectName(QStringLiteral("headbandSheetDisconnect"));
    disconnect->setFlat(true);
    // The red as dark as it takes to read on the sheet's light face (3.5 : 1 as it is).
    disconnect->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; text-align: left; }")
            .arg(shell::readableInkOn(QColor(0xF4, 0x43, 0x36), shell::appLightScheme().surface).name()));
    connect(disconnect, &QPushButton::clicked, this, [this] {
        // Fetched before the closing, which may destroy the sheet and this lambda with it; after
        // close neither this nor m_band may be touched.
        biometrics::VelorinBandService& band = m_band;
        if (m_overlay) {
            m_overlay->close(true);
        }
        band.disconnectBand();
    });
    column->addWidget(disconnect);

    connect(&m_band, &biometrics::VelorinBandService::batteryLevelChanged, this, [this] { refresh(); });
    refresh();
}

QString HeadbandSheet::batteryLine(int level)
{
    // A negative level means not known. Zero is a real reading: -1 gives "Connected", 0 gives
    // "Connected · battery 0%".
    if (level < 0) {
        return QStringLiteral("Connected");
    }
    return QStringLiteral("Connected · battery ") + QString::number(level) + QLatin1Char('%');
}

void HeadbandSheet::refresh()
{
    m_battery->setText(batteryLine(m_band.batteryLevel.value()));
    // setChecked emits toggled when the value changes. Unblocked, that would call the setter and
    // refresh again for a change the user never made.
    const QSignalBlocker liveBlock(m_live);
    const QSignalBlocker reviewBlock(m_review);
    // An empty getter counts as off.
    m_live->setChecked(m_panels.liveWidget && m_panels.liveWidget());
    m_review->setChecked(m_panels.shotReview && m_panels.shotReview());
}

} // namespace tarvex::lane_display

#include "moc_headband_sheet.cpp"
