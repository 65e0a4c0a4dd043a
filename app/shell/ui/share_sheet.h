#pragma once

#include "shell/ui/app_dialog.h"

#include <QCoroTask>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace tarvex::shell
{

class ModalOverlay;

// How much of the window's height a sheet takes: when it opens, and the two bounds of a drag.
struct SheetShares {
    double open = 0.7;
    double min = 0.4;
    double max = 0.95;
};

// A bottom sheet that takes a share of its window's height rather than the height of its content:
// a drag handle on top, the content under it, on the dark page colour of the screen it opens from.
// A drag on the handle (or on any widget added as a drag area) sizes it between the bounds; let go
// at the lower bound, it closes with nothing chosen.
class ShareSheet : public QWidget
{
    Q_OBJECT

public:
    ShareSheet(QWidget* content, SheetShares shares, ModalOverlay* overlay);

    double heightShare() const { return m_share; }
    QWidget* handle() const { return m_handle; }
    // A heading, say: dragging it sizes the sheet as the handle does.
    void addDragArea(QWidget* area);
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int windowHeight() const;
    void applyShare();

    SheetShares m_shares;
    ModalOverlay* m_overlay;
    QWidget* m_handle;
    double m_share;
    std::optional<double> m_dragStartY;
    double m_dragStartShare;
};

// Opens the content that builder makes in a ShareSheet from the bottom of context's window, under
// the application's dark theme; a tap outside closes it. Completes with the value it was closed
// with, none when dismissed.
QCoro::Task<std::optional<QVariant>> showShareSheet(
    QWidget* context, ModalBuilder builder, SheetShares shares);

} // namespace tarvex::shell
