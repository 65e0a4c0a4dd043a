/*
 * Turns the report's pages into a PNG or a PDF in the temporary folder and hands the file to the
 * desktop's share actions. The last function drives it all: it asks for a target, captures either
 * the current page or every page in turn, and then shares the result. Capture steps report failure
 * by returning no value, sharing steps by throwing, and the driver turns both into one red
 * message. The dialog and the page waits give control back to the event loop, so the screen is
 * held by a guarded pointer that is tested again after them.
 */
#include "reports/match_report/ui/report_share.h"
#include "platform/exported_file.h"

#include "pdf/pdf_document.h"
#include "platform/app_logger.h"
#include "platform/paths.h"
#include "reports/match_report/match_csv.h"
#include "reports/match_report/report_figures.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "shell/system_actions.h"
#include "shell/ui/app_dialog.h"
#include "shell/ui/export_complete_dialog.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/modal_overlay.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QBuffer>
#include <QGraphicsEffect>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <QCoroTask>
#include <QCoroTimer>

#include <stdexcept>

namespace tarvex::match_report
{

namespace
{

// A4 in points of 1/72 inch: 210 mm / 25.4 * 72 is 595.28, and 297 mm gives 841.89 in the same
// way.
const QSizeF kA4Portrait(595.28, 841.89);

void pageLog(const QString& line)
{
    AppLogger::log(line, QStringLiteral("ScreenToPDF"));
}

std::optional<QImage> renderAt(QWidget* widget, double pixelRatio)
{
    if (widget == nullptr || widget->width() <= 0 || widget->height() <= 0) {
        return std::nullopt;
    }
    // The image has more pixels than the widget, and the ratio set on it makes the widget paint
    // larger to match: 400 by 300 at a ratio of 3 becomes 1200 by 900 pixels.
    QImage image(widget->size() * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    // A widget that carries its own effect (the certificate card's shadow) renders nothing into
    // an image while the effect is on: the picture is taken of the widget itself.
    QGraphicsEffect* effect = widget->graphicsEffect();
    // Remembered so that an effect which was already off is not switched on afterwards.
    const bool effectOn = effect != nullptr && effect->isEnabled();
    if (effectOn) {
        effect->setEnabled(false);
    }
    widget->render(&image);
    if (effectOn) {
        effect->setEnabled(true);
    }
    return image;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    writeExportedFile(path, bytes);
}

// Puts the target's own wording before an error from the share, as in "Failed to share to
// Facebook: no share sheet". The check for the file stands outside the try, so its message goes
// out without that wording.
void shareOneFile(const std::shared_ptr<shell::SystemActions>& actions, const QString& path,
    const QString& text, const QString& failure, std::optional<QRectF> origin, const QWidget* context)
{
    if (!QFile::exists(path)) {
        throw std::runtime_error(("File not found: " + path).toStdString());
    }
    try {
        shareFiles(actions, { path }, text, {}, origin, context);
    } catch (const std::exception& error) {
        throw std::runtime_error((failure + QString::fromStdString(error.what())).toStdString());
    }
}

void shareSnack(QWidget* on, const QString& text, const QColor& colour)
{
    // Without a messenger for this widget the message is dropped silently.
    if (shell::SnackBarMessenger* messenger = shell::SnackBarMessenger::of(on)) {
        messenger->showSnackBar(text, colour, 4000);
    }
}

} // namespace

std::optional<QByteArray> renderWidgetPng(QWidget* widget, double pixelRatio)
{
    const std::optional<QImage> image = renderAt(widget, pixelRatio);
    if (!image) {
        return std::nullopt;
    }
    // An encoding that leaves no bytes counts as a failed capture, the same as a widget without a
    // size.
    QByteArray bytes = pngBytes(*image);
    return bytes.isEmpty() ? std::nullopt : std::optional<QByteArray>(bytes);
}

// Finds the place on the screen the share sheet is anchored to, and always gives a rectangle with
// an area. A visible widget gives its own global rectangle. Otherwise it is a 1 by 1 spot in the
// middle of the screen, at 959.5, 539.5 for 1920 by 1080, and failing that a 1 by 1 spot at the
// origin.
QRectF shareOriginRect(const QWidget* context)
{
    if (context == nullptr) {
        return QRectF(0, 0, 1, 1);
    }
    if (context->isVisible() && context->width() > 0 && context->height() > 0) {
        return QRectF(context->mapToGlobal(QPoint(0, 0)), QSizeF(context->size()));
    }
    const QScreen* screen = context->screen();
    const QSize size = screen ? screen->size() : QSize();
    if (size.width() > 0 && size.height() > 0) {
        return QRectF(size.width() / 2.0 - 0.5, size.height() / 2.0 - 0.5, 1, 1);
    }
    return QRectF(0, 0, 1, 1);
}

QString shareFiles(const std::shared_ptr<shell::SystemActions>& actions, const QStringList& files,
    const QString& text, const QString& subject, std::optional<QRectF> origin, const QWidget* context)
{
    // An origin passed in wins over the widget's present place, so a caller can fix the anchor
    // before a long capture.
    const QRectF anchor = origin ? *origin : shareOriginRect(context);
    if (!actions) {
        throw std::runtime_error("no share sheet");
    }
    const QString status = actions->shareFiles(files, text, subject, anchor);
    // The desktop's share sheet is a copy into Downloads: the user is told where it went.
    const QStringList copies = actions->sharedCopies();
    if (!copies.isEmpty() && context != nullptr) {
        auto* on = const_cast<QWidget*>(context);
        // The dialog runs on its own: the status is returned without waiting for the user to close
        // it. Only the first copy is named there.
        QCoro::connect(
            shell::showExportCompleteDialog(on, copies.first(), QFileInfo(copies.first()).fileName(), actions), on,
            [] {});
    }
    return status;
}

std::optional<QString> captureWidgetPng(QWidget* widget, const QString& path, double pixelRatio)
{
    const std::optional<QByteArray> png = renderWidgetPng(widget, pixelRatio);
    if (!png) {
        return std::nullopt;
    }
    try {
        // A failed write ends as no value, so callers have one kind of failure to test, and the
        // path is returned only once the write has gone through.
        writeFile(path, *png);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return path;
}

ReportPageCapture::ReportPageCapture(std::chrono::milliseconds flip, std::chrono::milliseconds settle)
    : m_flip(flip)
    , m_settle(settle)
{
}

std::optional<QString> ReportPageCapture::captureReportPng(QWidget* pageArea)
{
    const QString path = Paths::temporary() + QStringLiteral("/review_session_page.png");
    std::optional<QString> written = captureWidgetPng(pageArea, path);
    if (!written) {
        pageLog(QStringLiteral("Error capturing PNG: the page area could not be rendered to ") + path);
    }
    return written;
}

// The screen and the name are taken by value because they are read again after the waits. The
// capture object must outlive the task too, as each turn of the loop reads its two times.
QCoro::Task<std::optional<QString>> ReportPageCapture::buildReportPagesPdf(
    QPointer<MatchReportScreen> screen, QString fileName) const
{
    try {
        pdf::PdfDocument document;
        // The screen is tested before its page count is asked, since it may have closed during the
        // previous turn.
        for (int page = 0; screen && page < screen->pageCount(); ++page) {
            screen->goToPage(page);
            // The picture is taken only after both times have passed, so that the page has
            // finished turning and settled. They add up for each page: 300 ms and 200 ms over six
            // pages make three seconds.
            co_await QCoro::sleepFor(m_flip + m_settle);
            // Leaving the loop leads to the throw below it, so a report closed halfway gives no
            // PDF rather than a short one.
            if (!screen) {
                break;
            }
            const std::optional<QImage> image = renderAt(screen->pageArea(), 3.0);
            if (!image) {
                throw std::runtime_error("the page area could not be rendered");
            }
            // Each page picks its own orientation, and a square one counts as portrait.
            const bool portrait = image->height() >= image->width();
            const QSizeF pageSize = portrait ? kA4Portrait : kA4Portrait.transposed();
            pdf::PdfCanvas canvas = document.addPage(pageSize);
            // Scaled to fit whole and then centred: a 2400 by 1800 picture on a landscape page
            // becomes about 793.7 by 595.28, with 24.1 left free on either side.
            const QSizeF fitted = QSizeF(image->size()).scaled(pageSize, Qt::KeepAspectRatio);
            const QRectF place(
                QPointF((pageSize.width() - fitted.width()) / 2, (pageSize.height() - fitted.height()) / 2),
                fitted);
            if (!canvas.drawImage(pngBytes(*image), place)) {
                throw std::runtime_error("the page picture could not be placed");
            }
        }
        // Also catches a screen that was gone before the first page, when the loop never ran.
        if (!screen) {
            throw std::runtime_error("the report was closed");
        }
        const QString path = Paths::temporary() + QLatin1Char('/') + fileName;
        writeFile(path, document.save());
        co_return path;
    } catch (const std::exception& error) {
        pageLog(QStringLiteral("Error generating PDF: ") + QString::fromStdString(error.what()));
        co_return std::nullopt;
    }
}

QString reportShareText(const MatchReportScreen& screen)
{
    const auto& request = screen.request();
    const bool second = screen.isSecondGeneration();
    // Only the second generation has a sentence for a session without a player; the first goes on
    // below and writes "Player's".
    if (second && !request.player) {
        return QStringLiteral("Check out my shooting session results!");
    }
    const QString code = screen.categoryCode();
    // The space belongs to the category code, so an empty code leaves no double space before the
    // mode.
    return (request.player ? request.player->name : QStringLiteral("Player")) + QStringLiteral("'s ")
        + (code.isEmpty() ? QString() : code + QLatin1Char(' ')) + request.modeLabel
        + QStringLiteral(" session on ") + formatReportDate(request.startTime, second);
}

QString reportPdfFileName(const MatchReportScreen& screen)
{
    const auto& request = screen.request();
    // A session without a player is filed under "Player" in both generations, unlike the share
    // text.
    return reportFileStem(request.player ? request.player->name : QStringLiteral("Player"),
               screen.categoryCode(), request.modeLabel, request.startTime)
        + QStringLiteral(".pdf");
}

// Gives the entry's fixed value, such as "image", not its caption, and shareMatchReport compares
// against these same values. No value means that the dialog did not open or was closed without a
// choice.
QCoro::Task<std::optional<QString>> shareTargetDialog(QWidget* context)
{
    shell::ModalOverlay* overlay = shell::openAppDialog(
        context,
        [](shell::ModalOverlay* dialog) {
            // Made on the dialog's surface, so its entries take the dialog's style from the start and
            // their signs its caption ink.
            auto* content = new QWidget(dialog->surface());
            content->setObjectName(QStringLiteral("shareTargetDialog"));
            auto* column = new QVBoxLayout(content);
            auto* title = new QLabel(QStringLiteral("Share to"), content);
            QFont bold = title->font();
            bold.setBold(true);
            title->setFont(bold);
            column->addWidget(title);
            // The share and the handset are the kit's painted signs: the range machine's fonts draw
            // their picture characters in colour or as empty boxes. The other marks are plain type.
            const std::array<std::tuple<QString, std::optional<shell::KitIcon>, QString, QString>, 5>
                entries { {
                    { QStringLiteral("general"), shell::KitIcon::share, {}, QStringLiteral("General Share") },
                    { QStringLiteral("whatsapp"), shell::KitIcon::telephone, {}, QStringLiteral("WhatsApp") },
                    { QStringLiteral("facebook"), std::nullopt, QStringLiteral("f"),
                        QStringLiteral("Facebook") },
                    { QStringLiteral("instagram"), std::nullopt, QStringLiteral("◎"),
                        QStringLiteral("Instagram") },
                    { QStringLiteral("image"), std::nullopt, QStringLiteral("▣"),
                        QStringLiteral("Share as Image") },
                } };
            QPointer<shell::ModalOverlay> guard(dialog);
            for (const auto& [entryValue, sign, mark, label] : entries) {
                // Copied for the click handler, which outlives the list of entries: that list ends
                // when this builder returns.
                const QString value = entryValue;
                // An entry with a painted sign gets it as an icon; the others carry their mark in
                // the text, before the caption.
                auto* entry = new QPushButton(sign ? label : mark + QStringLiteral("  ") + label, content);
                entry->setObjectName(QStringLiteral("shareTarget_") + value);
                if (sign) {
                    // In the ink the entry's caption takes on its face.
                    entry->ensurePolished();
                    entry->setIcon(shell::kitIcon(*sign, entry->palette().color(QPalette::ButtonText), 20));
                    entry->setIconSize(QSize(20, 20));
                }
                QObject::connect(entry, &QPushButton::clicked, content, [guard, value] {
                    if (guard) {
                        guard->close(value);
                    }
                });
                column->addWidget(entry);
            }
            return content;
        },
        true);
    if (overlay == nullptr) {
        co_return std::nullopt;
    }
    const std::optional<QVariant> chosen = co_await overlay->result();
    if (!chosen || !chosen->isValid()) {
        co_return std::nullopt;
    }
    co_return chosen->toString();
}

QCoro::Task<> shareMatchReport(QPointer<MatchReportScreen> screen, ReportPageCapture capture)
{
    if (!screen) {
        co_return;
    }
    // The screen may go while the pages are captured: its actions stay for the share.
    const std::shared_ptr<shell::SystemActions> actions = screen->desktopActions();
    const bool second = screen->isSecondGeneration();
    // The second generation fixes the anchor now, while the screen is surely there. The first
    // leaves it open, and shareFiles works it out when the share happens.
    const std::optional<QRectF> origin
        = second ? std::optional<QRectF>(shareOriginRect(screen)) : std::nullopt;
    shareSnack(
        screen, QStringLiteral("Preparing to share, please wait..."), QColor(QStringLiteral("#2563EB")));
    const std::optional<QString> choice = co_await shareTargetDialog(screen);
    // The screen may have closed while the dialog was open, and everything below reads from it.
    if (!choice || !screen) {
        co_return;
    }
    // Composed before the capture, as the screen may be gone by the time the file is shared.
    const QString text = reportShareText(*screen);
    try {
        if (*choice == QStringLiteral("image")) {
            // Takes only the page now showing, without turning any; the other targets get every
            // page as a PDF.
            const std::optional<QString> image = ReportPageCapture::captureReportPng(screen->pageArea());
            if (!image) {
                throw std::runtime_error("Failed to capture image");
            }
            if (!QFile::exists(*image)) {
                throw std::runtime_error(("Image file not found: " + *image).toStdString());
            }
            try {
                shareFiles(actions, { *image }, text, QStringLiteral("Shooting Session Review"), origin, screen);
            } catch (const std::exception& error) {
                // Logged here because the catch at the end only shows a message; the error then
                // goes on with its own wording in front.
                AppLogger::log(QStringLiteral("Error sharing image: ") + QString::fromStdString(error.what()),
                    second ? QStringLiteral("SocialMediaShare") : QStringLiteral("MatchReport"),
                    second ? LogLevel::warning : LogLevel::debug);
                throw std::runtime_error(std::string("Failed to share image: ") + error.what());
            }
        } else {
            // The file name is made before the wait begins. Afterwards the screen may be null, and
            // the share then goes ahead without a widget: no dialog about the copy, and the anchor
            // is the one fixed earlier or the spot at the origin.
            const std::optional<QString> pdf
                = co_await capture.buildReportPagesPdf(screen, reportPdfFileName(*screen));
            if (!pdf) {
                throw std::runtime_error("Failed to generate PDF");
            }
            if (*choice == QStringLiteral("whatsapp")) {
                // The targets that share a PDF all use the same call and differ only in the
                // wording of a failure.
                shareOneFile(actions, *pdf, text, QStringLiteral("Failed to share to WhatsApp: "), origin, screen);
            } else if (*choice == QStringLiteral("facebook")) {
                shareOneFile(actions, *pdf, text, QStringLiteral("Failed to share to Facebook: "), origin, screen);
            } else if (*choice == QStringLiteral("instagram")) {
                // This choice always ends in an error, and whether the PDF exists only decides
                // which message is shown.
                if (QFile::exists(*pdf)) {
                    throw std::runtime_error("Instagram sharing is only supported on mobile platforms");
                }
                throw std::runtime_error(("File not found: " + *pdf).toStdString());
            } else {
                // Takes "general" and any value not named above.
                shareOneFile(actions, *pdf, text, QStringLiteral("Failed to share via system: "), origin, screen);
            }
        }
    } catch (const std::exception& error) {
        // With the report closed there is nowhere left to show the message, so the error ends
        // here.
        if (screen) {
            shareSnack(screen,
                QStringLiteral("Error sharing: Exception: ") + QString::fromStdString(error.what()),
                QColor(QStringLiteral("#DC2626")));
        }
    }
}

} // namespace tarvex::match_report
