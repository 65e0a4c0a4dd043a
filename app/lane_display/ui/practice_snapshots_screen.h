#pragma once

#include "lane_display/practice_snapshot_list.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <memory>

class QLabel;
class QListView;
class QStackedWidget;

namespace tarvex::shell
{
class SystemActions;
} // namespace tarvex::shell

namespace tarvex::lane_display
{

// The decoded thumbnails of a list, one per PNG path. Decoding runs on the event loop, one picture a
// turn, the rows asked for first, then the rest of the list in order, so that the first frame never
// waits for a picture.
class SnapshotThumbnails : public QObject
{
    Q_OBJECT

public:
    explicit SnapshotThumbnails(int side, QObject* parent = nullptr);

    // The picture when decoded; asks for it otherwise.
    const QImage* thumbnail(const QString& pngPath);
    // Whether the file was tried and could not be read.
    bool broken(const QString& pngPath) const;
    // Queues every path after the ones asked for.
    void prefetch(const QStringList& paths);
    void clear();
    bool idle() const { return m_queue.empty(); }

Q_SIGNALS:
    void decoded(const QString& pngPath);
    void allDecoded();

private:
    void enqueue(const QString& path, bool first);
    void decodeNext();

    int m_side;
    QHash<QString, QImage> m_images;
    std::deque<QString> m_queue;
    // What the queue holds, so that queueing a whole list stays linear.
    QSet<QString> m_queued;
    QTimer m_tick;
};

// The rows of the snapshots list.
class SnapshotListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setSnapshots(QList<SavedPracticeSnapshot> snapshots);
    const QList<SavedPracticeSnapshot>& snapshots() const { return m_snapshots; }
    int rowOf(const QString& pngPath) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<SavedPracticeSnapshot> m_snapshots;
};

// One row: the thumbnail, name and time, and the Share and Delete buttons at the end.
class SnapshotRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 72;
    static constexpr int kThumbnailSide = 56;

    SnapshotRowDelegate(SnapshotThumbnails& thumbnails, QObject* parent = nullptr);

    static QRect thumbnailRect(const QRect& row);
    static QRect shareRect(const QRect& row);
    static QRect deleteRect(const QRect& row);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    SnapshotThumbnails& m_thumbnails;
};

// The waiting screen's list of practice snapshots, newest first: tap a row to view it, share or
// delete it from its buttons.
class PracticeSnapshotsScreen : public QWidget
{
    Q_OBJECT

public:
    // An empty folder: the practice snapshots folder.
    explicit PracticeSnapshotsScreen(
        std::shared_ptr<shell::SystemActions> actions, QString folder = {}, QWidget* parent = nullptr);

    bool loading() const { return m_loading; }
    const QList<SavedPracticeSnapshot>& snapshots() const { return m_model.snapshots(); }
    QListView* list() const { return m_list; }
    SnapshotThumbnails& thumbnails() { return m_thumbnails; }

    // Lists the folder again.
    QCoro::Task<> refresh();
    void share(const SavedPracticeSnapshot& snapshot);
    // Asks first; deletes the PNG and the PDF and lists again.
    QCoro::Task<> remove(SavedPracticeSnapshot snapshot);
    void open(const SavedPracticeSnapshot& snapshot);

Q_SIGNALS:
    void listed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onRowReleased(const QPoint& at);
    void showList();

    std::shared_ptr<shell::SystemActions> m_actions;
    QString m_folder;
    bool m_loading = true;
    SnapshotThumbnails m_thumbnails;
    SnapshotListModel m_model;
    QStackedWidget* m_body = nullptr;
    QListView* m_list = nullptr;
};

// The picture shown centred, zoomed by pinching (or Ctrl + wheel) between 0.5 and 5 times.
class ZoomableImageView : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 5.0;

    explicit ZoomableImageView(QImage image, QWidget* parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QImage m_image;
    double m_zoom = 1.0;
    double m_pinchStartZoom = 1.0;
};

// One snapshot on black: its name, a share button and the picture.
class SnapshotViewerScreen : public QWidget
{
    Q_OBJECT

public:
    SnapshotViewerScreen(SavedPracticeSnapshot snapshot, std::shared_ptr<shell::SystemActions> actions,
        QWidget* parent = nullptr);

    ZoomableImageView* imageView() const { return m_view; }

private:
    SavedPracticeSnapshot m_snapshot;
    std::shared_ptr<shell::SystemActions> m_actions;
    ZoomableImageView* m_view = nullptr;
};

} // namespace tarvex::lane_display
