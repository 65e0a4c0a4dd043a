#pragma once

#include "biometrics/ui/panels/panel_icons.h"

#include <QPixmap>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPainter;
class QToolButton;
class QVBoxLayout;

namespace tarvex::biometrics
{

// The shared limits of the floating headband panels for a host of the given size.
struct FloatingPanelLimits {
    QSizeF minimum;
    QSizeF maximum;

    static FloatingPanelLimits forScreen(QSizeF screen);
    QSizeF clamp(QSizeF size) const;
};

// A panel floating over its host: dragged by its header, resized from its grip,
// folded to a 200 x 48 bar, dimmed in three steps, always kept inside the host.
class FloatingPanelFrame : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeaderHeight = 40;
    static constexpr int kGripHeight = 20;
    static constexpr QSize kCollapsedSize { 200, 48 };

    FloatingPanelFrame(PanelIcon icon, const QString& title, QPointF position, QSizeF size, QWidget* host);
    ~FloatingPanelFrame() override;

    QPointF position() const { return m_position; }
    QSizeF panelSize() const { return m_size; }
    QSizeF screenSize() const { return m_screen; }
    bool collapsed() const { return m_collapsed; }
    bool resizing() const { return m_resizing; }
    int opacityIndex() const { return m_opacityIndex; }
    QString opacityLabel() const;
    double opacityValue() const;
    FloatingPanelLimits limits() const { return FloatingPanelLimits::forScreen(m_screen); }

    void setPosition(QPointF position);
    // Clamped into the limits of the current host.
    void setPanelSize(QSizeF size);
    void setCollapsed(bool collapsed);
    void cycleOpacity();
    void setAlertOutline(bool on);
    bool alertOutline() const { return m_alert; }
    // The figure on the right of the folded bar.
    void setCollapsedText(const QString& text);

signals:
    void closeRequested();
    void headerDragFinished();
    void resizeStarted();
    void resizeFinished();
    void collapsedChanged(bool collapsed);
    void shownChanged(bool shown);

protected:
    // The content column between header and grip; a subclass fills it.
    QVBoxLayout* contentLayout() const { return m_contentLayout; }
    // Buttons a subclass adds before the frame's own opacity, minimise and close.
    void addHeaderButton(QToolButton* button);
    QToolButton* opacityButton() const { return m_opacityButton; }
    // Called after every change of screen size.
    virtual void screenChanged() { }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Gesture { none, drag, resize, collapsedPress };
    // What the frame's own drawing depends on.
    struct BackgroundKey {
        QSize size;
        qreal ratio = 0;
        int opacity = -1;
        bool alert = false;
        bool collapsed = false;
        bool resizing = false;
        bool operator==(const BackgroundKey&) const = default;
    };

    void paintBackground(QPainter& painter) const;

    void takeScreenSize();
    void place();
    void updateOpacityTooltip();

    QWidget* m_host;
    QPointF m_position;
    QSizeF m_size;
    QSizeF m_screen { 500, 900 };
    bool m_collapsed = false;
    bool m_resizing = false;
    bool m_alert = false;
    int m_opacityIndex = 1;
    Gesture m_gesture = Gesture::none;
    QPointF m_lastPoint;
    QPointF m_pressPoint;
    bool m_moved = false;

    QWidget* m_expanded = nullptr;
    QWidget* m_bar = nullptr;
    QHBoxLayout* m_headerLayout = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QLabel* m_collapsedText = nullptr;
    QToolButton* m_opacityButton = nullptr;
    QToolButton* m_minimiseButton = nullptr;
    int m_extraButtons = 0;
    QPixmap m_background;
    BackgroundKey m_backgroundKey;
};

} // namespace tarvex::biometrics
