#pragma once

#include "biometrics/analysis/film_timeline.h"
#include "biometrics/data/film_biometrics.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QPointF;
class QRectF;

namespace tarvex::biometrics
{

// One frame of the match film and of the per-shot review: a shot's card or the closing card.
// A value over its inputs; the film data is shared because every frame of a film reads the same.
class FilmFramePainter
{
public:
    struct CardRow {
        QString value;
        QString label;

        bool operator==(const CardRow&) const = default;
    };

    // An empty web address draws none.
    FilmFramePainter(std::shared_ptr<const FilmData> film, FrameSpec frame, QString webAddress = {});

    void paint(QPainter& painter, QSizeF size) const;
    bool shouldRepaint(const FilmFramePainter& previous) const;

    // The rows under a shot's card, each only when its data exists.
    static QList<CardRow> shotCardRows(const FilmData& film, int shot);
    // "1.23 s" from a second on, else "450 ms".
    static QString sinceText(double milliseconds);
    // "AIR RIFLE 10M", "AIR PISTOL 10M", else the stored name in capitals.
    static QString eventTitle(training::EventType event);

private:
    void paintShotCard(QPainter& painter, double frameHeight, int shot) const;
    void paintFace(QPainter& painter, int shot) const;
    void paintPaperCard(QPainter& painter, int shot) const;
    void paintEndCard(QPainter& painter) const;
    void paintHole(QPainter& painter, QPointF centre, double radius, int shotIndex) const;
    QString totalText() const;

    std::shared_ptr<const FilmData> m_film;
    FrameSpec m_frame;
    QString m_webAddress;
};

} // namespace tarvex::biometrics
