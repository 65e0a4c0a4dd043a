#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace tarvex::test
{

// One text drawn on a page: where its baseline starts (points from the page's top-left), in which
// font, size and fill colour.
struct PdfTextRun {
    QString text;
    QString font;
    double size = 0.0;
    double x = 0.0;
    double y = 0.0;
    QColor colour;
};

// Reads back what a test needs from an uncompressed PDF: its pages in order, their sizes, the texts
// on them, the fonts and whether any font is embedded.
struct PdfProbe {
    bool valid = false;
    QList<QSizeF> pageSizes;
    QList<QList<PdfTextRun>> pages;
    QStringList baseFonts;
    bool embedsFonts = false;
    int imageCount = 0;

    static PdfProbe read(const QByteArray& pdf);

    int pageCount() const { return static_cast<int>(pages.size()); }
    QStringList texts(int page) const;
    // The first run on the page whose text equals text; null when none.
    const PdfTextRun* find(int page, const QString& text) const;
    // Every run of every page whose text contains the part.
    QList<PdfTextRun> containing(const QString& part) const;
};

// The poppler command line tools on a written file; each answers "<tool failed ...>" when the tool
// is missing or fails.
// pdftotext -layout (or raw order without layout) of the pages from first to last (0: to the end).
QString pdfToText(const QString& path, bool layout = true, int firstPage = 1, int lastPage = 0);
QString pdfInfo(const QString& path);
// The image table of pdfimages -list: one image a line with its page, width and height.
QString pdfImagesList(const QString& path);
// The "Pages:" line of pdfinfo; -1 when it cannot be read.
int pdfPageCountOf(const QString& path);
// Page (from 0) of a written PDF as pdftoppm draws it at the resolution; a null image when the
// tool fails.
QImage drawnPdfPage(const QString& path, int page, int dotsPerInch);
// The font table of pdffonts.
QString pdfFonts(const QString& path);
// The font names of pdffonts, and whether any is embedded.
QStringList pdfFontNames(const QString& path, bool* anyEmbedded = nullptr);

} // namespace tarvex::test
