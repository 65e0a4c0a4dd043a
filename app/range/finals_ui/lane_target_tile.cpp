/*
 * Draws one finalist's tile and reports taps on it. setInputs is the way in: it drops unchanged
 * input, rebuilds the face picture only when something the picture depends on differs, then
 * refreshes the labels, the status mark and the pips and asks for a repaint of the border. The
 * small query methods derive colours, texts and icon from the stored inputs, so the labels and
 * paintEvent work from the same state. An event filter on the name label and the face redoes the
 * work that depends on their size.
 */
#include "range/finals_ui/lane_target_tile.h"

#include "range/finals_ui/stage_pips.h"
#include "shell/ui/readable_text.h"
#include "target/ui/connection/connection_icon.h"
#include "target/ui/faces/auto_zoom.h"
#include "target/ui/faces/painter_factory.h"
#include "target/ui/target_face_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tarvex::range::finals_ui
{

namespace
{

const QColor kTileRed(0xe5, 0x39, 0x35);
const QColor kTileBlue(0x42, 0xa5, 0xf5);
const QColor kTileGreen(0x4c, 0xaf, 0x50);
const QColor kTileGrey(0x9e, 0x9e, 0x9e);
const QColor kTileDark(0x42, 0x42, 0x42);
const QColor kTileBackground(0x1e, 0x1e, 0x1e);
constexpr int kFaceRadius = 8;

QString colourCss(const QColor& colour)
{
    return QStringLiteral("color: %1;").arg(colour.name());
}

// Blue leaves the switch and shares the final return, so a value outside the enum also gets a
// colour.
QColor toneColour(ShotTextTone tone)
{
    switch (tone) {
    case ShotTextTone::grey:
        return kTileGrey;
    case ShotTextTone::red:
        return kTileRed;
    case ShotTextTone::blue:
        break;
    }
    return kTileBlue;
}

// The header's status mark, painted to the tile's state.
class StatusMark : public QWidget
{
public:
    explicit StatusMark(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(14, 14);
    }

    void setIcon(LaneTargetTile::StatusIcon icon)
    {
        if (icon != m_icon) {
            m_icon = icon;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 1.5 wide ring reaches 0.75 beyond this box, so the inset of 1 keeps it from being
        // cut at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        switch (m_icon) {
        case LaneTargetTile::StatusIcon::offline:
            target::paintConnectionIcon(p, target::ConnectionIcon::wifiOff, box, kTileRed);
            break;
        case LaneTargetTile::StatusIcon::shootOff: {
            const double w = box.width();
            const double h = box.height();
            const QPointF o = box.topLeft();
            // The corners are fractions of the box. At the fixed size of 14 the box is 12 wide and
            // starts at (1, 1), so the first corner lies at (8.2, 1).
            const QPolygonF flash { o + QPointF(0.60 * w, 0.0), o + QPointF(0.15 * w, 0.58 * h),
                o + QPointF(0.48 * w, 0.58 * h), o + QPointF(0.38 * w, h), o + QPointF(0.85 * w, 0.40 * h),
                o + QPointF(0.52 * w, 0.40 * h) };
            p.setPen(Qt::NoPen);
            p.setBrush(kTileRed);
            p.drawPolygon(flash);
            break;
        }
        case LaneTargetTile::StatusIcon::armed:
            p.setPen(QPen(kTileGreen, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box);
            p.setPen(Qt::NoPen);
            p.setBrush(kTileGreen);
            // This overload takes radii: a quarter of the 12 wide box gives a dot 6 across inside
            // the ring.
            p.drawEllipse(box.center(), box.width() * 0.25, box.height() * 0.25);
            break;
        case LaneTargetTile::StatusIcon::idle:
            p.setPen(QPen(kTileGrey, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box);
            break;
        }
    }

private:
    LaneTargetTile::StatusIcon m_icon = LaneTargetTile::StatusIcon::idle;
};

} // namespace

LaneTargetTile::LaneTargetTile(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("laneTargetTile"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 5, 6, 5);
    column->setSpacing(4);

    auto* head = new QHBoxLayout;
    head->setSpacing(4);
    m_icon = new StatusMark(this);
    m_icon->setObjectName(QStringLiteral("tileStatusIcon"));
    head->addWidget(m_icon);
    m_lane = new QLabel(this);
    m_lane->setObjectName(QStringLiteral("tileLane"));
    QFont bold = m_lane->font();
    bold.setBold(true);
    m_lane->setFont(bold);
    head->addWidget(m_lane);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("tileName"));
    m_name->setMinimumWidth(1);
    // Ignored keeps a long name from widening the tile: the label takes whatever width the row has
    // left, and elideName cuts the text to it.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(m_name, 1);
    // The label gets its real width only from the layout, so the text is cut again on each of its
    // resizes.
    m_name->installEventFilter(this);
    m_badge = new QLabel(QStringLiteral("SO"), this);
    m_badge->setObjectName(QStringLiteral("tileSoBadge"));
    // The ink is chosen against the same red that the style sheet spells out as the background;
    // change the two together.
    m_badge->setStyleSheet(QStringLiteral("color: %1; background: #e53935; border-radius: 3px; padding: 0 "
                                          "3px; font-size: 9px; font-weight: bold;")
                               .arg(shell::readableInkOn(Qt::white, QColor(0xE5, 0x39, 0x35)).name()));
    m_badge->hide();
    head->addWidget(m_badge);
    column->addLayout(head);

    auto* face = new target::TargetFaceView(this);
    face->setObjectName(QStringLiteral("tileFace"));
    face->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    face->setMinimumSize(20, 20);
    // Taps anywhere on the tile open the lane.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Kept as a plain QWidget pointer. The casts in setInputs and facePainter rely on it pointing
    // to a TargetFaceView.
    m_face = face;
    m_face->installEventFilter(this);
    column->addWidget(m_face, 1);

    auto* bottom = new QHBoxLayout;
    m_shot = new QLabel(this);
    m_shot->setObjectName(QStringLiteral("tileShot"));
    bottom->addWidget(m_shot);
    bottom->addStretch(1);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("tileTotal"));
    QFont totalFont = m_total->font();
    totalFont.setBold(true);
    totalFont.setStyleHint(QFont::Monospace);
    m_total->setFont(totalFont);
    m_total->setStyleSheet(colourCss(Qt::white));
    bottom->addWidget(m_total);
    column->addLayout(bottom);

    m_pips = new StagePips(this);
    column->addWidget(m_pips);
}

LaneTargetTile::~LaneTargetTile() = default;

void LaneTargetTile::setInputs(const LaneTargetInputs& inputs, bool autoZoom)
{
    // m_hasInputs lets the first call through even when its inputs equal the default-constructed
    // ones; otherwise the face would never get a painter.
    if (m_hasInputs && inputs == m_inputs && autoZoom == m_autoZoom) {
        return;
    }
    // These are the values that the zoom and the painter below are built from. A new value used
    // there must be added here too, or the face keeps its old picture.
    const bool faceChanged = !m_hasInputs || autoZoom != m_autoZoom || inputs.drawnShots != m_inputs.drawnShots
        || inputs.event != m_inputs.event || inputs.hiddenCount != m_inputs.hiddenCount
        || inputs.preShooting != m_inputs.preShooting || inputs.offline != m_inputs.offline;
    m_inputs = inputs;
    m_autoZoom = autoZoom;
    m_hasInputs = true;
    if (faceChanged) {
        // The zoom is worked out from the drawn shots, so it can change with each new shot; with
        // auto zoom off it stays at 1.0.
        m_zoom = autoZoom ? target::autoZoomForShots(m_inputs.drawnShots, m_inputs.event) : 1.0;
        target::BasicFaceOptions options;
        options.paperTint = !m_inputs.offline;
        options.sightingMark = m_inputs.preShooting;
        options.shotNumberOffset = m_inputs.hiddenCount;
        static_cast<target::TargetFaceView*>(m_face)->setPainter(
            target::targetFaceFor(m_inputs.event, m_inputs.drawnShots, m_zoom, options));
        ++m_faceUpdates;
    }
    refreshTexts();
    // The border is painted by this widget itself, so a change of lane state needs a repaint even
    // when the face stays as it is.
    update();
}

// The order of the tests is the priority: an offline lane shows as offline even when it is armed
// or in the shoot-off, and the shoot-off comes before armed.
LaneTargetTile::StatusIcon LaneTargetTile::statusIcon() const
{
    if (m_inputs.offline) {
        return StatusIcon::offline;
    }
    if (m_inputs.inShootOff) {
        return StatusIcon::shootOff;
    }
    return m_inputs.armed ? StatusIcon::armed : StatusIcon::idle;
}

QString LaneTargetTile::laneText() const
{
    return QStringLiteral("L%1").arg(m_inputs.lane);
}

QString LaneTargetTile::nameText() const
{
    return m_inputs.offline ? QStringLiteral("OFFLINE — ") + m_inputs.name : m_inputs.name;
}

bool LaneTargetTile::showsShootOffBadge() const
{
    return m_inputs.inShootOff;
}

// Follows the same priority as statusIcon, with offline and shoot-off sharing red, so the border
// and the icon do not contradict each other.
QColor LaneTargetTile::borderColour() const
{
    if (m_inputs.offline || m_inputs.inShootOff) {
        return kTileRed;
    }
    return m_inputs.armed ? kTileGreen : kTileDark;
}

double LaneTargetTile::borderWidth() const
{
    return m_inputs.offline || m_inputs.inShootOff || m_inputs.armed ? 1.5 : 1.0;
}

const target::TargetPainter* LaneTargetTile::facePainter() const
{
    return static_cast<const target::TargetFaceView*>(m_face)->painter();
}

void LaneTargetTile::refreshTexts()
{
    // The cast holds because the constructor puts a StatusMark there; the class is local to this
    // file, so the member has the base type.
    static_cast<StatusMark*>(m_icon)->setIcon(statusIcon());
    m_lane->setText(laneText());
    const bool red = m_inputs.offline || m_inputs.inShootOff;
    m_lane->setStyleSheet(colourCss(red ? kTileRed : kTileBlue));
    m_name->setStyleSheet(colourCss(m_inputs.offline ? kTileRed : QColor(Qt::white)));
    // The tooltip carries the full text, since the label may show a cut one.
    m_name->setToolTip(nameText());
    elideName();
    m_badge->setVisible(showsShootOffBadge());
    m_shot->setText(m_inputs.shotText);
    m_shot->setStyleSheet(colourCss(toneColour(m_inputs.shotTone)));
    m_total->setText(QString::number(m_inputs.cumulative, 'f', 1));
    // Before shooting the pips are passed as an empty list whatever the inputs hold.
    m_pips->setPips(m_inputs.stage, m_inputs.preShooting ? QList<PipMark> {} : m_inputs.pips);
}

// Starts from nameText, not from the label's current text, so letters cut at a narrow width come
// back when the tile grows. The width is kept at 1 or more for a label not laid out yet.
void LaneTargetTile::elideName()
{
    const int width = std::max(1, m_name->width());
    m_name->setText(m_name->fontMetrics().elidedText(nameText(), Qt::ElideRight, width));
}

// kAspect is width over height, and the fraction is dropped: a width of 100 gives 121.
int LaneTargetTile::heightForWidth(int width) const
{
    return static_cast<int>(width / kAspect);
}

QSize LaneTargetTile::sizeHint() const
{
    return { 164, heightForWidth(164) };
}

void LaneTargetTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = borderWidth();
    // A pen is centred on its path, so moving in by half its width, 0.75 for a 1.5 border, keeps
    // the whole stroke inside the widget.
    const QRectF box = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    p.setPen(QPen(borderColour(), w));
    p.setBrush(kTileBackground);
    p.drawRoundedRect(box, 10, 10);
}

// The base class is not called, as QWidget would ignore the event; left accepted, the press makes
// this tile the one that gets the release.
void LaneTargetTile::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void LaneTargetTile::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap needs a left press and a left release that both land on the tile, so dragging off it
    // cancels.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal, so whatever a slot does, the tile no longer counts as pressed.
    m_pressed = false;
    if (tap) {
        Q_EMIT tapped(m_inputs.lane);
    }
}

// Set by installEventFilter on the name and the face in the constructor. Only resizes are acted
// on, and they are still passed on so that the watched widgets handle them too.
bool LaneTargetTile::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_name) {
            elideName();
        } else if (watched == m_face) {
            // The face is a child with square corners, so it is masked to a rounded shape. A mask
            // has a fixed size and must be cut anew each time the face is resized.
            QPainterPath rounded;
            rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(m_face->size())), kFaceRadius, kFaceRadius);
            m_face->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvex::range::finals_ui

#include "moc_lane_target_tile.cpp"
