#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <optional>

namespace tarvex::shell
{

// A modal surface inside the window: a dimming barrier over everything (once,
// however many overlays are open over each other) and
// the content on top, either centred (dialog) or along the bottom edge
// (sheet). It finishes once, with the value it is closed with, or with none
// when dismissed (tap on the barrier, Escape, drag down on a sheet, or the
// window going away).
class ModalOverlay : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { dialog, bottomSheet };

    static constexpr int kBarrierAlpha = 138;

    ModalOverlay(QWidget* context, Kind kind);
    ~ModalOverlay() override;

    Kind kind() const { return m_kind; }
    // The frame that holds the content; themes go here.
    QWidget* surface() const { return m_surface; }
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    bool isBarrierDismissible() const { return m_barrierDismissible; }
    void setBarrierDismissible(bool dismissible) { m_barrierDismissible = dismissible; }
    bool isFinished() const { return m_finished; }

    // A sheet the user drags taller or shorter: its height is a share of the window, kept between
    // minimum and maximum and starting at start, whatever its content would ask. Dragged down past
    // its minimum it still follows the finger and closes as any sheet does.
    void setSheetHeightShares(double minimum, double start, double maximum);
    // The share of the window the sheet now takes; none for a sheet sized by its content.
    std::optional<double> sheetHeightShare() const;

    void open();
    // The one editable text field of a dialog's content that has only one; null otherwise.
    static QWidget* loneTextField(QWidget* content);
    void close(const QVariant& value);
    void dismiss();

    // co_await overlay->result(): the value it finished with (none when it was
    // dismissed or destroyed). The waiting coroutine goes on from the event
    // loop, never inside the close call or the overlay's destruction.
    QCoro::Task<std::optional<QVariant>> result();

Q_SIGNALS:
    void finished(std::optional<QVariant> value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish(std::optional<QVariant> value);
    void place();
    // Another overlay lower in the window already dims it.
    bool dimmedBelow() const;

    Kind m_kind;
    QPointer<QWidget> m_host;
    QWidget* m_surface;
    QWidget* m_content = nullptr;
    bool m_barrierDismissible = true;
    bool m_finished = false;
    std::optional<QVariant> m_result;
    bool m_pressOnBarrier = false;
    std::optional<double> m_dragStartY;
    double m_dragOffset = 0.0;
    struct HeightShares {
        double minimum;
        double maximum;
        double now;
        double atPress;
    };
    std::optional<HeightShares> m_shares;
};

} // namespace tarvex::shell
