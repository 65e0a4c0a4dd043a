/*
 * Keeps finished films in one cache folder, names them, and exports a chosen one to Downloads.
 * Listing, pruning and naming all go through the folder lookup, so each of them creates the folder
 * when it is missing and can throw FilmsFolderError. No state is held between calls; the folder's
 * contents are the record. The export is a coroutine that yields after each chunk and gives the
 * copy its final name only after the last one.
 */
#include "reports/match_film/match_film_store.h"
#include "platform/exported_file.h"

#include "platform/download_files.h"
#include "platform/paths.h"

#include <QCoroTimer>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace tarvex::reports
{

namespace
{

constexpr int kFilmsKept = 5;
constexpr qint64 kCopyChunk = 4 * 1024 * 1024;

// Only ASCII passes, so an accented letter is dropped, not replaced: "Zoë O'Ab" becomes "ZoOAb",
// and "!!!" becomes empty.
QString lettersAndDigits(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')) {
            kept.append(c);
        }
    }
    return kept;
}

} // namespace

QString MatchFilmStore::filmsDirectory()
{
    const QString path = QDir(Paths::cache()).filePath(QStringLiteral("match_films"));
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        throw FilmsFolderError(
            ("Could not create the films folder " + path + ": Not a directory").toStdString());
    }
    if (!info.exists() && !QDir().mkpath(path)) {
        throw FilmsFolderError(
            ("Could not create the films folder " + path + ": the folder could not be made").toStdString());
    }
    return path;
}

QList<QFileInfo> MatchFilmStore::listMatchFilms()
{
    QList<QFileInfo> films;
    for (const QFileInfo& entry : QDir(filmsDirectory()).entryInfoList(QDir::Files)) {
        // The match is case-sensitive: a file ending in ".MP4" is not listed and so is never
        // pruned.
        if (entry.filePath().endsWith(QStringLiteral(".mp4"))) {
            films.append(entry);
        }
    }
    std::stable_sort(films.begin(), films.end(),
        [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    return films;
}

void MatchFilmStore::pruneMatchFilms()
{
    const QList<QFileInfo> films = listMatchFilms();
    // The list is newest first, so with seven films indexes 5 and 6 go; with five or fewer the
    // loop does not run.
    for (qsizetype i = kFilmsKept; i < films.size(); ++i) {
        QFile::remove(films.at(i).filePath());
    }
}

QString matchFilmPath(
    biometrics::FilmCut cut, const QString& eventTitle, const QString& shooterName, QDate date)
{
    QString shooter = lettersAndDigits(shooterName);
    if (shooter.isEmpty()) {
        shooter = QStringLiteral("Unknown");
    }
    // The same shooter, event, date and cut give the same path.
    const QString name = QStringList { QStringLiteral("Velorin"), shooter, lettersAndDigits(eventTitle),
        date.toString(QStringLiteral("yyyy-MM-dd")), biometrics::filmCutName(cut) }
                             .join(QLatin1Char('_'))
        + QStringLiteral(".mp4");
    return QDir(MatchFilmStore::filmsDirectory()).filePath(name);
}

// The path is taken by value because the coroutine still uses it after suspending, when a caller's
// string could be gone.
QCoro::Task<QString> copyFilmToDownloads(QString film)
{
    const QString name = film.mid(film.lastIndexOf(QLatin1Char('/')) + 1);
    const QString folder = downloadsDirectory();
    QFile source(film);
    if (!source.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(("Could not read " + film + ": " + source.errorString()).toStdString());
    }
    ExportedFile copy(QDir(folder).filePath(name));
    // The host's quit ends the event loop between two chunks and this copy is never resumed, so the
    // partial copy goes at the quit rather than staying hidden in Downloads.
    bool quitting = false;
    // Declared after copy and quitting, so it is destroyed first and disconnects the lambda before
    // the locals it refers to go.
    QObject quitWatch;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, &quitWatch, [&copy, &quitting] {
            quitting = true;
            copy.abandon();
        });
    }
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kCopyChunk);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            throw std::runtime_error(("Could not read " + film + ": " + source.errorString()).toStdString());
        }
        copy.write(chunk);
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        // A quit during the wait has abandoned the copy, so nothing more may be written or
        // committed.
        if (quitting) {
            throw std::runtime_error(("Could not write " + name + ": the application quit").toStdString());
        }
    }
    // The finished film takes the first free name; one taken meanwhile stays as it is.
    QString tried;
    for (;;) {
        const QString target = uniqueFilePath(folder, name);
        try {
            copy.commitAs(target, ExistingFile::keep);
            co_return target;
        } catch (const ExportWriteError& error) {
            // A name taken between the lookup and the commit gives EEXIST and another lookup; the
            // same name offered twice running ends the loop.
            if (error.errorNumber() != EEXIST || target == tried) {
                throw;
            }
            tried = target;
        }
    }
}

} // namespace tarvex::reports
