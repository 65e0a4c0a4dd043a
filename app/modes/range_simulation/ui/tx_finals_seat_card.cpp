/*
 * Draws one seat's card and keeps it in step with the inputs it is handed. The constructor builds
 * the child widgets once; after that setInputs is the path by which new data enters, comparing it
 * with the stored copy and rebuilding the target face just when the face would differ. The
 * headband chip depends on both the inputs and the hub, which may arrive in either order, so both
 * setters go through placeHeadbandChip. Painting and tap handling read the stored inputs, whose
 * seat kind decides the border and whether a tap is emitted.
 */
#include "modes/range_simulation/ui/tx_finals_seat_card.h"

#include "modes/range_simulation/finals_clock_schedule.h"
#include "modes/range_simulation/finals_window_shots.h"
#include "modes/range_simulation/range_officer_script.h"
#include "modes/range_simulation/records/elapsed_text.h"
#include "range/display_link/ui/lane_biometrics_panel.h"
#include "range/display_link/ui/lane_headband_chip.h"
#include "range/finals_ui/finals_restyle.h"
#include "range/finals_ui/stage_pips.h"
#include "shell/ui/own_font.h"
#include "target/ui/faces/auto_zoom.h"
#include "target/ui/faces/painter_factory.h"
#include "target/ui/target_face_view.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace tarvex::simulation
{

namespace
{

const QColor kSeatCardRealBorder(0xff, 0xc1, 0x07);
const QColor kSeatCardGhostBorder(0x37, 0x47, 0x4f);
const QColor kSeatCardBackground(0x16, 0x1b, 0x22);
const QString kSeatChipPlain = QStringLiteral("QLabel { color: white; background: rgba(255,255,255,30); "
                                              "border-radius: 4px; padding: 1px 6px; font-weight: bold; }");
const QString kSeatChipRed = QStringLiteral(
    "QLabel { color: white; background: #c62828; border-radius: 4px; padding: 1px 6px; font-weight: bold; }");

QString seatColourCss(const QColor& colour)
{
    return QStringLiteral("color: %1;").arg(colour.name());
}

// Windows without a pip stage of their own, such as sighting, fall to presentation.
finals::FinalsStage pipStageOf(AcademyFinalsWindow window)
{
    switch (window) {
    case AcademyFinalsWindow::series1:
        return finals::FinalsStage::series1;
    case AcademyFinalsWindow::series2:
        return finals::FinalsStage::series2;
    case AcademyFinalsWindow::single:
        return finals::FinalsStage::singles;
    case AcademyFinalsWindow::medal:
        return finals::FinalsStage::medalMatch;
    default:
        return finals::FinalsStage::presentation;
    }
}

// Decides whether setInputs does any work. A field added to TxFinalsSeatCardInputs must be
// compared here too, or a change in that field alone will not reach the card.
bool sameSeatCardInputs(const TxFinalsSeatCardInputs& a, const TxFinalsSeatCardInputs& b)
{
    return a.standing == b.standing && a.shots.sameElements(b.shots) && a.event == b.event
        && a.clock == b.clock && a.window == b.window && a.sighting == b.sighting
        && a.breakMode == b.breakMode;
}

} // namespace

TxFinalsSeatCard::TxFinalsSeatCard(bool large, QWidget* parent)
    : QWidget(parent)
    , m_large(large)
{
    setAttribute(Qt::WA_StyledBackground, false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);

    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    // The ghost style is a placeholder: the first setInputs counts as a kind change and styles the
    // badge for the real seat kind.
    m_badge = makeBadge(SeatKind::ghost, this);
    head->addWidget(m_badge);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("txSeatName"));
    // The name is cut to the room it is given, so its own width must not widen the card.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setMinimumWidth(0);
    QFont nameFont = m_name->font();
    nameFont.setBold(true);
    nameFont.setPixelSize(large ? 24 : 15);
    m_name->setStyleSheet(seatColourCss(Qt::white));
    shell::setOwnFont(m_name, nameFont);
    // The label gets its width from the layout, often after the name was set, so each resize has
    // to cut the name again.
    m_name->installEventFilter(this);
    names->addWidget(m_name);
    m_nation = new QLabel(this);
    m_nation->setObjectName(QStringLiteral("txSeatNation"));
    m_nation->setStyleSheet(seatColourCss(QColor(0x8b, 0x94, 0x9e)));
    m_nation->hide();
    names->addWidget(m_nation);
    head->addLayout(names, 1);
    m_chip = new QLabel(this);
    m_chip->setObjectName(QStringLiteral("txSeatChip"));
    m_chip->setStyleSheet(kSeatChipPlain);
    head->addWidget(m_chip, 0, Qt::AlignTop);
    column->addLayout(head);

    m_face = new target::TargetFaceView(this);
    m_face->setObjectName(QStringLiteral("txSeatFace"));
    m_face->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_face->setMinimumSize(20, 20);
    // Lets presses on the target face reach the card, whose own mouse handlers turn them into
    // taps.
    m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_face, 1);
    m_noSighting = new QLabel(QStringLiteral("No sighting record"), this);
    m_noSighting->setObjectName(QStringLiteral("txSeatNoSighting"));
    m_noSighting->setAlignment(Qt::AlignCenter);
    m_noSighting->setStyleSheet(seatColourCss(QColor(0x8b, 0x94, 0x9e)));
    m_noSighting->hide();
    column->addWidget(m_noSighting);

    auto* bottom = new QHBoxLayout;
    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("txSeatLine"));
    m_line->setStyleSheet(seatColourCss(QColor(0xc9, 0xd1, 0xd9)));
    bottom->addWidget(m_line);
    bottom->addStretch(1);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("txSeatTotal"));
    QFont totalFont = m_total->font();
    totalFont.setBold(true);
    totalFont.setPixelSize(large ? 28 : 16);
    m_total->setStyleSheet(seatColourCss(Qt::white));
    shell::setOwnFont(m_total, totalFont);
    bottom->addWidget(m_total);
    column->addLayout(bottom);

    auto* foot = new QHBoxLayout;
    m_pips = new range::finals_ui::StagePips(this);
    foot->addWidget(m_pips, 1);
    m_mark = new QLabel(this);
    m_mark->setObjectName(QStringLiteral("txSeatMark"));
    QFont markFont = m_mark->font();
    markFont.setBold(true);
    m_mark->setFont(markFont);
    m_mark->hide();
    foot->addWidget(m_mark);
    column->addLayout(foot);
}

TxFinalsSeatCard::~TxFinalsSeatCard() = default;

// No rank gives an empty text, which setInputs uses to hide the mark. Rank 3 gives "OUT — "
// followed by ordinalSuffix(3).
QString TxFinalsSeatCard::markText(std::optional<int> finalRank)
{
    if (!finalRank) {
        return {};
    }
    if (*finalRank == 1) {
        return QStringLiteral("GOLD");
    }
    if (*finalRank == 2) {
        return QStringLiteral("SILVER");
    }
    return QStringLiteral("OUT — ") + ordinalSuffix(*finalRank);
}

// An empty optional compares unequal to 1 and 2 and so falls through to red; this is not seen,
// because the mark is hidden without a rank.
QColor TxFinalsSeatCard::markColour(std::optional<int> finalRank)
{
    if (finalRank == 1) {
        return QColor(0xff, 0xc1, 0x07);
    }
    if (finalRank == 2) {
        return QColor(0xc0, 0xc0, 0xc0);
    }
    return QColor(0xef, 0x53, 0x50);
}

QLabel* TxFinalsSeatCard::makeBadge(SeatKind kind, QWidget* parent)
{
    auto* badge = new QLabel(parent);
    badge->setObjectName(QStringLiteral("txSeatBadge"));
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    styleBadge(badge, kind);
    return badge;
}

void TxFinalsSeatCard::styleBadge(QLabel* badge, SeatKind kind)
{
    badge->setText(kind == SeatKind::real ? QStringLiteral("REAL") : QStringLiteral("GHOST"));
    range::finals_ui::restyle(badge,
        kind == SeatKind::real
            ? QStringLiteral(
                "QLabel { color: #0d1117; background: #ffc107; border-radius: 4px; padding: 1px 5px; "
                "font-size: 10px; font-weight: bold; }")
            : QStringLiteral("QLabel { color: #ff8a00; background: rgba(255,138,0,40); border-radius: 4px; "
                             "padding: 1px 5px; font-size: 10px; font-weight: bold; }"));
}

QString TxFinalsSeatCard::chipText(const TxFinalsClockView& clock, bool breakMode)
{
    // Widened to 64 bits before multiplying, so the milliseconds cannot overflow an int.
    const QString time = formatMinSec(qint64(clock.remainingSeconds) * 1000);
    if (!breakMode) {
        return time;
    }
    // At 0 but not armed, the chip keeps the "BREAK" text with the time.
    if (clock.armed && clock.remainingSeconds <= 0) {
        return QStringLiteral("HOLD");
    }
    return QStringLiteral("BREAK ") + time;
}

void TxFinalsSeatCard::setInputs(const TxFinalsSeatCardInputs& inputs)
{
    // m_hasInputs lets the first call through even when its inputs equal the default ones, so the
    // card is filled at least once.
    if (m_hasInputs && sameSeatCardInputs(inputs, m_inputs)) {
        return;
    }
    // Both comparisons need the previous inputs, so they must come before m_inputs is overwritten.
    const bool kindChanged = !m_hasInputs || inputs.standing.seat.kind != m_inputs.standing.seat.kind;
    const bool faceOptionsChanged
        = !m_hasInputs || inputs.event != m_inputs.event || inputs.sighting != m_inputs.sighting;
    m_inputs = inputs;
    m_hasInputs = true;
    const TxFinalsSeat& seat = m_inputs.standing.seat;
    setObjectName(QStringLiteral("tx_finals_target_%1").arg(seat.lane));
    setCursor(seat.isReal() ? Qt::PointingHandCursor : Qt::ArrowCursor);

    QList<training::Shot> shown;
    if (m_inputs.sighting) {
        shown = QList<training::Shot>(m_inputs.shots.begin(), m_inputs.shots.end());
    } else {
        shown = shotsOfWindow(m_inputs.window, m_inputs.clock.shotNumber, m_inputs.shots);
    }
    // Zero in sighting, where no fixed number of shots is owed; the pip row then gets no marks.
    m_expected = m_inputs.sighting ? 0 : expectedShotsOf(m_inputs.window);
    // The event and the sighting mark go into the painter, so a change in either rebuilds the face
    // even if the shots are equal. A mere clock tick with the same shots leaves the face alone and
    // touches just the labels.
    if (faceOptionsChanged || shown != m_shown) {
        m_shown = shown;
        m_zoom = target::autoZoomForShots(m_shown, m_inputs.event);
        target::BasicFaceOptions options;
        options.paperTint = true;
        options.sightingMark = m_inputs.sighting;
        m_face->setPainter(target::targetFaceFor(m_inputs.event, m_shown, m_zoom, options));
        ++m_faceUpdates;
    }

    if (kindChanged) {
        styleBadge(m_badge, seat.kind);
    }
    placeHeadbandChip();
    m_name->setToolTip(seat.name);
    elideName();
    m_nation->setText(seat.nation);
    m_nation->setVisible(!seat.nation.isEmpty());
    m_chip->setText(chipText(m_inputs.clock, m_inputs.breakMode));
    // Red from 10 seconds down to 0; at 11 the chip is still plain, and in break mode it stays
    // plain throughout.
    m_chipRed = !m_inputs.breakMode && m_inputs.clock.remainingSeconds <= 10;
    range::finals_ui::restyle(m_chip, m_chipRed ? kSeatChipRed : kSeatChipPlain);

    // Applies to a ghost without sighting shots; a real seat that has not fired yet shows just its
    // empty face.
    m_noSighting->setVisible(m_inputs.sighting && !seat.isReal() && m_inputs.shots.empty());
    double sum = 0.0;
    for (const training::Shot& shot : m_shown) {
        sum += shot.decimalScore;
    }
    if (m_inputs.sighting) {
        m_line->setText(QStringLiteral("Sighting · %1 shots").arg(m_shown.size()));
        m_total->setText(QStringLiteral("—"));
    } else {
        // The sum covers the window's shots, so 9.5 and 10.2 give 19.7, while the total below is
        // taken from the standing and not added up here. A window that expects no shots shows a
        // dash.
        m_line->setText(
            m_expected > 0 ? QStringLiteral("This window: ") + oneDecimal(sum) : QStringLiteral("—"));
        m_total->setText(oneDecimal(m_inputs.standing.total));
    }

    // One pip per expected shot: with 5 expected and 3 shown, three are fired and two pending.
    // Shots beyond the expected number add no pip.
    QList<range::finals_ui::PipMark> marks;
    for (int i = 0; i < m_expected; ++i) {
        marks.append(i < m_shown.size() ? range::finals_ui::PipMark::fired : range::finals_ui::PipMark::pending);
    }
    m_pips->setPips(pipStageOf(m_inputs.window), marks);

    const QString mark = markText(m_inputs.standing.finalRank);
    m_mark->setText(mark);
    m_mark->setVisible(!mark.isEmpty());
    range::finals_ui::restyle(m_mark, seatColourCss(markColour(m_inputs.standing.finalRank)));
    update();
}

void TxFinalsSeatCard::setHeadbandHub(range::LaneBiometricsHub* hub)
{
    if (hub == m_hub) {
        return;
    }
    m_hub = hub;
    // Forgetting the lane forces a rebuild. With the lane kept, placeHeadbandChip would see the
    // same lane with a chip in place and leave the one bound to the old hub.
    m_headbandLane = 0;
    placeHeadbandChip();
}

// Lane 0 stands for no chip. The chip is kept while the wanted lane stays the same, so the
// frequent setInputs calls don't recreate it; otherwise the old one is deleted before a new one is
// made.
void TxFinalsSeatCard::placeHeadbandChip()
{
    const TxFinalsSeat& seat = m_inputs.standing.seat;
    const int wanted = m_hub && m_hasInputs && seat.isReal() ? seat.lane : 0;
    if (wanted == m_headbandLane && (m_headband != nullptr) == (wanted != 0)) {
        return;
    }
    delete m_headband;
    m_headband = nullptr;
    m_headbandLane = wanted;
    if (wanted == 0) {
        return;
    }
    m_headband = new range::LaneHeadbandChip(*m_hub, wanted, this);
    // The tap can come after the hub is gone, so the callback holds a guarded pointer and does
    // nothing once it is null.
    QPointer<range::LaneBiometricsHub> guard = m_hub;
    const QString name = seat.name;
    m_headband->onTap = [this, guard, wanted, name] {
        if (guard) {
            range::showLaneBiometricsPanel(this, *guard, wanted, name);
        }
    };
}

const target::TargetPainter* TxFinalsSeatCard::facePainter() const
{
    return m_face->painter();
}

// Keeps width to height at 0.8: the default widths 240 and 380 give heights of 300 and 475.
int TxFinalsSeatCard::heightForWidth(int width) const
{
    return static_cast<int>(width / kAspect);
}

QSize TxFinalsSeatCard::sizeHint() const
{
    const int width = m_large ? 380 : 240;
    return { width, heightForWidth(width) };
}

// Cuts from the full name in the inputs, not from the label's current text, so a wider label gets
// its letters back. The tooltip carries the uncut name.
void TxFinalsSeatCard::elideName()
{
    const QString full = m_inputs.standing.seat.name;
    const int room = std::max(0, m_name->contentsRect().width());
    const QString cut = m_name->fontMetrics().elidedText(full, Qt::ElideRight, room);
    // Setting a label's text can trigger a new layout pass, so an unchanged text is not set again.
    if (m_name->text() != cut) {
        m_name->setText(cut);
    }
}

bool TxFinalsSeatCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::Resize) {
        elideName();
    }
    // The resize is just observed, not consumed, so the label still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void TxFinalsSeatCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool real = m_inputs.standing.seat.isReal();
    const double border = real ? 3.0 : 1.0;
    // A pen is drawn centred on its path, so the box is inset by half the border. With the 3 pixel
    // border of a real seat that is 1.5 on each side, and the whole stroke stays inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(QPen(real ? kSeatCardRealBorder : kSeatCardGhostBorder, border));
    painter.setBrush(kSeatCardBackground);
    painter.drawRoundedRect(box, 10, 10);
}

void TxFinalsSeatCard::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TxFinalsSeatCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap needs the left button pressed and released on this card; sliding off before the
    // release cancels it.
    const bool tap
        = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal, so a slot that runs its own event loop doesn't find the press
    // still pending.
    m_pressed = false;
    if (tap && m_inputs.standing.seat.isReal()) {
        Q_EMIT tapped(lane());
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace tarvex::simulation

#include "moc_tx_finals_seat_card.cpp"
