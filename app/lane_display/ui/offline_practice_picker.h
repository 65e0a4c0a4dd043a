#pragma once

#include "shell/ui/icon_kit.h"

#include "lane_display/lane_practice.h"
#include "players/player.h"
#include "players/tablet_player.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tarvex::storage
{
class DatabaseHelper;
} // namespace tarvex::storage

namespace tarvex::players
{
class PlayerRepository;
class TabletPlayerStore;
} // namespace tarvex::players

namespace tarvex::shell
{
class AttemptGuard;
class Navigator;
class ServiceLocator;
} // namespace tarvex::shell

namespace tarvex::lane_display
{

// Where the practice pickers find their shooters. A missing player repository leaves the athletes
// out; a null guard is the process-wide one.
struct PracticeProfileSources {
    std::shared_ptr<players::TabletPlayerStore> store;
    std::shared_ptr<players::PlayerRepository> players;
    std::shared_ptr<storage::DatabaseHelper> database;
    shell::AttemptGuard* guard = nullptr;

    // What the service registry holds.
    static PracticeProfileSources fromRegistry(shell::ServiceLocator& locator);
    // A tablet of its own: its stored shooters only.
    static PracticeProfileSources standalone();
};

// A heading of the profile list: title and a grey line under it.
class ProfileSectionHeader : public QWidget
{
    Q_OBJECT

public:
    ProfileSectionHeader(const QString& title, const QString& subtitle, QWidget* parent = nullptr);
};

// One shooter row: mark, name, "M · AR 10m", chevron. A tap runs onTap; a press held for
// kLongPressMs runs onLongPress when there is one (else it is ignored).
class ProfileListTile : public QWidget
{
    Q_OBJECT

public:
    static constexpr qint64 kLongPressMs = 500;

    // mark is the kit's sign at the row's start: the tablet's fonts draw picture characters in
    // colour or as empty boxes.
    ProfileListTile(shell::KitIcon mark, const QString& name, const QString& subtitle,
        std::function<void()> onTap, std::function<void()> onLongPress = {}, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    QString subtitle() const { return m_subtitle; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QString m_subtitle;
    std::function<void()> m_onTap;
    std::function<void()> m_onLongPress;
    std::optional<quint64> m_pressedAt;
};

// The tablet's list of shooters for a practice: the registered athletes (behind their PIN), the
// guest, the local profiles (newest first; a long press removes one) and "Add a local profile".
class OfflinePracticePicker : public QWidget
{
    Q_OBJECT

public:
    OfflinePracticePicker(PracticeProfileSources sources, std::function<void(PracticeShooter)> onPicked,
        QWidget* parent = nullptr);

    bool loading() const { return m_loading; }
    const QList<players::Player>& athletes() const { return m_athletes; }
    const QList<players::TabletPlayer>& localProfiles() const { return m_profiles; }

    QCoro::Task<> load();
    QCoro::Task<> pickAthlete(players::Player athlete);
    QCoro::Task<> removeProfile(players::TabletPlayer profile);
    QCoro::Task<> addProfile();

Q_SIGNALS:
    void loaded();

private:
    void rebuild();
    void pick(PracticeShooter shooter);

    PracticeProfileSources m_sources;
    std::function<void(PracticeShooter)> m_onPicked;
    QList<players::Player> m_athletes;
    QList<players::TabletPlayer> m_profiles;
    bool m_loading = true;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
};

// The "Pick a profile" page around the picker: a pick closes it with the shooter; back closes it
// with nothing.
class ProfilePickerScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ProfilePickerScreen(PracticeProfileSources sources, QWidget* parent = nullptr);
    ~ProfilePickerScreen() override;

    OfflinePracticePicker* picker() const { return m_picker; }
    bool isFinished() const { return m_finished; }
    // The shooter it closed with; none before it closed or when left without one.
    const std::optional<PracticeShooter>& picked() const { return m_picked; }
    // Hands the value back and pops the page.
    void finish(std::optional<PracticeShooter> shooter);

Q_SIGNALS:
    void finished();

private:
    OfflinePracticePicker* m_picker = nullptr;
    std::optional<PracticeShooter> m_picked;
    bool m_finished = false;
};

// Pushes the page and waits until it closes: the picked shooter, none when left without one.
QCoro::Task<std::optional<PracticeShooter>> pickPracticeProfile(
    shell::Navigator& navigator, PracticeProfileSources sources);

} // namespace tarvex::lane_display
