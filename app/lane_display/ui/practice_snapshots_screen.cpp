/*
 * Shows the saved practice snapshots as a list and one of them as a zoomable picture. A refresh
 * lists the folder, empties the thumbnail store, fills the model, picks the page and queues the
 * PNGs for decoding. While painting, the delegate asks the store for a picture; a miss puts that
 * file at the head of the queue, and the decoded signal repaints its row. The row buttons are
 * drawn, not widgets, so painting, tooltips and taps work from the same static rectangles. A tap
 * caught on the list's viewport shares, deletes after a question, or pushes the viewer.
 */
#include "lane_display/ui/practice_snapshots_screen.h"

#include "lane_display/ui/lane_page_frame.h"
#include "lane_display/ui/lane_ui_kit.h"
#include "lane_display/ui/practice_snapshot_saver.h"
#include "lane_display/ui/shooting_dialogs.h"
#include "platform/debug_log.h"
#include "shell/system_actions.h"
#include "shell/ui/dark_theme.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "solo/views/panel_style.h"

#include <QFileInfo>
#include <QGestureEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace tarvex::lane_display
{

namespace
{

constexpr char kSnapshotsTag[] = "PracticeSnapshots";
// Twice the painted side, 112 pixels for a square of 56, so that a thumbnail stays sharp on a
// screen with pixel ratio 2.
constexpr int kThumbnailPixels = SnapshotRowDelegate::kThumbnailSide * 2;
constexpr int kRowButtonSide = 40;
constexpr int kSnapshotRowPadding = 16;
const QColor kSnapshotRed { 0xEF, 0x53, 0x50 };
// The side of the share and delete signs inside their row buttons.
constexpr int kRowSignSide = 22;

enum SnapshotRole { pngPathRole = Qt::UserRole + 1, timeTextRole };

// Pops the screen when it is the navigator's top.
void popSnapshotScreen(QWidget* screen)
{
    // Navigator::pop takes no screen, so a back tap from a screen that is no longer on top would
    // otherwise hit a different one.
    if (shell::Navigator* navigator = shell::Navigator::of(screen); navigator && navigator->top() == screen) {
        navigator->pop();
    }
}

void paintBrokenPicture(QPainter& painter, const QRectF& box)
{
    painter.save();
    painter.setPen(QPen(laneSurface::muted, 1.6));
    painter.setBrush(Qt::NoBrush);
    const QRectF frame = box.adjusted(12, 14, -12, -14);
    painter.drawRoundedRect(frame, 3, 3);
    // The torn corner of a picture that could not be read.
    painter.drawLine(frame.topLeft() + QPointF(frame.width() * 0.55, 0), frame.center() + QPointF(0, 2));
    painter.drawLine(frame.center() + QPointF(0, 2), frame.bottomLeft() + QPointF(frame.width() * 0.4, 0));
    painter.restore();
}

} // namespace

SnapshotThumbnails::SnapshotThumbnails(int side, QObject* parent)
    : QObject(parent)
    , m_side(side)
{
    // A zero interval fires once the event loop has handled what is waiting, and single shot
    // leaves it to decodeNext to start another turn only while paths remain.
    m_tick.setSingleShot(true);
    m_tick.setInterval(0);
    connect(&m_tick, &QTimer::timeout, this, [this] { decodeNext(); });
}

// Null means either not decoded yet or unreadable; broken() tells the two apart. The pointer goes
// into m_images, so it may be used only until the next decode or clear().
const QImage* SnapshotThumbnails::thumbnail(const QString& pngPath)
{
    const auto found = m_images.constFind(pngPath);
    if (found != m_images.constEnd()) {
        // A stored null image marks a failed read. The path is then not queued again, so a bad
        // file is not retried on each repaint until clear() forgets it.
        return found->isNull() ? nullptr : &*found;
    }
    enqueue(pngPath, true);
    return nullptr;
}

bool SnapshotThumbnails::broken(const QString& pngPath) const
{
    const auto found = m_images.constFind(pngPath);
    return found != m_images.constEnd() && found->isNull();
}

void SnapshotThumbnails::prefetch(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (!m_images.contains(path)) {
            enqueue(path, false);
        }
    }
}

void SnapshotThumbnails::clear()
{
    // Map, queue and set go together: a path left in m_queued alone would make enqueue look for it
    // in an empty queue. Nothing is emitted, so allDecoded does not come for a list dropped
    // halfway.
    m_images.clear();
    m_queue.clear();
    m_queued.clear();
    m_tick.stop();
}

// Keeps m_queue and m_queued holding the same paths, each once. With a, b, c waiting, an urgent
// request for c gives c, a, b, and a later one for b gives b, c, a: the row asked for last is
// decoded first.
void SnapshotThumbnails::enqueue(const QString& path, bool first)
{
    if (m_queued.contains(path)) {
        if (!first || m_queue.front() == path) {
            return;
        }
        // A row on screen goes before the rest of the list.
        m_queue.erase(std::find(m_queue.begin(), m_queue.end(), path));
    } else {
        m_queued.insert(path);
    }
    if (first) {
        m_queue.push_front(path);
    } else {
        m_queue.push_back(path);
    }
    if (!m_tick.isActive()) {
        m_tick.start();
    }
}

void SnapshotThumbnails::decodeNext()
{
    if (m_queue.empty()) {
        return;
    }
    const QString path = m_queue.front();
    m_queue.pop_front();
    m_queued.remove(path);
    // A failed read is stored too, as a null image, before decoded is sent: the row repaints on
    // that signal and must find either the picture or the mark of failure.
    m_images.insert(path, snapshotThumbnail(path, m_side));
    Q_EMIT decoded(path);
    // Looked at after the signal, since a slot may have queued more; allDecoded is sent only when
    // nothing waits.
    if (m_queue.empty()) {
        Q_EMIT allDecoded();
    } else {
        m_tick.start();
    }
}

// The full reset makes the view drop its old indexes, so row numbers taken before this call must
// not be used after it.
void SnapshotListModel::setSnapshots(QList<SavedPracticeSnapshot> snapshots)
{
    beginResetModel();
    m_snapshots = std::move(snapshots);
    endResetModel();
}

int SnapshotListModel::rowOf(const QString& pngPath) const
{
    for (int row = 0; row < m_snapshots.size(); ++row) {
        if (m_snapshots[row].pngPath == pngPath) {
            return row;
        }
    }
    return -1;
}

int SnapshotListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_snapshots.size());
}

QVariant SnapshotListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_snapshots.size()) {
        return {};
    }
    const SavedPracticeSnapshot& snapshot = m_snapshots[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return snapshot.shooterName;
    case pngPathRole:
        return snapshot.pngPath;
    case timeTextRole:
        return snapshotTimeText(snapshot.savedAt);
    default:
        return {};
    }
}

SnapshotRowDelegate::SnapshotRowDelegate(SnapshotThumbnails& thumbnails, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_thumbnails(thumbnails)
{
}

QRect SnapshotRowDelegate::thumbnailRect(const QRect& row)
{
    return QRect(row.left() + kSnapshotRowPadding, row.top() + (row.height() - kThumbnailSide) / 2,
        kThumbnailSide, kThumbnailSide);
}

// QRect::right() is the last pixel inside, hence the + 1. In a row of width 400 from 0, right() is
// 399 and the button starts at 344, covers 344 to 383 and leaves 16 pixels free at the end.
QRect SnapshotRowDelegate::deleteRect(const QRect& row)
{
    return QRect(row.right() - kSnapshotRowPadding - kRowButtonSide + 1,
        row.top() + (row.height() - kRowButtonSide) / 2, kRowButtonSide, kRowButtonSide);
}

// Derived from the delete button, so the two stay 4 pixels apart: with delete at 344, share starts
// at 300 and ends at 339.
QRect SnapshotRowDelegate::shareRect(const QRect& row)
{
    return deleteRect(row).translated(-kRowButtonSide - 4, 0);
}

QSize SnapshotRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), kRowHeight);
}

void SnapshotRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(row, laneSurface::card);
    }
    const QRect thumb = thumbnailRect(row);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(thumb), 8, 8);
    painter->fillPath(rounded, laneSurface::raised);
    const QString png = index.data(pngPathRole).toString();
    // Asking is what moves a painted row to the front of the decoding queue; broken() only looks
    // and never queues anything.
    if (const QImage* image = m_thumbnails.thumbnail(png)) {
        painter->setClipPath(rounded);
        painter->drawImage(QRectF(thumb), *image);
        painter->setClipping(false);
    } else if (m_thumbnails.broken(png)) {
        paintBrokenPicture(*painter, QRectF(thumb));
    }

    const QRect share = shareRect(row);
    const int textLeft = thumb.right() + 14;
    // The text gets what is left between thumbnail and share button. In a row of width 400 it
    // starts at 71 + 14 = 85 and is 300 - 85 - 8 = 207 wide; a longer name is cut with an
    // ellipsis.
    const QRect text(textLeft, row.top(), share.left() - textLeft - 8, row.height());
    QFont title = option.font;
    title.setPixelSize(15);
    title.setWeight(QFont::DemiBold);
    painter->setFont(title);
    painter->setPen(Qt::white);
    const QFontMetrics titleMetrics(title);
    painter->drawText(
        QRect(text.left(), row.center().y() - titleMetrics.height(), text.width(), titleMetrics.height()),
        Qt::AlignLeft | Qt::AlignBottom,
        titleMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    QFont subtitle = option.font;
    subtitle.setPixelSize(12);
    painter->setFont(subtitle);
    painter->setPen(laneSurface::muted);
    painter->drawText(QRect(text.left(), row.center().y() + 2, text.width(), QFontMetrics(subtitle).height()),
        Qt::AlignLeft | Qt::AlignTop, index.data(timeTextRole).toString());

    // The kit's painted signs: the tablet's fonts draw a bin character in colour or as a box.
    const auto signIn = [](const QRect& button) {
        return QRectF(QPointF(0, 0), QSizeF(kRowSignSide, kRowSignSide))
            .translated(QRectF(button).center() - QPointF(kRowSignSide / 2.0, kRowSignSide / 2.0));
    };
    shell::paintKitIcon(*painter, shell::KitIcon::share, signIn(share), Qt::white);
    shell::paintKitIcon(*painter, shell::KitIcon::bin, signIn(deleteRect(row)), kSnapshotRed);

    // The thin divider under every row but the last.
    if (index.row() + 1 < index.model()->rowCount()) {
        painter->setPen(QPen(laneSurface::border, 1));
        painter->drawLine(row.bottomLeft() + QPoint(kSnapshotRowPadding, 0), row.bottomRight());
    }
    painter->restore();
}

bool SnapshotRowDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip) {
        if (shareRect(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), QStringLiteral("Share"), view);
            return true;
        }
        if (deleteRect(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), QStringLiteral("Delete"), view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

PracticeSnapshotsScreen::PracticeSnapshotsScreen(
    std::shared_ptr<shell::SystemActions> actions, QString folder, QWidget* parent)
    : QWidget(parent)
    , m_actions(shell::orDesktopSystemActions(std::move(actions)))
    , m_folder(std::move(folder))
    , m_thumbnails(kThumbnailPixels)
{
    setObjectName(QStringLiteral("practiceSnapshotsScreen"));
    QVBoxLayout* column = lanePageColumn(this, laneSurface::background);
    auto* refreshButton = lanePageSignButton(
        shell::KitIcon::refresh, QStringLiteral("Refresh"), QStringLiteral("snapshotsRefresh"), this);
    connect(refreshButton, &QPushButton::clicked, this, [this] { refresh(); });
    column->addLayout(lanePageTitleBar(
        this, QStringLiteral("Practice Snapshots"), QStringLiteral("snapshotsTitle"),
        QStringLiteral("snapshotsBack"), [this] { popSnapshotScreen(this); }, refreshButton));

    // The page order is what showList counts on: 0 loading, 1 empty, 2 list. The first page added
    // is the current one, so the loading bar shows until the first refresh is done.
    m_body = new QStackedWidget(this);
    auto* progress = new QProgressBar(m_body);
    progress->setObjectName(QStringLiteral("snapshotsLoading"));
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setMaximumWidth(200);
    auto* loadingPage = new QWidget(m_body);
    auto* loadingColumn = new QVBoxLayout(loadingPage);
    loadingColumn->addWidget(progress, 0, Qt::AlignCenter);
    m_body->addWidget(loadingPage);

    auto* empty = new QWidget(m_body);
    empty->setObjectName(QStringLiteral("snapshotsEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto* emptySign = new QLabel(empty);
    emptySign->setObjectName(QStringLiteral("snapshotsEmptySign"));
    emptySign->setPixmap(shell::kitIcon(shell::KitIcon::targetCross, laneSurface::muted, 64).pixmap(64, 64));
    emptyColumn->addWidget(emptySign, 0, Qt::AlignHCenter);
    for (QLabel* line : { solo::styledLabel(QStringLiteral("No practice snapshots yet"), 18, 600, Qt::white,
                              empty, QStringLiteral("snapshotsEmptyTitle")),
             solo::styledLabel(QStringLiteral("Run a practice session and tap Stop to save your first one."),
                 14, 400, laneSurface::muted, empty, QStringLiteral("snapshotsEmptyText")) }) {
        line->setAlignment(Qt::AlignCenter);
        emptyColumn->addWidget(line);
    }
    emptyColumn->addStretch(1);
    m_body->addWidget(empty);

    m_list = new QListView(m_body);
    m_list->setObjectName(QStringLiteral("snapshotsList"));
    m_list->setModel(&m_model);
    m_list->setItemDelegate(new SnapshotRowDelegate(m_thumbnails, m_list));
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setStyleSheet(
        QStringLiteral("QListView { background: %1; }").arg(laneCss(laneSurface::background)));
    m_list->viewport()->installEventFilter(this);
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);

    connect(&m_thumbnails, &SnapshotThumbnails::decoded, this, [this](const QString& path) {
        const int row = m_model.rowOf(path);
        if (row >= 0) {
            m_list->update(m_model.index(row));
        }
    });
    // The first listing is a step of the event loop, after the screen has been shown once.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

// Runs straight through without waiting, although it is a coroutine, so the new rows are in place
// when the call returns. A folder or listing error is only logged, and the screen then shows the
// empty page. loading() is true only before the first run, as nothing sets it back.
QCoro::Task<> PracticeSnapshotsScreen::refresh()
{
    QList<SavedPracticeSnapshot> snapshots;
    try {
        if (m_folder.isEmpty()) {
            m_folder = practiceSnapshotsFolder();
        }
        snapshots = listPracticeSnapshots(m_folder);
    } catch (const std::exception& e) {
        debugLog(
            kSnapshotsTag, QStringLiteral("could not list the snapshots: ") + QString::fromUtf8(e.what()));
    }
    // Cleared before the new rows come in, so pictures of deleted files go and a file that failed
    // earlier gets another try.
    m_thumbnails.clear();
    m_model.setSnapshots(std::move(snapshots));
    m_loading = false;
    showList();
    QStringList paths;
    for (const SavedPracticeSnapshot& snapshot : m_model.snapshots()) {
        paths << snapshot.pngPath;
    }
    m_thumbnails.prefetch(paths);
    Q_EMIT listed();
    co_return;
}

void PracticeSnapshotsScreen::showList()
{
    m_body->setCurrentIndex(m_loading ? 0 : (m_model.rowCount() == 0 ? 1 : 2));
}

void PracticeSnapshotsScreen::share(const SavedPracticeSnapshot& snapshot)
{
    shareListedSnapshot(snapshot, *m_actions);
}

// The snapshot is taken by value because the coroutine outlives the caller's copy while the
// question is open.
QCoro::Task<> PracticeSnapshotsScreen::remove(SavedPracticeSnapshot snapshot)
{
    QPointer<PracticeSnapshotsScreen> self(this);
    LaneConfirm question { QStringLiteral("deleteSnapshotDialog"), QStringLiteral("Delete snapshot?"),
        QStringLiteral("This removes the PNG and PDF from this tablet."), QStringLiteral("Cancel"),
        QStringLiteral("Delete"), kSnapshotRed };
    const bool confirmed = co_await askLaneConfirm(this, question);
    // The screen may be destroyed while the dialog waits, so self is tested before any member is
    // used; a cancelled question ends here too, with the files untouched.
    if (!self || !confirmed) {
        co_return;
    }
    deletePracticeSnapshotFiles(snapshot);
    co_await refresh();
}

void PracticeSnapshotsScreen::open(const SavedPracticeSnapshot& snapshot)
{
    if (shell::Navigator* navigator = shell::Navigator::of(this)) {
        navigator->push(new SnapshotViewerScreen(snapshot, m_actions));
    }
}

bool PracticeSnapshotsScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left release is taken, and returning true keeps it from the list view. Its position
    // is in viewport coordinates, the same ones indexAt and visualRect use.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            onRowReleased(mouse->position().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PracticeSnapshotsScreen::onRowReleased(const QPoint& at)
{
    const QModelIndex index = m_list->indexAt(at);
    if (!index.isValid()) {
        return;
    }
    // A copy, because remove() lists again and replaces the list that a reference would point
    // into.
    const SavedPracticeSnapshot snapshot = m_model.snapshots().at(index.row());
    const QRect row = m_list->visualRect(index);
    if (SnapshotRowDelegate::shareRect(row).contains(at)) {
        share(snapshot);
    } else if (SnapshotRowDelegate::deleteRect(row).contains(at)) {
        remove(snapshot);
    } else {
        open(snapshot);
    }
}

ZoomableImageView::ZoomableImageView(QImage image, QWidget* parent)
    : QWidget(parent)
    , m_image(std::move(image))
{
    setObjectName(QStringLiteral("snapshotImage"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
}

// The one place that changes m_zoom, so the limits hold for each way of zooming: from 4 times, a
// pinch by 2 asks for 8 and gets 5. At a limit the value stays equal and no repaint is made.
void ZoomableImageView::setZoom(double zoom)
{
    const double clamped = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (clamped != m_zoom) {
        m_zoom = clamped;
        update();
    }
}

bool ZoomableImageView::event(QEvent* event)
{
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            // totalScaleFactor counts from the start of the gesture, so it is applied to the zoom
            // noted then. Starting at 2, factors of 1.2 and then 1.5 give 2.4 and 3; applied to
            // the current zoom, the second would give 3.6.
            if (pinch->state() == Qt::GestureStarted) {
                m_pinchStartZoom = m_zoom;
            }
            setZoom(m_pinchStartZoom * pinch->totalScaleFactor());
            gestures->accept(pinch);
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture) {
        auto* native = static_cast<QNativeGestureEvent*>(event);
        if (native->gestureType() == Qt::ZoomNativeGesture) {
            // A trackpad pinch: each step is a relative change.
            setZoom(m_zoom * (1.0 + native->value()));
            return true;
        }
    }
    return QWidget::event(event);
}

void ZoomableImageView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Stepping out divides by what stepping in multiplied, so away from the limits one step
        // each way comes back to the start: 1 to 1.1 and back to 1.
        setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.1 : 1.0 / 1.1));
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

void ZoomableImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_image.isNull()) {
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The fit is worked out at each paint, so a resize needs no extra step. A 2000 by 1000 picture
    // in an 800 by 600 view fits as 800 by 400; at zoom 2 it is 1600 by 800, placed at -400, -100,
    // and the parts outside the view are cut off.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * m_zoom;
    const QRectF target(
        QPointF((width() - fitted.width()) / 2.0, (height() - fitted.height()) / 2.0), fitted);
    painter.drawImage(target, m_image);
}

SnapshotViewerScreen::SnapshotViewerScreen(
    SavedPracticeSnapshot snapshot, std::shared_ptr<shell::SystemActions> actions, QWidget* parent)
    : QWidget(parent)
    , m_snapshot(std::move(snapshot))
    , m_actions(shell::orDesktopSystemActions(std::move(actions)))
{
    setObjectName(QStringLiteral("snapshotViewerScreen"));
    QVBoxLayout* column = lanePageColumn(this, Qt::black);
    auto* shareButton = lanePageSignButton(
        shell::KitIcon::share, QStringLiteral("Share"), QStringLiteral("snapshotViewerShare"), this);
    connect(
        shareButton, &QPushButton::clicked, this, [this] { sharePracticeSnapshot(m_snapshot, *m_actions); });
    column->addLayout(lanePageTitleBar(
        this, m_snapshot.shooterName, QStringLiteral("snapshotsTitle"), QStringLiteral("snapshotsBack"),
        [this] { popSnapshotScreen(this); }, shareButton));
    // Read in the constructor from the PNG itself, not from the thumbnails. On failure the page
    // shows the file name instead and m_view stays null, so callers of imageView() must check it.
    QImage image = QImageReader(m_snapshot.pngPath).read();
    if (image.isNull()) {
        auto* failure
            = solo::styledLabel(QStringLiteral("Could not load ") + QFileInfo(m_snapshot.pngPath).fileName(),
                15, 400, laneSurface::muted, this, QStringLiteral("snapshotViewerError"));
        failure->setAlignment(Qt::AlignCenter);
        column->addWidget(failure, 1);
        return;
    }
    m_view = new ZoomableImageView(std::move(image), this);
    column->addWidget(m_view, 1);
}

} // namespace tarvex::lane_display

#include "moc_practice_snapshots_screen.cpp"
