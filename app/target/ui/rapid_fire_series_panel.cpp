/*
 * Builds the panel's widgets afresh from two pieces of state, the inputs and the selected target,
 * whenever either is set or the panel is resized. rebuild() throws away the old content and fills
 * a new one with the overview or the zoomed view, so nothing on screen is updated in place. Both
 * views pick shots with the same target test and draw them in the same framed widget. Taps travel
 * the other way: a tap area queues a call to the panel, which changes the selection and rebuilds
 * once the tapped widget's event is over.
 */
#include "target/ui/rapid_fire_series_panel.h"

#include "shell/responsive_metrics.h"
#include "shell/ui/own_font.h"
#include "shell/ui/paint_helpers.h"
#include "target/ui/faces/overlay_target_painter.h"
#include "target/ui/target_face_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tarvex::target
{

using training::Shot;

namespace
{

const QColor kRapidGreen { 76, 175, 80 };
const QColor kLightGreen { 139, 195, 74 };
const QColor kYellow { 255, 235, 59 };
const QColor kRapidOrange { 255, 152, 0 };
const QColor kRapidRed { 244, 67, 54 };
const QColor kRapidGrey { 158, 158, 158 };
const QColor kDimmed { 0x8B, 0x94, 0x9E };
const QColor kFaint { 0x6E, 0x76, 0x81 };
constexpr double kCalibre = 5.6;

// The range check lets callers use targetNumber - 1 as an index into five slots without checking
// again.
bool hasTarget(const Shot& shot)
{
    return shot.targetNumber && *shot.targetNumber >= 1 && *shot.targetNumber <= 5;
}

// A face in a rounded frame, with a glow of the frame's colour when asked.
class FramedFace : public QWidget
{
public:
    FramedFace(QList<Shot> shots, const RapidFireSeriesPanel::Inputs& inputs, QColor frame, double frameWidth,
        bool glow, QWidget* parent)
        : QWidget(parent)
        , m_frame(frame)
        , m_frameWidth(frameWidth)
        , m_glow(glow)
        , m_face(new TargetFaceView(this))
    {
        m_face->setObjectName(QStringLiteral("face"));
        m_face->setPainter(std::make_unique<overlay::RapidFireTargetPainter>(
            std::move(shots), inputs.zoom, inputs.paperTint, false, kCalibre));
        // The face and its frame let mouse presses through, so a press on a face reaches the
        // TapArea around it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    TargetFaceView* face() const { return m_face; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The frame line runs 6 px inside the widget, so the face starts a full pen width further
        // in: 8 px for a 2.0 frame, 10 px for 4.0.
        const int inset = qRound(m_frameWidth) + 6;
        m_face->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
        QPainterPath clip;
        clip.addRoundedRect(QRectF(m_face->rect()), 6, 6);
        // The face is a child widget and would paint square corners over the rounded frame. The
        // mask cuts them off and has to be made again for each size.
        m_face->setMask(QRegion(clip.toFillPolygon().toPolygon()));
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 6 px margin is the room the glow needs: the fifth ring lies 5 px outside the box and
        // its 2 px pen reaches one more.
        const QRectF box = QRectF(rect()).adjusted(6, 6, -6, -6);
        if (m_glow) {
            for (int i = 1; i <= 5; ++i) {
                QColor glow = m_frame;
                // The alpha falls from 33 on the inner ring to 5 on the outer. It replaces the
                // frame colour's own alpha, so a translucent frame glows just as strongly.
                glow.setAlpha(40 - i * 7);
                p.setPen(QPen(glow, 2.0));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(box.adjusted(-i, -i, i, i), 10 + i, 10 + i);
            }
        }
        p.setPen(QPen(m_frame, m_frameWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 10, 10);
    }

private:
    QColor m_frame;
    double m_frameWidth;
    bool m_glow;
    TargetFaceView* m_face;
};

// A tap target that hands its taps on, queued, since a tap rebuilds the panel.
class TapArea : public QWidget
{
public:
    TapArea(QObject* context, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_context(context)
        , m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            // The callback is copied into the queued call, so it still runs after this widget has
            // been deleted, and it is dropped if the context object goes first.
            QMetaObject::invokeMethod(m_context, m_onTap, Qt::QueuedConnection);
        }
    }

private:
    QObject* m_context;
    std::function<void()> m_onTap;
};

QLabel* label(const QString& text, double size, int weight, QColor colour, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    QFont font = l->font();
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    // HexArgb keeps the colour's alpha, which the plain colour name would lose.
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name(QColor::HexArgb)));
    shell::setOwnFont(l, font);
    return l;
}


} // namespace

RapidFireSeriesPanel::RapidFireSeriesPanel(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("rapidFireSeriesPanel"));
    rebuild();
}

void RapidFireSeriesPanel::setInputs(Inputs inputs)
{
    // The selection is left alone, so a zoomed target stays zoomed while new shots come in.
    m_inputs = std::move(inputs);
    rebuild();
}

void RapidFireSeriesPanel::tapTile(int target)
{
    // Keeps m_selected within 1 to 5, which buildZoomed() relies on when it indexes the slots.
    if (target < 1 || target > 5) {
        return;
    }
    m_selected = target;
    rebuild();
}

void RapidFireSeriesPanel::tapZoomedView()
{
    m_selected.reset();
    rebuild();
}

std::array<std::optional<Shot>, 5> RapidFireSeriesPanel::slotShots(const QList<Shot>& shots)
{
    std::array<std::optional<Shot>, 5> perTarget;
    for (const Shot& shot : shots) {
        if (hasTarget(shot)) {
            // A later shot overwrites an earlier one: shots on targets 2, 2 and 5 fill slots 1 and
            // 4, and the other three stay empty.
            perTarget[static_cast<std::size_t>(*shot.targetNumber - 1)] = shot;
        }
    }
    return perTarget;
}

// Adds up the shots themselves, not the slots, so two shots on one target both count.
// buildOverview() cuts this text apart by position, so its wording and that code must change
// together.
QString RapidFireSeriesPanel::seriesTotalText(const QList<Shot>& shots)
{
    double total = 0.0;
    int count = 0;
    for (const Shot& shot : shots) {
        if (hasTarget(shot)) {
            total += shot.decimalScore;
            ++count;
        }
    }
    return QStringLiteral("Series Total: %1 (%2/5)").arg(total, 0, 'f', 1).arg(count);
}

QColor RapidFireSeriesPanel::scoreColour(double x, bool isFinals)
{
    // An exact zero has to be caught first, or it would fall through to red.
    if (x == 0.0) {
        return kRapidGrey;
    }
    if (x >= 10.0) {
        return kRapidGreen;
    }
    // Finals have one limit in place of the bands: 9.7 is green and 9.6 red, where outside finals
    // both are light green.
    if (isFinals) {
        return x >= 9.7 ? kRapidGreen : kRapidRed;
    }
    if (x >= 9.0) {
        return kLightGreen;
    }
    if (x >= 8.0) {
        return kYellow;
    }
    if (x >= 7.0) {
        return kRapidOrange;
    }
    return kRapidRed;
}

QColor RapidFireSeriesPanel::targetColour(int target)
{
    switch (target) {
    case 1:
        return kRapidRed;
    case 2:
        return QColor(33, 150, 243);
    case 3:
        return kRapidGreen;
    case 4:
        return kRapidOrange;
    // Target 5 and any number outside the range share this colour.
    default:
        return QColor(156, 39, 176);
    }
}

double RapidFireSeriesPanel::tileSide(double panelWidth)
{
    // A 400 px panel gives (400 - 80) / 5 = 64. The limits take over at 380 px and below (60) and
    // at 680 px and above (120).
    return std::clamp((panelWidth - 80.0) / 5.0, 60.0, 120.0);
}

void RapidFireSeriesPanel::resizeEvent(QResizeEvent* event)
{
    // Face and tile sizes are computed from the panel's size rather than stretched by the layouts,
    // so a new size needs new content.
    QWidget::resizeEvent(event);
    rebuild();
}

void RapidFireSeriesPanel::rebuild()
{
    // Destroys every child of the old view at once, so this must not run inside a mouse event of
    // one of them. On the first call the pointer is null and the delete does nothing.
    delete m_content;
    m_content = new QWidget(this);
    m_content->setGeometry(rect());
    if (m_selected) {
        buildZoomed(*m_selected);
    } else {
        buildOverview();
    }
    // A child added to a parent that is already visible stays hidden until it is shown.
    m_content->show();
}

void RapidFireSeriesPanel::buildOverview()
{
    const auto metrics = shell::ResponsiveMetrics::of(this);
    const double w = width();
    const double h = height();
    const double gap = metrics.spacing();
    m_content->setObjectName(QStringLiteral("rapidFireOverview"));
    auto* column = new QVBoxLayout(m_content);
    column->setSpacing(qRound(gap));
    column->addStretch();

    // The big face gets every shot with a target, including repeats, while a tile further down
    // shows just the last one for its target.
    QList<Shot> targetShots;
    for (const Shot& shot : m_inputs.shots) {
        if (hasTarget(shot)) {
            targetShots.append(shot);
        }
    }
    // On a 600 by 800 panel this is the smaller of 420 and 440, so 420, which leaves height for
    // the total and the tiles.
    const int faceSide = std::max(1, qRound(std::min(0.7 * w, 0.55 * h)));
    auto* seriesFace = new FramedFace(targetShots, m_inputs,
        m_inputs.isGreen ? shell::withAlpha(kRapidGreen, 128) : QColor(255, 255, 255, 26), 2.0, m_inputs.isGreen,
        m_content);
    seriesFace->setObjectName(QStringLiteral("seriesFace"));
    seriesFace->setFixedSize(faceSide, faceSide);
    column->addWidget(seriesFace, 0, Qt::AlignHCenter);

    // "Series Total: " and the count dimmed, the total large and bold.
    const QString plain = seriesTotalText(m_inputs.shots);
    const qsizetype open = plain.indexOf(QLatin1String(" ("));
    // "Series Total: " is 14 characters long. In "Series Total: 28.3 (3/5)" the bracket part
    // starts at 18, so this takes the 4 characters "28.3" and the rest keeps " (3/5)".
    const QString total = plain.mid(14, open - 14);
    auto* totalLine = new QLabel(m_content);
    totalLine->setObjectName(QStringLiteral("seriesTotalLine"));
    // The visible text is split up by markup, so the plain sentence is kept as the accessible
    // name.
    totalLine->setAccessibleName(plain);
    totalLine->setAlignment(Qt::AlignCenter);
    totalLine->setTextFormat(Qt::RichText);
    // %1 and %2 each appear twice and are filled in both places by a single arg() call.
    totalLine->setText(QStringLiteral("<span style=\"color:%1; font-size:%2px\">Series Total: </span>"
                                      "<span style=\"color:white; font-size:%3px; font-weight:700\">%4</span>"
                                      "<span style=\"color:%1; font-size:%2px\">%5</span>")
                           .arg(kDimmed.name())
                           .arg(qRound(metrics.bodyFontSize()))
                           .arg(qRound(metrics.titleFontSize()))
                           .arg(total, plain.mid(open)));
    column->addWidget(totalLine);

    const auto perTarget = slotShots(m_inputs.shots);
    const int tile = qRound(tileSide(w));
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(qRound(gap / 2));
    tiles->addStretch();
    for (int n = 1; n <= 5; ++n) {
        const std::optional<Shot>& shot = perTarget[static_cast<std::size_t>(n - 1)];
        auto* tileArea = new TapArea(
            this, [this, n] { tapTile(n); }, m_content);
        tileArea->setObjectName(QStringLiteral("tile_%1").arg(n));
        auto* tileColumn = new QVBoxLayout(tileArea);
        tileColumn->setContentsMargins(0, 0, 0, 0);
        tileColumn->setSpacing(2);
        const QColor colour = targetColour(n);
        // A target without a shot gets an empty face with a thin, faint frame and no glow. Its dot
        // below keeps the target's colour all the same.
        auto* face = new FramedFace(shot ? QList<Shot> { *shot } : QList<Shot> {}, m_inputs,
            shot ? colour : QColor(255, 255, 255, 26), shot ? 2.0 : 1.0, shot.has_value(), tileArea);
        face->setFixedSize(tile, tile);
        tileColumn->addWidget(face, 0, Qt::AlignHCenter);

        auto* nameRow = new QHBoxLayout;
        nameRow->addStretch();
        nameRow->addWidget(
            label(QStringLiteral("\u25CF"), metrics.captionFontSize(), QFont::Normal, colour, tileArea));
        QLabel* name = label(QStringLiteral("T%1").arg(n), metrics.bodyFontSize(),
            shot ? QFont::Bold : QFont::Normal, shot ? Qt::white : kDimmed, tileArea);
        name->setObjectName(QStringLiteral("tileLabel"));
        nameRow->addWidget(name);
        nameRow->addStretch();
        tileColumn->addLayout(nameRow);

        QLabel* score = shot
            ? label(QString::number(shot->decimalScore, 'f', 1), metrics.bodyFontSize(), QFont::Bold,
                scoreColour(shot->decimalScore, m_inputs.isFinals), tileArea)
            : label(QStringLiteral("---"), metrics.bodyFontSize(), QFont::Normal, kFaint, tileArea);
        score->setObjectName(QStringLiteral("tileScore"));
        tileColumn->addWidget(score);
        tiles->addWidget(tileArea);
    }
    tiles->addStretch();
    column->addLayout(tiles);
    column->addStretch();
}

void RapidFireSeriesPanel::buildZoomed(int n)
{
    const auto metrics = shell::ResponsiveMetrics::of(this);
    const double w = width();
    const double h = height();
    m_content->setObjectName(QStringLiteral("rapidFireZoom"));
    // The tap area covers the whole content and everything else is laid out inside it, so a left
    // press anywhere closes the zoom.
    auto* area = new TapArea(
        this, [this] { tapZoomedView(); }, m_content);
    area->setObjectName(QStringLiteral("zoomedTarget"));
    area->setGeometry(m_content->rect());
    auto* column = new QVBoxLayout(area);
    column->addStretch();

    const QColor colour = targetColour(n);
    const double heading = metrics.titleFontSize();
    auto* header = new QHBoxLayout;
    header->addStretch();
    header->addWidget(label(QStringLiteral("\u25CF"), heading * 0.8, QFont::Normal, colour, area));
    QLabel* title = label(QStringLiteral("Target %1").arg(n), heading, QFont::Bold, Qt::white, area);
    title->setObjectName(QStringLiteral("zoomTitle"));
    header->addWidget(title);
    header->addWidget(
        label(QStringLiteral("(tap to close)"), metrics.captionFontSize(), QFont::Normal, kDimmed, area));
    header->addStretch();
    column->addLayout(header);

    const std::optional<Shot> shot = slotShots(m_inputs.shots)[static_cast<std::size_t>(n - 1)];
    // On a 600 by 800 panel this is the smaller of 480 and 560, so 480.
    const int side = std::max(1, qRound(std::min(0.8 * w, 0.7 * h)));
    // Unlike a tile, the zoomed face keeps its coloured frame and glow even when the target has no
    // shot.
    auto* face
        = new FramedFace(shot ? QList<Shot> { *shot } : QList<Shot> {}, m_inputs, colour, 4.0, true, area);
    face->setObjectName(QStringLiteral("zoomFace"));
    face->setFixedSize(side, side);
    column->addWidget(face, 0, Qt::AlignHCenter);

    if (!shot) {
        QLabel* none = label(QStringLiteral("No shot"), metrics.bodyFontSize(), QFont::Normal, kDimmed, area);
        none->setObjectName(QStringLiteral("zoomScore"));
        column->addWidget(none);
    } else {
        QLabel* score = label(QString::number(shot->decimalScore, 'f', 1), heading * 1.5, QFont::Bold,
            scoreColour(shot->decimalScore, m_inputs.isFinals), area);
        score->setObjectName(QStringLiteral("zoomScore"));
        column->addWidget(score);
        // The time is optional in a shot, and without one the line is left out rather than shown
        // as zero.
        if (shot->shotTime) {
            QLabel* time = label(QString::number(*shot->shotTime, 'f', 2) + QLatin1Char('s'),
                metrics.bodyFontSize(), QFont::Normal, kDimmed, area);
            time->setObjectName(QStringLiteral("zoomTime"));
            column->addWidget(time);
        }
    }
    column->addStretch();
}

} // namespace tarvex::target

#include "moc_rapid_fire_series_panel.cpp"
