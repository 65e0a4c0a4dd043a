#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace tarvex::shell
{

class AnimationClock;
class FrameTicker;
class RealTimeTicker;

// An indeterminate progress indicator: an open arc that turns once a second
// while it is on screen, and holds no frames while it is not. The turn keeps
// the time of its ticker: shown again, or moved to a row built anew, it goes on
// where it stood instead of jumping back to the top.
class ProgressSpinner : public QWidget
{
    Q_OBJECT

public:
    struct Look {
        int size = 18;
        QColor colour = Qt::white;
        double stroke = 2.0;
        // Length of the drawn arc.
        int spanDegrees = 270;
        // Room left round the ring inside the square.
        double inset = 1.0;
    };

    static constexpr qint64 kTurnMs = 1000;

    // ticker: drives the turn; null for the spinner's own wall clock.
    explicit ProgressSpinner(Look look, FrameTicker* ticker = nullptr, QWidget* parent = nullptr);

    const Look& look() const { return m_look; }
    // Where the turn stands, 0 to 1.
    double turn() const;
    bool isSpinning() const;

    // One frame of the look at the given turn, for a view that shows the
    // indicator as a picture (a button's icon).
    static void paint(QPainter& painter, const QRectF& square, const Look& look, double turn);
    static QPixmap picture(const Look& look, double turn, double devicePixelRatio = 1.0);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
    RealTimeTicker* m_ownTicker = nullptr;
    FrameTicker* m_ticker;
    AnimationClock* m_clock;
};

} // namespace tarvex::shell
