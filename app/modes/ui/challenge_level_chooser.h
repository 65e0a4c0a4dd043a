#pragma once

#include "modes/challenges/challenge_ladder.h"
#include "shell/ui/icon_kit.h"
#include "training/event_type.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tarvex::modes
{

// What a stage chooser shows of a ladder, by stage position.
struct ChallengeChooserLadder {
    std::size_t currentStage = 0;
    int streak = 0;
    int wins = 0;
    int losses = 0;
    std::array<bool, 4> unlocked {};
    std::array<int, 4> best {};
};

template <typename Stage> ChallengeChooserLadder chooserLadderOf(const ChallengeProgress<Stage>& record)
{
    ChallengeChooserLadder shown { static_cast<std::size_t>(record.currentStage), record.currentStreak,
        record.totalWins, record.totalLosses, {}, record.bestStreakPerStage };
    for (std::size_t i = 0; i < 4; ++i) {
        shown.unlocked.at(i) = record.stageUnlockDates.at(i).has_value();
    }
    return shown;
}

// The lane's stage chooser frame of the Zirav Ov, DI Vedevu and VE Divodavodo challenges: the title
// bar, the loading, failed or loaded body with the summary card and one card per stage. Only an
// unlocked stage can be chosen; locked cards are dimmed and ignore taps.
class ChallengeLevelChooser : public QWidget
{
    Q_OBJECT

public:
    struct Look {
        QString title;
        QString keyPrefix;
        // The kit sign an open stage card leads with; a locked card shows the kit's lock.
        shell::KitIcon openSign = shell::KitIcon::play;
        QString failedText;
        // Zirav Ov's chooser frames its summary in the current stage's colour, names each chip
        // above its value and leaves its failure text at the start of the line.
        bool framedSummary = false;
        bool namesAboveValues = false;
        bool centredFailure = true;
    };

    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    void chooseAt(std::size_t stage);

Q_SIGNALS:
    void chosenAt(int stage);
    void backRequested();

protected:
    ChallengeLevelChooser(Look look, training::EventType event, QString displayName, QWidget* parent);
    ~ChallengeLevelChooser() override;

    virtual std::optional<ChallengeChooserLadder> ladder() const = 0;
    // The stage card's first line.
    virtual QString stageLine(std::size_t stage) const = 0;
    void finishLoading(bool ok);
    void rebuild();

    training::EventType m_event;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

private:
    Look m_look;
    QString m_displayName;
    bool m_loading = true;
    bool m_failed = false;
    QVBoxLayout* m_body = nullptr;
};

} // namespace tarvex::modes
