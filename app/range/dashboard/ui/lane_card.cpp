/*
 * Draws one competition lane as a card and turns mouse releases on it into the callbacks it was
 * given. New inputs mark the target face stale, and the next paint or showsFace() rebuilds it. A
 * paint first gathers what the card's fixed parts depend on into a ChromeKey and redraws their
 * kept picture when that key has changed, then adds the face, the overlay and the progress row on
 * top. The face is itself layered: a backdrop that can come from a shared cache, a picture of the
 * settled shots that grows, and the newest shot drawn live. The rectangle helpers serve painting,
 * clicks and tooltips alike, so a mark and its hit area move together.
 */
#include "range/dashboard/ui/lane_card.h"

#include "shell/shared_formatters.h"
#include "shell/ui/paint_helpers.h"
#include "target/device_info.h"
#include "target/ui/connection/connection_mode_badge.h"
#include "target/ui/faces/auto_zoom.h"
#include "target/ui/faces/painter_factory.h"
#include "target/ui/faces/target_painter.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace tarvex::range
{

namespace
{

constexpr double kHeaderHeight = 26.0;
// The header's status word: its size and its gap to the card's right edge.
constexpr int kStatusPixels = 10;
constexpr double kStatusInset = 6.0;
// Holds three rows measured from the footer's top: progress at 0 to 16, shooter name at 18 to 36,
// subtitle at 36 to 52, which leaves 6 pixels below.
constexpr double kFooterHeight = 58.0;
constexpr double kPad = 6.0;
constexpr qint64 kLongPressMs = 600;
const QColor kCardPanel(0x16, 0x1B, 0x22);
const QColor kFocusOrange(0xFF, 0x6B, 0x35);
const QColor kCheckBlue(0x58, 0xA6, 0xFF);
const QColor kDimGrey(0x6E, 0x76, 0x81);
const QColor kAmber(0xD2, 0x99, 0x22);
const QColor kGreen(0x3F, 0xB9, 0x50);
const QColor kRed(0xF8, 0x51, 0x49);
// Dark enough under its white word to read (4.5 : 1 and more).
const QColor kSightBlue(0x1F, 0x6F, 0xEB);

// Sighting shows the whole list of sighting shots; any other phase shows just the current series,
// so the face empties when a new series begins.
QList<training::Shot> faceShots(const LaneState& lane)
{
    QList<training::Shot> shots;
    if (lane.phase == training::MatchPhase::sighting) {
        for (const training::Shot& shot : lane.sightingShots) {
            shots.append(shot);
        }
        return shots;
    }
    for (const training::Shot& shot : lane.currentSeriesShots()) {
        shots.append(shot);
    }
    return shots;
}

// A lane without an event type gives false. A true result therefore also means that eventType
// holds a value, which rebuildFace() and paintFace() rely on when they dereference it.
bool isAirFace(const LaneState& lane)
{
    return lane.eventType
        && (*lane.eventType == training::EventType::airPistol10m
            || *lane.eventType == training::EventType::airRifle10m);
}

} // namespace

LaneCard::LaneCard(LaneCardActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    // The card's rounded corners leave pixels uncovered, so Qt must go on painting what lies
    // behind the widget.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMouseTracking(false);
}

LaneCard::~LaneCard() = default;

// Replaces the inputs as a whole and defers the face's rebuilding to its next use. With repaint
// false no update is scheduled, and the new inputs show at the next paint, whatever causes it.
void LaneCard::setInputs(LaneCardInputs inputs, bool repaint)
{
    // Compared before the move below overwrites the old inputs. The empty-name test makes the
    // first call set a name even when its lane number equals the default one.
    const bool newLane = inputs.laneState.lane != m_inputs.laneState.lane || objectName().isEmpty();
    m_inputs = std::move(inputs);
    if (newLane) {
        setObjectName(QStringLiteral("laneCard%1").arg(lane()));
    }
    m_faceStale = true;
    if (repaint) {
        update();
    }
}

// Schedules no repaint and keeps the backdrop already held: paintFace() asks the cache when its
// key changes or it has no backdrop. With a null cache the card draws its own.
void LaneCard::setBackdropCache(std::shared_ptr<FaceBackdropCache> cache)
{
    m_backdrops = std::move(cache);
}

void LaneCard::setSyncStatus(LaneSyncStatus status)
{
    if (m_inputs.syncStatus != status) {
        m_inputs.syncStatus = status;
        // Limits the repaint to the chip's small square. The status is also part of ChromeKey, so
        // the next paint still redraws the kept chrome picture.
        update(syncChipRect().toAlignedRect());
    }
}

// Brings a stale face up to date first, so the answer fits the latest inputs even before they have
// been painted.
bool LaneCard::showsFace() const
{
    rebuildFace();
    return m_face != nullptr;
}

// Does its work once per setInputs() call; later calls return at once until the inputs are set
// again. It is const because painting and showsFace() need it, so what it changes is cached state
// derived from m_inputs.
void LaneCard::rebuildFace() const
{
    if (!m_faceStale) {
        return;
    }
    m_faceStale = false;
    const LaneState& lane = m_inputs.laneState;
    // Without an air event there is no face. Dropping the painters and shots together keeps an
    // earlier event's marks from outliving it, and a null m_face makes chromeKey() ask for the
    // plain placeholder.
    if (!isAirFace(lane)) {
        m_face.reset();
        m_faceBackdrop.reset();
        m_faceMarks.reset();
        m_faceShots.clear();
        m_settled = 0;
        return;
    }
    const QList<training::Shot> shots = faceShots(lane);
    // The zoom follows the shots on show, so a new shot can change it. It is part of BackdropKey,
    // and a changed zoom therefore also replaces the backdrop and the settled picture.
    const double zoom = m_inputs.autoZoom ? target::autoZoomForShots(shots, *lane.eventType) : 1.0;
    target::BasicFaceOptions options;
    options.sightingMark = lane.phase == training::MatchPhase::sighting
        || (lane.sessionType && *lane.sessionType == SessionType::unlimited);
    options.shotNumberOffset = 0;
    m_face = target::targetFaceFor(*lane.eventType, shots, zoom, options);
    m_faceZoom = zoom;
    // Only the newest is drawn on every paint, in its own colour and numbered on from the settled
    // ones, which are all in the others' colour as it would draw them.
    m_faceShots = shots;
    // With 5 shots, 4 are settled; mid(4) below holds just the fifth, and the offset of 4 numbers
    // it 5. With no shots the result is held at 0 rather than -1, and the newest layer is empty.
    m_settled = std::max<qsizetype>(0, shots.size() - 1);
    options.layers = target::FaceLayers::marks;
    options.shotNumberOffset = static_cast<int>(m_settled);
    m_faceMarks = target::targetFaceFor(*lane.eventType, shots.mid(m_settled), zoom, options);
    // Made when a backdrop has to be drawn: most shots find theirs kept.
    m_faceBackdrop.reset();
}

// Stacks three layers: the backdrop, the settled shots painted into a copy of it, and the newest
// shot drawn straight on the card. Needs rebuildFace() to have run and found an air event, since
// m_faceMarks and eventType are dereferenced; paintEvent() ensures this by building its ChromeKey
// first and testing facePlace.
void LaneCard::paintFace(QPainter& painter, const QRectF& rect)
{
    // Drawn on whole pixels with the face's own fraction inside, so the picture's pixels are the
    // ones a direct paint gives.
    const QRect pixels = rect.toAlignedRect();
    // The fraction lost by aligning to whole pixels: a face at x = 8.5 gets a picture placed at 8
    // and is drawn 0.5 inside it.
    const QPointF inside = rect.topLeft() - QPointF(pixels.topLeft());
    const double ratio = devicePixelRatioF();
    QPainterPath rounded;
    rounded.addRoundedRect(rect, 6, 6);
    // Must name whatever changes the backdrop's look, because a cached picture with an equal key
    // is used without further checks. The fraction and the pixel ratio belong to it as much as the
    // size does.
    const BackdropKey key { static_cast<int>(m_inputs.laneState.eventType ? *m_inputs.laneState.eventType
                                                                          : training::EventType::airRifle10m),
        rect.size(), inside, ratio, m_faceZoom, painter.font() };
    const bool newKey = !m_backdropKey || !(*m_backdropKey == key) || m_backdrop.isNull();
    if (newKey && m_backdrops) {
        const QPixmap kept = m_backdrops->find(key);
        if (!kept.isNull()) {
            m_backdrop = kept;
            m_backdropKey = key;
            // The settled picture was painted over the previous backdrop. Emptying it makes the
            // test for extending it fail further down, so it starts again from the new one.
            m_facePicture = QPixmap();
        }
    }
    // Tested afresh instead of through newKey, since a cache hit just above has already supplied
    // the backdrop.
    if (!m_backdropKey || !(*m_backdropKey == key) || m_backdrop.isNull()) {
        // Survives until rebuildFace() drops it, so a change of size alone reuses the painter.
        if (!m_faceBackdrop) {
            target::BasicFaceOptions backdrop;
            backdrop.layers = target::FaceLayers::backdrop;
            m_faceBackdrop = target::targetFaceFor(*m_inputs.laneState.eventType, {}, m_faceZoom, backdrop);
        }
        // The pixmap is sized in device pixels: 144 by 144 at a ratio of 1.5 makes 216 by 216.
        // Setting the ratio on it lets the drawing below keep using logical units.
        const QSize device = (QSizeF(pixels.size()) * ratio).toSize();
        m_backdrop = QPixmap(device);
        m_backdrop.setDevicePixelRatio(ratio);
        // A new pixmap's contents are undefined, so it has to be cleared before anything is drawn
        // over it.
        m_backdrop.fill(Qt::transparent);
        QPainter picture(&m_backdrop);
        picture.setRenderHint(QPainter::Antialiasing);
        picture.setFont(key.font);
        picture.translate(inside);
        m_faceBackdrop->paint(picture, rect.size());
        // The mask already contains the fractional offset; drawn under the translation it would be
        // shifted twice.
        picture.resetTransform();
        // The rounded corners cut out of the whole backdrop at once, as a clip over it would: the
        // coverage of the edge taken once, not once for each of the backdrop's layers.
        const QRectF place(inside, rect.size());
        // The mask depends on size, place and ratio but not on zoom or event, so a backdrop
        // redrawn for a new zoom reuses it.
        if (m_corners.isNull() || m_corners.size() != device || m_cornersRect != place
            || m_cornersRatio != ratio) {
            m_corners = QImage(device, QImage::Format_ARGB32_Premultiplied);
            m_corners.setDevicePixelRatio(ratio);
            m_corners.fill(Qt::transparent);
            QPainter cut(&m_corners);
            cut.setRenderHint(QPainter::Antialiasing);
            cut.fillPath(rounded.translated(-QPointF(pixels.topLeft())), Qt::black);
            m_cornersRect = place;
            m_cornersRatio = ratio;
        }
        // Keeps the backdrop in proportion to the mask's alpha: whole under the opaque middle,
        // blended along the edge, gone outside the corners. The mask's black colour never shows.
        picture.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        picture.drawImage(QPointF(0, 0), m_corners);
        m_backdropKey = key;
        m_facePicture = QPixmap();
        if (m_backdrops) {
            m_backdrops->insert(key, m_backdrop);
        }
    }
    // The settled shots: the picture grows by the ones settled since, or starts again from the
    // backdrop when its shots are no longer the first of the face's (a new series, a cleared lane).
    const qsizetype kept = m_pictureShots.size();
    // The size test must come first: std::equal reads as many shots from m_faceShots as the
    // picture holds. When a fourth shot follows three, the picture's 2 match the first 2 of 3
    // settled and it is extended. When shots are taken back so that it holds more than m_settled,
    // it starts again.
    const bool extends = !m_facePicture.isNull() && kept <= m_settled
        && std::equal(m_pictureShots.cbegin(), m_pictureShots.cend(), m_faceShots.cbegin());
    if (!extends) {
        // Painting on this copy detaches it from m_backdrop, which stays free of marks for the
        // next restart.
        m_facePicture = m_backdrop;
        m_pictureShots.clear();
    }
    if (m_pictureShots.size() < m_settled) {
        // Draws just the shots missing from the picture. With 3 drawn and 4 settled, mid(3, 1) is
        // the fourth shot and the offset of 3 numbers it 4.
        const qsizetype from = m_pictureShots.size();
        target::BasicFaceOptions settled;
        settled.layers = target::FaceLayers::settledMarks;
        settled.shotNumberOffset = static_cast<int>(from);
        const std::unique_ptr<target::TargetPainter> marks = target::targetFaceFor(
            *m_inputs.laneState.eventType, m_faceShots.mid(from, m_settled - from), m_faceZoom, settled);
        QPainter picture(&m_facePicture);
        picture.setRenderHint(QPainter::Antialiasing);
        picture.setFont(key.font);
        // The backdrop's corners are already cut, but marks near the edge would spill into them
        // without this clip.
        picture.setClipPath(rounded.translated(-QPointF(pixels.topLeft())));
        picture.translate(inside);
        marks->paint(picture, rect.size());
        // Records what the picture now holds; the next paint compares against this list to decide
        // whether it can be extended.
        m_pictureShots = m_faceShots.mid(0, m_settled);
    }
    painter.drawPixmap(pixels.topLeft(), m_facePicture);
    painter.save();
    painter.setClipPath(rounded);
    painter.translate(rect.topLeft());
    m_faceMarks->paint(painter, rect.size());
    painter.restore();
}

QString LaneCard::laneLabel() const
{
    return QStringLiteral("L%1").arg(lane());
}

QString LaneCard::bibText() const
{
    return m_inputs.bibNumber ? bibLabel(*m_inputs.bibNumber) : QString();
}

QString LaneCard::shooterText() const
{
    return m_inputs.laneState.shooter ? m_inputs.laneState.shooter->name : QStringLiteral("Tap to assign");
}

QString LaneCard::subtitleText() const
{
    return laneSubtitle(m_inputs.laneState, m_inputs.shooterClub);
}

// Empty unless the lane is live, paused or done, and an empty result makes paintEvent() leave out
// the whole progress row, score included.
QString LaneCard::progressText() const
{
    const CardStatus shown = status();
    // A finished lane still tells the officer of the shots it kept aside.
    if (shown == CardStatus::done) {
        return laneUncountedText(m_inputs.laneState);
    }
    if (shown != CardStatus::live && shown != CardStatus::paused) {
        return {};
    }
    return laneProgressText(m_inputs.laneState);
}

// Empty for a finished lane, whose total stands in the overlay instead, and wherever there is no
// progress text.
QString LaneCard::scoreText() const
{
    return progressText().isEmpty() || status() == CardStatus::done ? QString()
                                                                    : laneProgressScore(m_inputs.laneState);
}

// The order decides which message wins: a lost connection hides the others, and a finished lane
// without a shooter shows its total, not the invitation. mouseReleaseEvent() compares against the
// text "Add shooter", so the two spellings must stay equal.
QString LaneCard::overlayText() const
{
    const LaneState& lane = m_inputs.laneState;
    const CardStatus shown = status();
    if (shown == CardStatus::disconnected) {
        return QStringLiteral("DISCONNECTED");
    }
    if (m_inputs.canAddShooter && !lane.shooter && lane.connected && shown != CardStatus::done) {
        return QStringLiteral("Add shooter");
    }
    if (shown == CardStatus::done) {
        return shell::formatScoreLabel(
            static_cast<int>(lane.totalScoreInt), lane.useDecimal, lane.totalScore);
    }
    return {};
}

// The header's slots run from left to right: check box at 6 to 22, signal at 26 to 42, sync chip
// at 46 to 62, then the mode badge from 66. The chip's slot stays reserved while it is hidden, so
// the marks after it don't shift.
QRectF LaneCard::checkBoxRect() const
{
    return QRectF(kPad, 5, 16, 16);
}

QRectF LaneCard::syncChipRect() const
{
    return QRectF(kPad + 40, 5, 16, 16);
}

std::optional<QString> LaneCard::modeAddress() const
{
    const LaneState& lane = m_inputs.laneState;
    if (!lane.connected || !lane.targetIp || lane.targetIp->isEmpty()) {
        return std::nullopt;
    }
    return lane.targetIp;
}

std::optional<QString> LaneCard::giftNotice() const
{
    const target::DeviceInfoPtr& info = m_inputs.laneState.deviceInfo;
    return info ? target::giftNoticeOf(*info) : std::nullopt;
}

// Without an address the width is 0, but the left edge still says where the next mark may begin.
// Otherwise a temporary badge is asked for its size, in the same compact form paintChrome() draws,
// and centred in the 16-pixel slot.
QRectF LaneCard::modeBadgeRect() const
{
    if (!modeAddress()) {
        return QRectF(kPad + 60, 5, 0, 16);
    }
    const QSize badge = target::ConnectionModeBadge(modeAddress(), std::nullopt, true).sizeHint();
    return QRectF(kPad + 60, 5 + (16 - badge.height()) / 2.0, badge.width(), badge.height());
}

// Gives a place even when the Black Box is not armed, because laneLabelX() then puts the label at
// its left edge. Callers test blackBoxArmed before they draw or hit it.
QRectF LaneCard::shieldRect() const
{
    const QRectF badge = modeBadgeRect();
    return QRectF(badge.width() > 0 ? badge.right() + 3 : kPad + 60, 5, 16, 16);
}

// Without a mode badge the label starts at 66, or at 84 when armed: 66 plus the 16-pixel shield
// and a gap of 2.
double LaneCard::laneLabelX() const
{
    return m_inputs.blackBoxArmed ? shieldRect().right() + 2 : shieldRect().left();
}

// Measures the label in the bold 13-pixel font paintChrome() uses for it; a different font in
// either place would part the padlock from the label. An unlocked lane gives zero width, with the
// left edge still usable by giftRect().
QRectF LaneCard::lockRect() const
{
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(13);
    const double x = laneLabelX() + QFontMetricsF(font).horizontalAdvance(laneLabel()) + 4;
    return QRectF(
        x, 6, m_inputs.laneState.deviceInfo && m_inputs.laneState.deviceInfo->ctrlLocked ? 12 : 0, 14);
}

QRectF LaneCard::giftRect() const
{
    const QRectF lock = lockRect();
    return QRectF(lock.width() > 0 ? lock.right() + 3 : lock.left(), 6, giftNotice() ? 14 : 0, 14);
}

// Shares its right edge with the text box in paintChrome(): on a card 160 wide the frame ends at
// 159 and the word at 153.
QRectF LaneCard::statusBadgeRect() const
{
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(kStatusPixels);
    const double width = QFontMetricsF(font).horizontalAdvance(cardStatusText(status()));
    const double right = QRectF(rect()).adjusted(1, 1, -1, -1).right() - kStatusInset;
    return QRectF(right - width, 0, width, kHeaderHeight);
}

// The largest square that fits between header and footer, centred across the card. On a card of
// 160 by 240, 144 is free in height and 148 in width, so the side is 144 at x = 8 and y = 32. A
// card too small for a face gives a side of 0, not a negative one.
QRectF LaneCard::faceRect() const
{
    const double available = height() - kHeaderHeight - kFooterHeight - 2 * kPad;
    const double side = std::max(0.0, std::min(available, width() - 2 * kPad));
    return QRectF((width() - side) / 2, kHeaderHeight + kPad, side, side);
}

// Collects what paintChrome()'s result depends on. An input newly used there must be added here
// and to the key's comparison, or the old picture stays on screen. Progress, score and overlay
// text are left out on purpose of this key: paintEvent() draws them itself, so a shot that changes
// just these leaves the chrome alone.
LaneCard::ChromeKey LaneCard::chromeKey() const
{
    const LaneState& lane = m_inputs.laneState;
    // Has to run before facePlace is worked out below, which reads m_face.
    rebuildFace();
    ChromeKey key;
    key.size = size();
    key.ratio = devicePixelRatioF();
    key.font = font();
    key.direction = layoutDirection();
    key.status = status();
    key.focused = m_inputs.isFocused;
    key.checked = m_inputs.isChecked;
    key.connected = lane.connected;
    // The number of bars and not the raw signal strength, so readings that give the same bars
    // don't cause a redraw.
    key.bars = signalBars(lane);
    key.syncChip = m_inputs.syncChipShown;
    key.sync = m_inputs.syncStatus;
    key.blackBoxArmed = m_inputs.blackBoxArmed;
    key.zeroReviewPending = m_inputs.zeroReviewPending;
    key.modeAddress = modeAddress();
    key.locked = lane.deviceInfo && lane.deviceInfo->ctrlLocked;
    key.gift = giftNotice().has_value();
    key.laneLabel = laneLabel();
    key.hasBib = m_inputs.bibNumber.has_value();
    key.bib = bibText();
    key.hasShooter = lane.shooter != nullptr;
    key.shooter = shooterText();
    key.subtitle = subtitleText();
    // True when there is no face or its square is at most 4 pixels wide; paintEvent() then skips
    // paintFace().
    key.facePlace = !(m_face && faceRect().width() > 4);
    return key;
}

// Takes states and texts from the key but places from the rectangle helpers, which read m_inputs.
// The key must therefore come from the current inputs, as it does in paintEvent().
void LaneCard::paintChrome(QPainter& painter, const ChromeKey& key) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const CardStatus shown = key.status;
    const QColor colour = cardStatusColour(shown);
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);

    painter.setPen(Qt::NoPen);
    painter.setBrush(key.focused ? QColor(0x2A, 0x1E, 0x18) : kCardPanel);
    painter.drawRoundedRect(frame, 8, 8);

    // Header tinted with the status colour.
    QColor tint = colour;
    tint.setAlpha(40);
    QPainterPath header;
    header.addRoundedRect(QRectF(frame.left(), frame.top(), frame.width(), kHeaderHeight), 8, 8);
    painter.fillPath(header, tint);

    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);

    // Check box.
    const QRectF box = checkBoxRect();
    painter.setPen(QPen(key.checked ? kCheckBlue : kDimGrey, 1.5));
    painter.setBrush(key.checked ? kCheckBlue : Qt::transparent);
    painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), 2, 2);

    // Signal slot.
    const QRectF signal(kPad + 20, 5, 16, 16);
    const int bars = key.bars;
    // A red dot means disconnected, bars a known strength, and a dot in the status colour a
    // connected lane with no bars to show, larger while live.
    if (!key.connected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kRed);
        painter.drawEllipse(signal.center(), 3.5, 3.5);
    } else if (bars > 0) {
        painter.setPen(Qt::NoPen);
        // Bars grow from 3 to 12 pixels in steps of 3. With a strength of 2 the first two take the
        // strength's colour and the other two stay grey.
        for (int bar = 0; bar < 4; ++bar) {
            QColor barColour = bar < bars ? signalBarsColour(bars) : kDimGrey;
            painter.setBrush(barColour);
            const double barHeight = 3.0 + bar * 3.0;
            painter.drawRect(QRectF(signal.left() + bar * 4, signal.bottom() - barHeight, 3, barHeight));
        }
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(
            signal.center(), shown == CardStatus::live ? 4.5 : 3.5, shown == CardStatus::live ? 4.5 : 3.5);
    }

    // Sync chip.
    if (key.syncChip && key.sync != LaneSyncStatus::none) {
        const QColor chip = key.sync == LaneSyncStatus::synced
            ? kGreen
            : (key.sync == LaneSyncStatus::behind ? kAmber : kCheckBlue);
        painter.setPen(QPen(chip, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(syncChipRect().adjusted(3, 3, -3, -3));
    }
    if (key.modeAddress) {
        // The same small box the target lists show, in its compact form.
        target::ConnectionModeBadge::paintBadge(
            painter, modeBadgeRect(), target::networkModeForIp(key.modeAddress), std::nullopt, true);
    }
    const double x = laneLabelX();
    if (key.blackBoxArmed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kGreen);
        painter.drawRoundedRect(shieldRect().adjusted(3, 2, -3, -2), 3, 3);
    }

    // Lane label and the marks after it.
    font.setBold(true);
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QRectF labelBox(x, 0, 40, kHeaderHeight);
    painter.drawText(labelBox, Qt::AlignVCenter | Qt::AlignLeft, key.laneLabel);
    // Runs along the header past the marks actually drawn, so the exclamation mark closes up when
    // the padlock or gift is absent. Its steps have to match lockRect() and giftRect(), which work
    // out the same places for clicks and tooltips.
    double markX = x + painter.fontMetrics().horizontalAdvance(key.laneLabel) + 4;
    if (key.locked) {
        // A padlock: its shackle over a filled body.
        const QRectF lock = lockRect();
        painter.setPen(QPen(kGreen, 1.5));
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so this is the upper half circle.
        painter.drawArc(QRectF(lock.left() + 2.5, lock.top() + 1, 7, 8), 0, 180 * 16);
        painter.drawLine(
            QPointF(lock.left() + 2.5, lock.top() + 5), QPointF(lock.left() + 2.5, lock.top() + 7));
        painter.drawLine(
            QPointF(lock.left() + 9.5, lock.top() + 5), QPointF(lock.left() + 9.5, lock.top() + 7));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kGreen);
        painter.drawRoundedRect(QRectF(lock.left() + 1, lock.top() + 6.5, 10, 7), 1.5, 1.5);
        markX = lock.right() + 3;
    }
    if (key.gift) {
        // A wrapped box with its ribbon.
        const QRectF gift = giftRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kAmber);
        painter.drawRect(QRectF(gift.left() + 1, gift.top() + 5, 12, 9));
        painter.drawRect(QRectF(gift.left(), gift.top() + 3, 14, 3));
        painter.setPen(QPen(kCardPanel, 1.5));
        painter.drawLine(
            QPointF(gift.center().x(), gift.top() + 3), QPointF(gift.center().x(), gift.bottom()));
        painter.setPen(QPen(kAmber, 1.5));
        painter.drawLine(
            QPointF(gift.center().x(), gift.top() + 3), QPointF(gift.center().x() - 3, gift.top()));
        painter.drawLine(
            QPointF(gift.center().x(), gift.top() + 3), QPointF(gift.center().x() + 3, gift.top()));
        markX = gift.right() + 3;
    }
    if (key.zeroReviewPending) {
        painter.setPen(QPen(kAmber, 2));
        painter.drawText(QRectF(markX, 0, 12, kHeaderHeight), Qt::AlignVCenter, QStringLiteral("!"));
    }

    // Status badge.
    font.setPixelSize(kStatusPixels);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRectF(frame.right() - kStatusInset - 90, 0, 90, kHeaderHeight),
        Qt::AlignVCenter | Qt::AlignRight, cardStatusText(shown));

    // The face's place while the lane has no face to show.
    if (key.facePlace) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x0D, 0x11, 0x17));
        painter.drawRoundedRect(faceRect(), 6, 6);
    }

    // Footer, under the progress row.
    const double y = height() - kFooterHeight + 18;
    font.setPixelSize(11);
    double nameX = kPad;
    if (key.hasBib) {
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(kFocusOrange);
        painter.drawText(QRectF(nameX, y, 40, 18), Qt::AlignVCenter | Qt::AlignLeft, key.bib);
        nameX += painter.fontMetrics().horizontalAdvance(key.bib) + 4;
    }
    // The placeholder for an empty lane is set in grey italics, which tells it from a shooter's
    // bold white name.
    font.setBold(key.hasShooter);
    font.setItalic(!key.hasShooter);
    painter.setFont(font);
    painter.setPen(key.hasShooter ? Qt::white : kDimGrey);
    painter.drawText(QRectF(nameX, y, width() - nameX - kPad, 18), Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(
            key.shooter, Qt::ElideRight, static_cast<int>(width() - nameX - kPad)));
    if (!key.subtitle.isEmpty()) {
        font.setBold(false);
        font.setItalic(false);
        font.setPixelSize(10);
        painter.setFont(font);
        painter.setPen(kFocusOrange);
        painter.drawText(QRectF(kPad, y + 18, width() - 2 * kPad, 16), Qt::AlignVCenter | Qt::AlignLeft,
            painter.fontMetrics().elidedText(
                key.subtitle, Qt::ElideRight, static_cast<int>(width() - 2 * kPad)));
    }

    // Frame: orange and stronger when focused.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(key.focused ? kFocusOrange : colour, key.focused ? 2.5 : 1.0));
    painter.drawRoundedRect(frame, 8, 8);
}

void LaneCard::paintEvent(QPaintEvent*)
{
    // Also rebuilds a stale face, so it must stay ahead of the face drawing below.
    const ChromeKey key = chromeKey();
    QPainter painter(this);
    // The kept chrome serves the screen; a device of another kind (a print, a recording of what is
    // drawn) is handed the drawing itself.
    const bool screen
        = painter.paintEngine() == nullptr || painter.paintEngine()->type() == QPaintEngine::Raster;
    if (screen && (!m_chromeKey || !(*m_chromeKey == key) || m_chrome.isNull())) {
        m_chrome = QPixmap((QSizeF(key.size) * key.ratio).toSize());
        m_chrome.setDevicePixelRatio(key.ratio);
        m_chrome.fill(Qt::transparent);
        QPainter picture(&m_chrome);
        // A painter on a pixmap doesn't start with the widget's font or layout direction, so both
        // are handed over through the key.
        picture.setFont(key.font);
        picture.setLayoutDirection(key.direction);
        paintChrome(picture, key);
        m_chromeKey = key;
    }
    if (screen) {
        painter.drawPixmap(0, 0, m_chrome);
    } else {
        // paintChrome() leaves its own font, pen and brush behind. Restoring them gives the
        // drawing below the same starting state as when the kept picture is used.
        painter.save();
        painter.setFont(key.font);
        painter.setLayoutDirection(key.direction);
        paintChrome(painter, key);
        painter.restore();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const LaneState& lane = m_inputs.laneState;
    const CardStatus shown = key.status;

    // The face is drawn in the status badge's font, whose family its ring numbers take.
    QFont font = painter.font();
    // paintFace() puts the painter's font into BackdropKey, so a change here also leads to new
    // backdrops.
    font.setBold(true);
    font.setPixelSize(10);
    painter.setFont(font);

    // Target face and its overlay.
    const QRectF face = faceRect();
    if (!key.facePlace) {
        paintFace(painter, face);
    }
    const QString overlay = overlayText();
    if (!overlay.isEmpty()) {
        // An overlay on a lane neither disconnected nor done can only be the invitation to add a
        // shooter, which gets a light green tile instead of a dark veil.
        const bool addTile = shown != CardStatus::disconnected && shown != CardStatus::done;
        painter.setPen(Qt::NoPen);
        painter.setBrush(addTile ? QColor(0x3F, 0xB9, 0x50, 60)
                                 : QColor(0, 0, 0, shown == CardStatus::disconnected ? 153 : 128));
        painter.drawRoundedRect(face, 6, 6);
        font.setPixelSize(shown == CardStatus::done ? 18 : 12);
        painter.setFont(font);
        painter.setPen(shown == CardStatus::disconnected ? kRed : Qt::white);
        painter.drawText(face, Qt::AlignCenter, overlay);
    }

    // The progress row, the one line of the footer a shot changes.
    const double y = height() - kFooterHeight;
    const QString progress = progressText();
    font.setPixelSize(11);
    if (!progress.isEmpty()) {
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(QColor(0xC9, 0xD1, 0xD9));
        const QString score = scoreText();
        double leftX = kPad;
        if (lane.phase == training::MatchPhase::sighting) {
            // The sighting phase's small blue badge before the count.
            QFont badgeFont = font;
            badgeFont.setBold(true);
            badgeFont.setPixelSize(9);
            const QString word = QStringLiteral("SIGHT");
            const double wordWidth = QFontMetricsF(badgeFont).horizontalAdvance(word);
            const QRectF badge(leftX, y + 2, wordWidth + 8, 12);
            painter.setFont(badgeFont);
            shell::paintWordBadge(painter, badge, 3, kSightBlue, Qt::white, word);
            painter.setFont(font);
            painter.setPen(QColor(0xC9, 0xD1, 0xD9));
            leftX = badge.right() + 5;
        }
        // With a score the text ends at the card's middle, where the score's half begins. On a
        // card 160 wide without the sighting badge that leaves 74 pixels, and 148 when there is no
        // score.
        const double leftWidth = (score.isEmpty() ? width() - kPad : width() / 2.0) - leftX;
        painter.drawText(QRectF(leftX, y, leftWidth, 16), Qt::AlignVCenter | Qt::AlignLeft, progress);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(kFocusOrange);
        painter.drawText(
            QRectF(width() / 2.0, y, width() / 2.0 - kPad, 16), Qt::AlignVCenter | Qt::AlignRight, score);
    }
}

void LaneCard::mousePressEvent(QMouseEvent* event)
{
    m_pressed.start();
    // Accepting the press makes this card receive the matching release, and keeps the press from
    // going on to the parent.
    event->accept();
}

// Acts on release, so moving off the card before letting go cancels the click. The first matching
// zone wins and exactly one branch is taken; the marks in the header and the add tile respond the
// same way however long the press was.
void LaneCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (!rect().contains(event->position().toPoint())) {
        return;
    }
    const QPointF at = event->position();
    // A release without a timed press before it counts as a short one.
    const bool longPress = m_pressed.isValid() && m_pressed.elapsed() >= kLongPressMs;
    m_pressed.invalidate();
    const auto run = [](const std::function<void()>& action) {
        if (action) {
            action();
        }
    };
    // The margin of 4 makes the small box easier to hit: it answers from 2 to 26 across and from 1
    // to 25 down.
    if (checkBoxRect().adjusted(-4, -4, 4, 4).contains(at)) {
        run(m_actions.onToggleCheck);
    } else if (m_inputs.syncChipShown && m_inputs.syncStatus != LaneSyncStatus::none
        && syncChipRect().contains(at)) {
        run(m_actions.onSyncChip);
    } else if (m_inputs.blackBoxArmed && shieldRect().contains(at)) {
        run(m_actions.onBlackBoxSync);
    } else if (overlayText() == QStringLiteral("Add shooter") && faceRect().contains(at)) {
        run(m_actions.onAddShooter);
    } else if (longPress) {
        // A long press where it isn't allowed does nothing; it does not fall back to a tap.
        if (m_inputs.canLongPress) {
            run(m_actions.onLongPress);
        }
    } else {
        run(m_actions.onTap);
    }
}

// Looks through the header's marks from left to right with the rectangles they are drawn in. An
// empty result means there is nothing to say at this point.
QString LaneCard::tooltipAt(const QPointF& point) const
{
    const LaneState& lane = m_inputs.laneState;
    // The place repeats the signal slot of paintChrome() and must change with it. The test for
    // bars stands ahead of reading rssi, which is an optional value.
    if (QRectF(kPad + 20, 5, 16, 16).contains(point) && signalBars(lane) > 0) {
        return QStringLiteral("%1 dBm").arg(*lane.rssi);
    }
    if (m_inputs.syncChipShown && syncChipRect().contains(point)) {
        return syncChipTooltip(m_inputs.syncStatus);
    }
    if (const std::optional<QString> address = modeAddress(); address && modeBadgeRect().contains(point)) {
        return target::ConnectionModeBadge::tooltipFor(*address, std::nullopt);
    }
    if (m_inputs.blackBoxArmed && shieldRect().contains(point)) {
        return QStringLiteral("Black Box armed — tap to sync shots from target");
    }
    if (const std::optional<QString> notice = giftNotice(); notice && giftRect().contains(point)) {
        return *notice;
    }
    // Comes last because it covers the whole header strip; placed earlier it would hide the tips
    // of the single marks.
    if (m_inputs.zeroReviewPending && point.y() < kHeaderHeight) {
        return QStringLiteral("Zero-score review pending");
    }
    return {};
}

bool LaneCard::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = tooltipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            // Ignoring the event lets Qt offer it to the parent widget, while hideText() removes a
            // tip left from another part of the card.
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

} // namespace tarvex::range

#include "moc_lane_card.cpp"
