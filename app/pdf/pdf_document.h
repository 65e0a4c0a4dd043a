#pragma once

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

namespace tarvex::pdf
{

// The three standard PDF fonts; none is embedded.
enum class PdfFont { helvetica, helveticaBold, helveticaOblique };

struct PdfTextStyle {
    PdfFont font = PdfFont::helvetica;
    double size = 10.0;
    QColor color = Qt::black;
    // A line through the middle of the text, in its colour.
    bool struckThrough = false;
    // Extra space after every character, in points.
    double letterSpacing = 0.0;
};

class PdfCanvas;

// One PDF document being written (libharu underneath): its fonts, its pages and the pictures on
// them. Text goes out in the standard fonts' single-byte encodings; a text is set in the first of
// Western, Central European, Cyrillic and Greek that holds every character, and characters none of
// them holds print as "?". Arrows, which none of them holds, are set in the standard Symbol font
// (not embedded either) so that they read back as themselves.
class PdfDocument
{
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // A new page of the size in points; the canvas lives as long as the document.
    PdfCanvas addPage(QSizeF size);
    int pageCount() const;
    // The document information: title, author and the current time as its creation time.
    void setInformation(const QString& title, const QString& author);

    double textWidth(const QString& text, const PdfTextStyle& style) const;
    // The height of one text line of the style.
    static double lineHeight(const PdfTextStyle& style);

    // The document's bytes. Throws std::runtime_error when the writer failed on any step.
    QByteArray save();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
    friend class PdfCanvas;
};

// Drawing on one page, in points from the page's top-left corner.
class PdfCanvas
{
public:
    QSizeF size() const { return m_size; }
    PdfDocument& document() const { return *m_document; }

    // One line of text whose line box starts at topLeft.
    void drawText(const QString& text, const PdfTextStyle& style, QPointF topLeft);
    void fillRect(const QRectF& rect, const QColor& colour, double radius = 0.0);
    void strokeRect(const QRectF& rect, const QColor& colour, double width, double radius = 0.0);
    void drawLine(QPointF from, QPointF to, const QColor& colour, double width);
    void fillCircle(QPointF centre, double radius, const QColor& colour);
    void strokeCircle(QPointF centre, double radius, const QColor& colour, double width);
    // One line of text centred on centre, turned clockwise by the angle in radians, filled at the
    // colour's alpha.
    void drawTurnedText(const QString& text, const PdfTextStyle& style, QPointF centre, double angle);
    // PNG or JPEG bytes (other pictures are converted to PNG), scaled into rect. False when the
    // picture cannot be read.
    bool drawImage(const QByteArray& bytes, const QRectF& rect);
    // An entry of the document's outline leading to this page at top: level 0 at the root, level 1
    // under the latest level-0 entry (at the root when there is none).
    void addOutlineEntry(const QString& title, int level, double top);
    // Drawing after this stays inside rect (its corners rounded at radius) until restore().
    void clipTo(const QRectF& rect, double radius = 0.0);
    void restore();

private:
    PdfCanvas(PdfDocument& document, void* page, QSizeF size);
    void path(const QRectF& rect, double radius);

    PdfDocument* m_document;
    void* m_page;
    QSizeF m_size;
    friend class PdfDocument;
};

} // namespace tarvex::pdf
