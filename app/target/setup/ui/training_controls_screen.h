#pragma once

#include "platform/json.h"
#include "players/player.h"
#include "shell/training_app_training_preferences.h"
#include "target/stamina_progression.h"

#include <QColor>
#include <QMap>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class QScrollArea;

namespace tarvex::target
{

// The rhythm timer as the training controls start or stop it; seconds.
struct RhythmTimerState {
    bool running = false;
    int rest = 10;
    int alert = 3;
    int fire = 5;

    static RhythmTimerState started(int rest, int alert, int fire) { return { true, rest, alert, fire }; }
    static RhythmTimerState stopped() { return {}; }
};

// The stamina mode chosen on the training controls.
enum class StaminaMode { off, focused, progressive, pyramid };

// The training aids of the one connected target: follow-through, wired-only mode, the rhythm
// cycle and stamina training. The panel never writes to the target: it hands every settings
// object, the rhythm timer and the stamina progression to the owner, and saves the values it
// started in the selected player's training preferences.
class TrainingControlsScreen : public QWidget
{
    Q_OBJECT

public:
    // As tall as its sections are while open, so the sheet shows them whole where the window allows;
    // past that the sections scroll.
    QSize sizeHint() const override;

    struct Inputs {
        bool connected = false;
        std::function<void(const Json&)> onSendSettings;
        std::function<void(const RhythmTimerState&)> onRhythmTimer;
        std::function<void(const QString&)> onLog;
        std::optional<players::Player> player;
        std::function<void(const players::Player&)> onPlayerUpdated;
        std::function<void(const StaminaProgressionConfig&)> onStaminaProgression;
        std::optional<bool> wiredOnly;
        // The player's stored training preferences, the defaults when none are stored.
        std::function<shell::TrainingAppTrainingPreferences(const players::Player&)> preferencesOf;
        // Writes the player with the new preferences and gives back the written record; throws
        // when the write fails.
        std::function<QCoro::Task<players::Player>(players::Player, shell::TrainingAppTrainingPreferences)>
            savePreferences;
    };

    enum class Field {
        followThrough,
        rhythmAlert,
        rhythmRest,
        rhythmFire,
        hold,
        staminaAlert,
        staminaFire,
        staminaRest,
        minHold,
        maxHold,
        step,
    };

    explicit TrainingControlsScreen(Inputs inputs, QWidget* parent = nullptr);

    QLineEdit* field(Field which) const { return m_fields.value(which); }
    StaminaMode staminaMode() const { return m_mode; }
    const shell::TrainingAppTrainingPreferences& loadedPreferences() const { return m_loaded; }
    QString trainingStatusText() const;
    QColor trainingStatusColour() const;

    void selectFollowThroughOption(int seconds);
    void applyFollowThrough();
    void setWiredOnly(bool on);
    void startRhythm();
    void stopRhythm();
    void selectStaminaMode(StaminaMode mode);
    void startStamina();
    void stopStamina();

Q_SIGNALS:
    void closeClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The close's cross in the button's ink, which the sheet takes from its theme after it is made.
    void paintCloseSign();
    void buildScreen();
    QWidget* section(const QString& title, const QString& name, QWidget* body);
    QLineEdit* addField(Field which, const QString& name, const QString& label, QWidget* parent);
    void loadPlayerTrainingPreferences();
    void initializeControllersFromPlayerPrefs();
    int read(Field which, int fallback) const;
    void startStaminaProgression(bool pyramid);
    void saveTrainingPreferences();
    void send(const Json& settings);
    void log(const QString& line);
    // " • Saved to <name>'s profile" with the check mark when asked, nothing without a player.
    QString savedEnding(bool checkMark) const;
    void showSnack(const QString& text, bool red);
    void refreshModes();

    Inputs m_inputs;
    shell::TrainingAppTrainingPreferences m_loaded;
    StaminaMode m_mode = StaminaMode::off;
    std::optional<bool> m_wiredChoice;
    QMap<Field, QLineEdit*> m_fields;
    QMap<Field, QWidget*> m_fieldRows;
    QList<QAbstractButton*> m_linkButtons;
    QMap<StaminaMode, QPushButton*> m_modeButtons;
    QPushButton* m_startStamina = nullptr;
    QWidget* m_modeBox = nullptr;
    QLabel* m_modeHeading = nullptr;
    QLabel* m_modeLine = nullptr;
    QCheckBox* m_wiredSwitch = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace tarvex::target
