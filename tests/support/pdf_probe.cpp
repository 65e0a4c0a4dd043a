/*
 * Turns an uncompressed PDF into text runs by pattern matching on its bytes, and runs the poppler
 * tools for a second, independent view of the same file. PdfProbe::read indexes the numbered
 * objects first, since each later step looks dictionaries and streams up by object number. It then
 * walks the page tree from the catalog, and for each page reads the fonts before the content,
 * because the content's bytes become characters only through the font in use. The poppler
 * functions share no state with the probe: each starts a process on a path and hands back its
 * output.
 */
#include "tests/support/pdf_probe.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tarvex::test
{

namespace
{

// Both tables are keyed by object number. An object with a stream appears in both, one without
// only in dictionaries.
struct PdfObjects {
    QHash<int, QByteArray> dictionaries;
    QHash<int, QByteArray> streams;
};

// Scans for "N 0 obj" and takes what follows as that object's body. When a number occurs twice the
// later body replaces the earlier, as insert overwrites.
PdfObjects readObjects(const QByteArray& pdf)
{
    PdfObjects objects;
    static const QRegularExpression start(QStringLiteral(R"((\d+)\s+0\s+obj)"));
    // Latin-1 gives one character per byte, so the match offsets found in this string are valid in
    // the byte array too. UTF-8 would shift them at the first byte above 0x7F.
    const QString latin = QString::fromLatin1(pdf);
    auto it = start.globalMatch(latin);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int number = match.captured(1).toInt();
        const qsizetype from = match.capturedEnd();
        const qsizetype end = pdf.indexOf("endobj", from);
        qsizetype stream = pdf.indexOf("stream", from);
        // A "stream" keyword counts as this object's only when it comes before the object's
        // "endobj"; otherwise it belongs to a later one.
        if (stream >= 0 && (end < 0 || stream < end)) {
            objects.dictionaries.insert(number, pdf.mid(from, stream - from));
            // Steps over the six letters of "stream" and then over one line end, which is not part
            // of the data.
            qsizetype data = stream + 6;
            if (pdf.mid(data, 2) == "\r\n") {
                data += 2;
            } else if (pdf.at(data) == '\n' || pdf.at(data) == '\r') {
                data += 1;
            }
            const qsizetype close = pdf.indexOf("endstream", data);
            objects.streams.insert(number, pdf.mid(data, close - data));
        } else {
            objects.dictionaries.insert(number, pdf.mid(from, end - from));
        }
    }
    return objects;
}

// Object numbers of all "N 0 R" references in their order of appearance, so "[4 0 R 9 0 R]" gives
// 4 and 9. Text without any gives an empty list.
QList<int> references(const QByteArray& text)
{
    static const QRegularExpression ref(QStringLiteral(R"((\d+)\s+0\s+R)"));
    QList<int> found;
    auto it = ref.globalMatch(QString::fromLatin1(text));
    while (it.hasNext()) {
        found.append(it.next().captured(1).toInt());
    }
    return found;
}

// The value after /key: an inline dictionary, an array or a reference resolved to its dictionary.
QByteArray valueOf(const PdfObjects& objects, const QByteArray& dictionary, const QByteArray& key)
{
    // The reference alternative stands before the number one, so "5 0 R" is not cut down to "5".
    // The word boundary after the key keeps "Font" from matching "/FontFile" or "/FontDescriptor".
    const QRegularExpression pattern(
        QStringLiteral(R"(/%1\b\s*(\d+\s+0\s+R|<<|\[|/\S+|[-\d.]+))").arg(QString::fromLatin1(key)));
    const QString text = QString::fromLatin1(dictionary);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return {};
    }
    const QString head = match.captured(1);
    if (head == QLatin1String("<<") || head == QLatin1String("[")) {
        const QChar open = head.at(0);
        const QChar close = open == QLatin1Char('<') ? QLatin1Char('>') : QLatin1Char(']');
        // Nesting is counted per character, so "<<" raises the depth by two and the value ends at
        // the second ">" of its own closing pair. The returned slice includes both delimiters.
        int depth = 0;
        qsizetype i = match.capturedStart(1);
        for (; i < text.size(); ++i) {
            if (text.at(i) == open) {
                ++depth;
            } else if (text.at(i) == close) {
                --depth;
                if (depth == 0) {
                    break;
                }
            }
        }
        return dictionary.mid(match.capturedStart(1), i - match.capturedStart(1) + 1);
    }
    if (head.endsWith(QLatin1Char('R'))) {
        // A reference to an object that was not indexed yields an empty array, the same answer as
        // a missing key, so lookups can be chained without checks.
        return objects.dictionaries.value(references(head.toLatin1()).value(0));
    }
    // A name keeps its leading slash here, which is why the callers cut the first character off.
    return head.toLatin1();
}

// Bytes 0x80 to 0x9F go through the table at index byte - 0x80, so 0x85 takes entry 5, 0x2026. A
// zero entry gives a null character, and all other bytes keep their value as the code point.
QChar winAnsi(uchar byte)
{
    static const char16_t high[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
        0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
        0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };
    if (byte >= 0x80 && byte < 0xA0) {
        return QChar(high[byte - 0x80]);
    }
    return QChar(byte);
}

struct ProbeFont {
    QString baseFont;
    QHash<int, QChar> differences;
};

// Collects the base font name and the codes that depart from the default mapping. When Encoding is
// a plain name there are no Differences, the map stays empty and readContent falls back to
// winAnsi.
ProbeFont readFont(const PdfObjects& objects, const QByteArray& dictionary)
{
    ProbeFont font;
    font.baseFont = QString::fromLatin1(valueOf(objects, dictionary, "BaseFont")).mid(1);
    const QByteArray encoding = valueOf(objects, dictionary, "Encoding");
    const QByteArray differences = valueOf(objects, encoding, "Differences");
    static const QHash<QString, QChar> glyphs { { QStringLiteral("Sigma"), QChar(0x03A3) },
        { QStringLiteral("Alpha"), QChar(0x0391) }, { QStringLiteral("alpha"), QChar(0x03B1) } };
    // A number sets the code and each name after it takes the next one: "[128 /Sigma /Alpha]" maps
    // 128 to Sigma and 129 to Alpha.
    int code = 0;
    static const QRegularExpression token(QStringLiteral(R"((\d+)|/(\S+?)(?=[\s/\]]))"));
    auto it = token.globalMatch(QString::fromLatin1(differences));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (!match.captured(1).isEmpty()) {
            code = match.captured(1).toInt();
        } else {
            // A glyph name outside the small table becomes "?", yet the code still advances, so
            // the names behind it keep their places.
            font.differences.insert(code++, glyphs.value(match.captured(2), QLatin1Char('?')));
        }
    }
    return font;
}

// Reads the text operators of one content stream.
QList<PdfTextRun> readContent(
    const QByteArray& content, const QHash<QString, ProbeFont>& fonts, double pageHeight)
{
    QList<PdfTextRun> runs;
    // Operands come before their operator, so they are gathered here until an operator word uses
    // them and clears the list.
    QList<QByteArray> operands;
    QString font;
    double size = 0.0;
    double x = 0.0;
    double y = 0.0;
    QColor fill = Qt::black;
    struct State {
        QString font;
        double size = 0.0;
        QColor fill;
    };
    QList<State> saved;
    qsizetype i = 0;
    // Counts from the end, 1 being the last operand: in "72 700 Td" number(2) is 72 and number(1)
    // is 700. Too few operands read as 0.
    const auto number = [&operands](qsizetype back) {
        return operands.size() >= back ? operands[operands.size() - back].toDouble() : 0.0;
    };
    while (i < content.size()) {
        const char c = content.at(i);
        if (QChar::fromLatin1(c).isSpace()) {
            ++i;
        } else if (c == '(') {
            QByteArray text;
            // Unescaped parentheses may nest inside a string, so "(a(b)c)" reads as "a(b)c" and
            // only the outermost one closes it.
            int depth = 1;
            ++i;
            while (i < content.size() && depth > 0) {
                char ch = content.at(i++);
                if (ch == '\\' && i < content.size()) {
                    const char next = content.at(i++);
                    if (next >= '0' && next <= '7') {
                        // An octal escape has up to three digits: "\101" goes 1, 8, 65 and gives
                        // "A".
                        int value = next - '0';
                        for (int k = 0;
                             k < 2 && i < content.size() && content.at(i) >= '0' && content.at(i) <= '7';
                             ++k) {
                            value = value * 8 + (content.at(i++) - '0');
                        }
                        text.append(static_cast<char>(value));
                    } else {
                        const QHash<char, char> escapes { { 'n', '\n' }, { 'r', '\r' }, { 't', '\t' },
                            { 'b', '\b' }, { 'f', '\f' } };
                        // Any other escaped character stands for itself, so "\(" adds a
                        // parenthesis without touching the depth.
                        text.append(escapes.value(next, next));
                    }
                    continue;
                }
                if (ch == '(') {
                    ++depth;
                } else if (ch == ')' && --depth == 0) {
                    break;
                }
                text.append(ch);
            }
            // The "(" in front marks the operand as a string, and Tj strips it again. Hex strings
            // get the same mark, so both forms reach Tj alike.
            operands.append("(" + text);
        } else if (c == '<' && content.mid(i, 2) != "<<") {
            const qsizetype close = content.indexOf('>', i);
            operands.append("(" + QByteArray::fromHex(content.mid(i + 1, close - i - 1)));
            i = close + 1;
        } else {
            // Starting one past i keeps a leading "/" or "[" in the word, though these characters
            // end a word when met later.
            qsizetype j = i + 1;
            while (j < content.size() && !QChar::fromLatin1(content.at(j)).isSpace() && content.at(j) != '('
                && content.at(j) != '/' && content.at(j) != '<' && content.at(j) != '[') {
                ++j;
            }
            const QByteArray word = content.mid(i, j - i);
            i = j;
            if (word.isEmpty()) {
                continue;
            }
            // The first character alone decides: names, numbers and array brackets are operands,
            // and everything else is taken as an operator.
            const bool operand = word.at(0) == '/' || word.at(0) == '-' || word.at(0) == '.'
                || word.at(0) == '[' || word.at(0) == ']' || QChar::fromLatin1(word.at(0)).isDigit();
            if (operand) {
                operands.append(word);
                continue;
            }
            if (word == "BT") {
                // Each text object starts at the origin again, so the Td moves of an earlier one
                // do not carry over.
                x = 0.0;
                y = 0.0;
            } else if (word == "q") {
                // The font, size and fill belong to the graphics state, which Q brings back.
                saved.append({ font, size, fill });
            } else if (word == "Q" && !saved.isEmpty()) {
                const State back = saved.takeLast();
                font = back.font;
                size = back.size;
                fill = back.fill;
            } else if (word == "Tf" && operands.size() >= 2) {
                // Dropped slash: the font map is keyed by the bare resource name.
                font = QString::fromLatin1(operands[operands.size() - 2].mid(1));
                size = number(1);
            } else if (word == "Td") {
                // Moves add up: "72 700 Td" followed by "0 -14 Td" puts the baseline at 72, 686.
                x += number(2);
                y += number(1);
            } else if (word == "rg") {
                fill = QColor::fromRgbF(static_cast<float>(number(3)), static_cast<float>(number(2)),
                    static_cast<float>(number(1)));
            } else if (word == "Tj" && !operands.isEmpty()) {
                const QByteArray bytes = operands.last().mid(1);
                const ProbeFont probeFont = fonts.value(font);
                QString text;
                for (char byte : bytes) {
                    // char may be signed, and without this cast a byte from 0x80 up would become a
                    // negative code and miss both tables.
                    const auto code = static_cast<uchar>(byte);
                    text.append(probeFont.differences.value(code, winAnsi(code)));
                }
                // PDF measures y upwards from the bottom edge while a run counts from the top: on
                // a page 842 high, a baseline at 700 becomes 142.
                runs.append({ text, probeFont.baseFont, size, x, pageHeight - y, fill });
            }
            // Runs after unhandled operators as well, so their operands never leak into the next
            // one.
            operands.clear();
        }
    }
    return runs;
}

// Visits Kids depth first and in order, so pages ends up in reading order. The depth limit ends
// the walk when a damaged tree points back to one of its own ancestors.
void collectPages(const PdfObjects& objects, int node, QList<int>& pages, int depth = 0)
{
    const QByteArray dictionary = objects.dictionaries.value(node);
    if (depth > 32) {
        return;
    }
    if (dictionary.contains("/Type /Pages") || dictionary.contains("/Type/Pages")) {
        for (int kid : references(valueOf(objects, dictionary, "Kids"))) {
            collectPages(objects, kid, pages, depth + 1);
        }
    } else {
        pages.append(node);
    }
}

} // namespace

PdfProbe PdfProbe::read(const QByteArray& pdf)
{
    PdfProbe probe;
    // Without the header the default probe goes back, with valid still false.
    if (!pdf.startsWith("%PDF-")) {
        return probe;
    }
    const PdfObjects objects = readObjects(pdf);
    int root = -1;
    for (auto it = objects.dictionaries.cbegin(); it != objects.dictionaries.cend(); ++it) {
        if (it.value().contains("/Type /Catalog")) {
            static const QRegularExpression pagesRef(QStringLiteral(R"(/Pages\s+(\d+)\s+0\s+R)"));
            root = pagesRef.match(QString::fromLatin1(it.value())).captured(1).toInt();
        }
        // Also matches FontFile2 and FontFile3, the keys for other embedded font formats.
        if (it.value().contains("/FontFile")) {
            probe.embedsFonts = true;
        }
        if (it.value().contains("/Subtype /Image")) {
            // Counts image objects, not drawings: one shared by several pages counts once, and a
            // soft mask, being an image object itself, adds another.
            ++probe.imageCount;
        }
        const QByteArray base = valueOf(objects, it.value(), "BaseFont");
        if (!base.isEmpty() && it.value().contains("/Type /Font")) {
            probe.baseFonts.append(QString::fromLatin1(base).mid(1));
        }
    }
    // The hash yields objects in no fixed order, so sorting is what makes this list comparable
    // between runs.
    probe.baseFonts.removeDuplicates();
    probe.baseFonts.sort();
    QList<int> pageNumbers;
    collectPages(objects, root, pageNumbers);
    for (int number : pageNumbers) {
        const QByteArray page = objects.dictionaries.value(number);
        // Takes the third and fourth numbers as width and height: "[0 0 595 842]" gives 595 by
        // 842. The height is also what readContent needs to flip y.
        static const QRegularExpression box(
            QStringLiteral(R"(/MediaBox\s*\[\s*[-\d.]+\s+[-\d.]+\s+([\d.]+)\s+([\d.]+))"));
        const QRegularExpressionMatch size = box.match(QString::fromLatin1(page));
        const double height = size.captured(2).toDouble();
        probe.pageSizes.append(QSizeF(size.captured(1).toDouble(), height));
        QHash<QString, ProbeFont> fonts;
        const QByteArray resources = valueOf(objects, page, "Resources");
        const QByteArray fontMap = valueOf(objects, resources, "Font");
        // Pairs each resource name with its font object: "/F1 7 0 R" maps F1 to object 7.
        static const QRegularExpression entry(QStringLiteral(R"(/(\S+?)\s+(\d+)\s+0\s+R)"));
        auto it = entry.globalMatch(QString::fromLatin1(fontMap));
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            fonts.insert(
                match.captured(1), readFont(objects, objects.dictionaries.value(match.captured(2).toInt())));
        }
        QList<PdfTextRun> runs;
        // Contents may be a single reference or an array of them; the runs of several streams are
        // joined in array order.
        static const QRegularExpression contents(QStringLiteral(R"(/Contents\s*(\[[^\]]*\]|\d+\s+0\s+R))"));
        for (int stream : references(contents.match(QString::fromLatin1(page)).captured(1).toLatin1())) {
            runs += readContent(objects.streams.value(stream), fonts, height);
        }
        probe.pages.append(runs);
    }
    probe.valid = !probe.pages.isEmpty();
    return probe;
}

// A page number out of range gives an empty list, as value() falls back to an empty page.
QStringList PdfProbe::texts(int page) const
{
    QStringList all;
    for (const PdfTextRun& run : pages.value(page)) {
        all.append(run.text);
    }
    return all;
}

// The pointer leads into this probe's own pages, so it holds only while the probe lives and its
// pages stay unchanged.
const PdfTextRun* PdfProbe::find(int page, const QString& text) const
{
    if (page < 0 || page >= pages.size()) {
        return nullptr;
    }
    for (const PdfTextRun& run : pages[page]) {
        if (run.text == text) {
            return &run;
        }
    }
    return nullptr;
}

// Returns copies, which may outlive the probe, in page order and then drawing order.
QList<PdfTextRun> PdfProbe::containing(const QString& part) const
{
    QList<PdfTextRun> found;
    for (const QList<PdfTextRun>& page : pages) {
        for (const PdfTextRun& run : page) {
            if (run.text.contains(part)) {
                found.append(run);
            }
        }
    }
    return found;
}

namespace
{

// Failure comes back as text rather than as a separate flag, so a failing comparison in a test
// shows the tool's own message. A tool that cannot start, runs past 30 seconds, crashes or exits
// with a non-zero code all end up there.
QString runPdfTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        return QStringLiteral("<%1 failed: %2 %3>")
            .arg(tool, process.errorString(), QString::fromUtf8(process.readAllStandardError()));
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString pdfToText(const QString& path, bool layout, int firstPage, int lastPage)
{
    QStringList arguments;
    if (layout) {
        arguments << QStringLiteral("-layout");
    }
    arguments << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0) {
        arguments << QStringLiteral("-l") << QString::number(lastPage);
    }
    // The final "-" makes pdftotext write to standard output, where runPdfTool picks the text up,
    // instead of to a file beside the PDF.
    arguments << path << QStringLiteral("-");
    return runPdfTool(QStringLiteral("pdftotext"), arguments);
}

QString pdfInfo(const QString& path)
{
    return runPdfTool(QStringLiteral("pdfinfo"), { path });
}

QString pdfImagesList(const QString& path)
{
    return runPdfTool(QStringLiteral("pdfimages"), { QStringLiteral("-list"), path });
}

int pdfPageCountOf(const QString& path)
{
    // Multiline mode lets ^ and $ match at each line of the pdfinfo output; without it the pattern
    // would have to match the whole text.
    static const QRegularExpression pages(
        QStringLiteral(R"(^Pages:\s+(\d+)\s*$)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(pdfInfo(path));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QImage drawnPdfPage(const QString& path, int page, int dotsPerInch)
{
    // The folder and the PNG in it are deleted on return. That is fine for the caller because
    // QImage has loaded the pixels by then.
    QTemporaryDir folder;
    const QString prefix = folder.filePath(QStringLiteral("page%1").arg(page + 1));
    QProcess draw;
    // pdftoppm counts pages from 1, so page 0 is asked for as 1. With -singlefile it adds no page
    // number to the name, which makes the output exactly prefix plus ".png".
    draw.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-f"), QString::number(page + 1),
            QStringLiteral("-l"), QString::number(page + 1), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), path, prefix });
    if (!draw.waitForFinished(30000) || draw.exitCode() != 0) {
        return {};
    }
    return QImage(prefix + QStringLiteral(".png"));
}

QString pdfFonts(const QString& path)
{
    return runPdfTool(QStringLiteral("pdffonts"), { path });
}

QStringList pdfFontNames(const QString& path, bool* anyEmbedded)
{
    QStringList names;
    bool embedded = false;
    const QStringList lines = pdfFonts(path).split(QLatin1Char('\n'));
    // Two heading lines, then one font a line: name, type, encoding, emb, sub, uni, object, id.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Skips blank and short lines, such as the empty piece after the last line break, and so
        // keeps the index from the right below in range.
        if (fields.size() < 7) {
            continue;
        }
        names.append(fields.first());
        // Counted from the right because type and encoding may contain spaces. "Helvetica Type 1
        // WinAnsi no no no 7 0" splits into nine fields, and index 9 - 5 = 4 is the emb column.
        embedded = embedded || fields.at(fields.size() - 5) == QStringLiteral("yes");
    }
    if (anyEmbedded != nullptr) {
        *anyEmbedded = embedded;
    }
    names.removeDuplicates();
    return names;
}

} // namespace tarvex::test
