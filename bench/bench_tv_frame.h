#pragma once

#include "shell/ui/dark_theme.h"

#include <QApplication>
#include <QSize>
#include <QWidget>

#include <utility>

namespace tarvex::tv
{

// The TV's frame, at which the views and their bare references are measured.
inline const QSize kTvFrame(1920, 1080);

// The views are measured under the application's own style sheet, as a TV shows them.
inline void benchAppSheet()
{
    static const bool applied = [] {
        qApp->setStyleSheet(shell::darkStyleSheet());
        return true;
    }();
    (void)applied;
}

// A shown window of the frame's size, resized before its view is made, as on a TV.
struct BenchTvFrameWindow {
    BenchTvFrameWindow()
    {
        benchAppSheet();
        window.resize(kTvFrame);
    }
    QWidget window;
};

// A view filling the frame in its shown window; the view's own arguments are passed through.
template <class View> struct BenchTvWindow : BenchTvFrameWindow {
    template <class... Args> explicit BenchTvWindow(Args&&... args)
        : view(std::forward<Args>(args)..., &window)
    {
        view.resize(kTvFrame);
        window.show();
    }
    View view;
};

} // namespace tarvex::tv
