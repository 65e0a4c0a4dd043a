/*
 * Cuts windows out of a running signal. Opening one copies the newest history, then each added
 * value goes to the history and to every open window until that window has its full count. The
 * last completed window waits in a single slot that a newer one replaces.
 */
#include "biometrics/band/shot_window_recorder.h"

#include <algorithm>

namespace tarvex::biometrics
{

ShotWindowRecorder::ShotWindowRecorder(int pre, int post, int capacity)
    : m_pre(pre)
    , m_post(post)
    , m_capacity(capacity)
{
}

void ShotWindowRecorder::openRecorderWindow(qint64 shotTimeMs)
{
    OpenWindow open;
    open.window.shotTimeMs = shotTimeMs;
    // Early on, fewer than `pre` values exist: with pre 100 and 30 in the history, 30 are copied
    // and the break index is 30.
    const int taken = std::min(m_pre, static_cast<int>(m_history.size()));
    open.window.values.reserve(taken + m_post);
    for (auto it = m_history.end() - taken; it != m_history.end(); ++it) {
        open.window.values.append(*it);
    }
    open.window.breakIndex = taken;
    open.remaining = m_post;
    // With nothing to wait for, the window goes straight to the slot and no add call returns it.
    if (open.remaining <= 0) {
        m_last = open.window;
        return;
    }
    m_open.append(std::move(open));
}

QList<RecordedWindow> ShotWindowRecorder::recorderAdd(double value)
{
    m_history.push_back(value);
    while (static_cast<int>(m_history.size()) > m_capacity) {
        m_history.pop_front();
    }
    QList<RecordedWindow> completed;
    for (auto it = m_open.begin(); it != m_open.end();) {
        it->window.values.append(value);
        if (--it->remaining <= 0) {
            completed.append(std::move(it->window));
            it = m_open.erase(it);
        } else {
            ++it;
        }
    }
    if (!completed.isEmpty()) {
        m_last = completed.last();
    }
    return completed;
}

std::optional<RecordedWindow> ShotWindowRecorder::takeRecordedWindow()
{
    return std::exchange(m_last, std::nullopt);
}

void ShotWindowRecorder::reset()
{
    m_history.clear();
    m_open.clear();
    m_last.reset();
}

} // namespace tarvex::biometrics
