#pragma once

#include "competition/competition_records.h"
#include "training/shot.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvex::competition
{
class CompetitionRepository;
}

namespace tarvex::range
{

class ControllerService;

// "Cross-fire" first: the preselected reason.
QStringList voidShotReasons();
// "Sensor misread" first.
QStringList overrideShotReasons();

struct CorrectionResult {
    enum class Outcome {
        // Blank authoriser or no assignment on the lane: the dialog stays open, nothing written.
        refused,
        // Written to the competition record, the lane and its displays.
        corrected,
        // The competition record refused it; nothing else changed.
        notStored,
    };
    Outcome outcome = Outcome::refused;
    // The snack bar's text.
    QString message;
};

struct OverrideValues {
    // Each empty keeps the shot's current value.
    std::optional<double> decimalScore;
    std::optional<double> x;
    std::optional<double> y;
};

// The jury's void and override of one match shot of a lane during a competition relay. The
// competition record is written first; the lane, its displays and the live results follow only
// when it was stored.
class ShotCorrections : public QObject
{
    Q_OBJECT

public:
    ShotCorrections(ControllerService& controller, competition::CompetitionRepository& repository,
        QObject* parent = nullptr);

    // The number of the k-th (1-based) counted match shot in shot-number order: a voided shot keeps
    // its number while the lane's later shots move up, so position k and number k part after a void.
    static std::optional<int> competitionShotNumber(QList<competition::CompShot> shots, int k);
    // The replacement of an override: the entered values, whole numbers on an integer lane, the old
    // timestamp, inner ten by the event's radius.
    static training::Shot replacementShot(const training::Shot& current, const OverrideValues& values,
        bool useDecimal, training::EventType eventType);

    // Whether the dialog may close: a non-blank authoriser and an assignment with an id on the lane.
    bool canCorrect(int lane, const QString& authorizedBy) const;

    // shotNumber: the 1-based position in the lane's match shots.
    QCoro::Task<CorrectionResult> voidShot(int lane, int shotNumber, QString reason, QString authorizedBy);
    QCoro::Task<CorrectionResult> overrideShot(
        int lane, int shotNumber, OverrideValues values, QString reason, QString authorizedBy);

private:
    struct LocatedShot {
        qint64 assignmentId = 0;
        std::optional<int> compNumber;
        QString missing;
    };
    // The lane's entry and the competition shot its match shot stands for; the reason when there
    // is none. The lane has an entry: canCorrect held.
    QCoro::Task<LocatedShot> locate(int lane, int shotNumber);

    QPointer<ControllerService> m_controller;
    QPointer<competition::CompetitionRepository> m_repository;
};

} // namespace tarvex::range
