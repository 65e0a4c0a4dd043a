#pragma once

#include <QScrollArea>

namespace tarvex::shell
{

// One row that scrolls sideways when it is wider than its room: frameless, see-through, no
// vertical bar. The horizontal bar shows only while the row does not fit, and the area is then
// taller by the bar's height, so the bar never covers the row's lower edge; a row that fits
// shows no bar at all. (A plain area left its bar up after the row came to fit, over the chips'
// and tiles' bottom lines.)
class SideScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit SideScrollArea(QWidget* parent = nullptr);

    // Takes the row; its own size changes refit the area.
    void setRow(QWidget* row);
    // Whether the row is wider than the room, the bar then shown.
    bool scrolls() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    bool m_fitting = false;
};

} // namespace tarvex::shell
