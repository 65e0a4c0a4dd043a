/*
 * Paints single frames of a film about a shooting session: a card for one shot, or the closing
 * card when the frame names no shot. paint() scales a fixed-width canvas to the frame and picks
 * the card, and the helpers then work in canvas units. A shot card combines the target face, the
 * shot's figures and either its signal windows or a drawn paper target. What is visible follows
 * from the film and the FrameSpec alone: reveal is the time within the shot, onTarget the number
 * of the last shot that has landed.
 */
#include "biometrics/painters/film_frame_painter.h"

#include "biometrics/painters/shot_window_card_painter.h"
#include "pdf/pdf_files.h"
#include "shell/font_families.h"
#include "target/ui/faces/painter_factory.h"
#include "training/stored_names.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarvex::biometrics
{

namespace
{

// The frame is laid out on a canvas this many units wide and scaled to the frame.
constexpr double kDesignWidth = 1920.0;

const QColor kFrameBackground(0x0B, 0x0E, 0x11);
const QColor kFilmText(0xF2, 0xF2, 0xEE);
const QColor kFilmMuted(0x9A, 0xA3, 0xAD);
const QColor kFilmAccent(0xFF, 0xB3, 0x00);

// The size is in canvas units and kept at 1 or more, since QFont does not accept a pixel size of
// zero. Hinting is off so that glyph shapes and advances scale evenly with the painter.
QFont filmFont(const QString& family, double size, int weight = QFont::Normal, double spacing = 0)
{
    QFont font(family);
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(QFont::Weight(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    if (spacing != 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    }
    return font;
}

// Text starting at x, on the baseline y; returns its advance.
double drawLeft(
    QPainter& painter, const QFont& font, const QColor& colour, double x, double y, const QString& text)
{
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(x, y), text);
    return QFontMetricsF(font).horizontalAdvance(text);
}

void drawRight(
    QPainter& painter, const QFont& font, const QColor& colour, double right, double y, const QString& text)
{
    // Measured with the same font that drawLeft sets, so that the text's advance ends at right.
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    drawLeft(painter, font, colour, right - width, y, text);
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

// Rounded half away from zero, as every number of the frames.
QString wholeNumber(double value)
{
    return QString::number(std::lround(value));
}

// Eases from 0 to 1 with no speed at either end: 0.25 gives about 0.16 and 0.5 gives 0.5. Expects
// c within 0 to 1; the caller clamps it.
double smoothstep(double c)
{
    return c * c * (3 - 2 * c);
}

} // namespace

FilmFramePainter::FilmFramePainter(std::shared_ptr<const FilmData> film, FrameSpec frame, QString webAddress)
    : m_film(std::move(film))
    , m_frame(frame)
    , m_webAddress(std::move(webAddress))
{
}

bool FilmFramePainter::shouldRepaint(const FilmFramePainter& previous) const
{
    // Films are compared by pointer, so another FilmData object counts as a change even when its
    // contents are equal.
    return m_film != previous.m_film || !(m_frame == previous.m_frame)
        || m_webAddress != previous.m_webAddress;
}

QString FilmFramePainter::eventTitle(training::EventType event)
{
    switch (event) {
    case training::EventType::airPistol10m:
        return QStringLiteral("AIR PISTOL 10M");
    case training::EventType::airRifle10m:
        return QStringLiteral("AIR RIFLE 10M");
    default:
        return training::toStoredName(event).toUpper();
    }
}

QString FilmFramePainter::sinceText(double milliseconds)
{
    // 640 gives "640 ms" and 1234 gives "1.23 s".
    if (milliseconds >= 1000) {
        return QString::number(milliseconds / 1000.0, 'f', 2) + QStringLiteral(" s");
    }
    return wholeNumber(milliseconds) + QStringLiteral(" ms");
}

QString FilmFramePainter::totalText() const
{
    return m_film->showDecimal ? oneDecimal(m_film->totalDecimalScore) : QString::number(m_film->totalScore);
}

// Builds the rows in a fixed order: blink count, time since the blink, heart rate, time since the
// heartbeat. A row whose data is absent is left out and the later ones move up. Window offsets are
// seconds relative to the break, negative before it.
QList<FilmFramePainter::CardRow> FilmFramePainter::shotCardRows(const FilmData& film, int shot)
{
    QList<CardRow> rows;
    if (const auto focus = film.focusWindows.constFind(shot); focus != film.focusWindows.cend()) {
        QList<double> before;
        for (double offset : focus->blinksRel) {
            // Blinks after the break do not count. There is no lower bound here, so the label's
            // ten seconds rest on how far back the window's offsets reach.
            if (offset <= 0) {
                before.append(offset);
            }
        }
        // Sorted so that last() is the blink closest to the break. Offsets of -1.5, -6.2 and 0.8
        // give a count of 2 and "1.50 s".
        std::sort(before.begin(), before.end());
        rows.append({ QString::number(before.size()), QStringLiteral("blinks in the last ten seconds") });
        if (!before.isEmpty()) {
            rows.append({ sinceText(-before.last() * 1000.0), QStringLiteral("since the last blink") });
        }
    }
    if (const auto bpm = film.heartRateAtShot.constFind(shot); bpm != film.heartRateAtShot.cend()) {
        QString label = QStringLiteral("bpm at the break");
        // Compared before rounding, with both limits included: for a mean of 80, 83 is elevated,
        // 77 is settled and 82 gets the plain label.
        if (film.meanHeartRate) {
            if (*bpm >= *film.meanHeartRate + 3) {
                label += QStringLiteral(" · elevated");
            } else if (*bpm <= *film.meanHeartRate - 3) {
                label += QStringLiteral(" · settled");
            }
        }
        rows.append({ wholeNumber(*bpm), label });
    }
    if (const auto heart = film.heartWindows.constFind(shot); heart != film.heartWindows.cend()) {
        // Finds the last beat at or before the break in one pass, so the beats need not be sorted.
        // The row is left out when all of them come after the break.
        std::optional<double> latest;
        for (double offset : heart->beatsRel) {
            if (offset <= 0 && (!latest || offset > *latest)) {
                latest = offset;
            }
        }
        if (latest) {
            // A beat at -0.25 gives "250 ms" and "during"; one at -0.42 gives "420 ms" and
            // "between". Exactly 300 still counts as "during".
            const double since = -*latest * 1000.0;
            rows.append({ sinceText(since),
                QStringLiteral("since the last heartbeat · ")
                    + (since > 300 ? QStringLiteral("between") : QStringLiteral("during"))
                    + QStringLiteral(" beats") });
        }
    }
    return rows;
}

void FilmFramePainter::paint(QPainter& painter, QSizeF size) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(QRectF(QPointF(0, 0), size), kFrameBackground);
    // An empty size would make the scale zero and the division by s below invalid. The card
    // methods use m_film without a check and rely on this one; without a film, the frame stays
    // plain background.
    if (size.width() > 0 && size.height() > 0 && m_film) {
        // Width alone sets the scale, and the canvas height follows from it: a frame of 960 x 540
        // gives s = 0.5 and a canvas of 1920 x 1080.
        const double s = size.width() / kDesignWidth;
        painter.scale(s, s);
        painter.setClipRect(QRectF(0, 0, kDesignWidth, size.height() / s));
        if (m_frame.shot) {
            paintShotCard(painter, size.height() / s, *m_frame.shot);
        } else {
            paintEndCard(painter);
        }
    }
    painter.restore();
}

void FilmFramePainter::paintShotCard(QPainter& painter, double frameHeight, int shot) const
{
    const FilmData& film = *m_film;
    const QList<training::Shot> shots = film.shots();
    const QString& labels = shell::kFilmLabelsFamily;
    const QString& figures = shell::kFilmFiguresFamily;

    drawLeft(painter, filmFont(labels, 22, QFont::Normal, 6), kFilmMuted, 130, 200,
        film.shooterName + QStringLiteral(" · ") + eventTitle(film.event) + QStringLiteral(" · ")
            + totalText());
    if (film.caption) {
        drawLeft(painter, filmFont(labels, 20, QFont::Normal, 3), kFilmMuted, 130, 240, *film.caption);
    }
    drawLeft(painter, filmFont(figures, 96, QFont::DemiBold), kFilmText, 800, 258,
        QStringLiteral("Shot ") + QString::number(shot));

    paintFace(painter, shot);

    const QRectF panel(800, 300, 990, 430);
    // One window of any kind is enough for the signal panel; the kinds that are absent leave their
    // input lists unset.
    const bool hasWindow = film.focusWindows.contains(shot) || film.heartWindows.contains(shot)
        || film.triggerWindows.contains(shot);
    if (hasWindow) {
        ShotWindowCardPainter::Inputs inputs;
        if (const auto focus = film.focusWindows.constFind(shot); focus != film.focusWindows.cend()) {
            inputs.focusWindows = { *focus };
        }
        if (const auto heart = film.heartWindows.constFind(shot); heart != film.heartWindows.cend()) {
            inputs.heartWindows = { *heart };
        }
        if (const auto trigger = film.triggerWindows.constFind(shot); trigger != film.triggerWindows.cend()) {
            inputs.triggerWindows = { *trigger };
        }
        inputs.overlay = false;
        inputs.fontSize = 22;
        inputs.playhead = m_frame.reveal;
        // The panel's shift and clip must be undone before the score and rows are drawn, as those
        // use canvas coordinates.
        painter.save();
        painter.translate(panel.topLeft());
        painter.setClipRect(QRectF(QPointF(0, 0), panel.size()));
        ShotWindowCardPainter(std::move(inputs)).paint(painter, panel.size());
        painter.restore();
    } else if (film.focusWindows.isEmpty() && film.heartWindows.isEmpty() && film.triggerWindows.isEmpty()) {
        // The paper card stands in only when the whole film has no windows. If other shots have
        // some and this one has none, the panel's place stays empty, so the two layouts do not
        // alternate within one film.
        paintPaperCard(painter, shot);
    }

    const bool exists = shot >= 1 && shot <= shots.size();
    // The score stays hidden until the shot has landed in this frame. The range check comes first
    // because shot numbers start at 1 and at() needs a valid index.
    if (exists && m_frame.onTarget >= shot) {
        const training::Shot& landed = shots.at(shot - 1);
        const QFont big = filmFont(figures, 132, QFont::Bold);
        const double advance = drawLeft(painter, big, kFilmText, 130, 960,
            film.showDecimal ? oneDecimal(landed.decimalScore) : QString::number(landed.score));
        // With whole scores as the main figure, the decimal one follows 14 units after its
        // measured end. In decimal mode the large figure already shows it.
        if (!film.showDecimal) {
            drawLeft(painter, filmFont(figures, 40, QFont::Bold), kFilmAccent, 130 + advance + 14, 960,
                oneDecimal(landed.decimalScore));
        }
        // The straight distance of the hit from the centre: x = 3 and y = 4 give "5.00 MM FROM
        // CENTRE".
        drawLeft(painter, filmFont(labels, 22), kFilmMuted, 130, 1002,
            QString::number(std::hypot(landed.x, landed.y), 'f', 2) + QStringLiteral(" MM FROM CENTRE"));
    }

    // The rows do not wait for onTarget, so they are there from the shot's first frame. Values end
    // at 990 and labels start at 1020, which lines the rows up around one gap; four rows have
    // baselines at 820, 878, 936 and 994.
    const QList<CardRow> rows = shotCardRows(film, shot);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const double baseline = 820 + 58 * double(i);
        drawRight(painter, filmFont(figures, 46, QFont::DemiBold), kFilmText, 990, baseline, rows[i].value);
        drawLeft(painter, filmFont(labels, 22), kFilmMuted, 1020, baseline, rows[i].label);
    }
    if (!m_webAddress.isEmpty()) {
        painter.save();
        painter.setOpacity(0.7);
        // Placed from the frame's bottom edge, unlike the rest of the card: a canvas height of
        // 1080 puts the baseline at 1025.
        drawRight(painter, filmFont(labels, 22, QFont::Normal, 3), kFilmMuted, kDesignWidth - 130,
            frameHeight - 55, m_webAddress);
        painter.restore();
    }
}

void FilmFramePainter::paintFace(QPainter& painter, int shot) const
{
    const FilmData& film = *m_film;
    // The shots of the series holding this one, up to it, that are on the target in this frame.
    QList<training::Shot> shown;
    // Turns the film-wide shot number into a place within its series. With two series of ten, shot
    // 13 falls in 11 to 20, so 11, 12 and 13 are candidates, and with onTarget at 12 only the
    // first two are shown. An empty series gives last = first - 1, matches nothing and leaves the
    // numbering as it was.
    int first = 1;
    for (const training::Series& series : film.series) {
        const int last = first + int(series.shots.size()) - 1;
        if (shot >= first && shot <= last) {
            for (int number = first; number <= shot; ++number) {
                if (number <= m_frame.onTarget) {
                    shown.append(series.shots.at(number - first));
                }
            }
            break;
        }
        first = last + 1;
    }
    // Events other than the air rifle get the air pistol face.
    const training::EventType face = film.event == training::EventType::airRifle10m
        ? training::EventType::airRifle10m
        : training::EventType::airPistol10m;
    const QRectF area(130, 300, 560, 560);
    painter.save();
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    target::targetFaceFor(face, shown, film.zoom)->paint(painter, area.size());
    painter.restore();
}

// Draws six paper-coloured dots around the rim and then two dark discs over them. The dots reach
// 1.1 radii from the centre, so just their outer edges show as a torn rim. The angle depends on
// the shot's number, not on chance, so a hole looks the same from frame to frame. The painter's
// pen and brush are left changed.
void FilmFramePainter::paintHole(QPainter& painter, QPointF centre, double radius, int shotIndex) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xD8, 0xCF, 0xB8));
    for (int j = 0; j < 6; ++j) {
        const double angle = 1.05 * j + 1.7 * (shotIndex - 1);
        const QPointF dot = centre + QPointF(std::cos(angle), std::sin(angle)) * (0.7 * radius);
        painter.drawEllipse(dot, 0.4 * radius, 0.4 * radius);
    }
    painter.setBrush(QColor(0x3A, 0x36, 0x30));
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(QColor(0x12, 0x10, 0x0E));
    painter.drawEllipse(centre, 0.72 * radius, 0.72 * radius);
}

void FilmFramePainter::paintPaperCard(QPainter& painter, int shot) const
{
    const QList<training::Shot> all = m_film->shots();
    const QRectF card(QPointF(1250, 170), QPointF(1750, 1010));
    const double paperHeight = 0.665 * card.height();
    const double paperWidth = 0.68 * paperHeight;
    const QRectF paper(card.center().x() - paperWidth / 2, card.top(), paperWidth, paperHeight);
    const double side = 0.47 * paperWidth;
    const QRectF face(paper.center().x() - side / 2, paper.center().y() - side / 2, side, side);
    const double blackRadius = 0.14 * side;
    const double blackMm = m_film->event == training::EventType::airRifle10m ? 15.25 : 29.75;
    // Canvas units per millimetre, chosen so that the event's black fills the same drawn radius
    // for rifle and pistol. Shot positions and the hole radius go through this one factor and stay
    // in proportion.
    const double k = blackRadius / blackMm;
    const double holeRadius = 2.25 * k;
    const double step = 0.32 * side;

    const bool landed = m_frame.onTarget >= shot;
    // Until the current shot lands, the holes end with the one before it: shot 5 draws four holes,
    // then five. A shot number beyond the film draws none.
    const qsizetype drawn
        = all.size() < shot ? 0 : std::clamp<qsizetype>(landed ? shot : shot - 1, 0, all.size());
    double offset = 0;
    if (shot > 1) {
        // The strip moves on by one step during the first 0.6 s of the shot's window, from reveal
        // -10 to -9.4. For shot 3 the offset goes from 1 step to 2 and is 1.5 at -9.7. Shot 1 has
        // nothing to move away, so its offset stays 0.
        const double c = std::clamp((m_frame.reveal + 10) / 0.6, 0.0, 1.0);
        offset = (shot - 2) * step + step * smoothstep(c);
    }
    const auto truePlace = [&](const training::Shot& s) { return face.center() + QPointF(s.x, s.y) * k; };
    // Shifts hole i down by the steps made since its own shot. Once the move for shot 3 is done,
    // hole 3 is at its true place, hole 2 one step below and hole 1 two steps below.
    const auto stripPlace = [&](const training::Shot& s, qsizetype i) {
        return truePlace(s) + QPointF(0, offset - double(i - 1) * step);
    };

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 110));
    painter.drawRoundedRect(card.translated(0, 10), 28, 28);
    QLinearGradient green(card.topLeft(), card.bottomLeft());
    green.setColorAt(0, QColor(0x2E, 0x5E, 0x3A));
    green.setColorAt(1, QColor(0x14, 0x30, 0x1D));
    painter.setBrush(green);
    painter.drawRoundedRect(card, 28, 28);
    painter.setBrush(QColor(0xF3, 0xEC, 0xD8));
    painter.drawRect(paper);
    pdf::pdfLogoAsset();
    if (const std::optional<QImage>& logo = pdf::pdfLogoPicture(); logo && !logo->isNull()) {
        const double logoWidth = 0.22 * paperWidth;
        const double logoHeight = logoWidth * logo->height() / std::max(1, logo->width());
        const QPointF centre(paper.center().x(), paper.bottom() - 0.11 * paperHeight);
        // SourceIn keeps the logo's alpha and replaces its colour, which needs a format with an
        // alpha channel. Painting detaches the converted image, so the shared logo keeps its own
        // colours. The tint painter has to end before the image is drawn.
        QImage tinted = logo->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), QColor(0x3A, 0x36, 0x30));
        tint.end();
        painter.drawImage(
            QRectF(centre.x() - logoWidth / 2, centre.y() - logoHeight / 2, logoWidth, logoHeight), tinted);
    }

    // The strip the paper runs on, below the paper; drawn over the card so its holes stay in sight.
    const QRectF band(card.center().x() - 0.17 * paperWidth, paper.bottom() - 2, 0.34 * paperWidth,
        card.bottom() - (paper.bottom() - 2));
    if (band.height() > 0) {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 90));
        painter.drawRect(band.translated(6, 6));
        painter.setBrush(QColor(0x2A, 0x27, 0x22));
        painter.drawRect(band);
        painter.setPen(QPen(QColor(0x6B, 0x63, 0x55), 2));
        painter.drawLine(band.topLeft(), band.bottomLeft());
        painter.drawLine(band.topRight(), band.bottomRight());
        painter.setClipRect(band, Qt::IntersectClip);
        // All holes so far are offered and the clip picks those that have come out below the
        // paper. With these proportions, a hole shot at the centre appears here after five steps.
        for (qsizetype i = 1; i <= drawn; ++i) {
            paintHole(painter, stripPlace(all.at(i - 1), i), holeRadius, int(i));
        }
        painter.restore();
    }

    // The restore above dropped the band's clip, so this one starts again from the frame's.
    painter.setClipRect(face, Qt::IntersectClip);
    painter.setBrush(QColor(0x1A, 0x1A, 0x1A));
    painter.drawEllipse(face.center(), 1.04 * blackRadius, 1.04 * blackRadius);
    painter.setBrush(QColor(0x08, 0x08, 0x08));
    painter.drawEllipse(face.center(), blackRadius, blackRadius);
    for (qsizetype i = 1; i <= drawn; ++i) {
        const training::Shot& s = all.at(i - 1);
        // Holes outside the black are in the fixed paper, so they stay at their true place for the
        // rest of the film. The test uses the hole's centre, and a hole exactly on the edge goes
        // with the strip.
        if (std::hypot(s.x, s.y) > blackMm) {
            paintHole(painter, truePlace(s), holeRadius, int(i));
        }
    }
    // The black acts as an opening onto the moving strip. One step is 0.32 of the face's side and
    // the black is 0.28 across, so after a full step an old hole has left it and the current
    // shot's hole is seen alone.
    QPainterPath black;
    black.addEllipse(face.center(), blackRadius, blackRadius);
    painter.setClipPath(black, Qt::IntersectClip);
    for (qsizetype i = 1; i <= drawn; ++i) {
        const training::Shot& s = all.at(i - 1);
        if (std::hypot(s.x, s.y) <= blackMm) {
            paintHole(painter, stripPlace(s, i), holeRadius, int(i));
        }
    }
    painter.restore();
}

void FilmFramePainter::paintEndCard(QPainter& painter) const
{
    const FilmData& film = *m_film;
    const QString& labels = shell::kFilmLabelsFamily;
    const QString& figures = shell::kFilmFiguresFamily;
    // The left edge of the two lines beside the logo. A logo of 200 x 100 is drawn 216 wide at the
    // fixed height of 108 and moves it to 372; without a logo the lines start at the margin.
    double x = 130;
    if (film.logo && !film.logo->isNull()) {
        const double width = 108.0 * film.logo->width() / std::max(1, film.logo->height());
        painter.drawImage(QRectF(130, 762, width, 108), *film.logo);
        x += width + 26;
    }
    drawLeft(painter, filmFont(figures, 96, QFont::DemiBold), kFilmText, 130, 360, film.shooterName);
    drawLeft(painter, filmFont(labels, 26, QFont::Normal, 6), kFilmMuted, 130, 408,
        eventTitle(film.event) + QStringLiteral(" · ") + QString::number(film.shots().size())
            + QStringLiteral(" SHOTS"));
    if (film.caption) {
        drawLeft(painter, filmFont(labels, 26, QFont::Normal, 3), kFilmMuted, 130, 448, *film.caption);
    }
    drawLeft(painter, filmFont(figures, 180, QFont::Bold), kFilmText, 130, 620, totalText());
    // Gives the total in the form that the large figure above does not use.
    drawLeft(painter, filmFont(labels, 26, QFont::Normal, 3), kFilmAccent, 130, 672,
        film.showDecimal ? QString::number(film.totalScore) + QStringLiteral(" integer")
                         : oneDecimal(film.totalDecimalScore) + QStringLiteral(" decimal"));
    drawLeft(painter, filmFont(shell::kDisplayFamily, 64, QFont::Bold), kFilmText, x, 820,
        QStringLiteral("Tarvex"));
    if (!m_webAddress.isEmpty()) {
        drawLeft(painter, filmFont(labels, 26, QFont::Normal, 4), kFilmMuted, x, 868, m_webAddress);
    }
}

} // namespace tarvex::biometrics
