#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace tarvex::shell
{
class AnimatedValue;
class FrameTicker;
} // namespace tarvex::shell

namespace tarvex::solo
{

// The overlay at the end of a match: trophy, "MATCH COMPLETE!", the shooter,
// the final score and the certificate button, whose label counts 15 down to 0
// once a second. The count only paints the label; opening the certificate by
// itself is the completion flow's timer.
class MatchCompleteCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCountdownStart = 15;

    // ticker: drives the fade-in and the label count; null for the wall clock.
    MatchCompleteCard(const std::optional<QString>& playerName, const QString& scoreText,
        shell::FrameTicker* ticker = nullptr, QWidget* parent = nullptr);

    QString buttonLabel() const;
    QString scoreText() const;
    QString shooterName() const;
    double fade() const;

Q_SIGNALS:
    void certificateRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step(int value);

    QPointer<shell::FrameTicker> m_ticker;
    shell::AnimatedValue* m_fade;
    QLabel* m_shooter;
    QLabel* m_score;
    QPushButton* m_button;
};

} // namespace tarvex::solo
