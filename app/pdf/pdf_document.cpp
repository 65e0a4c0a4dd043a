/*
 * Writes a PDF through libharu: the document owns the writer and hands out canvases, which turn
 * drawing calls into page operators. Callers work in points from the top-left corner, while PDF
 * counts upward from the bottom, so drawing code subtracts y from the page height. Text is cut
 * into single-byte runs, and measuring and drawing follow the same font widths, so alignment
 * holds. Fonts, pictures, character tables and the latest top outline entry sit in one Impl that
 * the pages share. Writer errors are recorded by a callback and surface in save().
 */
#include "pdf/pdf_document.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QImageReader>

#include <hpdf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace tarvex::pdf
{

namespace
{

// The order is the order of preference in encode(), and the position doubles as the index into
// codes and fonts. Index 0 has a special part: plain ASCII goes straight to it and the "?"
// fallback uses it.
constexpr std::array<const char*, 4> kPdfEncodings { "WinAnsiEncoding", "ISO8859-2", "ISO8859-5",
    "ISO8859-7" };
// Indexed by the numeric value of PdfFont, so the names must stay in the order of its enumerators.
constexpr std::array<const char*, 3> kPdfFontNames { "Helvetica", "Helvetica-Bold", "Helvetica-Oblique" };
// Standard Helvetica metrics, in thousandths of the size.
constexpr double kHelveticaAscent = 718.0;
// Negative because it lies below the baseline; ascent minus descent gives a glyph height of 925
// thousandths.
constexpr double kHelveticaDescent = -207.0;
constexpr double kPdfLineSpacing = 1.2;
// Pixels kept per point of the place a picture is shown in: 216 dots an inch, finer than print
// needs, so a picture painted larger than it is shown is not stored at its whole size.
constexpr double kMaxPixelsPerPoint = 3.0;

// The arrows of the Symbol font's own encoding.
char symbolCode(char16_t unicode)
{
    // The results are byte codes in the Symbol font, such as 0xAE for the right arrow U+2192. Zero
    // means "not an arrow", which runs() uses to decide where a run ends.
    switch (unicode) {
    case 0x2190:
        return static_cast<char>(0xAC);
    case 0x2191:
        return static_cast<char>(0xAD);
    case 0x2192:
        return static_cast<char>(0xAE);
    case 0x2193:
        return static_cast<char>(0xAF);
    default:
        return 0;
    }
}

// Called by libharu on an error, with the pointer handed to HPDF_New as data. The first error is
// kept, since later ones are often its consequences and would hide the cause.
void recordPdfError(HPDF_STATUS error, HPDF_STATUS detail, void* data)
{
    auto* status = static_cast<std::pair<HPDF_STATUS, HPDF_STATUS>*>(data);
    if (status->first == 0) {
        *status = { error, detail };
    }
}

bool isPng(const QByteArray& bytes)
{
    return bytes.startsWith("\x89PNG");
}

bool isJpeg(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xD8");
}

} // namespace

// All state behind one document. Canvases reach into it through PdfDocument, so a font or picture
// loaded for one page is reused on the next.
struct PdfDocument::Impl {
    // The first error and its detail, both 0 while all is well. libharu holds a pointer to this
    // pair, so the Impl must stay at one address for as long as doc exists.
    std::pair<HPDF_STATUS, HPDF_STATUS> error { 0, 0 };
    HPDF_Doc doc = nullptr;
    // Unicode to byte, per encoding.
    std::array<QHash<char16_t, char>, kPdfEncodings.size()> codes;
    // Filled on first use by font(), by font and then encoding; a null slot has not been fetched
    // yet or could not be.
    std::array<std::array<HPDF_Font, kPdfEncodings.size()>, kPdfFontNames.size()> fonts {};
    // A picture's bytes and the pixel width it is embedded at (0: as it is).
    using ImageKey = std::pair<QByteArray, int>;
    // Holds null for pictures that failed, so a bad picture is tried once and not again on each
    // page. The handles belong to doc.
    QHash<ImageKey, HPDF_Image> images;
    QBuffer reading;
    int pages = 0;

    // One table per font, empty until asciiWidths() first needs it.
    std::array<std::optional<std::array<int, 128>>, kPdfFontNames.size()> asciiTables;
    HPDF_Font symbol = nullptr;
    // Parent for level-1 entries. It is kept here and not in the canvas, so a section on a later
    // page can still hang under a chapter begun earlier.
    HPDF_Outline lastTopOutline = nullptr;

    // A piece of text ready for one font: either bytes in kPdfEncodings[encoding], or Symbol
    // codes, in which case encoding is not looked at.
    struct Encoded {
        std::size_t encoding = 0;
        QByteArray bytes;
        bool symbol = false;
    };

    // Printable ASCII, which the first encoding holds byte for byte: most of a document's texts.
    static bool isPlainAscii(const QString& text)
    {
        return std::all_of(
            text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    }

    // The widths of the printable ASCII characters of a font in the first encoding, in thousandths of
    // the size, read from the writer once per document; none when the font cannot be had.
    const std::array<int, 128>* asciiWidths(PdfFont which)
    {
        std::optional<std::array<int, 128>>& table = asciiTables[static_cast<std::size_t>(which)];
        if (!table) {
            // Encoding 0 matches what runs() picks for plain ASCII, so these widths belong to the
            // bytes that are later drawn.
            HPDF_Font chosen = font(which, 0);
            if (chosen == nullptr) {
                return nullptr;
            }
            // The table is created after the font is known to exist; a failed lookup leaves it
            // empty and the next call tries again. Codes outside 0x20 to 0x7E stay 0.
            table.emplace();
            table->fill(0);
            for (int code = 0x20; code < 0x7F; ++code) {
                const auto byte = static_cast<HPDF_BYTE>(code);
                (*table)[static_cast<std::size_t>(code)]
                    = static_cast<int>(HPDF_Font_TextWidth(chosen, &byte, 1).width);
            }
        }
        return &*table;
    }

    // The text in runs: the arrows in Symbol, the rest in the first encoding that holds it.
    QList<Encoded> runs(const QString& text) const
    {
        // Most calls end here with a single run, without building the lookup strings below.
        if (isPlainAscii(text)) {
            return { Encoded { 0, text.toLatin1(), false } };
        }
        QList<Encoded> out;
        QString plain;
        QByteArray arrows;
        // At most one of plain and arrows is filled at any moment, because each is flushed before
        // the other grows. That keeps the runs in reading order: "A", a right arrow and "B" come
        // out as three runs, the middle one being the Symbol byte 0xAE.
        const auto flushPlain = [&] {
            if (!plain.isEmpty()) {
                // The encoding is chosen for each stretch between arrows, so two stretches of one
                // text may use different encodings.
                out.append(encode(plain));
                plain.clear();
            }
        };
        const auto flushArrows = [&] {
            if (!arrows.isEmpty()) {
                out.append({ 0, arrows, true });
                arrows.clear();
            }
        };
        for (QChar c : text) {
            const char code = symbolCode(c.unicode());
            if (code != 0) {
                flushPlain();
                arrows.append(code);
            } else {
                flushArrows();
                plain.append(c);
            }
        }
        flushPlain();
        flushArrows();
        return out;
    }

    // Arrows take the one Symbol font whatever style is asked for, so they look the same beside
    // bold and oblique text. The null encoder name leaves Symbol its own encoding, which the codes
    // of symbolCode() rely on.
    HPDF_Font fontFor(PdfFont which, const Encoded& run)
    {
        if (!run.symbol) {
            return font(which, run.encoding);
        }
        if (symbol == nullptr) {
            symbol = HPDF_GetFont(doc, "Symbol", nullptr);
        }
        return symbol;
    }

    // Width of one run in points, without letter spacing, which callers add themselves. A font
    // that cannot be had counts as 0, in line with drawText(), which skips such a run without
    // advancing.
    double width(PdfFont which, double size, const Encoded& run)
    {
        HPDF_Font chosen = fontFor(which, run);
        if (chosen == nullptr) {
            return 0.0;
        }
        const HPDF_TextWidth measured
            = HPDF_Font_TextWidth(chosen, reinterpret_cast<const HPDF_BYTE*>(run.bytes.constData()),
                static_cast<HPDF_UINT>(run.bytes.size()));
        return measured.width * size / 1000.0;
    }

    // Turns the library's byte-to-Unicode tables round so that encode() can look up by character.
    // It needs doc and must run before any text other than plain ASCII is encoded.
    void loadCodes()
    {
        for (std::size_t e = 0; e < kPdfEncodings.size(); ++e) {
            HPDF_Encoder encoder = HPDF_GetEncoder(doc, kPdfEncodings[e]);
            if (encoder == nullptr) {
                // The table stays empty, so encode() passes over this encoding for any text that
                // has characters.
                continue;
            }
            // Codes below 32 are control characters and are left out, so an encoded run holds no
            // zero byte that would end it early as a C string.
            for (int code = 32; code < 256; ++code) {
                const HPDF_UNICODE unicode = HPDF_Encoder_GetUnicode(encoder, static_cast<HPDF_UINT16>(code));
                // Unicode 0 marks a code without a character. When two codes give the same
                // character, the lower one is kept.
                if (unicode != 0 && !codes[e].contains(unicode)) {
                    codes[e].insert(unicode, static_cast<char>(code));
                }
            }
        }
    }

    // Tries the encodings in order and takes the first that holds the whole text: a Polish word
    // with U+0141 fails in index 0 and is complete in index 1. A text mixing an accented "é" with
    // Cyrillic fits none, so it falls back to index 0, where "é" survives and the Cyrillic letters
    // become "?".
    Encoded encode(const QString& text) const
    {
        for (std::size_t e = 0; e < codes.size(); ++e) {
            QByteArray bytes;
            bytes.reserve(text.size());
            bool complete = true;
            for (QChar c : text) {
                const auto it = codes[e].constFind(c.unicode());
                if (it == codes[e].cend()) {
                    complete = false;
                    break;
                }
                bytes.append(*it);
            }
            if (complete) {
                return { e, bytes };
            }
        }
        QByteArray bytes;
        for (QChar c : text) {
            bytes.append(codes[0].value(c.unicode(), '?'));
        }
        return { 0, bytes };
    }

    // Fetches a font on first use and keeps the handle, which doc owns. drawText() compares
    // handles to see whether the font changed, so a pair must keep giving the same one.
    HPDF_Font font(PdfFont which, std::size_t encoding)
    {
        HPDF_Font& slot = fonts[static_cast<std::size_t>(which)][encoding];
        if (slot == nullptr) {
            slot = HPDF_GetFont(doc, kPdfFontNames[static_cast<std::size_t>(which)], kPdfEncodings[encoding]);
        }
        return slot;
    }

    // The picture as the writer holds it, loaded at most once per size: a JPEG as it is (DCT), any
    // other picture as its pixels, Flate-compressed, with a soft mask only where it is not opaque,
    // and no more pixels than the largest place it is shown in can use.
    HPDF_Image image(const QByteArray& bytes, QSizeF shown)
    {
        if (isJpeg(bytes)) {
            // Width 0 marks a JPEG stored as it is; it needs no size, so one copy serves every
            // place it is shown in.
            const ImageKey key { bytes, 0 };
            if (const auto it = images.constFind(key); it != images.cend()) {
                return *it;
            }
            HPDF_Image loaded = HPDF_LoadJpegImageFromMem(doc,
                reinterpret_cast<const HPDF_BYTE*>(bytes.constData()), static_cast<HPDF_UINT>(bytes.size()));
            if (loaded == nullptr) {
                // A picture the writer refused is left out, not a failed document.
                HPDF_ResetError(doc);
                // Both records must be cleared, the library's and ours, because save() throws
                // while this pair is not zero.
                error = { 0, 0 };
            }
            images.insert(key, loaded);
            return loaded;
        }
        QImageReader reader(&pictureBuffer(bytes));
        const QSize full = reader.size();
        // Taken from the header, before any pixels are decoded, so a cached picture costs no
        // decoding.
        const QSize wanted = embeddedSize(full, shown);
        // The width is enough to tell sizes apart in practice, since both sides shrink by one
        // factor. A header without a readable size gives -1 here, which cannot collide with the 0
        // used for JPEGs.
        const ImageKey key { bytes, wanted.width() };
        if (const auto it = images.constFind(key); it != images.cend()) {
            return *it;
        }
        QImage picture;
        // Lets the decoder shrink while reading where the format supports it, so the full picture
        // need not be held in memory.
        if (wanted.isValid() && wanted != full && reader.supportsOption(QImageIOHandler::ScaledSize)) {
            reader.setScaledSize(wanted);
        }
        // Second attempt from the bytes themselves, at full size, when the reader failed.
        if (!reader.read(&picture) || picture.isNull()) {
            picture = QImage::fromData(bytes);
        }
        HPDF_Image loaded = nullptr;
        if (!picture.isNull()) {
            // Covers decoders that ignored the scaled size and the fallback above. The aspect
            // ratio can be ignored because wanted already follows it.
            if (wanted.isValid() && picture.size() != wanted) {
                picture = picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
            loaded = pixelImage(picture);
        }
        if (loaded == nullptr) {
            HPDF_ResetError(doc);
            error = { 0, 0 };
        }
        // Stored even when null, so the failure is remembered for this size.
        images.insert(key, loaded);
        return loaded;
    }

    // The pixels at most kMaxPixelsPerPoint to a point of the place shown; the picture's own size
    // when it has no more than that.
    static QSize embeddedSize(QSize full, QSizeF shown)
    {
        // Without a known size or a real place there is nothing to scale by, so the picture keeps
        // its own size.
        if (!full.isValid() || shown.width() <= 0.0 || shown.height() <= 0.0) {
            return full;
        }
        // The tighter side decides. A picture of 3000 x 2000 shown at 200 x 100 points gives 0.2
        // and 0.15; 0.15 wins and 450 x 300 pixels are embedded. The 1.0 in the list prevents
        // enlarging.
        const double scale = std::min({ 1.0, kMaxPixelsPerPoint * shown.width() / full.width(),
            kMaxPixelsPerPoint * shown.height() / full.height() });
        if (scale >= 1.0) {
            return full;
        }
        // A very thin picture could round to 0 on one side, hence the floor of 1 pixel.
        return QSize(std::max(1, static_cast<int>(std::lround(full.width() * scale))),
            std::max(1, static_cast<int>(std::lround(full.height() * scale))));
    }

    // Points the one shared buffer at new bytes. QBuffer refuses setData() while open, so it is
    // closed first. A later call replaces the contents, so a reader on the returned buffer must be
    // finished by then.
    QBuffer& pictureBuffer(const QByteArray& bytes)
    {
        reading.close();
        reading.setData(bytes);
        reading.open(QIODevice::ReadOnly);
        return reading;
    }

    // Hands the pixels over uncompressed as tightly packed 8-bit RGB, with transparency as a
    // separate grey picture of the same size. Returns null when either part is refused, so a
    // picture is never drawn without the mask it needs.
    HPDF_Image pixelImage(const QImage& picture)
    {
        const int w = picture.width();
        const int h = picture.height();
        QByteArray alpha;
        // Widened before multiplying, so that a large picture does not overflow int. The buffer
        // may start uninitialised because both branches below write all its bytes.
        QByteArray colour(static_cast<qsizetype>(w) * h * 3, Qt::Uninitialized);
        if (picture.hasAlphaChannel()) {
            // ARGB32 is not premultiplied. Premultiplied colours would be darkened twice, once
            // here and again by the soft mask.
            const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
            alpha.resize(static_cast<qsizetype>(w) * h);
            bool opaque = true;
            auto* rgb = reinterpret_cast<uchar*>(colour.data());
            auto* mask = reinterpret_cast<uchar*>(alpha.data());
            for (int y = 0; y < h; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
                for (int x = 0; x < w; ++x) {
                    const QRgb pixel = line[x];
                    *rgb++ = static_cast<uchar>(qRed(pixel));
                    *rgb++ = static_cast<uchar>(qGreen(pixel));
                    *rgb++ = static_cast<uchar>(qBlue(pixel));
                    const int a = qAlpha(pixel);
                    opaque = opaque && a == 255;
                    *mask++ = static_cast<uchar>(a);
                }
            }
            // An alpha channel that is 255 throughout says nothing, and an empty alpha means "no
            // mask" below.
            if (opaque) {
                alpha.clear();
            }
        } else {
            const QImage packed = picture.convertToFormat(QImage::Format_RGB888);
            // Copied row by row because QImage pads its lines to 4 bytes: a row 5 pixels wide has
            // 15 bytes of colour but takes 16.
            for (int y = 0; y < h; ++y) {
                std::memcpy(colour.data() + static_cast<qsizetype>(y) * w * 3, packed.constScanLine(y),
                    static_cast<std::size_t>(w) * 3);
            }
        }
        HPDF_Image image
            = HPDF_LoadRawImageFromMem(doc, reinterpret_cast<const HPDF_BYTE*>(colour.constData()),
                static_cast<HPDF_UINT>(w), static_cast<HPDF_UINT>(h), HPDF_CS_DEVICE_RGB, 8);
        if (image == nullptr || alpha.isEmpty()) {
            return image;
        }
        HPDF_Image mask = HPDF_LoadRawImageFromMem(doc, reinterpret_cast<const HPDF_BYTE*>(alpha.constData()),
            static_cast<HPDF_UINT>(w), static_cast<HPDF_UINT>(h), HPDF_CS_DEVICE_GRAY, 8);
        if (mask == nullptr || HPDF_Image_AddSMask(image, mask) != HPDF_OK) {
            return nullptr;
        }
        return image;
    }
};

PdfDocument::PdfDocument()
    : m_impl(std::make_unique<Impl>())
{
    // The address of the error pair is stable because Impl lives on the heap behind m_impl.
    m_impl->doc = HPDF_New(recordPdfError, &m_impl->error);
    if (m_impl->doc == nullptr) {
        // The destructor does not run after a throw from here, and with no doc there is nothing to
        // free.
        throw std::runtime_error("cannot start a PDF document");
    }
    // Pictures are stored compressed; page contents stay plain text, which keeps every document
    // small while its text remains what a reader (or a test) finds in the file.
    HPDF_SetCompressionMode(m_impl->doc, HPDF_COMP_IMAGE);
    HPDF_SetInfoAttr(m_impl->doc, HPDF_INFO_CREATOR, "Tarvex Pro");
    m_impl->loadCodes();
}

// Frees the writer with its pages, fonts and pictures, so canvases of this document must not be
// used afterwards. m_impl is destroyed after this body, which keeps the error pair alive during
// the call.
PdfDocument::~PdfDocument()
{
    HPDF_Free(m_impl->doc);
}

// The canvas gets the page size along with the page, since its height is needed to flip each y
// coordinate.
PdfCanvas PdfDocument::addPage(QSizeF size)
{
    HPDF_Page page = HPDF_AddPage(m_impl->doc);
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(size.width()));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(size.height()));
    ++m_impl->pages;
    return PdfCanvas(*this, page, size);
}

void PdfDocument::setInformation(const QString& title, const QString& author)
{
    HPDF_SetInfoAttr(m_impl->doc, HPDF_INFO_TITLE, title.toLatin1().constData());
    HPDF_SetInfoAttr(m_impl->doc, HPDF_INFO_AUTHOR, author.toLatin1().constData());
    const QDateTime now = QDateTime::currentDateTime();
    // Seconds east of UTC. The sign goes into ind and the size into hours and minutes: -12600
    // becomes '-', 3 and 30.
    const int offset = now.offsetFromUtc();
    HPDF_Date date {};
    date.year = now.date().year();
    date.month = now.date().month();
    date.day = now.date().day();
    date.hour = now.time().hour();
    date.minutes = now.time().minute();
    date.seconds = now.time().second();
    date.ind = offset == 0 ? 'Z' : (offset > 0 ? '+' : '-');
    date.off_hour = std::abs(offset) / 3600;
    date.off_minutes = (std::abs(offset) % 3600) / 60;
    HPDF_SetInfoDateAttr(m_impl->doc, HPDF_INFO_CREATION_DATE, date);
}

int PdfDocument::pageCount() const
{
    return m_impl->pages;
}

// Width in points, with letter spacing counted after the last character too, as drawText()
// advances. "Hi" at size 10 has widths 722 and 222, so 944 * 10 / 1000 gives 9.44 points; a
// spacing of 1 makes it 11.44.
double PdfDocument::textWidth(const QString& text, const PdfTextStyle& style) const
{
    if (text.isEmpty()) {
        return 0.0;
    }
    if (Impl::isPlainAscii(text)) {
        // The same sum of the font's widths as the writer's own measure, without encoding the text.
        if (const std::array<int, 128>* widths = m_impl->asciiWidths(style.font)) {
            long sum = 0;
            for (QChar c : text) {
                sum += (*widths)[c.unicode()];
            }
            return static_cast<double>(sum) * style.size / 1000.0 + style.letterSpacing * text.size();
        }
    }
    double total = 0.0;
    // Each character becomes exactly one byte, so the byte count of a run is also its number of
    // spacings.
    for (const Impl::Encoded& run : m_impl->runs(text)) {
        total += m_impl->width(style.font, style.size, run) + style.letterSpacing * run.bytes.size();
    }
    return total;
}

// Depends on the size alone, so layout can use it without a document.
double PdfDocument::lineHeight(const PdfTextStyle& style)
{
    return style.size * kPdfLineSpacing;
}

// Reports errors from any earlier drawing call, since those calls return nothing themselves. The
// message carries the recorded status in hexadecimal, padded to four digits, and its detail.
QByteArray PdfDocument::save()
{
    if (m_impl->error.first != 0 || HPDF_SaveToStream(m_impl->doc) != HPDF_OK) {
        throw std::runtime_error(QStringLiteral("PDF writer error 0x%1 (%2)")
                                     .arg(m_impl->error.first, 4, 16, QLatin1Char('0'))
                                     .arg(m_impl->error.second)
                                     .toStdString());
    }
    QByteArray bytes(static_cast<qsizetype>(HPDF_GetStreamSize(m_impl->doc)), Qt::Uninitialized);
    // Goes in as the room available and comes back as the number of bytes read. Reaching the end
    // of the stream is a normal result here, and the array is cut to what was read.
    HPDF_UINT32 read = static_cast<HPDF_UINT32>(bytes.size());
    const HPDF_STATUS status
        = HPDF_ReadFromStream(m_impl->doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &read);
    if (status != HPDF_OK && status != HPDF_STREAM_EOF) {
        throw std::runtime_error("cannot read the PDF document back");
    }
    bytes.truncate(static_cast<qsizetype>(read));
    return bytes;
}

void PdfCanvas::addOutlineEntry(const QString& title, int level, double top)
{
    PdfDocument::Impl& impl = *m_document->m_impl;
    auto* page = static_cast<HPDF_Page>(m_page);
    const QByteArray text = title.toLatin1();
    // A null parent puts the entry at the root. Any level other than 0 is treated as level 1.
    HPDF_Outline outline
        = HPDF_CreateOutline(impl.doc, level == 0 ? nullptr : impl.lastTopOutline, text.constData(), nullptr);
    if (outline == nullptr) {
        return;
    }
    if (level == 0) {
        impl.lastTopOutline = outline;
        // Opened, so that the entries below it are visible when the outline is first shown.
        HPDF_Outline_SetOpened(outline, HPDF_TRUE);
    }
    if (HPDF_Destination destination = HPDF_Page_CreateDestination(page)) {
        // The destination is measured from the bottom: top 100 on a page 842 high becomes 742.
        HPDF_Destination_SetFitH(destination, HPDF_REAL(m_size.height() - top));
        HPDF_Outline_SetDestination(outline, destination);
    }
}

// The public header names no libharu type, so the page is held as void* and cast back to HPDF_Page
// where it is used.
PdfCanvas::PdfCanvas(PdfDocument& document, void* page, QSizeF size)
    : m_document(&document)
    , m_page(page)
    , m_size(size)
{
}

namespace
{

HPDF_REAL real(double value)
{
    // libharu stores single-precision values. The setters below compare after this conversion,
    // since a double such as 0.1 would not equal its stored float and would be written again each
    // time.
    return static_cast<HPDF_REAL>(value);
}

// Set only when it changes: the colour stays in the page's graphics state, and a table of many cells
// would otherwise repeat it before every one.
void setFill(HPDF_Page page, const QColor& colour)
{
    // Alpha is not part of this; drawTurnedText() applies it separately.
    const HPDF_REAL r = real(colour.redF());
    const HPDF_REAL g = real(colour.greenF());
    const HPDF_REAL b = real(colour.blueF());
    // A new page starts in a grey colour space, so the first colour is written even if it is
    // black. Asking the page, and not a copy of our own, stays right after restore() brings back
    // an earlier colour.
    if (HPDF_Page_GetFillingColorSpace(page) == HPDF_CS_DEVICE_RGB) {
        const HPDF_RGBColor current = HPDF_Page_GetRGBFill(page);
        if (current.r == r && current.g == g && current.b == b) {
            return;
        }
    }
    HPDF_Page_SetRGBFill(page, r, g, b);
}

// The same as setFill() for lines; PDF keeps the two colours apart, so setting one leaves the
// other alone.
void setStroke(HPDF_Page page, const QColor& colour)
{
    const HPDF_REAL r = real(colour.redF());
    const HPDF_REAL g = real(colour.greenF());
    const HPDF_REAL b = real(colour.blueF());
    if (HPDF_Page_GetStrokingColorSpace(page) == HPDF_CS_DEVICE_RGB) {
        const HPDF_RGBColor current = HPDF_Page_GetRGBStroke(page);
        if (current.r == r && current.g == g && current.b == b) {
            return;
        }
    }
    HPDF_Page_SetRGBStroke(page, r, g, b);
}

void setLineWidth(HPDF_Page page, double width)
{
    if (HPDF_Page_GetLineWidth(page) != real(width)) {
        HPDF_Page_SetLineWidth(page, real(width));
    }
}

} // namespace

// Draws the runs side by side, advancing x by the same widths that textWidth() adds up. x
// therefore ends at the right edge, which the strike-through line uses.
void PdfCanvas::drawText(const QString& text, const PdfTextStyle& style, QPointF topLeft)
{
    if (text.isEmpty()) {
        return;
    }
    auto* page = static_cast<HPDF_Page>(m_page);
    PdfDocument::Impl& impl = *m_document->m_impl;
    const double ascent = kHelveticaAscent * style.size / 1000.0;
    const double glyphs = (kHelveticaAscent - kHelveticaDescent) * style.size / 1000.0;
    // Centres the glyphs in the line box and steps down to the baseline. At size 10 the line is 12
    // and the glyphs 9.25, so the baseline lies 1.375 + 7.18 = 8.555 points below topLeft.
    const double baseline = topLeft.y() + (PdfDocument::lineHeight(style) - glyphs) / 2.0 + ascent;
    setFill(page, style.color);
    double x = topLeft.x();
    for (const PdfDocument::Impl::Encoded& run : impl.runs(text)) {
        HPDF_Font font = impl.fontFor(style.font, run);
        if (font == nullptr) {
            continue;
        }
        HPDF_Page_BeginText(page);
        // The font and size stay in the graphics state from one text to the next.
        if (HPDF_Page_GetCurrentFont(page) != font
            || HPDF_Page_GetCurrentFontSize(page) != real(style.size)) {
            HPDF_Page_SetFontAndSize(page, font, real(style.size));
        }
        if (style.letterSpacing != 0.0) {
            HPDF_Page_SetCharSpace(page, real(style.letterSpacing));
        }
        // The call reads up to a zero byte, which QByteArray supplies after the run.
        HPDF_Page_TextOut(page, real(x), real(m_size.height() - baseline), run.bytes.constData());
        if (style.letterSpacing != 0.0) {
            // The spacing belongs to the page's text state: the next text starts without it.
            HPDF_Page_SetCharSpace(page, 0.0f);
        }
        HPDF_Page_EndText(page);
        x += impl.width(style.font, style.size, run) + style.letterSpacing * run.bytes.size();
    }
    if (style.struckThrough) {
        // Through the middle of the lower-case letters.
        const double middle = baseline - 0.26 * style.size;
        // Drawn after the last text object is closed, because a path may not be built inside one.
        // The width is 1 point at size 14 and does not fall below 0.4.
        drawLine({ topLeft.x(), middle }, { x, middle }, style.color, std::max(0.4, style.size / 14.0));
    }
}

void PdfCanvas::drawTurnedText(const QString& text, const PdfTextStyle& style, QPointF centre, double angle)
{
    if (text.isEmpty()) {
        return;
    }
    auto* page = static_cast<HPDF_Page>(m_page);
    PdfDocument::Impl& impl = *m_document->m_impl;
    // Saves the state so that the transparency and colour set here end with the matching restore.
    // The empty-text return comes earlier, which keeps the two calls paired.
    HPDF_Page_GSave(page);
    if (style.color.alpha() < 255) {
        HPDF_ExtGState state = HPDF_CreateExtGState(impl.doc);
        HPDF_ExtGState_SetAlphaFill(state, real(style.color.alphaF()));
        HPDF_Page_SetExtGState(page, state);
    }
    setFill(page, style.color);
    const double width = m_document->textWidth(text, style);
    // Height of the glyphs' middle above the baseline: (718 - 207) / 2 is 255.5 thousandths, or
    // 10.22 points at size 40.
    const double middle = (kHelveticaAscent + kHelveticaDescent) / 2.0 * style.size / 1000.0;
    // Clockwise on the page is negative in the writer's upward coordinates.
    const double c = std::cos(-angle);
    const double s = std::sin(-angle);
    // Finds the start of the baseline by turning the vector from it to the text's middle and
    // taking that from the centre. Without a turn this is half the width to the left and middle
    // below; at a quarter turn clockwise it is half the width above the centre, and the text reads
    // downward.
    const double ox = centre.x() - (c * width / 2.0 - s * middle);
    const double oy = (m_size.height() - centre.y()) - (s * width / 2.0 + c * middle);
    double advance = 0.0;
    for (const PdfDocument::Impl::Encoded& run : impl.runs(text)) {
        HPDF_Font font = impl.fontFor(style.font, run);
        if (font == nullptr) {
            continue;
        }
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, real(style.size));
        // The matrix is absolute, not added to the last one, so each run's origin includes the
        // distance already covered, split along the turned baseline by c and s.
        HPDF_Page_SetTextMatrix(
            page, real(c), real(s), real(-s), real(c), real(ox + c * advance), real(oy + s * advance));
        HPDF_Page_ShowText(page, run.bytes.constData());
        HPDF_Page_EndText(page);
        advance += impl.width(style.font, style.size, run);
    }
    HPDF_Page_GRestore(page);
}

// Only builds the outline; the caller then fills, strokes or clips it. Colours and line width must
// be set before, since PDF does not allow them between building a path and painting it.
void PdfCanvas::path(const QRectF& rect, double radius)
{
    auto* page = static_cast<HPDF_Page>(m_page);
    const double h = m_size.height();
    // Limited to half the shorter side, so that opposite corners do not overlap: a 40 x 20
    // rectangle asked for radius 15 gets 10. Zero or less leads to a plain rectangle.
    const double r = std::min({ radius, rect.width() / 2.0, rect.height() / 2.0 });
    if (r <= 0.0) {
        HPDF_Page_Rectangle(
            page, real(rect.left()), real(h - rect.bottom()), real(rect.width()), real(rect.height()));
        return;
    }
    // Corners as cubic curves; k places the control points of a quarter circle.
    const double k = 0.5523 * r;
    const double l = rect.left();
    const double rt = rect.right();
    // In page coordinates the top is the larger value, so t is above b and "down" means
    // subtracting.
    const double t = h - rect.top();
    const double b = h - rect.bottom();
    // Starts after the top-left corner and goes clockwise, each straight edge ending where the
    // next curve begins.
    HPDF_Page_MoveTo(page, real(l + r), real(t));
    HPDF_Page_LineTo(page, real(rt - r), real(t));
    HPDF_Page_CurveTo(page, real(rt - r + k), real(t), real(rt), real(t - r + k), real(rt), real(t - r));
    HPDF_Page_LineTo(page, real(rt), real(b + r));
    HPDF_Page_CurveTo(page, real(rt), real(b + r - k), real(rt - r + k), real(b), real(rt - r), real(b));
    HPDF_Page_LineTo(page, real(l + r), real(b));
    HPDF_Page_CurveTo(page, real(l + r - k), real(b), real(l), real(b + r - k), real(l), real(b + r));
    HPDF_Page_LineTo(page, real(l), real(t - r));
    HPDF_Page_CurveTo(page, real(l), real(t - r + k), real(l + r - k), real(t), real(l + r), real(t));
    HPDF_Page_ClosePath(page);
}

void PdfCanvas::fillRect(const QRectF& rect, const QColor& colour, double radius)
{
    auto* page = static_cast<HPDF_Page>(m_page);
    setFill(page, colour);
    path(rect, radius);
    HPDF_Page_Fill(page);
}

// The stroke is centred on the rectangle's edge, so half of width falls outside it.
void PdfCanvas::strokeRect(const QRectF& rect, const QColor& colour, double width, double radius)
{
    auto* page = static_cast<HPDF_Page>(m_page);
    setStroke(page, colour);
    setLineWidth(page, width);
    path(rect, radius);
    HPDF_Page_Stroke(page);
}

void PdfCanvas::drawLine(QPointF from, QPointF to, const QColor& colour, double width)
{
    auto* page = static_cast<HPDF_Page>(m_page);
    setStroke(page, colour);
    setLineWidth(page, width);
    HPDF_Page_MoveTo(page, real(from.x()), real(m_size.height() - from.y()));
    HPDF_Page_LineTo(page, real(to.x()), real(m_size.height() - to.y()));
    HPDF_Page_Stroke(page);
}

void PdfCanvas::fillCircle(QPointF centre, double radius, const QColor& colour)
{
    auto* page = static_cast<HPDF_Page>(m_page);
    setFill(page, colour);
    HPDF_Page_Circle(page, real(centre.x()), real(m_size.height() - centre.y()), real(radius));
    HPDF_Page_Fill(page);
}

void PdfCanvas::strokeCircle(QPointF centre, double radius, const QColor& colour, double width)
{
    auto* page = static_cast<HPDF_Page>(m_page);
    setStroke(page, colour);
    setLineWidth(page, width);
    HPDF_Page_Circle(page, real(centre.x()), real(m_size.height() - centre.y()), real(radius));
    HPDF_Page_Stroke(page);
}

// The size of rect goes along so that image() can choose how many pixels to embed. Nothing is
// drawn when it returns null.
bool PdfCanvas::drawImage(const QByteArray& bytes, const QRectF& rect)
{
    HPDF_Image image = m_document->m_impl->image(bytes, rect.size());
    if (image == nullptr) {
        return false;
    }
    // libharu places a picture by its lower-left corner, hence bottom() and not top().
    HPDF_Page_DrawImage(static_cast<HPDF_Page>(m_page), image, real(rect.left()),
        real(m_size.height() - rect.bottom()), real(rect.width()), real(rect.height()));
    return true;
}

// Each call needs one restore(). The state is saved before the clip is set, because PDF can only
// narrow a clip and not widen it again.
void PdfCanvas::clipTo(const QRectF& rect, double radius)
{
    auto* page = static_cast<HPDF_Page>(m_page);
    HPDF_Page_GSave(page);
    path(rect, radius);
    HPDF_Page_Clip(page);
    // Ends the path without painting it; the clip takes effect from here.
    HPDF_Page_EndPath(page);
}

// Undoes the latest clipTo() along with any colour, font or line width set since then.
void PdfCanvas::restore()
{
    HPDF_Page_GRestore(static_cast<HPDF_Page>(m_page));
}

} // namespace tarvex::pdf
