#pragma once

#include "modes/historical/historical_choices.h"
#include "modes/ui/historical/lane/lane_chooser_frame.h"

#include <QSet>

namespace tarvex::historical
{

// The lane display's Vidovu Rizod chooser: the five levels, a drawn opponent of the chosen level,
// another draw or the lane's opponent sheet with favourites, and "START MATCH". The newest level's
// load wins however the reads finish.
class ShadowMatchChooser : public LaneChooserFrame
{
    Q_OBJECT

public:
    ShadowMatchChooser(LaneChooserInputs inputs, std::function<void(ShadowMatchChoice)> onChosen);

    const QString& selectedLevel() const { return m_level; }
    const QList<HistoricalAthleteEntry>& opponents() const { return m_opponents; }
    const std::optional<HistoricalAthleteEntry>& selectedOpponent() const { return m_selected; }
    const QSet<QString>& favoriteNames() const { return *m_favorites; }
    int loadGeneration() const { return m_generation; }

    // Adds or removes a favourite of the current level; the set changes only after the write.
    QCoro::Task<> toggleOpponentFavorite(QString name, bool add);

private:
    void ready() override;
    void build(QVBoxLayout* content) override;
    bool canStart() const override;
    void start() override;

    QCoro::Task<> loadShadowMatchOpponents();
    QCoro::Task<> loadOpponentFavorites(int generation, QString level);
    void selectLevel(const QString& level);
    QCoro::Task<> browse();

    std::function<void(ShadowMatchChoice)> m_onChosen;
    QString m_level = QStringLiteral("Beginner");
    QList<HistoricalAthleteEntry> m_opponents;
    std::optional<HistoricalAthleteEntry> m_selected;
    std::shared_ptr<QSet<QString>> m_favorites = std::make_shared<QSet<QString>>();
    int m_generation = 0;
    std::optional<QString> m_error;
};

} // namespace tarvex::historical
