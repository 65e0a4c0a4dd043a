#pragma once

#include <QString>

#include <optional>

namespace tarvex::players
{
struct Player;
}

namespace tarvex::shell
{

// The Academy tour's memory shared by the home, the Academy hub and the tour
// itself: the historical field whose figures the tour shows, and whether a
// player still gets the tour.
class AcademyTourService
{
public:
    // The one instance of the process, made on first use.
    static AcademyTourService& shared();

    // "APM", "APW", "ARM" or "ARW"; none outside the 10 m air events.
    std::optional<QString> eventGroupCode() const { return m_eventGroupCode; }
    void setTourEventGroup(const players::Player& player);
    static std::optional<QString> eventGroupCodeFor(const players::Player& player);

    // True unless the player asked not to see the tour again.
    bool shouldShowTour(const players::Player& player) const;

private:
    std::optional<QString> m_eventGroupCode;
};

} // namespace tarvex::shell
