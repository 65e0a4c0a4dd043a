#pragma once

#include "shell/ui/app_dialog.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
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

// The share of its window's height that a bottom sheet takes, rather than the height of its
// content. A drag on any of its drag areas (a handle, a heading) sizes it between the bounds; let
// go at the lower bound, the overlay closes with nothing chosen. The sheet answers its size hint
// with height(), which follows the window.
class SheetHeightShare : public QObject
{
    Q_OBJECT

public:
    SheetHeightShare(QWidget* sheet, SheetShares shares, ModalOverlay* overlay);

    double share() const { return m_share; }
    const SheetShares& shares() const { return m_shares; }
    // The sheet's height at the current share of the window.
    int height() const;
    void addDragArea(QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int windowHeight() const;
    void apply();

    QWidget* m_sheet;
    SheetShares m_shares;
    QPointer<ModalOverlay> m_overlay;
    double m_share;
    std::optional<double> m_dragStartY;
    double m_dragStartShare;
};

// A bottom sheet of a share of the window: a drag handle on top and the content under it, on the
// dark page colour of the screen it opens from.
class ShareSheet : public QWidget
{
    Q_OBJECT

public:
    ShareSheet(QWidget* content, SheetShares shares, ModalOverlay* overlay);

    double heightShare() const { return m_height->share(); }
    QWidget* handle() const { return m_handle; }
    QSize sizeHint() const override;

private:
    QWidget* m_handle;
    SheetHeightShare* m_height;
};

// Opens the content that builder makes in a ShareSheet from the bottom of context's window, under
// the application's dark theme; a tap outside closes it. Completes with the value it was closed
// with, none when dismissed.
QCoro::Task<std::optional<QVariant>> showShareSheet(
    QWidget* context, ModalBuilder builder, SheetShares shares);

} // namespace tarvex::shell
