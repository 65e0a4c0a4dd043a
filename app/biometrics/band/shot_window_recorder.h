#pragma once

#include <QList>
#include <QtGlobal>

#include <deque>
#include <optional>

namespace tarvex::biometrics
{

// One completed window of a decimated signal around a shot.
struct RecordedWindow {
    qint64 shotTimeMs = 0;
    int breakIndex = 0;
    QList<double> values;

    bool operator==(const RecordedWindow&) const = default;
};

// Keeps the newest values of one decimated signal and cuts a window around
// each shot: `pre` values before it, `post` after. Every shot keeps its own
// open window, so shots fired in quick succession each get theirs; windows
// complete in shot order.
class ShotWindowRecorder
{
public:
    ShotWindowRecorder(int pre, int post, int capacity);

    void openRecorderWindow(qint64 shotTimeMs);
    // Appends a value; the windows it completed, oldest shot first.
    QList<RecordedWindow> recorderAdd(double value);
    // The last completed window, once; cleared by the call.
    std::optional<RecordedWindow> takeRecordedWindow();

    // History, open windows and the last completed window dropped.
    void reset();

    int historySize() const { return static_cast<int>(m_history.size()); }
    int openWindows() const { return static_cast<int>(m_open.size()); }

private:
    struct OpenWindow {
        RecordedWindow window;
        int remaining = 0;
    };

    int m_pre;
    int m_post;
    int m_capacity;
    std::deque<double> m_history;
    QList<OpenWindow> m_open;
    std::optional<RecordedWindow> m_last;
};

} // namespace tarvex::biometrics
