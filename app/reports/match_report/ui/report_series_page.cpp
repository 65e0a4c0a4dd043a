/*
 * Lays the requested series side by side, each as a card with a header of totals, a painted target
 * face and a table of its shots. The page picks the card layout from the screen's size while it is
 * being built, then has a card made for each place, and the card in turn has its table, cells and
 * arrows made. They all read the same request from the screen, and a place indexes its series list
 * directly, so it must be a valid index there. The cells are filled once; later only the face is
 * moved, when its room changes size.
 */
#include "reports/match_report/ui/report_series_page.h"

#include "reports/match_report/report_figures.h"
#include "reports/match_report/ui/match_report_screen.h"
#include "solo/views/shot_clock.h"
#include "target/ui/target_face_view.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace tarvex::match_report
{

namespace
{

// Keeps a series face square and centred in the room its card gives it: stretched to that room, a
// tall, narrow pane drew the face as a strip that cut the group at its sides.
class SeriesFaceSquare : public QWidget
{
public:
    explicit SeriesFaceSquare(QWidget* parent)
        : QWidget(parent)
    {
        // The face is placed by hand rather than by a layout, so the minimum has to be stated here
        // or the card could squeeze this widget away.
        setMinimumSize(120, 120);
    }

    // The face must already be a child of this widget, as its geometry is set in this widget's
    // coordinates. It is placed at once so that it does not wait for the next resize.
    void hold(QWidget* face)
    {
        m_face = face;
        place();
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place()
    {
        // A resize may arrive before a face has been handed over.
        if (m_face == nullptr) {
            return;
        }
        const int side = std::min(width(), height());
        // In a room of 200 by 320 the side is 200, and the face sits at x 0 and y 60.
        m_face->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
    }

    QWidget* m_face = nullptr;
};

const QString kDimmed = QStringLiteral("color: #4B5563;");

// Gives the style sheet for a shot's time cell. An empty result means no colour of its own:
// seriesCell then sets no style sheet and the cell keeps the colour it inherits.
QString rhythmStyle(ShotRhythm rhythm, bool firstGeneration)
{
    switch (rhythm) {
    // The light report's deep orange and dark slate read on white; on the dark report they read at
    // 3.6 : 1 and 2.1 : 1, so the dark one takes their light shades.
    case ShotRhythm::fast:
        return firstGeneration ? QStringLiteral("color: #C2410C;") : QStringLiteral("color: #FB923C;");
    case ShotRhythm::slow:
        return firstGeneration ? QStringLiteral("color: #2F4F4F;") : QStringLiteral("color: #7C98B3;");
    case ShotRhythm::even:
        // The light report's grey is deep enough to read on white, small as the cells are.
        return firstGeneration ? QStringLiteral("color: #4B5563;") : QStringLiteral("color: #9CA3AF;");
    case ShotRhythm::none:
        break;
    }
    return firstGeneration ? QStringLiteral("color: #2F4F4F;") : QString();
}

QLabel* seriesCell(const QString& text, const QString& name, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    if (!style.isEmpty()) {
        label->setStyleSheet(style);
    }
    return label;
}

// The position arrow in the ink given: a short line from the centre towards the shot. The stored y grows
// downwards like the screen's, so the angle turns the rightward arrow straight onto the shot.
QLabel* arrowCell(const training::Shot& shot, const QColor& ink, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("shotArrow"));
    // A shot straight above the centre, x 0 and y -5, gives -90 degrees, and the painter's
    // rotation, clockwise for positive angles, turns the arrow upwards. A shot at exactly 0, 0
    // gives 0, so its arrow points right.
    const double angle = std::atan2(shot.y, shot.x) * 180.0 / M_PI;
    constexpr int kSide = 16;
    const qreal ratio = parent != nullptr ? parent->devicePixelRatioF() : 1.0;
    // The pixmap is sized in device pixels but painted in logical ones: at a ratio of 2 it holds
    // 32 by 32 pixels, while the drawing below still works in a 16 by 16 square.
    QPixmap arrow(QSize(kSide, kSide) * ratio);
    arrow.setDevicePixelRatio(ratio);
    arrow.fill(Qt::transparent);
    {
        // The inner block ends the painter before the label takes the pixmap.
        QPainter painter(&arrow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(kSide / 2.0, kSide / 2.0);
        painter.rotate(angle);
        painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        // The line stops at 5, inside the head that runs from 2.5 to 7, so its round cap does not
        // blunt the tip. Nothing lies more than 7 from the centre, which keeps the arrow within
        // the half side of 8 at every angle.
        painter.drawLine(QPointF(-6.0, 0.0), QPointF(5.0, 0.0));
        painter.setBrush(ink);
        painter.drawPolygon(QPolygonF({ QPointF(7.0, 0.0), QPointF(2.5, -3.5), QPointF(2.5, 3.5) }));
    }
    label->setPixmap(arrow);
    label->setFixedSize(kSide, kSide);
    label->setProperty("arrowDegrees", angle);
    return label;
}

// Row 0 holds the headers and shot i stands in row i + 1. Rows without a shot get placeholders, so
// the table has its full height from the start.
QWidget* shotTable(MatchReportScreen& screen, int place, QWidget* parent)
{
    const auto& request = screen.request();
    const bool second = screen.isSecondGeneration();
    const QList<training::Shot>& shots = request.series[place].shots;
    // Asked of all the series, not just this one, so that tables side by side have the same
    // columns; a series without focus values then shows dashes.
    const bool focusColumn = second && hasFocusData(request.series);
    const bool shotTimeColumn = request.eventType && training::is25mEvent(*request.eventType);
    auto* table = new QWidget(parent);
    table->setObjectName(QStringLiteral("seriesTable%1").arg(place + 1));
    auto* grid = new QGridLayout(table);
    grid->setSpacing(2);
    QStringList headers { QStringLiteral("#"), QStringLiteral("Score"), QStringLiteral("Pos") };
    // One stretch for each header, so the two lists must grow together. With both optional columns
    // the order is #, Score, Pos, Focus, Shot T, Time and the stretches are 2, 3, 3, 2, 2, 3.
    QList<int> stretches { 2, 3, 3 };
    if (focusColumn) {
        headers << QStringLiteral("Focus");
        stretches << 2;
    }
    if (shotTimeColumn) {
        headers << QStringLiteral("Shot T");
        stretches << 2;
    }
    headers << QStringLiteral("Time");
    stretches << 3;
    for (int c = 0; c < headers.size(); ++c) {
        grid->addWidget(
            seriesCell(headers[c], QStringLiteral("seriesHeader_") + headers[c], {}, table), 0, c);
        grid->setColumnStretch(c, stretches[c]);
    }
    // The expected number sets the rows, not the number fired: with 10 expected and 7 fired, rows
    // 8 to 10 are pending.
    const int rows = expectedShotsInSeries(request.matchMode, request.eventType, place + 1);
    table->setProperty("rowCount", rows);
    for (int i = 0; i < rows; ++i) {
        const int r = i + 1;
        // Names count from 1: the score of the third shot in the first series is
        // "seriesCell1_3_score".
        const QString prefix = QStringLiteral("seriesCell%1_%2_").arg(place + 1).arg(r);
        const bool present = i < shots.size();
        const QString dim = present ? QString() : kDimmed;
        // The column advances with each cell added, so both branches below must add the same cells
        // in the order of the headers. Leaving out an optional one would move Time under the wrong
        // header.
        int c = 0;
        grid->addWidget(
            seriesCell(QString::number(r), prefix + QStringLiteral("number"), dim, table), r, c++);
        if (!present) {
            grid->addWidget(
                seriesCell(QStringLiteral("--.-"), prefix + QStringLiteral("score"), dim, table), r, c++);
            grid->addWidget(
                seriesCell(QStringLiteral("-"), prefix + QStringLiteral("pos"), dim, table), r, c++);
            if (focusColumn) {
                grid->addWidget(
                    seriesCell(QStringLiteral("-"), prefix + QStringLiteral("focus"), dim, table), r, c++);
            }
            if (shotTimeColumn) {
                grid->addWidget(seriesCell(QStringLiteral("-"), prefix + QStringLiteral("shotTime"),
                                    second ? QString() : dim, table),
                    r, c++);
            }
            grid->addWidget(
                seriesCell(QStringLiteral("Pending"), prefix + QStringLiteral("time"), dim, table), r, c++);
            continue;
        }
        const training::Shot& shot = shots[i];
        grid->addWidget(seriesCell(shotScoreText(shot, request.decimalScoring, !second),
                            prefix + QStringLiteral("score"), {}, table),
            r, c++);
        auto* pos = new QWidget(table);
        auto* posRow = new QHBoxLayout(pos);
        posRow->setContentsMargins(0, 0, 0, 0);
        posRow->addWidget(
            seriesCell(solo::shotClockLabel(shot.x, shot.y), prefix + QStringLiteral("pos"), {}, pos));
        // The arrow takes the text colour of its generation's page: the window's own is the dark
        // theme's light text, which the light report's ground would swallow.
        posRow->addWidget(arrowCell(shot, second ? QColor(0xE5, 0xE7, 0xEB) : QColor(0x1F, 0x29, 0x37), pos));
        grid->addWidget(pos, r, c++);
        if (focusColumn) {
            grid->addWidget(shot.focusLevel
                    ? seriesCell(QString::number(std::llround(*shot.focusLevel)),
                        prefix + QStringLiteral("focus"), QStringLiteral("font-weight: bold;"), table)
                    : seriesCell(QStringLiteral("-"), prefix + QStringLiteral("focus"), kDimmed, table),
                r, c++);
        }
        if (shotTimeColumn) {
            grid->addWidget(shot.shotTime
                    ? seriesCell(QString::number(*shot.shotTime, 'f', 1) + QLatin1Char('s'),
                        prefix + QStringLiteral("shotTime"),
                        *shot.shotTime <= 3.0 ? QStringLiteral("color: #16A34A;") : QString(), table)
                    : seriesCell(QStringLiteral("-"), prefix + QStringLiteral("shotTime"), {}, table),
                r, c++);
        }
        // Measured from the start of the session, not from the previous shot; the pace shows only
        // in the colour, which is worked out from this series' shots.
        const qint64 offset = request.startTime.msecsTo(shot.timestamp);
        grid->addWidget(
            seriesCell(formatReportDuration(std::chrono::milliseconds(offset)),
                prefix + QStringLiteral("time"), rhythmStyle(shotRhythm(shots, i), !second), table),
            r, c++);
    }
    // The empty row below the last shot takes the spare height, so the rows above stay close
    // together.
    grid->setRowStretch(rows + 1, 1);
    return table;
}

QWidget* seriesCard(MatchReportScreen& screen, int place, bool stacked, QWidget* parent)
{
    const auto& request = screen.request();
    const bool second = screen.isSecondGeneration();
    const training::Series& series = request.series[place];
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("seriesCard%1").arg(place + 1));
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Series %1").arg(place + 1), card));
    header->addStretch(1);
    // With decimal scoring the badge reads like "101.4". With whole scores the first generation
    // adds the decimal total, as in "98 (101.4)", and the second shows "98" alone.
    QString total = request.decimalScoring ? QString::number(series.decimalTotalScore, 'f', 1)
                                           : QString::number(series.totalScore);
    if (!second && !request.decimalScoring) {
        total += QStringLiteral(" (") + QString::number(series.decimalTotalScore, 'f', 1) + QLatin1Char(')');
    }
    auto* badge = seriesCell(total, QStringLiteral("seriesTotal%1").arg(place + 1),
        QStringLiteral("background: #2563EB; color: white; border-radius: 6px; padding: 2px 8px;"), card);
    header->addWidget(badge);
    if (second) {
        // The mean covers only shots that have a focus level: 80, none and 91 give 85.5, shown as
        // 86%. When no shot has one there is no badge, which also avoids dividing by zero.
        double focusSum = 0.0;
        int focused = 0;
        for (const training::Shot& shot : series.shots) {
            if (shot.focusLevel) {
                focusSum += *shot.focusLevel;
                ++focused;
            }
        }
        if (focused > 0) {
            header->addWidget(seriesCell(QStringLiteral("Focus %1%").arg(std::llround(focusSum / focused)),
                QStringLiteral("seriesFocus%1").arg(place + 1),
                QStringLiteral("background: #7C3AED; color: white; border-radius: 6px; padding: 2px 8px;"),
                card));
        }
    }
    column->addLayout(header);
    // The cast gives both branches a common pointer type, which the conditional expression needs.
    QBoxLayout* body = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    auto* square = new SeriesFaceSquare(card);
    auto* view = new target::TargetFaceView(square);
    view->setObjectName(QStringLiteral("seriesTarget%1").arg(place + 1));
    square->hold(view);
    // Worked out once and used for both the property and the painter, so the zoom reported is the
    // one drawn.
    const double zoom = screen.targetViewZoom(series.shots);
    view->setProperty("reportZoom", zoom);
    view->setPainter(screen.reportPainterFor(series.shots, zoom));
    body->addWidget(square, 3);
    body->addWidget(shotTable(screen, place, card), 4);
    column->addLayout(body, 1);
    return card;
}

} // namespace

ReportSeriesPage::ReportSeriesPage(MatchReportScreen& screen, const QList<int>& places, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportSeriesPage"));
    auto* row = new QHBoxLayout(this);
    // Returning here leaves the message as the page's only content.
    if (places.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("No series data available"), this);
        none->setObjectName(QStringLiteral("reportNoSeries"));
        none->setAlignment(Qt::AlignCenter);
        row->addWidget(none);
        return;
    }
    const QSize window = screen.size();
    // The face goes above its table only in the second generation, on a window whose shorter side
    // is under 600 and which is not wider than high: 400 by 800 stacks, while 800 by 400 and 700
    // by 900 do not.
    const bool stacked = screen.isSecondGeneration() && std::min(window.width(), window.height()) < 600
        && window.width() <= window.height();
    for (int place : places) {
        row->addWidget(seriesCard(screen, place, stacked, this), 1);
    }
}

} // namespace tarvex::match_report

#include "moc_report_series_page.cpp"
