#pragma once

#include "target/ui/target_display.h"

#include <QPointF>
#include <QWidget>

#include <optional>

class QLabel;
class QSlider;

namespace tarvex::shell
{
class FrameTicker;
}

namespace tarvex::solo
{

class FullscreenShotCard;

// The fullscreen display mode: only the target, the clock, a zoom panel on the
// right edge and the last-shot card. A double tap on the target is reported
// (it leaves fullscreen for focus mode) besides the target's own zoom toggle.
class FullscreenPage : public QWidget
{
    Q_OBJECT

public:
    struct Card {
        QString title;
        QString score;
        QPointF position;
    };

    explicit FullscreenPage(shell::FrameTicker* ticker = nullptr, QWidget* parent = nullptr);

    void setInputs(target::TargetDisplay::Inputs target, const QString& clockText, double zoom,
        const std::optional<Card>& card);

    target::TargetDisplay* targetDisplay() const { return m_target; }
    FullscreenShotCard* shotCard() const { return m_card; }
    QString clockText() const;
    QSlider* zoomSlider() const { return m_slider; }
    // A double tap on the target, as a finger would make it.
    void doubleTapTarget();

Q_SIGNALS:
    void doubleTapped();
    void zoomPicked(double zoom);
    void cardDragMoved(QPointF delta);
    void cardDragEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void watchPages();

    target::TargetDisplay* m_target = nullptr;
    shell::FrameTicker* m_ticker;
    QLabel* m_clock;
    QWidget* m_zoomPanel;
    QLabel* m_zoomText;
    QSlider* m_slider;
    FullscreenShotCard* m_card;
    bool m_updating = false;
};

} // namespace tarvex::solo
