/*
 * Carries a mode's published result from its notifier to the presenter and clears it afterwards. A
 * refresh binds the watcher of the active mode's kind to the adapter and listens to its notifiers;
 * each signal goes through show, which marks the notifier busy and queues present for a later
 * event loop turn. As modes, the screen and this object can all go away between those steps, each
 * step checks again what it is about to touch.
 */
#include "lane_display/ui/mode_result_watchers.h"

#include "competition/finals/field_ranking.h"

#include <QTimer>

#include <algorithm>

namespace tarvex::lane_display
{

const QStringList& ModeResultWatchers::kinds()
{
    static const QStringList order { QStringLiteral("txTrainer"), QStringLiteral("txSpread"),
        QStringLiteral("catchMe"), QStringLiteral("shadowMatch"), QStringLiteral("shadowFinals"),
        QStringLiteral("championshipSim"), QStringLiteral("rankMe"), QStringLiteral("txFinals") };
    return order;
}

ModeResultWatchers::ModeResultWatchers(QWidget* screen, AdapterSource source, Presenter presenter)
    : m_screen(screen)
    , m_source(std::move(source))
    , m_presenter(std::move(presenter))
    , m_alive(std::make_shared<bool>(true))
{
    for (const QString& kind : kinds()) {
        // The list is filled only here, so the indexes captured by listeners and queued calls keep
        // naming the same watcher.
        m_watchers.push_back({ kind, nullptr, {}, {}, {}, {} });
    }
}

ModeResultWatchers::~ModeResultWatchers()
{
    stop();
    *m_alive = false;
}

void ModeResultWatchers::refresh()
{
    LaneModeAdapter* active = m_source ? m_source() : nullptr;
    for (int i = 0; i < static_cast<int>(m_watchers.size()); ++i) {
        Watcher& watcher = m_watchers[i];
        // Only the watcher of the active mode's kind gets the adapter; the others get null and let
        // go of whatever they held.
        LaneModeAdapter* mine = active != nullptr && active->soloModeKey() == watcher.kind ? active : nullptr;
        if (mine == nullptr ? watcher.adapter == nullptr : holds(watcher, mine)) {
            continue;
        }
        detach(watcher);
        watcher.adapter = mine;
        if (mine == nullptr) {
            continue;
        }
        watcher.life = mine->lifetime();
        watcher.notifiers = mine->resultNotifiers();
        for (int n = 0; n < watcher.notifiers.size(); ++n) {
            watcher.busy.append(false);
            // The member is the only lasting owner of the flag, so this weak copy expires with the
            // object and a late callback then touches nothing.
            const std::weak_ptr<bool> alive = m_alive;
            watcher.listenerIds.append(watcher.notifiers[n]->listen([this, alive, i, n] {
                if (!alive.expired()) {
                    show(i, n);
                }
            }));
        }
        // A result published before the listeners were added would raise no signal, so each
        // notifier is checked once, after its busy entry exists.
        for (int n = 0; n < watcher.notifiers.size(); ++n) {
            show(i, n);
        }
    }
}

void ModeResultWatchers::stop()
{
    for (Watcher& watcher : m_watchers) {
        detach(watcher);
    }
}

void ModeResultWatchers::detach(Watcher& watcher)
{
    // A destroyed or disposed adapter's notifiers are gone with it; only a live one is told.
    if (holds(watcher, watcher.adapter) && !watcher.adapter->isDisposed()) {
        for (int n = 0; n < watcher.notifiers.size(); ++n) {
            watcher.notifiers[n]->unlisten(watcher.listenerIds.value(n));
        }
    }
    watcher.adapter = nullptr;
    watcher.life.reset();
    watcher.notifiers.clear();
    watcher.listenerIds.clear();
    watcher.busy.clear();
}

bool ModeResultWatchers::holds(const Watcher& watcher, const LaneModeAdapter* adapter)
{
    // An address alone may name the next mode, made where the ended one was.
    const std::shared_ptr<const void> life = watcher.life.lock();
    // Two expired lives would both lock to null and compare equal, so the watcher's own must be
    // non-null first.
    return adapter != nullptr && watcher.adapter == adapter && life && life == adapter->lifetime().lock();
}

LaneModeAdapter* ModeResultWatchers::attached(const QString& kind) const
{
    for (const Watcher& watcher : m_watchers) {
        if (watcher.kind == kind) {
            return watcher.life.expired() ? nullptr : watcher.adapter;
        }
    }
    return nullptr;
}

bool ModeResultWatchers::busy(const QString& kind, int notifier) const
{
    for (const Watcher& watcher : m_watchers) {
        if (watcher.kind == kind) {
            return watcher.busy.value(notifier, false);
        }
    }
    return false;
}

void ModeResultWatchers::show(int watcherIndex, int notifier)
{
    Watcher& watcher = m_watchers[watcherIndex];
    // The life is tested before the notifier is dereferenced, as the notifiers go with their
    // adapter. A notifier that is already busy is skipped, so a repeated signal opens no second
    // presentation.
    if (notifier >= watcher.notifiers.size() || watcher.life.expired() || !watcher.notifiers[notifier]->value()
        || !m_screen || watcher.busy[notifier]) {
        return;
    }
    // Set before the call is queued, so signals arriving in between are turned away too.
    watcher.busy[notifier] = true;
    LaneModeAdapter* adapter = watcher.adapter;
    std::weak_ptr<const void> life = watcher.life;
    // Copied, so the presentation does not depend on the notifier keeping its value.
    const Json result = *watcher.notifiers[notifier]->value();
    const std::weak_ptr<bool> alive = m_alive;
    // The zero timer lets the notifier's callback return before the presenter runs.
    QTimer::singleShot(0, [this, alive, watcherIndex, notifier, adapter, life, result] {
        if (alive.expired()) {
            return;
        }
        present(watcherIndex, notifier, adapter, life, result);
    });
}

QCoro::Task<> ModeResultWatchers::present(
    int watcherIndex, int notifier, LaneModeAdapter* adapter, std::weak_ptr<const void> life, Json result)
{
    const std::weak_ptr<bool> alive = m_alive;
    // Detaching drops the adapter and empties the flags, so both are checked before the write.
    const auto clearBusy = [this, watcherIndex, notifier, adapter] {
        Watcher& watcher = m_watchers[watcherIndex];
        if (watcher.adapter == adapter && notifier < watcher.busy.size()) {
            watcher.busy[notifier] = false;
        }
    };
    // The mode may have ended, and gone, in the turn since its result was published.
    if (!m_screen || life.expired()) {
        clearBusy();
        co_return;
    }
    if (m_presenter) {
        QWidget* screen = m_screen.data();
        co_await m_presenter(screen, adapter, notifier, result);
    }
    // The presentation may outlast this object, so no member may be read after the await until
    // this test has passed.
    if (alive.expired()) {
        co_return;
    }
    Watcher& watcher = m_watchers[watcherIndex];
    if (holds(watcher, adapter) && !life.expired() && !adapter->isDisposed()
        && notifier < watcher.notifiers.size()) {
        // The busy flag is still set here, so a listener called by the clearing returns early from
        // show.
        watcher.notifiers[notifier]->clear();
    }
    clearBusy();
}

QString championshipShotLabel(double score, int innerTens, bool integerScoring)
{
    return finals::fieldTotalText(score, innerTens, integerScoring);
}

QList<ChampionshipStandingRow> rankChampionshipRows(QList<ChampionshipStandingRow> rows)
{
    // Works on the by-value copy, leaving the caller's list as it was. Rows of 580 with 20 inner
    // tens, 580 with 20 and 575 with 30 get ranks 1, 1 and 3.
    finals::rankField(
        rows, [](const ChampionshipStandingRow& row) { return row.score; },
        [](const ChampionshipStandingRow& row) { return row.innerTens; },
        [](ChampionshipStandingRow& row, int rank) { row.rank = rank; });
    return rows;
}

} // namespace tarvex::lane_display
