#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRegularExpression>
#include <QSize>
#include <QString>

#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace tarvex::bench
{

// What the application's document holds, read from its bytes: each page's strings (the content
// streams are written plain) and pictures drawn, and each picture's embedded size.
struct DocumentContents {
    struct Picture {
        int width = 0;
        int height = 0;
        bool masked = false;
    };
    QList<QList<QByteArray>> pageTexts;
    QList<int> pagePictures;
    QList<Picture> pictures;
    int strings = 0;
    // The bytes of the pages' content streams: the text, rules, fills and drawn charts.
    qint64 contentBytes = 0;
};

inline DocumentContents contentsOf(const QByteArray& pdf)
{
    DocumentContents contents;
    const QString text = QString::fromLatin1(pdf);
    static const QRegularExpression image(QStringLiteral(
        "/Subtype /Image\\s*/ColorSpace /(\\w+)\\s*/Width (\\d+)\\s*/Height (\\d+)([^>]*)>>"));
    for (auto it = image.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) == QLatin1String("DeviceRGB")) {
            contents.pictures.append(DocumentContents::Picture {
                m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).contains(QLatin1String("/SMask")) });
        }
    }
    static const QRegularExpression shown(QStringLiteral("\\(((?:\\\\.|[^\\\\)])*)\\)\\s*Tj"));
    // Each page's content stream, by the object its dictionary names; libharu opens a stream's data
    // with a carriage return and a line feed.
    static const QRegularExpression page(QStringLiteral("/Type /Page\\s[^>]*?/Contents (\\d+) 0 R"));
    for (auto it = page.globalMatch(text); it.hasNext();) {
        const QByteArray object = "\n" + it.next().captured(1).toLatin1() + " 0 obj";
        const qsizetype at = pdf.indexOf(object);
        const qsizetype start = at < 0 ? -1 : pdf.indexOf("stream\r\n", at);
        const qsizetype end = start < 0 ? -1 : pdf.indexOf("endstream", start);
        if (end < 0) {
            continue;
        }
        const QByteArray body = pdf.mid(start + 8, end - start - 8);
        contents.contentBytes += body.size();
        QList<QByteArray> strings;
        for (auto shownAt = shown.globalMatch(QString::fromLatin1(body)); shownAt.hasNext();) {
            strings.append(shownAt.next().captured(1).toLatin1());
        }
        contents.strings += static_cast<int>(strings.size());
        contents.pageTexts.append(strings);
        contents.pagePictures.append(static_cast<int>(body.count(" Do")));
    }
    return contents;
}

// A rendered picture as the application embeds it: decoded, scaled, its colour and alpha apart.
inline HPDF_Image embedPicture(HPDF_Doc doc, const QByteArray& png, const DocumentContents::Picture& size)
{
    QImage picture = QImage::fromData(png);
    if (picture.size() != QSize(size.width, size.height)) {
        picture = picture.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = straight.width();
    const int h = straight.height();
    std::vector<HPDF_BYTE> colour(static_cast<std::size_t>(w) * h * 3);
    std::vector<HPDF_BYTE> alpha(size.masked ? static_cast<std::size_t>(w) * h : 0);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * w + x;
            colour[3 * at] = static_cast<HPDF_BYTE>(qRed(line[x]));
            colour[3 * at + 1] = static_cast<HPDF_BYTE>(qGreen(line[x]));
            colour[3 * at + 2] = static_cast<HPDF_BYTE>(qBlue(line[x]));
            if (size.masked) {
                alpha[at] = static_cast<HPDF_BYTE>(qAlpha(line[x]));
            }
        }
    }
    HPDF_Image image = HPDF_LoadRawImageFromMem(doc, colour.data(), w, h, HPDF_CS_DEVICE_RGB, 8);
    if (size.masked && image != nullptr) {
        HPDF_Image mask = HPDF_LoadRawImageFromMem(doc, alpha.data(), w, h, HPDF_CS_DEVICE_GRAY, 8);
        HPDF_Image_AddSMask(image, mask);
    }
    return image;
}

// Each embedded picture paired with the first rendered one of its proportions not yet taken.
inline QList<int> pairPictures(const QList<QByteArray>& rendered, const DocumentContents& contents)
{
    QList<QSize> sizes;
    for (const QByteArray& png : rendered) {
        sizes.append(QImage::fromData(png).size());
    }
    QList<bool> taken(rendered.size(), false);
    QList<int> pairs;
    for (const DocumentContents::Picture& picture : contents.pictures) {
        int chosen = -1;
        for (int i = 0; i < sizes.size() && chosen < 0; ++i) {
            const double ratio = double(sizes[i].width()) / sizes[i].height();
            if (!taken[i] && std::abs(ratio - double(picture.width) / picture.height) < 0.02 * ratio) {
                chosen = i;
            }
        }
        if (chosen >= 0) {
            taken[chosen] = true;
        }
        pairs.append(chosen);
    }
    return pairs;
}

// Draws the pages of contents in doc: each page's strings in Helvetica, and its pictures, each the
// rendered one paired with it, embedded at the application's pixels. Counts what it drew.
struct DrawnContents {
    int pages = 0;
    int strings = 0;
    int pictures = 0;
};

inline DrawnContents drawContents(
    HPDF_Doc doc, const DocumentContents& contents, const QList<QByteArray>& rendered, const QList<int>& pairs)
{
    DrawnContents drawn;
    HPDF_Font font = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
    int next = 0;
    for (qsizetype page = 0; page < contents.pageTexts.size(); ++page, ++drawn.pages) {
        HPDF_Page p = HPDF_AddPage(doc);
        HPDF_Page_SetWidth(p, 595.28f);
        HPDF_Page_SetHeight(p, 841.89f);
        HPDF_Page_BeginText(p);
        HPDF_Page_SetFontAndSize(p, font, 7);
        const QList<QByteArray>& texts = contents.pageTexts[page];
        for (qsizetype row = 0; row < texts.size(); ++row, ++drawn.strings) {
            HPDF_Page_TextOut(p, 40 + 180 * (row % 3), 800 - (row / 3) * 9.0f, texts[row].constData());
        }
        HPDF_Page_EndText(p);
        for (int i = 0; i < contents.pagePictures[page] && next < pairs.size(); ++i, ++next) {
            if (pairs[next] < 0 || pairs[next] >= rendered.size()) {
                continue;
            }
            const DocumentContents::Picture& size = contents.pictures[next];
            if (HPDF_Image image = embedPicture(doc, rendered[pairs[next]], size)) {
                HPDF_Page_DrawImage(p, image, 30, 560 - i * 150.0f, size.width / 3.0f, size.height / 3.0f);
                ++drawn.pictures;
            }
        }
    }
    return drawn;
}

// The written document's bytes, taken out of libharu as the application's writer takes its own.
inline QByteArray savedDocument(HPDF_Doc doc)
{
    HPDF_SaveToStream(doc);
    QByteArray bytes(static_cast<qsizetype>(HPDF_GetStreamSize(doc)), Qt::Uninitialized);
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    bytes.truncate(size);
    return bytes;
}

// The reference's output beside the application's. same_output is 1 when pages, strings and pictures
// agree in number and the bytes outside the pages' content streams (pictures, fonts, the document's
// structure) are within a quarter of the application's: the reference draws none of the layout, so
// its page contents hold the strings alone (app_content_bytes and content_bytes show both).
inline void reportAgainst(benchmark::State& state, const DrawnContents& drawn, const QByteArray& written,
    const QByteArray& application, const DocumentContents& contents, int applicationPages)
{
    const qint64 ownContent = contentsOf(written).contentBytes;
    const qint64 rest = written.size() - ownContent;
    const qint64 applicationRest = application.size() - contents.contentBytes;
    state.counters["pages"] = drawn.pages;
    state.counters["bytes"] = static_cast<double>(written.size());
    state.counters["content_bytes"] = static_cast<double>(ownContent);
    state.counters["strings"] = drawn.strings;
    state.counters["pictures"] = drawn.pictures;
    state.counters["app_pages"] = applicationPages;
    state.counters["app_bytes"] = static_cast<double>(application.size());
    state.counters["app_content_bytes"] = static_cast<double>(contents.contentBytes);
    state.counters["app_strings"] = contents.strings;
    state.counters["app_pictures"] = static_cast<double>(contents.pictures.size());
    state.counters["same_output"] = drawn.pages == applicationPages && drawn.strings == contents.strings
            && drawn.pictures == contents.pictures.size() && std::abs(rest - applicationRest) <= applicationRest / 4
        ? 1
        : 0;
    // Said in the output, not only here: a ratio a little under 1 is not a reference doing more.
    state.SetLabel(
        "the application's pages, strings and pictures (same_output), its pictures made by its own "
        "calls in render_ms, without its layout: the pair sits near 1; read it from the medians of "
        "the repetitions, a single pass of either moving by up to a third on a loaded machine");
}

} // namespace tarvex::bench
