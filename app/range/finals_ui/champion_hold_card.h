#pragma once

#include <QCoroTask>
#include <QFrame>

#include <memory>

class QLabel;
class QSlider;

namespace tarvex::shell
{
class AppSettingsRepository;
}

namespace tarvex::range::finals_ui
{

// How long the TVs hold the duel view on the champion before the result board: stored in the
// settings and, once stored, the hold the next finals board carries.
class ChampionHoldCard : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kDefaultSeconds = 6;
    static constexpr int kMaxSeconds = 15;

    explicit ChampionHoldCard(std::shared_ptr<shell::AppSettingsRepository> settings, QWidget* parent = nullptr);

    bool isLoaded() const { return m_loaded; }
    int value() const { return m_value; }
    QString valueText() const;
    QSlider* slider() const { return m_slider; }

    QCoro::Task<> choose(int seconds);

private:
    QCoro::Task<> load();
    void showValue();

    std::shared_ptr<shell::AppSettingsRepository> m_settings;
    bool m_loaded = false;
    int m_value = kDefaultSeconds;
    QWidget* m_body;
    QLabel* m_valueLabel;
    QSlider* m_slider;
};

} // namespace tarvex::range::finals_ui
