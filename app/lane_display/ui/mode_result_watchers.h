#pragma once

#include "lane_display/lane_mode_adapter.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <vector>

namespace tarvex::lane_display
{

// The screen's watch over the result of each solo mode kind: each published
// result is presented once, and its notifier cleared when the presentation closes.
class ModeResultWatchers
{
public:
    using AdapterSource = std::function<LaneModeAdapter*()>;
    using Presenter
        = std::function<QCoro::Task<>(QWidget* screen, LaneModeAdapter* adapter, int notifier, Json result)>;

    // The kinds in the order they are watched.
    static const QStringList& kinds();

    ModeResultWatchers(QWidget* screen, AdapterSource source, Presenter presenter);
    ~ModeResultWatchers();

    // Once at the start and on every change of the service.
    void refresh();
    void stop();

    LaneModeAdapter* attached(const QString& kind) const;
    bool busy(const QString& kind, int notifier = 0) const;

private:
    struct Watcher {
        QString kind;
        LaneModeAdapter* adapter = nullptr;
        // The adapter's life: the lane destroys an ended mode while results of it may still wait.
        std::weak_ptr<const void> life;
        QList<ModeResultNotifier*> notifiers;
        QList<int> listenerIds;
        QList<bool> busy;
    };
    void detach(Watcher& watcher);
    static bool holds(const Watcher& watcher, const LaneModeAdapter* adapter);
    void show(int watcherIndex, int notifier);
    QCoro::Task<> present(
        int watcherIndex, int notifier, LaneModeAdapter* adapter, std::weak_ptr<const void> life, Json result);

    QPointer<QWidget> m_screen;
    AdapterSource m_source;
    Presenter m_presenter;
    std::vector<Watcher> m_watchers;
    std::shared_ptr<bool> m_alive;
};

// One row of the Championship Sim standings.
struct ChampionshipStandingRow {
    QString name;
    QString affiliation;
    double score = 0.0;
    int innerTens = 0;
    QString label;
    QList<double> series;
    bool isPlayer = false;
    int rank = 0;
};

// "583.7-21x", or "583-21x" for integer scoring.
QString championshipShotLabel(double score, int innerTens, bool integerScoring);
// Sorted by score, then inner tens, both descending; equal rows share a rank and the next
// row takes its own position.
QList<ChampionshipStandingRow> rankChampionshipRows(QList<ChampionshipStandingRow> rows);

} // namespace tarvex::lane_display
