#include "modes/ui/catch_me_overlay_host.h"

#include "lane_display/display_state_service.h"
#include "lane_display/ui/mode_overlay_mount.h"
#include "modes/challenges/catch_me/solo_catch_me.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvex::modes
{

CatchMeOverlayHost::CatchMeOverlayHost(
    lane_display::DisplayStateService& service, SoloCatchMe& run, QWidget* parent)
    : QWidget(parent)
    , m_run(run)
{
    setObjectName(QStringLiteral("solo_catch_me_overlay"));
    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("solo_catch_me_overlay_card"));
    card->setStyleSheet(QStringLiteral(
        "QFrame#solo_catch_me_overlay_card { background: rgba(13, 17, 23, 230); border: 2px solid #3FB950; "
        "border-radius: 12px; }"));
    auto* column = new QVBoxLayout(card);
    m_title = new QLabel(card);
    m_title->setObjectName(QStringLiteral("solo_catch_me_overlay_title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: #F0F6FC; font-size: 22px; font-weight: bold;"));
    m_detail = new QLabel(card);
    m_detail->setObjectName(QStringLiteral("solo_catch_me_overlay_detail"));
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setWordWrap(true);
    m_detail->setStyleSheet(QStringLiteral("color: #8B949E; font-size: 15px;"));
    m_start = new QPushButton(QStringLiteral("START"), card);
    m_start->setObjectName(QStringLiteral("solo_catch_me_start"));
    m_start->setStyleSheet(QStringLiteral("background: #3FB950; color: white; font-weight: bold; font-size: 18px;"));
    column->addWidget(m_title);
    column->addWidget(m_detail);
    column->addWidget(m_start);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    connect(m_start, &QPushButton::clicked, this, [this] { m_run.beginShooting(); });
    connect(&service, &lane_display::DisplayStateService::changed, this, &CatchMeOverlayHost::refresh);
    connect(&service, &lane_display::DisplayStateService::stateChanged, this, &CatchMeOverlayHost::refresh);
    refresh();
}

void CatchMeOverlayHost::refresh()
{
    if (m_run.isDisposed()) {
        hide();
        return;
    }
    const SoloCatchMePlayback& playback = m_run.playback();
    switch (playback.state) {
    case SoloCatchMePlaybackState::playing:
        m_title->setText(QStringLiteral("Setting up your challenge"));
        m_detail->setText(QStringLiteral("Ghost shot %1 of %2 · Do not fire.").arg(playback.played).arg(playback.total));
        m_start->hide();
        show();
        raise();
        return;
    case SoloCatchMePlaybackState::challengeSet: {
        const std::optional<CatchMeSession>& run = m_run.service().activeSession();
        m_title->setText(QStringLiteral("Challenge Set"));
        m_detail->setText(run ? QStringLiteral("Target %1 · fire %2 shots to catch up.")
                                    .arg(run->formatScore(run->targetScore))
                                    .arg(CatchMeSession::kShotsPerRun - run->virtualShotCount)
                              : QString());
        m_start->show();
        show();
        raise();
        return;
    }
    case SoloCatchMePlaybackState::waiting:
    case SoloCatchMePlaybackState::shooting:
        hide();
        return;
    }
}

void installCatchMeLaneOverlay()
{
    lane_display::setModeOverlayFactory(QStringLiteral("catchMe"),
        [](lane_display::DisplayStateService& service, lane_display::LaneModeAdapter& adapter,
            QWidget* parent) -> QWidget* {
            auto* run = dynamic_cast<SoloCatchMe*>(&adapter);
            return run != nullptr ? new CatchMeOverlayHost(service, *run, parent) : nullptr;
        });
}

void uninstallCatchMeLaneOverlay()
{
    lane_display::setModeOverlayFactory(QStringLiteral("catchMe"), {});
}

} // namespace tarvex::modes
