#pragma once

#include "platform/json.h"
#include "range/controller/zero_review_queue.h"
#include "training/zero_review_log.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace tarvex::training
{
class ZeroReviewLog;
} // namespace tarvex::training

namespace tarvex::range
{

class ZeroReviewQueue;
struct ZeroReviewHold;

// The modal card of the review at the head of the queue: the evidence, the
// lanes waiting behind it and the two decisions. It follows the queue: a new
// head is shown with its buttons free again, an empty queue closes it.
class ZeroReviewCard : public QWidget
{
    Q_OBJECT

public:
    struct Hooks {
        std::function<void(int lane, training::ZeroReviewAction decision)> decide;
        std::function<std::optional<QString>(int lane)> shooterNameFor;
        std::function<std::optional<int>(int lane)> heldShotNumberFor;
        // The queue is empty: the card's dialog closes.
        std::function<void()> close;
    };

    ZeroReviewCard(ZeroReviewQueue& queue, Hooks hooks, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    // The lane on show; none once the queue is empty.
    std::optional<int> shownLane() const;
    void decide(training::ZeroReviewAction decision);

private:
    void onQueueChanged();
    void redraw();

    QPointer<ZeroReviewQueue> m_queue;
    Hooks m_hooks;
    bool m_busy = false;
    std::optional<ZeroReviewHold> m_current;
    QVBoxLayout* m_column;
};

// The dashboard's amber line for each lane whose zero-score review has stayed
// open for the threshold while shots wait behind it. Redrawn on every queue
// change and every tick, so a review crosses the threshold on its own.
class ZeroReviewBanner : public QWidget
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    ZeroReviewBanner(ZeroReviewQueue& queue, std::chrono::milliseconds threshold, int tickMs = 5000,
        Clock now = {}, QWidget* parent = nullptr);
    ~ZeroReviewBanner() override;

    QStringList lines() const { return m_lines; }
    void redraw();

private:
    QPointer<ZeroReviewQueue> m_queue;
    std::chrono::milliseconds m_threshold;
    Clock m_now;
    QTimer* m_ticker;
    QLabel* m_text;
    QStringList m_lines;
};

// The "Zero-Score Reviews" page: the review log of one competition, or of one
// controller run, newest first, with a refresh.
class ZeroReviewLogPanel : public QWidget
{
    Q_OBJECT

public:
    // A competition id, or the controller run's session id.
    using Filter = std::variant<qint64, QString>;

    ZeroReviewLogPanel(training::ZeroReviewLog* log, Filter filter, QWidget* parent = nullptr);

    bool isLoading() const;
    // The cards' lines as shown: lane, shot and player; tag; sensors and time.
    QList<QStringList> shownRows() const { return m_shown; }
    QString emptyText() const;
    QCoro::Task<> reload();

private:
    void showRows(const QList<Json>& rows);

    QPointer<training::ZeroReviewLog> m_log;
    Filter m_filter;
    int m_generation = 0;
    QStackedWidget* m_stack;
    QWidget* m_loading;
    QLabel* m_empty;
    QScrollArea* m_scroll;
    QVBoxLayout* m_list;
    QList<QStringList> m_shown;
};

} // namespace tarvex::range
