#pragma once

#include "shell/ui/navigator.h"
#include "shell/ui/snack_bar_messenger.h"
#include "training/shot.h"

#include <QSize>
#include <QTest>
#include <QWidget>

#include <memory>

#include "competition/finals/tests/finals_session_rig.h"

namespace tarvex::range::finals_ui::test
{

// A real session over a real database and a shown window whose navigator the screens go on.
struct FinalsScreenRig {
    // finalists: the stored final in setup with that many entries; none stored for 0.
    explicit FinalsScreenRig(QSize size, int finalists = 8, bool withNavigator = true)
    {
        if (finalists > 0) {
            fx->final(finals::FinalsStatus::setup, finalists);
        }
        rig = std::make_unique<finals::test::SessionRig>(*fx, clock, range);
        window->resize(size);
        if (withNavigator) {
            nav = new shell::Navigator(window.get());
            nav->resize(size);
        }
        window->show();
    }

    ~FinalsScreenRig()
    {
        window.reset();
        rig.reset();
        fx.reset();
    }

    QString snackText() const
    {
        auto* messenger = shell::SnackBarMessenger::of(window.get());
        return messenger && messenger->isShowing() ? messenger->currentText() : QString();
    }

    // Series 1 shot by everyone but, when short, lane 5 with four shots.
    void shootSeriesOne(bool laneFiveShort)
    {
        QCOMPARE(rig->start(), QString());
        rig->service->sendFinalsCommand(finals::FinalsCommand::beginShooting);
        for (int i = 0; i < 5; ++i) {
            for (int lane = 1; lane <= 8; ++lane) {
                if (!laneFiveShort || lane != 5 || i < 4) {
                    rig->shot(lane, 9.5 + lane / 10.0);
                }
            }
        }
    }

    std::unique_ptr<finals::test::FinalsFixture> fx = std::make_unique<finals::test::FinalsFixture>();
    std::shared_ptr<finals::test::ManualFinalsClock> clock = std::make_shared<finals::test::ManualFinalsClock>();
    finals::test::RangeRecord range;
    std::unique_ptr<finals::test::SessionRig> rig;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    shell::Navigator* nav = nullptr;
};

// A sighting shot as the range scored it.
inline training::Shot sighterShot(double score, double x, double y)
{
    training::Shot shot;
    shot.decimalScore = score;
    shot.score = int(score);
    shot.x = x;
    shot.y = y;
    shot.type = training::ShotType::sighting;
    return shot;
}

} // namespace tarvex::range::finals_ui::test
