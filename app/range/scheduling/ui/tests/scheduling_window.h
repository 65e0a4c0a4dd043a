#pragma once

#include "range/competition_ui/competition_screens.h"
#include "range/dashboard/ui/competition_dashboard_pages.h"
#include "range/scheduling/tests/scheduling_fixture.h"
#include "range/scheduling/ui/day_planner_screen.h"
#include "shell/service_locator.h"
#include "shell/ui/icon_kit.h"
#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>

#include <functional>

#include "tests/support/event_loop.h"
#include "tests/support/test_registry.h"

namespace tarvex::range::contest::test
{

// A drawn sign as its pixels, to compare with the kit's.
inline QImage argb(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The kit's sign as the screens paint it, side pixels square, in ink.
inline QImage kitImage(shell::KitIcon sign, const QColor& ink, int side)
{
    return argb(shell::kitIcon(sign, ink, side).pixmap(side, side));
}

// A scheduling screen reached as the hub reaches it, through the competition screens' slot, over
// a stand-in hub page in a shown window.
struct SchedulingWindow {
    using Build = QWidget* (*)(const CompetitionScreens* screens, const competition::Competition&);

    // The pages the scheduling registration fills, as the application's start hands them over.
    CompetitionScreens screens;
    range::CompetitionDashboardPages pages;

    SchedulingWindow(SchedulingFixture& f, Build build)
    {
        tarvex::test::registry().registerInstance<competition::CompetitionRepository>(
            std::shared_ptr<competition::CompetitionRepository>(f.repo.get(), [](competition::CompetitionRepository*) {}));
        registerSchedulingScreens(tarvex::test::registry(), screens, pages);
        window.setCentralWidget(navigator);
        window.resize(900, 900);
        window.show();
        navigator->push(new QLabel(QStringLiteral("hub")));
        navigator->push(build(&screens, f.comp));
        screen = navigator->top();
    }

    ~SchedulingWindow()
    {
        tarvex::test::registry().reset();
    }

    template <typename T = QWidget> T* find(const QString& name)
    {
        // Replaced rows linger hidden until their deletion runs.
        T* found = nullptr;
        tarvex::test::waitUntil([&] {
            for (T* candidate : window.findChildren<T*>(name)) {
                if (candidate->isVisible()) {
                    found = candidate;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    template <typename T = QWidget> QList<T*> shown(const QString& name)
    {
        QCoreApplication::processEvents();
        QList<T*> all;
        for (T* candidate : window.findChildren<T*>(name)) {
            if (candidate->isVisible()) {
                all.append(candidate);
            }
        }
        return all;
    }

    bool click(const QString& name)
    {
        QAbstractButton* button = find<QAbstractButton>(name);
        if (!button) {
            return false;
        }
        button->click();
        return true;
    }

    QString snack()
    {
        auto* messenger = shell::SnackBarMessenger::of(screen);
        tarvex::test::waitUntil([messenger] { return messenger->isShowing(); });
        return messenger->currentText();
    }

    // Rebuilt rows are shown from the event loop.
    QStringList texts(const QString& name)
    {
        QStringList all;
        for (QLabel* label : shown<QLabel>(name)) {
            all.append(label->text());
        }
        return all;
    }

    QMainWindow window;
    shell::Navigator* navigator = new shell::Navigator;
    QWidget* screen = nullptr;
};

} // namespace tarvex::range::contest::test
