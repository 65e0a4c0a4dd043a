#pragma once

#include "platform/json.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QSlider;

namespace tarvex::target
{

// The paper advance of the one connected target for its two drives: the Alder DC motor (a feed
// time in milliseconds) and the Birch stepper (a step value and count), with presets and the
// paper feed test. Every settings object goes to the owner, which writes it and stores what
// belongs to the player; the dialog stores nothing itself.
class PaperControlsDialog : public QWidget
{
    Q_OBJECT

public:
    struct Inputs {
        bool connected = false;
        std::function<void(const Json&)> onSendSettings;
        std::function<void(const QString&)> onLog;
        int paperTime = 250;
        int stepTime = 15;
        int stepCount = 1;
        bool useBirchPaper = true;
        std::function<void(bool useBirch)> onPaperDriveChanged;
    };

    explicit PaperControlsDialog(Inputs inputs, QWidget* parent = nullptr);

    int paperTime() const { return m_paperTime; }
    int stepTime() const { return m_stepTime; }
    int stepCount() const { return m_stepCount; }
    bool useBirchPaper() const { return m_useBirch; }
    QSlider* slider() const { return m_slider; }

    void selectPaperDrive(bool birch);
    void sendPaperTime(int ms);
    void sendStepSettings(int step, int count);
    void runPaperTest();

Q_SIGNALS:
    void doneClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The title's sign in the title's ink, which the sheet takes from its theme after it is made.
    void paintTitleSign();
    // The chosen drive's value from a slider position, and back.
    int sliderValue(int position) const;
    int sliderPosition(int value) const;
    void showDrive();
    void showValue();
    void choosePreset(int value);

    Inputs m_inputs;
    int m_paperTime;
    int m_stepTime;
    int m_stepCount;
    bool m_useBirch;
    QPushButton* m_alder;
    QPushButton* m_birch;
    QLabel* m_value;
    QSlider* m_slider;
    QList<QPushButton*> m_presets;
    QPushButton* m_test;
    QLabel* m_titleSign = nullptr;
};

} // namespace tarvex::target
