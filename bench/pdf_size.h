#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

namespace tarvex::bench
{

// The pages of a written PDF: its page objects (the page tree's /Pages nodes not counted).
inline int pdfPageCount(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int pages = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next()) {
        ++pages;
    }
    return pages;
}

// A document's size beside its timing: its pages, its bytes and the bytes a page, so the closing note
// reads them from the same run. With TARVEX_BENCH_PDF_DIR set the document is also kept there under
// the given name, for pdfinfo and pdfimages to check the counters against.
inline void reportPdfSize(benchmark::State& state, const QByteArray& pdf, const QString& name)
{
    if (const QString dir = qEnvironmentVariable("TARVEX_BENCH_PDF_DIR"); !dir.isEmpty() && !pdf.isEmpty()) {
        QFile kept(QDir(dir).filePath(name));
        if (kept.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            kept.write(pdf);
        }
    }
    const int pages = pdfPageCount(pdf);
    state.counters["pages"] = pages;
    state.counters["bytes"] = static_cast<double>(pdf.size());
    state.counters["KB_per_page"] = pages > 0 ? pdf.size() / 1024.0 / pages : 0.0;
}

} // namespace tarvex::bench
