#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>

namespace tarvex::target
{

// A floating panel over the window: the content sits at a given place, and a
// press anywhere outside it closes it. Nothing is dimmed.
class AnchoredPanel : public QWidget
{
    Q_OBJECT

public:
    // Lives on the window of context; it deletes itself once closed.
    AnchoredPanel(QWidget* context, QWidget* content);
    ~AnchoredPanel() override;

    QWidget* content() const { return m_content; }
    // The content's place, in the window's coordinates.
    void placeContent(const QRect& geometry);
    void open();
    void close();
    bool isClosed() const { return m_closed; }

    // Completes when the panel has closed.
    QCoro::Task<> closedTask();

Q_SIGNALS:
    void closed();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> m_content;
    bool m_closed = false;
};

// Opens the popover over the anchor's window with its left edge at the anchor's:
// raise units plus one spacing unit above the anchor, or one spacing unit under
// it when that would not leave it below the window's top edge. wire connects the popover's own close request
// to the panel. Completes when the popover has closed; nothing when the anchor is not laid out.
QCoro::Task<> showAnchoredPopover(QWidget* anchor, QWidget* popover, int width,
    std::function<void(AnchoredPanel&)> wire = {}, int raise = 200);

} // namespace tarvex::target
