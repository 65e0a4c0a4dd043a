#pragma once

#include "modes/challenges/challenge_ladder.h"
#include "modes/challenges/ladder_service.h"
#include "modes/ui/challenge_level_chooser.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tarvex::storage
{
class DatabaseHelper;
}

namespace tarvex::modes
{

// The lane's stage chooser over one stage challenge's ladder. It reads the ladder through its own
// lane service, so that a failed read shows as such and never starts a run over a ladder it could
// not see. A guest (no player id, or no database) sees a fresh ladder that nothing stores.
template <typename Service, typename Stage> class TxLadderLevelChooser : public ChallengeLevelChooser
{
public:
    using Progress = ChallengeProgress<Stage>;

    const std::optional<Progress>& progress() const
    {
        return m_service ? m_service->progress() : m_guestProgress;
    }

protected:
    TxLadderLevelChooser(Look look, training::EventType event, QString displayName, QWidget* parent)
        : ChallengeLevelChooser(std::move(look), event, std::move(displayName), parent)
    {
    }

    // Called last by the subclass's constructor: the cards it draws need its stage lines.
    void loadLadder(storage::DatabaseHelper* database, const std::optional<QString>& playerId,
        Progress (*fresh)(training::EventType, const QString&))
    {
        if (database != nullptr && playerId) {
            m_service = std::make_unique<Service>(*database, ChallengeServiceKind::lane);
            connect(m_service.get(), &LadderService::progressChanged, this, &TxLadderLevelChooser::rebuild);
            auto load = [](TxLadderLevelChooser* self, std::shared_ptr<bool> alive, Service* service,
                            QString player, training::EventType loaded) -> QCoro::Task<> {
                const bool ok = co_await service->initialize(player, loaded);
                if (*alive) {
                    self->finishLoading(ok);
                }
            };
            load(this, m_alive, m_service.get(), *playerId, m_event);
            rebuild();
        } else {
            m_guestProgress = fresh(m_event, QString());
            finishLoading(true);
        }
    }

    std::optional<ChallengeChooserLadder> ladder() const override
    {
        const std::optional<Progress>& record = progress();
        if (!record) {
            return std::nullopt;
        }
        return chooserLadderOf(*record);
    }

private:
    std::unique_ptr<Service> m_service;
    std::optional<Progress> m_guestProgress;
};

} // namespace tarvex::modes
