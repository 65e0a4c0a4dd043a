/*
 * Shows the page for updating lane targets: it offers a firmware image checked against its
 * manifest, lets the user tick targets, asks for confirmation and then follows the batch. State
 * lives in members such as m_image, m_selection and m_notice, and rebuild draws a fresh body from
 * them after each change. m_runningView chooses between the target list and the progress view, and
 * also which signal redraws the page, the lane manager's or the batch's. Control goes from
 * startRangeFirmwareUpdate through the dialog to runConfirmed, which starts the batch, and the
 * Done button leads back to the list.
 */
#include "range/firmware/ui/range_firmware_update_screen.h"

#include "platform/debug_log.h"
#include "range/controller/controller_service.h"
#include "range/controller/lane_manager.h"
#include "range/controller/target_links.h"
#include "range/firmware/range_ota_batch.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/navigator.h"
#include "shell/ui/progress_spinner.h"
#include "shell/ui/readable_text.h"
#include "target/device_info.h"
#include "target/firmware/firmware_assets.h"
#include "target/firmware/firmware_classification.h"
#include "target/firmware/firmware_verification.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <QCoroTask>

#include <cmath>
#include <optional>

namespace tarvex::range::firmware
{

namespace
{

using target::firmware::FirmwareLine;
using target::firmware::FirmwareStatus;

// The label is returned so that callers can style it further; the object name is what the style
// sheets below select by.
QLabel* textLine(QVBoxLayout* column, QWidget* parent, const QString& text, const QString& name = {})
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    column->addWidget(label);
    return label;
}

// Chips, rows and the warning banner share these colours, so green stands for up to date as well
// as for updated, and amber for whatever needs attention.
const QColor kOtaGrey(0x9C, 0xA3, 0xAF);
const QColor kOtaBlue(0x60, 0xA5, 0xFA);
const QColor kOtaGreen(0x4A, 0xDE, 0x80);
const QColor kOtaRed(0xF8, 0x71, 0x71);
const QColor kOtaAmber(0xFB, 0xBF, 0x24);
// Amber at about a sixth over the page's near black.
const QColor kOtaWarningFace(0x36, 0x2D, 0x14);

// The outline and text of a target's status chip: an update stands out in amber.
QColor statusChipColour(FirmwareStatus status)
{
    switch (status) {
    case FirmwareStatus::updateAvailable:
        return kOtaAmber;
    case FirmwareStatus::upToDate:
        return kOtaGreen;
    case FirmwareStatus::newerThanApp:
        return kOtaBlue;
    case FirmwareStatus::unknown:
        break;
    }
    return kOtaGrey;
}

// The status sign of a target's row and the colour of its row: waiting, under way, done or failed
// tell apart at a glance. The signs are the kit's painted ones: the range machine's fonts draw the
// hourglass, check and cross characters in colour or as empty boxes.
struct OtaStatusLook {
    // Empty for a target under way, where buildProgress draws a spinner in the sign's place.
    std::optional<shell::KitIcon> sign;
    QColor colour;
};

OtaStatusLook otaStatusLook(OtaTargetStatus status)
{
    switch (status) {
    case OtaTargetStatus::waiting:
        return { shell::KitIcon::hourglass, kOtaGrey };
    case OtaTargetStatus::starting:
    case OtaTargetStatus::sending:
    case OtaTargetStatus::verifying:
        // Drawn as a spinner, not a sign.
        return { std::nullopt, kOtaBlue };
    case OtaTargetStatus::complete:
    // Rebooting already shows the check sign, in line with isUpdated, because the target has
    // confirmed the checksum by then.
    case OtaTargetStatus::rebooting:
        return { shell::KitIcon::check, kOtaGreen };
    case OtaTargetStatus::failed:
        return { shell::KitIcon::close, kOtaRed };
    }
    return { std::nullopt, kOtaGrey };
}

// A label painting the kit's sign, side pixels square, in ink.
QLabel* signLabel(shell::KitIcon sign, const QColor& ink, int side, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(shell::kitIcon(sign, ink, side).pixmap(side, side));
    label->setFixedSize(side, side);
    // A pixmap does not tell which sign it shows, so the sign's number is kept as a property that
    // can be read back from the label.
    label->setProperty("sign", static_cast<int>(sign));
    return label;
}

QPushButton* namedButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// A lane that has not reported its device info counts as unknown, and the page offers updates for
// the pro line only, so such a lane cannot be ticked.
FirmwareLine lineOf(const LaneState& lane)
{
    return lane.deviceInfo ? target::firmware::firmwareLineOf(*lane.deviceInfo) : FirmwareLine::unknown;
}

QString statusChipText(FirmwareStatus status)
{
    switch (status) {
    case FirmwareStatus::upToDate:
        return QStringLiteral("Up to date");
    case FirmwareStatus::updateAvailable:
        return QStringLiteral("Update available");
    case FirmwareStatus::newerThanApp:
        return QStringLiteral("Newer than app");
    case FirmwareStatus::unknown:
        return QStringLiteral("Unknown");
    }
    return {};
}

// A lane without a device name, or with an empty one, is called by its number, so that each row
// has a title.
QString laneTitle(const LaneState& lane)
{
    if (lane.deviceInfo && lane.deviceInfo->name && !lane.deviceInfo->name->isEmpty()) {
        return *lane.deviceInfo->name;
    }
    return QStringLiteral("Lane %1").arg(lane.lane);
}

QString kilobytes(const QByteArray& image)
{
    // Rounded to the nearest whole number: 36964 bytes are 36.1 and show as 36. With no image
    // there is a dash in place of a misleading 0.
    return image.isEmpty() ? QStringLiteral("\u2014") : QString::number(std::llround(image.size() / 1024.0));
}

} // namespace

// The image is settled first and the bar is built once; rebuild replaces just the body beneath it.
// The first rebuild comes last, as it needs the layout, the back button and the image in place.
RangeFirmwareUpdateScreen::RangeFirmwareUpdateScreen(std::shared_ptr<ControllerService> controller,
    std::shared_ptr<LaneManager> lanes, std::shared_ptr<RangeOtaBatch> batch, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_lanes(std::move(lanes))
    , m_batch(std::move(batch))
{
    setObjectName(QStringLiteral("rangeFirmwareUpdateScreen"));
    // This version is what the targets' own versions are compared with. It is replaced when a file
    // is picked, so the chips always refer to the image on offer.
    m_imageVersion = target::firmware::bundledFirmwareVersion();
    m_imageVersionLabel
        = m_imageVersion ? target::firmware::bundledFirmwareLabel() : QStringLiteral("V2.5.1");
    // The built-in image is offered only once its own manifest accepts it.
    const std::optional<QByteArray> bundled = target::firmware::loadBundledFirmware();
    const std::optional<target::firmware::FirmwareManifest> manifest
        = target::firmware::loadBundledManifest();
    // If the image or its manifest cannot be loaded, m_image stays empty, which keeps the start
    // button disabled. If the check refuses the image, its reason is shown as the notice as well.
    if (bundled && manifest) {
        const target::firmware::FirmwareVerification check
            = target::firmware::verifyFirmware(*manifest, *bundled);
        if (check.ok) {
            m_image = *bundled;
        } else {
            m_notice = check.reason;
        }
    }
    m_layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    QPushButton* back = namedButton(QStringLiteral("\u2190"), QStringLiteral("rangeOtaBack"), this);
    // Unavailable while a batch is shown running, and drawn so.
    back->setStyleSheet(QStringLiteral("QPushButton#rangeOtaBack:disabled { color: %1; }")
                            .arg(shell::disabledTextOn(shell::palette::background).name()));
    m_back = back;
    connect(back, &QPushButton::clicked, this, [this] {
        // Leaving is refused in the progress view because the destructor cancels the batch. The
        // button is disabled then too; this keeps the rule even if a click gets through.
        if (m_runningView) {
            return;
        }
        if (auto* nav = shell::Navigator::of(this)) {
            nav->pop();
        }
    });
    bar->addWidget(back);
    auto* title = new QLabel(QStringLiteral("Firmware Update"), this);
    title->setProperty("role", QStringLiteral("titleLarge"));
    bar->addWidget(title, 1);
    m_layout->addLayout(bar);
    // The batch emits at least at each ticker interval while it runs. Listening in the progress
    // view alone keeps the target list from being rebuilt for changes it does not show.
    connect(m_batch.get(), &RangeOtaBatch::changed, this, [this] {
        if (m_runningView) {
            rebuild();
        }
    });
    // Lanes come and go during an update, for instance when a target reboots. The progress view
    // draws from the batch's own target list, so these changes matter to the target list alone.
    connect(m_lanes.get(), &LaneManager::changed, this, [this] {
        if (!m_runningView) {
            rebuild();
        }
    });
    rebuild();
}

RangeFirmwareUpdateScreen::~RangeFirmwareUpdateScreen()
{
    // The batch then ends at its next step and resumes the controller itself.
    m_batch->cancelOtaBatch();
}

// Falls back to the address when no connected lane has it, so a target is never left without a
// name.
QString RangeFirmwareUpdateScreen::targetLabel(const QString& address) const
{
    for (const LaneState& lane : m_lanes->getConnectedLanes()) {
        if (lane.targetIp == address) {
            return laneTitle(lane);
        }
    }
    return address;
}

void RangeFirmwareUpdateScreen::toggleTargetSelection(const QString& address)
{
    // removeOne reports whether it found the address, so one call covers both directions: a ticked
    // target is removed, an unticked one is added at the end. The order of ticking is therefore
    // the order of updating.
    if (!m_selection.removeOne(address)) {
        m_selection.append(address);
    }
    rebuild();
}

// Replaces the earlier selection instead of adding to it. The conditions match those that enable a
// row's check box, so nothing is selected here that the user could not tick by hand.
void RangeFirmwareUpdateScreen::selectAllTargets()
{
    m_selection.clear();
    for (const LaneState& lane : m_lanes->getConnectedLanes()) {
        if (lane.targetIp && !lane.targetIp->isEmpty() && lineOf(lane) == FirmwareLine::pro) {
            m_selection.append(*lane.targetIp);
        }
    }
    rebuild();
}

// Works like selectAllTargets but keeps only targets older than the image on offer. Device info
// must be present because the version is read from it, and picking another file can change the
// result.
void RangeFirmwareUpdateScreen::selectOutdatedTargets()
{
    m_selection.clear();
    for (const LaneState& lane : m_lanes->getConnectedLanes()) {
        if (lane.targetIp && !lane.targetIp->isEmpty() && lane.deviceInfo && lineOf(lane) == FirmwareLine::pro
            && target::firmware::firmwareStatusOf(lane.deviceInfo->firmwareVersion(), m_imageVersion)
                == FirmwareStatus::updateAvailable) {
            m_selection.append(*lane.targetIp);
        }
    }
    rebuild();
}

void RangeFirmwareUpdateScreen::pickFirmwareFile()
{
    auto* dialog = new QFileDialog(this, QStringLiteral("Pick firmware file"));
    dialog->setObjectName(QStringLiteral("rangeOtaFilePicker"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, &RangeFirmwareUpdateScreen::takeFirmwareFile);
    // open() returns at once and the choice arrives later through fileSelected. Closing the dialog
    // without a choice leaves the current image as it was, and the dialog deletes itself.
    dialog->open();
}

// Members describing the image are changed only after the checks have passed. A refused file
// therefore leaves the earlier image with its label and version on offer, and just the notice
// changes; a file that is unreadable or empty changes nothing.
void RangeFirmwareUpdateScreen::takeFirmwareFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) {
        return;
    }
    // Nothing is flashed unchecked: the file's own manifest must accept its bytes.
    QFile manifestFile(path + QStringLiteral(".json"));
    if (!manifestFile.open(QIODevice::ReadOnly)) {
        m_notice = QStringLiteral("No manifest beside this file \u2014 not flashing");
        rebuild();
        return;
    }
    target::firmware::FirmwareVerification check;
    try {
        const target::firmware::FirmwareManifest manifest
            = target::firmware::parseManifestText(manifestFile.readAll());
        // The manifest must name this file. One that belongs to another image is refused before
        // any bytes are compared, with the same message as an absent or unreadable manifest.
        if (manifest.filename != QFileInfo(path).fileName()) {
            check.reason = QStringLiteral("No manifest beside this file \u2014 not flashing");
        } else {
            check = target::firmware::verifyFirmware(manifest, bytes);
        }
    } catch (const std::exception&) {
        check.reason = QStringLiteral("No manifest beside this file \u2014 not flashing");
    }
    if (!check.ok) {
        m_notice = check.reason;
        rebuild();
        return;
    }
    const QString name = QFileInfo(path).fileName();
    // The first three-part number in the file name becomes the label: target_v2.6.0.bin gives
    // V2.6.0. A name without one shows Unknown, which does not stop the update.
    const QRegularExpressionMatch label
        = QRegularExpression(QStringLiteral("v?(\\d+\\.\\d+\\.\\d+)")).match(name.toLower());
    m_image = bytes;
    m_source = QStringLiteral("file");
    m_imageVersionLabel
        = label.hasMatch() ? QStringLiteral("V") + label.captured(1) : QStringLiteral("Unknown");
    const QRegularExpressionMatch parts
        = QRegularExpression(QStringLiteral("[vV]?(\\d+)\\.(\\d+)\\.(\\d+)")).match(name);
    // The version used for comparison comes from the file name too, so label and version agree.
    // Without a number it is empty, and the targets are then compared with no version.
    m_imageVersion = parts.hasMatch() ? target::parseFirmwareVersion(parts.captured(0)) : std::nullopt;
    // An earlier refusal no longer applies to the image now on offer.
    m_notice.clear();
    rebuild();
}

// Only asks the question. Nothing is sent until the user confirms, and then runConfirmed does the
// work.
void RangeFirmwareUpdateScreen::startRangeFirmwareUpdate()
{
    const int n = static_cast<int>(m_selection.size());
    // The start button is disabled under the same conditions; checking again here keeps an empty
    // image or selection from reaching the batch by another call.
    if (m_image.isEmpty() || n < 1) {
        return;
    }
    // Over the page on the window's dimming backdrop, like every other question of the application.
    QPointer<RangeFirmwareUpdateScreen> self(this);
    // The dialog's callbacks hold the page through a QPointer, because the page may be gone by the
    // time the user answers.
    shell::ModalOverlay* overlay = shell::openAppDialog(
        this,
        [self, n](shell::ModalOverlay* modal) -> QWidget* {
            auto* dialog = new QWidget;
            dialog->setObjectName(QStringLiteral("rangeOtaConfirm"));
            // Room round the question, and its title at the heading size over the body lines.
            QVBoxLayout* column = shell::appDialogColumn(dialog);
            column->setSpacing(10);
            textLine(column, dialog,
                QStringLiteral("Update %1 target%2?").arg(n).arg(n >= 2 ? QStringLiteral("s") : QString()),
                QStringLiteral("rangeOtaConfirmTitle"))
                ->setProperty("role", QStringLiteral("headlineSmall"));
            // Reckons 360 seconds per target, the same figure estimateOtaRemaining starts from, so
            // the promise here and the first estimate agree: three targets give 18:00 in both.
            textLine(column, dialog,
                QStringLiteral("This takes about %1 \u2014 roughly 6 minutes each, one target at a time.")
                    .arg(formatMinutesSeconds(static_cast<qint64>(n) * 360)),
                QStringLiteral("rangeOtaConfirmBody"));
            for (const char* point :
                { "Keep all targets powered on", "Leave this screen open \u2014 don't close the app",
                    "The screen stays awake during the update" }) {
                auto* line = new QHBoxLayout;
                line->setSpacing(8);
                QLabel* tick
                    = signLabel(shell::KitIcon::check, shell::appDialogColours::onSurface, 16, dialog);
                tick->setObjectName(QStringLiteral("rangeOtaConfirmPointSign"));
                line->addWidget(tick, 0, Qt::AlignTop);
                auto* words = new QLabel(QString::fromUtf8(point), dialog);
                words->setObjectName(QStringLiteral("rangeOtaConfirmPoint"));
                words->setWordWrap(true);
                line->addWidget(words, 1);
                column->addLayout(line);
            }
            auto* buttons = new QHBoxLayout;
            QPushButton* cancel
                = namedButton(QStringLiteral("Cancel"), QStringLiteral("rangeOtaConfirmCancel"), dialog);
            QPushButton* start
                = namedButton(QStringLiteral("Start update"), QStringLiteral("rangeOtaConfirmStart"), dialog);
            buttons->addWidget(cancel);
            buttons->addWidget(start);
            column->addLayout(buttons);
            QObject::connect(cancel, &QPushButton::clicked, modal, [modal] { modal->dismiss(); });
            // The overlay is closed before the update starts, so the progress view appears
            // uncovered. With the overlay as context, the connection ends together with it.
            QObject::connect(start, &QPushButton::clicked, modal, [modal, self] {
                modal->close(true);
                if (self) {
                    self->runConfirmed();
                }
            });
            return dialog;
        },
        true);
    // There may be no overlay to focus, so the result is tested before use.
    if (overlay) {
        shell::focusAppDialogContent(overlay);
    }
}

void RangeFirmwareUpdateScreen::runConfirmed()
{
    // Set before the rebuild so that the progress view is drawn and Back is disabled before the
    // first message goes out. It stays set after the batch ends, until Done is pressed, so the
    // results remain readable.
    m_runningView = true;
    QList<RangeOtaTarget> targets;
    for (const QString& address : std::as_const(m_selection)) {
        RangeOtaTarget target;
        target.address = address;
        // The label is fixed now. A target that drops off during its reboot would no longer be
        // found among the connected lanes, yet its card keeps its name.
        target.label = targetLabel(address);
        targets.append(target);
    }
    rebuild();
    // The actions hold the controller and the batch, not the screen: a screen closed mid-batch
    // still lets the batch resume the controller on its way out.
    std::weak_ptr<RangeOtaBatch> weakBatch = m_batch;
    // Held strongly, because send needs the controller's links as long as the batch runs, even
    // after the page is closed.
    std::shared_ptr<ControllerService> controller = m_controller;
    // The weak pointer yields nothing once the batch is being destroyed. The resume action can run
    // at that point, and then it just writes its log line.
    auto pause = [weakBatch] {
        if (auto batch = weakBatch.lock()) {
            batch->setPaused(true);
        }
        debugPrint(QStringLiteral("[ControllerService] Paused for OTA"));
    };
    auto resume = [weakBatch] {
        if (auto batch = weakBatch.lock()) {
            batch->setPaused(false);
        }
        debugPrint(QStringLiteral("[ControllerService] Resumed after OTA"));
    };
    // The result tells the batch whether the message found a link; false marks the target as lost
    // until a later message gets through.
    auto send = [controller](const QString& address, const Json& message) {
        return controller->links().sendToIp(address, message);
    };
    // The lambda captures nothing and takes its values as parameters, since parameters are copied
    // into the coroutine while captures would die with this temporary lambda. Its shared pointer
    // keeps the batch alive until the run ends, even without the page. The returned task is not
    // kept; a QCoro task starts at once and runs on without its handle.
    [](std::shared_ptr<RangeOtaBatch> batch, QByteArray image, QString label, RangeOtaBatch::Action pause,
        RangeOtaBatch::Action resume, RangeOtaBatch::Send send,
        QList<RangeOtaTarget> targets) -> QCoro::Task<> {
        co_await batch->runOtaBatch(image, label, pause, resume, send, targets);
    }(m_batch, m_image, m_imageVersionLabel, pause, resume, send, targets);
}

// Builds the whole body anew from the members, so callers change state first and then call this.
// Widgets in the body do not survive the next call, so no pointer to one may be kept, the spinners
// excepted.
void RangeFirmwareUpdateScreen::rebuild()
{
    if (m_back != nullptr) {
        m_back->setEnabled(!m_runningView);
    }
    // The spinners outlive the body they stood in; those of rows no longer under way go below.
    for (const QPointer<shell::ProgressSpinner>& spinner : std::as_const(m_spinners)) {
        // Moved to the page itself, because deleting the body deletes its children and would take
        // the spinners with it.
        if (spinner) {
            spinner->setParent(this);
        }
    }
    // Deleting the old body also removes it from the layout, so the new one does not pile up
    // beneath it.
    delete m_body;
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    textLine(column, m_body, QStringLiteral("Firmware ") + m_imageVersionLabel,
        QStringLiteral("rangeOtaImageVersion"));
    textLine(column, m_body,
        (m_source == QStringLiteral("bundled") ? QStringLiteral("Bundled in app \u2014 %1 KB")
                                               : QStringLiteral("From file \u2014 %1 KB"))
            .arg(kilobytes(m_image)),
        QStringLiteral("rangeOtaImageSource"));
    // Picking a file and the notice belong to the list view alone: the image must not change on
    // the page while it is being sent.
    if (!m_runningView) {
        QPushButton* pick
            = namedButton(QStringLiteral("Pick File"), QStringLiteral("rangeOtaPickFile"), m_body);
        connect(pick, &QPushButton::clicked, this, &RangeFirmwareUpdateScreen::pickFirmwareFile);
        column->addWidget(pick, 0, Qt::AlignLeft);
        if (!m_notice.isEmpty()) {
            textLine(column, m_body, m_notice, QStringLiteral("rangeOtaNotice"));
        }
        buildTargetList(column);
    } else {
        buildProgress(column);
    }
    column->addStretch();
    m_layout->addWidget(m_body, 1);
    for (auto it = m_spinners.begin(); it != m_spinners.end();) {
        // A spinner that no row has taken over still has the page as its parent and is deleted.
        // When target 0 moves from verifying to rebooting, its row now shows a sign and its
        // spinner goes here. Returning to the target list clears them all. Deleting a null pointer
        // is harmless, so entries already gone are just erased.
        if (!*it || (*it)->parent() != m_body) {
            delete it->data();
            it = m_spinners.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws one row per connected lane, the ones that cannot be updated included, so the user sees why
// a target is not on offer. The start button comes last and is drawn even without any lanes.
void RangeFirmwareUpdateScreen::buildTargetList(QVBoxLayout* column)
{
    const QList<LaneState> connected = m_lanes->getConnectedLanes();
    if (connected.isEmpty()) {
        textLine(
            column, m_body, QStringLiteral("No targets connected."), QStringLiteral("rangeOtaNoTargets"));
        textLine(column, m_body, QStringLiteral("Connect targets from the dashboard first."));
    } else {
        auto* head = new QHBoxLayout;
        head->addWidget(
            new QLabel(QStringLiteral("CONNECTED TARGETS (%1)").arg(connected.size()), m_body), 1);
        QPushButton* outdated = namedButton(
            QStringLiteral("Select Outdated"), QStringLiteral("rangeOtaSelectOutdated"), m_body);
        QPushButton* all
            = namedButton(QStringLiteral("Select All"), QStringLiteral("rangeOtaSelectAll"), m_body);
        connect(outdated, &QPushButton::clicked, this, &RangeFirmwareUpdateScreen::selectOutdatedTargets);
        connect(all, &QPushButton::clicked, this, &RangeFirmwareUpdateScreen::selectAllTargets);
        head->addWidget(outdated);
        head->addWidget(all);
        column->addLayout(head);
        for (const LaneState& lane : connected) {
            // A lane without an address gets an empty one here, and its check box is then
            // disabled, since there is nowhere to send an image.
            const QString address = lane.targetIp.value_or(QString());
            const FirmwareLine kind = lineOf(lane);
            const QString version
                = lane.deviceInfo ? target::deviceVersionLabel(*lane.deviceInfo) : QStringLiteral("Unknown");
            QString subtitle = address + QStringLiteral("  \u2022  ") + version;
            // Lines other than pro say in the row why they cannot be ticked.
            if (kind != FirmwareLine::pro) {
                subtitle += QStringLiteral("  \u2022  ")
                    + (kind == FirmwareLine::training
                            ? QStringLiteral("Training line \u2014 update from the Quillon app")
                            : kind == FirmwareLine::score ? QStringLiteral("Score \u2014 no updates yet")
                                                          : QStringLiteral("line unknown"));
            }
            auto* row = new QHBoxLayout;
            auto* box = new QCheckBox(laneTitle(lane), m_body);
            box->setObjectName(QStringLiteral("rangeOtaTarget_%1").arg(lane.lane));
            // Setting the state does not emit clicked, which comes from the user alone. A rebuild
            // therefore restores the ticks without toggling the selection again.
            box->setChecked(m_selection.contains(address));
            box->setEnabled(!address.isEmpty() && kind == FirmwareLine::pro);
            // The address is copied into the handler, because the loop's lane no longer exists
            // when the box is clicked.
            connect(box, &QCheckBox::clicked, this, [this, address] { toggleTargetSelection(address); });
            row->addWidget(box);
            row->addWidget(new QLabel(subtitle, m_body), 1);
            const FirmwareStatus status = target::firmware::firmwareStatusOf(
                lane.deviceInfo ? lane.deviceInfo->firmwareVersion() : std::nullopt, m_imageVersion);
            // A line this screen cannot update shows the kit's no-entry sign in red.
            QLabel* chip = kind == FirmwareLine::pro
                ? new QLabel(statusChipText(status), m_body)
                : signLabel(shell::KitIcon::error, shell::readableInkOn(kOtaRed, shell::palette::background),
                    18, m_body);
            // The name must be set before the style below, which selects the chip by it. Selecting
            // by name keeps the border and padding from applying to other labels.
            chip->setObjectName(QStringLiteral("rangeOtaChip_%1").arg(lane.lane));
            if (kind == FirmwareLine::pro) {
                // A chip, outlined in the status's colour, so the status reads apart from the row.
                chip->setStyleSheet(
                    QStringLiteral("QLabel#%1 { color: %2; border: 1px solid %2; border-radius: 10px; "
                                   "padding: 2px 10px; }")
                        .arg(chip->objectName(), statusChipColour(status).name()));
            }
            row->addWidget(chip);
            column->addLayout(row);
        }
    }
    const int n = static_cast<int>(m_selection.size());
    // The label follows the number ticked: none asks for a selection, 1 gives UPDATE 1 TARGET and
    // 3 gives UPDATE 3 TARGETS.
    QPushButton* bottom = namedButton(n == 0
            ? QStringLiteral("SELECT TARGETS TO UPDATE")
            : QStringLiteral("UPDATE %1 TARGET%2").arg(n).arg(n == 1 ? QString() : QStringLiteral("S")),
        QStringLiteral("rangeOtaStart"), m_body);
    // The same two conditions are checked again in startRangeFirmwareUpdate; keep them alike, or
    // an enabled button would do nothing.
    bottom->setEnabled(n > 0 && !m_image.isEmpty());
    connect(bottom, &QPushButton::clicked, this, &RangeFirmwareUpdateScreen::startRangeFirmwareUpdate);
    column->addWidget(bottom);
}

// Reads its figures from the batch on each call and keeps none of its own, apart from the
// spinners. It serves the running batch as well as the finished one, which stays on view until
// Done.
void RangeFirmwareUpdateScreen::buildProgress(QVBoxLayout* column)
{
    const bool running = m_batch->status() == OtaBatchStatus::running;
    int updated = 0;
    int failed = 0;
    for (const RangeOtaTarget& target : m_batch->targets()) {
        // A target that is rebooting counts as updated already. One stopped by a cancel counts as
        // failed, while those never reached count as neither: cancelling during the second of
        // three can give 1 updated and 1 failed.
        updated += target.isUpdated() ? 1 : 0;
        failed += target.status == OtaTargetStatus::failed ? 1 : 0;
    }
    auto* head = new QHBoxLayout;
    const int total = m_batch->total();
    // The index starts at 0, so 1 is added for display, and the clamp keeps the number from
    // exceeding the total.
    const QString headline = running ? QStringLiteral("Updating target %1 of %2")
                                           .arg(std::clamp(m_batch->currentIndex() + 1, 0, total))
                                           .arg(total)
        : failed == 0 ? QStringLiteral("Finished \u2014 %1 updated").arg(updated)
                      : QStringLiteral("Finished \u2014 %1 updated, %2 failed").arg(updated).arg(failed);
    auto* headLabel = new QLabel(headline, m_body);
    headLabel->setObjectName(QStringLiteral("rangeOtaHeadline"));
    head->addWidget(headLabel, 1);
    if (running) {
        QPushButton* cancel = namedButton(QStringLiteral("Cancel"), QStringLiteral("rangeOtaCancel"), m_body);
        // Cancelling only asks the batch to stop. The view stays as it is until the batch reports
        // its end through changed, and then offers Done.
        connect(cancel, &QPushButton::clicked, this, [this] { m_batch->cancelOtaBatch(); });
        head->addWidget(cancel);
    }
    column->addLayout(head);
    const QString elapsed = formatMinutesSeconds(m_batch->elapsedSeconds());
    QString second;
    if (running) {
        second = QStringLiteral("Elapsed ") + elapsed;
        // An estimate exists only while a batch runs. For three targets it begins at about 18:00
        // and later follows the measured pace.
        if (const std::optional<qint64> left = m_batch->estimateOtaRemaining()) {
            second += QStringLiteral("  \u2022  ~%1 left").arg(formatMinutesSeconds(*left));
        }
        second += QStringLiteral("  \u2022  %1/%2 done").arg(updated).arg(m_batch->targets().size());
    } else {
        // Only what holds for every target: a batch with targets left behind says how many made it.
        const qsizetype count = m_batch->targets().size();
        second = updated == count
            ? QStringLiteral("Updated to %1  \u2022  total %2").arg(m_imageVersionLabel, elapsed)
            : QStringLiteral("%1 of %2 updated to %3  \u2022  total %4")
                  .arg(updated)
                  .arg(count)
                  .arg(m_imageVersionLabel, elapsed);
    }
    textLine(column, m_body, second, QStringLiteral("rangeOtaElapsed"));
    if (running) {
        // A banner on an amber face, so the warning is not read as one more status line.
        QLabel* warning = textLine(column, m_body,
            QStringLiteral("Update in progress \u2014 do NOT power off any target, and keep this app open."),
            QStringLiteral("rangeOtaWarning"));
        warning->setStyleSheet(
            QStringLiteral("QLabel#rangeOtaWarning { background: %1; color: %2; border: 1px solid "
                           "%2; border-radius: 6px; padding: 8px; font-weight: 600; }")
                .arg(kOtaWarningFace.name(), kOtaAmber.name()));
    }
    int index = 0;
    for (const RangeOtaTarget& target : m_batch->targets()) {
        // The position in the batch's list identifies a row: it names the widgets and is the key
        // of its spinner. The batch does not reorder its targets while it runs, so a row keeps its
        // number.
        const int card = index++;
        const OtaStatusLook look = otaStatusLook(target.status);
        // These are the three states for which otaStatusLook gives no sign. A new state under way
        // has to be added in both places, or its row would have an empty label.
        const bool underWay = target.status == OtaTargetStatus::starting
            || target.status == OtaTargetStatus::sending || target.status == OtaTargetStatus::verifying;
        auto* row = new QHBoxLayout;
        if (underWay) {
            // The row takes back the spinner it had before the rebuild, so the animation runs on
            // instead of starting over at each change. Looking up a new row adds an empty entry,
            // which is filled just below.
            QPointer<shell::ProgressSpinner>& spinner = m_spinners[card];
            if (!spinner) {
                const QFontMetrics metrics(font());
                spinner = new shell::ProgressSpinner(
                    shell::ProgressSpinner::Look { .size = metrics.height(), .colour = look.colour }, nullptr,
                    m_body);
                spinner->setObjectName(QStringLiteral("rangeOtaIcon_%1").arg(card));
            }
            spinner->setParent(m_body);
            row->addWidget(spinner);
            // Changing the parent hides a widget in Qt, so it has to be shown again explicitly.
            spinner->show();
        } else {
            const int side = QFontMetrics(font()).height();
            auto* icon = look.sign ? signLabel(*look.sign, look.colour, side, m_body) : new QLabel(m_body);
            icon->setObjectName(QStringLiteral("rangeOtaIcon_%1").arg(card));
            row->addWidget(icon);
        }
        auto* text = new QLabel(target.label + QStringLiteral(" \u2014 ") + target.statusText(), m_body);
        text->setObjectName(QStringLiteral("rangeOtaCard_%1").arg(card));
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(look.colour.name()));
        row->addWidget(text, 1);
        column->addLayout(row);
        // A target can fail with its link still marked lost. Retrying is true only of one under
        // way, so the line is left out otherwise.
        if (target.linkLost && underWay) {
            QLabel* away = textLine(column, m_body, QStringLiteral("link lost \u2014 retrying"),
                QStringLiteral("rangeOtaLinkLost_%1").arg(card));
            away->setStyleSheet(QStringLiteral("color: %1;").arg(kOtaAmber.name()));
        }
        if (target.status == OtaTargetStatus::sending) {
            auto* bar = new QProgressBar(m_body);
            // The upper end is at least 1, because a range of 0 to 0 turns a QProgressBar into a
            // busy indicator.
            bar->setRange(0, std::max(1, target.totalChunks));
            bar->setValue(target.totalChunks < 1 ? 0 : target.sentChunks);
            column->addWidget(bar);
            // Cut in the same way as in statusText, so the card and this line show the same
            // percentage: 5 of 9 chunks is 55% in both.
            const int percent = target.totalChunks < 1
                ? 0
                : static_cast<int>(100.0 * target.sentChunks / target.totalChunks);
            textLine(column, m_body,
                QStringLiteral("%1/%2 chunks  \u2022  %3%")
                    .arg(target.sentChunks)
                    .arg(target.totalChunks)
                    .arg(percent));
        }
    }
    // Done is offered after the batch has ended and not before, because resetOtaBatch empties the
    // target list that a running batch works on.
    if (m_batch->status() == OtaBatchStatus::complete || m_batch->status() == OtaBatchStatus::cancelled) {
        QPushButton* done = namedButton(QStringLiteral("Done"), QStringLiteral("rangeOtaDone"), m_body);
        connect(done, &QPushButton::clicked, this, [this] {
            m_batch->resetOtaBatch();
            // The flag is lowered after the reset, and the rebuild that follows shows the target
            // list again. The selection is not cleared, so the same targets are still ticked.
            m_runningView = false;
            rebuild();
        });
        column->addWidget(done);
    }
}

} // namespace tarvex::range::firmware

#include "moc_range_firmware_update_screen.cpp"
