/*
 * Holds back each focus window for a fixed delay, then joins it with the ECG and EMG windows that
 * carry the same shotTs and passes the result to onReady. start() subscribes to the band's three
 * window values; ECG and EMG windows go into short lists, while a focus window starts a timer of
 * its own that ends in release(). The timers need a running event loop.
 */
#include "biometrics/recording/shot_window_queue.h"

#include "biometrics/band/velorin_band_service.h"

#include <QTimer>

namespace tarvex::biometrics
{

namespace
{

template <typename Window> void keepNewest(QList<Window>& list, const Window& window, int kept)
{
    list.append(window);
    while (list.size() > kept) {
        list.removeFirst();
    }
}

template <typename Window> std::optional<Window> ofShot(const QList<Window>& list, qint64 shotTs)
{
    // Newest first, so of two windows with the same shotTs the later one wins.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if (it->shotTs == shotTs) {
            return *it;
        }
    }
    return std::nullopt;
}

} // namespace

ShotWindowQueue::ShotWindowQueue(VelorinBandService& band, int delayMs, QObject* parent)
    : QObject(parent)
    , m_band(&band)
    , m_delayMs(delayMs)
{
}

ShotWindowQueue::~ShotWindowQueue()
{
    stop();
}

void ShotWindowQueue::start()
{
    if (m_started || !m_band) {
        return;
    }
    m_started = true;
    m_focusListener = m_band->lastFocusShotWindow.addListener(
        [this](const std::optional<FocusShotWindow>& window) { onFocusWindow(window); });
    m_ecgListener = m_band->lastEcgShotWindow.addListener([this](const std::optional<EcgShotWindow>& window) {
        if (window) {
            keepNewest(m_ecg, *window, kWindowsKept);
        }
    });
    m_emgListener = m_band->lastEmgShotWindow.addListener([this](const std::optional<EmgShotWindow>& window) {
        if (window) {
            keepNewest(m_emg, *window, kWindowsKept);
        }
    });
}

void ShotWindowQueue::stop()
{
    if (!m_started) {
        return;
    }
    m_started = false;
    // Timers already running are not cancelled; they carry the old number. After a stop() and
    // start() within the delay m_started is true again, but a timer holding 0 meets 1 and
    // release() drops it.
    ++m_generation;
    if (m_band) {
        m_band->lastFocusShotWindow.removeListener(m_focusListener);
        m_band->lastEcgShotWindow.removeListener(m_ecgListener);
        m_band->lastEmgShotWindow.removeListener(m_emgListener);
    }
    m_ecg.clear();
    m_emg.clear();
}

void ShotWindowQueue::onFocusWindow(const std::optional<FocusShotWindow>& window)
{
    if (!window) {
        return;
    }
    const int generation = m_generation;
    FocusShotWindow copy = *window;
    QTimer::singleShot(m_delayMs, this, [this, generation, copy] { release(generation, copy); });
}

void ShotWindowQueue::release(int generation, FocusShotWindow window)
{
    if (generation != m_generation || !m_started || !onReady) {
        return;
    }
    std::optional<EcgShotWindow> ecg = ofShot(m_ecg, window.shotTs);
    std::optional<EmgShotWindow> emg = ofShot(m_emg, window.shotTs);
    if (m_band) {
        const auto& lastEcg = m_band->lastEcgShotWindow.value();
        const auto& lastEmg = m_band->lastEmgShotWindow.value();
        // The band's latest window fills in when the list has none, for instance one published
        // before start() subscribed. It counts only with the same shotTs, as it may belong to
        // another shot by now.
        if (!ecg && lastEcg && lastEcg->shotTs == window.shotTs) {
            ecg = lastEcg;
        }
        if (!emg && lastEmg && lastEmg->shotTs == window.shotTs) {
            emg = lastEmg;
        }
    }
    onReady(biometricShotWindowJson(window, ecg, emg));
}

} // namespace tarvex::biometrics

#include "moc_shot_window_queue.cpp"
