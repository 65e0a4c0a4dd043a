#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace tarvex::lane_display
{

// Tells the shooter that the range officer reviews a shot, and afterwards
// for three seconds that a reshoot was granted.
class ReviewStatusOverlay : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        bool underReview = false;
        std::optional<int> shotNumber;
        // "reshoot" or "accept".
        std::optional<QString> decision;
    };

    ReviewStatusOverlay(
        std::function<void()> clearOutcome, QWidget* parent = nullptr, int reshootBannerMs = 3000);

    void setInputs(const Inputs& inputs);
    bool showsHold() const;
    bool showsReshootBanner() const;
    bool reshootTimerActive() const { return m_timer.isActive(); }
    QString holdShotText() const;
    QString bannerText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    std::function<void()> m_clearOutcome;
    Inputs m_inputs;
    bool m_first = true;
    QTimer m_timer;
    QWidget* m_hold;
    QLabel* m_holdShot;
    QWidget* m_banner;
    QLabel* m_bannerText;
};

// A test shot fired at the lane by the range controller, shown until its
// time runs out in 100 ms steps.
class TestShotOverlay : public QWidget
{
    Q_OBJECT

public:
    TestShotOverlay(double decimalScore, int timeToLiveMs, std::function<void()> onDone,
        QWidget* parent = nullptr, int tickMs = 100);

    int remainingMs() const { return m_remaining; }
    bool done() const { return m_done; }
    QString scoreText() const;
    QString countdownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    int m_timeToLive;
    int m_remaining;
    bool m_done = false;
    std::function<void()> m_onDone;
    QTimer m_timer;
    QLabel* m_score;
    QLabel* m_countdown;
};

} // namespace tarvex::lane_display
