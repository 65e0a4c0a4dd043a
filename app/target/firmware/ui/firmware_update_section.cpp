/*
 * Draws the firmware panel by rebuilding one body widget from the service's status and manifest
 * and the link's device information. Signals from the service and the link lead to redraw, which
 * picks the running, finished, failed or overview view; the overview asks updateOffered whether to
 * show the update button. That button and Retry both go through the confirmation, which starts the
 * update when accepted. The update's progress returns as status signals and so as further redraws.
 * The coroutines can outlast the widget, so they check guarded pointers after waiting.
 */
#include "target/firmware/ui/firmware_update_section.h"

#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/snack_bar_messenger.h"
#include "target/connection_handler.h"
#include "target/console/ui/console_widgets.h"
#include "target/firmware/firmware_classification.h"
#include "target/firmware/ota_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace tarvex::target::firmware
{

namespace
{

// The parent owns the label and the column only places it. An object name is set just for lines
// given one, so that they can be looked up.
QLabel* line(QVBoxLayout* column, QWidget* parent, const QString& text, const QString& name = {})
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    column->addWidget(label);
    return label;
}

// A line led by the kit's painted sign (named name + "Sign"): the range machine's fonts draw the
// check, warning and chip characters in colour or as empty boxes.
QLabel* signedLine(QVBoxLayout* column, QWidget* parent, shell::KitIcon icon, const QColor& ink,
    const QString& text, const QString& name = {})
{
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* sign = new QLabel(parent);
    if (!name.isEmpty()) {
        sign->setObjectName(name + QStringLiteral("Sign"));
    }
    sign->setPixmap(shell::kitIcon(icon, ink, 18).pixmap(18, 18));
    // Aligned to the top so that the sign stays beside the first line when the text wraps.
    row->addWidget(sign, 0, Qt::AlignTop);
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    row->addWidget(label, 1);
    column->addLayout(row);
    return label;
}

// Needs the parent passed in, because the callers fill the row before adding it to the column,
// when the row has no widget of its own to give the button.
QPushButton* button(QBoxLayout* row, QWidget* parent, const QString& text, const QString& name)
{
    auto* pressed = new QPushButton(text, parent);
    pressed->setObjectName(name);
    row->addWidget(pressed);
    return pressed;
}

} // namespace

// Looks for a line name in the version text first and falls back on the model number. The order of
// the tests matters: a text such as "Birch Pro" also holds the word "birch", so the plain name
// comes after the two longer ones. Gives nothing when neither the text nor the model settles it.
std::optional<QString> lineNameOf(const DeviceInfo& info)
{
    const QString text = info.version.value_or(QString()).toLower();
    // Matches "birch" as a whole word unless a dot and a digit follow, so "birch 2.4.0" counts and
    // "birch.2" does not. The text is lowered beforehand, which is why the pattern needs no case
    // option.
    static const QRegularExpression birch(QStringLiteral(R"(\bbirch\b(?!\.\d))"));
    if (text.contains(QStringLiteral("score"))) {
        return QStringLiteral("Birch Score");
    }
    if (text.contains(QStringLiteral("pro"))) {
        return QStringLiteral("Birch Pro");
    }
    if (birch.match(text).hasMatch()) {
        return QStringLiteral("Birch");
    }
    // Reached only when the text named no line, so a name in the text outweighs the model number.
    if (info.model == std::optional<qint64>(2)) {
        return QStringLiteral("Birch Pro");
    }
    return std::nullopt;
}

// Takes the processor's name out of the text: "Birch - ESP32-S3 v2.4.0" becomes "Birch v2.4.0". A
// missing text stays missing, so the caller can put its own word in its place.
std::optional<QString> cleanVersionText(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    static const QRegularExpression processor(
        QStringLiteral(R"(\s*-?\s*ESP32-?S3\s*)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression spaces(QStringLiteral(R"(\s{2,})"));
    QString cleaned = *text;
    // Replaced by a space rather than by nothing, because the pattern also swallows the blanks
    // around the name and the words on either side would otherwise run together.
    cleaned.replace(processor, QStringLiteral(" "));
    cleaned.replace(spaces, QStringLiteral(" "));
    return cleaned.trimmed();
}

QString firmwareLabelOf(const DeviceInfo* info)
{
    if (info == nullptr) {
        return QStringLiteral("Unknown");
    }
    const std::optional<QString> name = lineNameOf(*info);
    if (const std::optional<FirmwareVersion> version = info->firmwareVersion()) {
        // A version without a line name still gets a label, such as "Tarvex V2.4.0".
        return name && !name->isEmpty() ? QStringLiteral("Tarvex ") + *name + QStringLiteral(" \u2014 ") + version->label()
                                        : QStringLiteral("Tarvex ") + version->label();
    }
    return cleanVersionText(info->version).value_or(QStringLiteral("Unknown"));
}

FirmwareUpdateSection::FirmwareUpdateSection(
    OtaService& service, QPointer<ConnectionHandler> connection, bool connected, QWidget* parent)
    : QWidget(parent)
    , m_service(&service)
    , m_connection(std::move(connection))
    , m_connected(connected)
{
    // The heading goes into the layout once and stays; redraw replaces just the body beneath it.
    setObjectName(QStringLiteral("firmwareUpdateSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(console::sectionHeading(QStringLiteral("Firmware Update"), this));
    connect(&service, &OtaService::statusChanged, this, [this] { redraw(); });
    connect(&service, &OtaService::manifestChanged, this, [this] { redraw(); });
    // The section also works without a link: the overview then has no device information to show
    // and the update cannot be started.
    if (m_connection) {
        // Queued: the link also reports while the screens around the sheet are being torn down.
        connect(
            m_connection, &ConnectionHandler::deviceInfoChanged, this, [this] { redraw(false); },
            Qt::QueuedConnection);
        connect(
            m_connection, &ConnectionHandler::linkStatusChanged, this, [this] { redraw(false); },
            Qt::QueuedConnection);
    }
    // Comes after the connections so that a manifest signal sent during the load is not missed.
    // The redraw that follows draws the first body even if no signal came.
    service.loadManifest();
    redraw();
}

// Offers the image when the manifest is valid, lists the target's model, and the target runs the
// training line with an older version. A missing service, manifest or device information means no
// offer.
bool FirmwareUpdateSection::updateOffered() const
{
    const DeviceInfo* info = m_connection && m_connection->deviceInfo() ? m_connection->deviceInfo().get() : nullptr;
    if (!m_service || !m_service->manifest() || !m_service->manifest()->isValid() || info == nullptr) {
        return false;
    }
    const FirmwareManifest& manifest = *m_service->manifest();
    // A target that reports no model is treated as model 1 here; buildOverview asks separately for
    // a known model before it shows the offer.
    const bool compatible = manifest.compatibleModels.contains(static_cast<int>(info->model.value_or(1)));
    if (!compatible || firmwareLineOf(*info) != FirmwareLine::training) {
        return false;
    }
    // This product version gets the offer without any comparison of versions.
    if (info->productVersion == std::optional<qint64>(107)) {
        return true;
    }
    const std::optional<FirmwareVersion> target = info->firmwareVersion();
    const std::optional<FirmwareVersion> image = parseFirmwareVersion(manifest.versionString);
    // Both versions must be readable, and the target's must be strictly lower: V2.4.0 is offered
    // 2.5.1, while V2.5.1 is not. The comparison uses the manifest's version text, not its build
    // number.
    return target && image && target->isBefore(*image);
}

// Builds a new body each time instead of updating labels, so nothing from the previous phase can
// linger. Without a service the old body is left as it is.
void FirmwareUpdateSection::redraw(bool fromStatus)
{
    if (!m_service) {
        return;
    }
    if (m_body != nullptr) {
        // A click on a button in the old body can lead back here, so deleting the body at once
        // could destroy the button while its signal is still running. Hiding and detaching take it
        // out of the layout now, and deleteLater frees it once control is back in the event loop.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    layout()->addWidget(m_body);
    const OtaStatus& status = m_service->status();
    if (m_service->isBusy()) {
        line(column, m_body, otaPhaseLabel(status.phase), QStringLiteral("firmwarePhase"));
        auto* bar = new QProgressBar(m_body);
        // A thousand steps let the bar move by tenths of a percent: a progress of 0.425 sets it to
        // 425.
        bar->setRange(0, 1000);
        bar->setValue(static_cast<int>(status.progress() * 1000.0));
        column->addWidget(bar);
        auto* counts = new QHBoxLayout;
        counts->addWidget(new QLabel(status.progressLabel(), m_body));
        counts->addStretch();
        // The total is zero until the number of chunks is known, and the chunk line is left out
        // until then.
        if (status.totalChunks > 0) {
            auto* chunk = new QLabel(QStringLiteral("Chunk ") + status.chunkLabel(), m_body);
            chunk->setObjectName(QStringLiteral("firmwareChunk"));
            counts->addWidget(chunk);
        }
        column->addLayout(counts);
        if (status.startedAt) {
            // A redraw caused by the link reuses the stored text, so the time stands still
            // together with the other figures. The empty check covers a section whose first
            // drawing of the running update comes from the link.
            if (fromStatus || m_elapsedText.isEmpty()) {
                m_elapsedText
                    = QStringLiteral("Elapsed: ") + status.elapsedLabel(QDateTime::currentDateTime());
            }
            line(column, m_body, m_elapsedText, QStringLiteral("firmwareElapsed"));
        }
        // Asks the connection for its present state, whereas m_connected keeps the value given at
        // construction.
        if (m_connection && !m_connection->isConnected()) {
            // The figures above stand still while the target is away; this says why, and that
            // the transfer goes on by itself once the link is back.
            line(column, m_body, QStringLiteral("Link to the target lost \u2014 retrying..."),
                QStringLiteral("firmwareLinkState"));
        }
        signedLine(column, m_body, shell::KitIcon::warning, shell::palette::text,
            QStringLiteral("Do not disconnect or power off the target"));
    } else if (status.phase == OtaPhase::complete) {
        signedLine(column, m_body, shell::KitIcon::check, shell::palette::success,
            QStringLiteral("Update Complete!"), QStringLiteral("firmwareResult"));
        line(column, m_body, QStringLiteral("Firmware updated to ") + status.targetVersion.value_or(QStringLiteral("latest")));
        line(column, m_body, QStringLiteral("The target will restart automatically."));
        auto* row = new QHBoxLayout;
        QPushButton* dismiss = button(row, m_body, QStringLiteral("Dismiss"), QStringLiteral("firmwareDismiss"));
        column->addLayout(row);
        // Back at idle, the section shows the overview again.
        connect(dismiss, &QPushButton::clicked, this, [this] { m_service->resetToIdle(); });
    } else if (status.phase == OtaPhase::error) {
        line(column, m_body, QStringLiteral("Update Failed"), QStringLiteral("firmwareResult"));
        line(column, m_body, status.errorMessage.value_or(QStringLiteral("Unknown error occurred")),
            QStringLiteral("firmwareError"));
        auto* row = new QHBoxLayout;
        QPushButton* dismiss = button(row, m_body, QStringLiteral("Dismiss"), QStringLiteral("firmwareDismiss"));
        QPushButton* retry = button(row, m_body, QStringLiteral("Retry"), QStringLiteral("firmwareRetry"));
        retry->setEnabled(m_connected);
        column->addLayout(row);
        connect(dismiss, &QPushButton::clicked, this, [this] { m_service->resetToIdle(); });
        // Retrying asks for confirmation again. The returned task is dropped here, yet the
        // coroutine carries on by itself, which is why it has to guard against the section's end.
        connect(retry, &QPushButton::clicked, this, [this] { showFirmwareUpdateConfirm(); });
    } else {
        buildOverview(column, m_body);
    }
    // A child added to a parent already on screen stays hidden until it is shown.
    m_body->show();
}

// Fills the idle view from top to bottom: what the target runs, a note where updates do not apply,
// the offer, then the lines about manifest and link. The blocks are tested one by one, so several
// can appear together, such as a missing manifest and a missing connection.
void FirmwareUpdateSection::buildOverview(QVBoxLayout* column, QWidget* parent)
{
    const DeviceInfo* info = m_connection && m_connection->deviceInfo() ? m_connection->deviceInfo().get() : nullptr;
    signedLine(column, parent, shell::KitIcon::circuitBoard, shell::palette::text, firmwareLabelOf(info),
        QStringLiteral("firmwareLine"));
    if (info != nullptr) {
        if (const std::optional<QString> gift = giftNoticeOf(*info)) {
            line(column, parent, *gift);
        }
    }
    const bool modelKnown = info != nullptr && info->model.has_value();
    const FirmwareLine kind = info != nullptr ? firmwareLineOf(*info) : FirmwareLine::unknown;
    if (m_connected && (!modelKnown || kind == FirmwareLine::pro || kind == FirmwareLine::score)) {
        // The line is tested before the missing model, so a Pro target without a model number
        // still gets the Pro note and not the legacy one.
        line(column, parent,
            kind == FirmwareLine::pro     ? QStringLiteral("Pro-line firmware \u2014 update it from the Pro app")
                : kind == FirmwareLine::score ? QStringLiteral("Birch Score \u2014 no firmware updates yet")
                                              : QStringLiteral("OTA updates not supported on legacy devices"),
            QStringLiteral("firmwareNote"));
    }
    const std::optional<FirmwareManifest>& manifest = m_service->manifest();
    const bool offered = updateOffered();
    // updateOffered can be true for a target without a model; requiring the model here keeps an
    // offer from appearing under the legacy note. An offer also implies that the manifest exists,
    // so it can be read below without another check.
    if (offered && modelKnown) {
        line(column, parent, QStringLiteral("Update available: ") + manifest->versionLabel(), QStringLiteral("firmwareOffer"));
        if (!manifest->releaseNotes.isEmpty()) {
            QLabel* notes = line(column, parent, manifest->releaseNotes, QStringLiteral("firmwareReleaseNotes"));
            notes->setStyleSheet(QStringLiteral("font-style: italic;"));
        }
        auto* row = new QHBoxLayout;
        QPushButton* update = button(row, parent, QStringLiteral("UPDATE FIRMWARE"), QStringLiteral("firmwareUpdateButton"));
        // Device information may remain while the section counts as not connected; the offer then
        // shows with its button disabled.
        update->setEnabled(m_connected);
        column->addLayout(row);
        connect(update, &QPushButton::clicked, this, [this] { showFirmwareUpdateConfirm(); });
    }
    if (!manifest) {
        line(column, parent, QStringLiteral("No firmware manifest available"), QStringLiteral("firmwareNoManifest"));
    }
    if (manifest && !offered && modelKnown && m_connected) {
        signedLine(column, parent, shell::KitIcon::check, shell::palette::success,
            QStringLiteral("Firmware is up to date"), QStringLiteral("firmwareUpToDate"));
    }
    if (!m_connected) {
        line(column, parent, QStringLiteral("Connect to a target to check for updates"), QStringLiteral("firmwareNotConnected"));
    }
}

// Starts the update only after the user agrees; a declined dialog changes nothing.
QCoro::Task<> FirmwareUpdateSection::showFirmwareUpdateConfirm()
{
    // The section may be deleted while the dialog is open, so self is tested before any member is
    // used again.
    QPointer<FirmwareUpdateSection> self(this);
    const bool start = co_await console::askConfirmation(this, QStringLiteral("firmwareConfirm"),
        [](QVBoxLayout* layout, QWidget* content) {
            layout->addWidget(console::sectionHeading(QStringLiteral("Firmware Update"), content));
            for (const char* text : { "This will update the target firmware. During the update:",
                     "\u2022 Do not disconnect the target", "\u2022 Do not power off the target",
                     "\u2022 Do not close this app" }) {
                // The bullets are written in narrow literals, which have to be decoded as UTF-8.
                layout->addWidget(new QLabel(QString::fromUtf8(text), content));
            }
            auto* restart = new QLabel(QStringLiteral("The target will restart automatically after the update."), content);
            restart->setStyleSheet(QStringLiteral("font-style: italic;"));
            layout->addWidget(restart);
        },
        QStringLiteral("Start Update"), false);
    if (self && start) {
        co_await startFirmwareUpdate();
    }
}

QCoro::Task<> FirmwareUpdateSection::startFirmwareUpdate()
{
    QPointer<FirmwareUpdateSection> self(this);
    // A local copy, because after the wait the section may be gone and its members with it. Both
    // pointers are tested again once the update ends.
    QPointer<OtaService> service = m_service;
    if (!service || !m_connection) {
        co_return;
    }
    const bool done = co_await service->startUpdate(*m_connection);
    // An update that ended in the error phase already shows its message in the body. The snack bar
    // covers the rest, such as a start refused because another update is running, which returns
    // false without an error phase.
    if (!done && self && service && service->status().phase != OtaPhase::error) {
        if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(this)) {
            messenger->showSnackBar(QStringLiteral("Firmware update was cancelled or failed"), QColor(0xEF, 0x6C, 0x00), 4000);
        }
    }
}

} // namespace tarvex::target::firmware

#include "moc_firmware_update_section.cpp"
