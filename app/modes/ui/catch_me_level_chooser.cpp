#include "modes/ui/catch_me_level_chooser.h"

#include "lane_display/ui/lane_page_frame.h"
#include "modes/challenges/catch_me/catch_me_service.h"
#include "modes/ui/catch_me_lane_colours.h"
#include "training/stored_names.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarvex::modes
{

namespace
{

const QColor& kChooserGrey = kCatchMeLaneGrey;
const QColor& kChooserRed = kCatchMeLaneRed;

QLabel* chooserLabel(const QString& text, const QColor& colour, bool bold, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; %2").arg(colour.name(), bold ? "font-weight: bold;" : ""));
    return label;
}

// A stage card reacts to a tap only while its stage is unlocked.
class ChooserStageCard : public QFrame
{
public:
    ChooserStageCard(bool unlocked, std::function<void()> onTap, QWidget* parent)
        : QFrame(parent)
        , m_unlocked(unlocked)
        , m_onTap(std::move(onTap))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_unlocked && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_onTap();
        }
    }

private:
    bool m_unlocked;
    std::function<void()> m_onTap;
};

} // namespace

CatchMeLevelChooser::CatchMeLevelChooser(storage::DatabaseHelper* database, std::optional<QString> playerId,
    training::EventType event, QString displayName, QWidget* parent)
    : QWidget(parent)
    , m_playerId(std::move(playerId))
    , m_event(event)
    , m_displayName(std::move(displayName))
{
    setObjectName(QStringLiteral("catchMeLevelChooser"));
    QVBoxLayout* column = lane_display::lanePageColumn(this, QColor(0x0D, 0x11, 0x17));
    column->addLayout(lane_display::lanePageTitleBar(this, QStringLiteral("Zirav Ov If You Can"),
        QStringLiteral("solo_catch_me_title"), QStringLiteral("solo_catch_me_back"),
        [this] { Q_EMIT backRequested(); }));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    m_body = new QVBoxLayout(content);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    if (database != nullptr && m_playerId) {
        m_service = std::make_unique<CatchMeService>(*database, CatchMeServiceKind::lane);
        connect(m_service.get(), &CatchMeService::progressChanged, this, &CatchMeLevelChooser::rebuild);
        load();
    } else {
        m_guestProgress = newCatchMeProgress(m_event, QString());
        m_loading = false;
    }
    rebuild();
}

CatchMeLevelChooser::~CatchMeLevelChooser()
{
    *m_alive = false;
    if (m_service) {
        m_service->dispose();
    }
}

const std::optional<CatchMeProgress>& CatchMeLevelChooser::progress() const
{
    return m_service ? m_service->progress() : m_guestProgress;
}

void CatchMeLevelChooser::load()
{
    auto run = [](CatchMeLevelChooser* self, std::shared_ptr<bool> alive, CatchMeService* service, QString player,
                   training::EventType event) -> QCoro::Task<> {
        const bool ok = co_await service->initializeForPlayer(player, event);
        if (!*alive) {
            co_return;
        }
        self->m_loading = false;
        self->m_failed = !ok;
        self->rebuild();
    };
    run(this, m_alive, m_service.get(), *m_playerId, m_event);
}

void CatchMeLevelChooser::choose(CatchMeStage stage)
{
    const std::optional<CatchMeProgress>& record = progress();
    if (m_loading || m_failed || !record || !record->isStageUnlocked(stage)) {
        return;
    }
    Q_EMIT chosen(stage);
}

void CatchMeLevelChooser::rebuild()
{
    lane_display::dropLayoutContent(m_body);
    QWidget* content = m_body->parentWidget();
    if (m_loading) {
        auto* spinner = new QProgressBar(content);
        spinner->setObjectName(QStringLiteral("solo_catch_me_loading"));
        spinner->setRange(0, 0);
        m_body->addWidget(spinner);
        m_body->addStretch(1);
        return;
    }
    if (m_failed) {
        QLabel* failed = chooserLabel(QStringLiteral("Could not load your Zirav Ov progress."), kChooserRed, false, content);
        failed->setObjectName(QStringLiteral("solo_catch_me_load_failed"));
        m_body->addWidget(failed);
        m_body->addStretch(1);
        return;
    }
    const std::optional<CatchMeProgress>& record = progress();
    if (!record) {
        m_body->addStretch(1);
        return;
    }
    auto* summary = new QFrame(content);
    summary->setObjectName(QStringLiteral("solo_catch_me_setup_summary"));
    summary->setStyleSheet(QStringLiteral("QFrame#solo_catch_me_setup_summary { border: 2px solid %1; border-radius: 8px; }")
                               .arg(catchMeLaneStageColour(record->currentStage).name()));
    auto* summaryColumn = new QVBoxLayout(summary);
    summaryColumn->addWidget(chooserLabel(m_displayName, Qt::white, true, summary));
    summaryColumn->addWidget(chooserLabel(training::eventFullName(m_event), kChooserGrey, false, summary));
    auto* chips = new QHBoxLayout;
    const auto chip = [&](const QString& name, const QString& value, const QColor& colour) {
        auto* box = new QVBoxLayout;
        box->addWidget(chooserLabel(name, kChooserGrey, false, summary));
        QLabel* shown = chooserLabel(value, colour, true, summary);
        shown->setObjectName(QStringLiteral("solo_catch_me_chip_") + name.toLower());
        box->addWidget(shown);
        chips->addLayout(box);
    };
    chip(QStringLiteral("Stage"), stageDisplayName(record->currentStage), catchMeLaneStageColour(record->currentStage));
    chip(QStringLiteral("Streak"),
        QStringLiteral("%1/%2").arg(record->currentStreak).arg(requiredStreakFor(record->currentStage)),
        QColor(0xFF, 0x6B, 0x35));
    chip(QStringLiteral("Wins"), QString::number(record->totalWins), QColor(0x3F, 0xB9, 0x50));
    chip(QStringLiteral("Losses"), QString::number(record->totalLosses), kChooserRed);
    summaryColumn->addLayout(chips);
    m_body->addWidget(summary);
    m_body->addWidget(chooserLabel(QStringLiteral("CHOOSE YOUR LEVEL"), kChooserGrey, false, content));
    for (const CatchMeStage stage :
        { CatchMeStage::beginner, CatchMeStage::amateur, CatchMeStage::pro, CatchMeStage::champion }) {
        const bool unlocked = record->isStageUnlocked(stage);
        const QColor colour = unlocked ? catchMeLaneStageColour(stage) : kChooserGrey;
        auto* card = new ChooserStageCard(unlocked, [this, stage] { choose(stage); }, content);
        card->setObjectName(QStringLiteral("solo_catch_me_stage_") + training::valueName(stage));
        card->setProperty("unlocked", unlocked);
        auto* row = new QHBoxLayout(card);
        row->addWidget(chooserLabel(unlocked ? QStringLiteral("🏃") : QStringLiteral("🔒"), colour, false, card));
        auto* lines = new QVBoxLayout;
        lines->addWidget(chooserLabel(stageDisplayName(stage).toUpper(), colour, true, card));
        const bool short_ = stage == CatchMeStage::pro || stage == CatchMeStage::champion;
        lines->addWidget(chooserLabel(QStringLiteral("Catch a target of ~%1±5 with %2-%3 ghost shots against you")
                                          .arg(QString::number(catchMeBaseTarget(m_event, stage), 'f', 0))
                                          .arg(short_ ? 3 : 7)
                                          .arg(short_ ? 7 : 12),
            kChooserGrey, false, card));
        lines->addWidget(chooserLabel(QStringLiteral("%1 consecutive %2 · best %3")
                                          .arg(requiredStreakFor(stage))
                                          .arg(stage == CatchMeStage::beginner ? "win" : "wins")
                                          .arg(record->bestStreakFor(stage)),
            kChooserGrey, false, card));
        row->addLayout(lines, 1);
        row->addWidget(chooserLabel(unlocked ? QStringLiteral("›") : QStringLiteral("LOCKED"), colour, true, card));
        if (!unlocked) {
            auto* dim = new QGraphicsOpacityEffect(card);
            dim->setOpacity(0.45);
            card->setGraphicsEffect(dim);
        }
        m_body->addWidget(card);
    }
    m_body->addStretch(1);
}

} // namespace tarvex::modes

#include "moc_catch_me_level_chooser.cpp"
