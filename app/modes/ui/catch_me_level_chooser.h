#pragma once

#include "modes/catch_me_rules.h"
#include "modes/challenges/catch_me/catch_me_progress.h"
#include "training/event_type.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

class CatchMeService;

// The lane's Zirav Ov stage chooser: the player's ladder on the event and one card per stage; only
// an unlocked stage can be chosen. It reads the ladder through its own lane service, so that a
// failed read shows as such and never starts a run over a ladder it could not see. A guest (no
// player id, or no database) sees a fresh ladder that nothing stores.
class CatchMeLevelChooser : public QWidget
{
    Q_OBJECT

public:
    CatchMeLevelChooser(storage::DatabaseHelper* database, std::optional<QString> playerId,
        training::EventType event, QString displayName, QWidget* parent = nullptr);
    ~CatchMeLevelChooser() override;

    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    const std::optional<CatchMeProgress>& progress() const;
    void choose(CatchMeStage stage);

Q_SIGNALS:
    void chosen(modes::CatchMeStage stage);
    void backRequested();

private:
    void load();
    void rebuild();

    std::unique_ptr<CatchMeService> m_service;
    std::optional<CatchMeProgress> m_guestProgress;
    std::optional<QString> m_playerId;
    training::EventType m_event;
    QString m_displayName;
    bool m_loading = true;
    bool m_failed = false;
    QVBoxLayout* m_body = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tarvex::modes
