#pragma once

#include <QElapsedTimer>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <optional>

class QLabel;

namespace tarvex::solo
{

class CompactZoomControls;

// The thin bar that takes the header's place in focus mode: link dot and
// target name, the series on show, compact zoom and the time of day. A fast
// downward swipe on it brings the bars back.
class FocusStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 28;
    static constexpr double kSwipeVelocity = 200.0;

    struct Inputs {
        bool connected = false;
        std::optional<QString> targetName {};
        std::optional<QString> notice {};
        QString seriesLabel;
        double zoom = 1.0;
        bool autoZoom = false;
    };

    explicit FocusStrip(QWidget* parent = nullptr);

    void setInputs(const Inputs& inputs);
    QString targetText() const;
    QString seriesText() const;
    QString clockText() const;
    CompactZoomControls* zoomControls() const { return m_zoom; }

    // The end of a vertical drag, in logical pixels per second (positive downwards).
    void endVerticalDrag(double velocity);

Q_SIGNALS:
    void swipedDown();
    void autoZoomToggled();
    void zoomPicked(double zoom);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refreshClock();

    QWidget* m_dot;
    QLabel* m_name;
    QLabel* m_notice;
    QLabel* m_series;
    CompactZoomControls* m_zoom;
    QLabel* m_clock;
    QTimer m_clockTimer;
    QElapsedTimer m_pressClock;
    std::optional<QPointF> m_pressAt;
};

} // namespace tarvex::solo
