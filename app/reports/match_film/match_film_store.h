#pragma once

#include "biometrics/analysis/film_timeline.h"

#include <QDate>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <stdexcept>

namespace tarvex::reports
{

// The films folder could not be made; the text names the folder and the reason.
class FilmsFolderError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The finished films in the application cache, newest kept, older ones pruned.
class MatchFilmStore
{
public:
    // "match_films" in the cache folder, made with its parents when missing.
    static QString filmsDirectory();
    // The .mp4 files of the folder, newest first by modification time.
    static QList<QFileInfo> listMatchFilms();
    // Deletes every film but the five newest; a delete that fails is passed over.
    static void pruneMatchFilms();
};

// Velorin_<shooter>_<event>_<yyyy-MM-dd>_<cut>.mp4 in the films folder, the names reduced to letters and
// digits.
QString matchFilmPath(
    biometrics::FilmCut cut, const QString& eventTitle, const QString& shooterName, QDate date);

// Copies a film into Downloads a few MB per turn of the event loop, under a temporary name first and
// then under the free name of Downloads; answers the copy's path. A failure removes the partial copy
// and raises the system's reason.
QCoro::Task<QString> copyFilmToDownloads(QString film);

} // namespace tarvex::reports
