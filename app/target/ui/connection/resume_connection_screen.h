#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;

namespace tarvex::target
{

// The labels of the resume offer from the stored lane display mode and lane.
struct ResumeLabels {
    QString kind;
    QString target;
};
// "Direct" / "Target connection" for the mode "direct"; otherwise
// "Networked" / "Lane <lane>", "Lane ?" without a lane.
ResumeLabels resumeLabelsFor(const QString& storedMode, const QString& storedLane);

// For three seconds a lane display offers to resume its last connection; a
// tap anywhere chooses differently instead. Closing it runs neither.
class ResumeConnectionScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCountdownMs = 3000;

    ResumeConnectionScreen(const QString& kindLabel, const QString& targetLabel, std::function<void()> resume,
        std::function<void()> change, int countdownMs = kCountdownMs, QWidget* parent = nullptr);
    ~ResumeConnectionScreen() override;

    QString lineText() const;
    bool isCounting() const { return m_timer.isActive(); }
    void startCountdown();

protected:
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_resume;
    std::function<void()> m_change;
    QTimer m_timer;
    QLabel* m_line;
    bool m_started = false;
};

} // namespace tarvex::target
