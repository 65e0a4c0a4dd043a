/*
 * Prints a PDF held in memory by rendering its pages to images and drawing them on a printer the
 * user picks in the desktop's dialog. installPdfPrintDialog registers the implementation with the
 * shell behind the shell::PdfPrintDialog interface. The failures checked here leave printPdf as
 * std::runtime_error, while a cancelled dialog is a normal return.
 */
#include "reports/ui/pdf_print_dialog.h"

#include "shell/system_actions.h"

#include <poppler-qt6.h>

#include <QApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>
#include <stdexcept>

namespace tarvex::reports
{

namespace
{

class DesktopPdfPrintDialog final : public shell::PdfPrintDialog
{
public:
    void printPdf(const QString& jobName, const QByteArray& pdf) override
    {
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            throw std::runtime_error("Printing is not available on this device");
        }
        std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
        if (!document || document->isLocked()) {
            throw std::runtime_error("The document cannot be read for printing");
        }
        document->setRenderHint(Poppler::Document::Antialiasing);
        document->setRenderHint(Poppler::Document::TextAntialiasing);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setDocName(jobName);
        if (!printer.isValid()) {
            throw std::runtime_error("Printing is not available on this device");
        }
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setWindowTitle(jobName);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        QPainter painter;
        if (!painter.begin(&printer)) {
            throw std::runtime_error("The printer could not be started");
        }
        // High resolution printers can report 1200 dpi. At 300 an A4 page is about 2480 by 3508
        // pixels, a sixteenth of the pixels at 1200, and scaling into the target rectangle keeps
        // the printed size the same.
        const int dpi = std::min(printer.resolution(), 300);
        for (int i = 0; i < document->numPages(); ++i) {
            const std::unique_ptr<Poppler::Page> page = document->page(i);
            if (!page) {
                continue;
            }
            // begin already opened the first sheet, so three pages need two newPage calls.
            if (i > 0) {
                printer.newPage();
            }
            const QImage image = page->renderToImage(dpi, dpi);
            const QRectF target = printer.pageRect(QPrinter::DevicePixel);
            // The painter's origin is the corner of the printable area, so only the size of the
            // page rectangle is used.
            painter.drawImage(QRectF(0, 0, target.width(), target.height()), image);
        }
        painter.end();
    }
};

} // namespace

void installPdfPrintDialog()
{
    shell::setPdfPrintDialog(std::make_shared<DesktopPdfPrintDialog>());
}

} // namespace tarvex::reports
