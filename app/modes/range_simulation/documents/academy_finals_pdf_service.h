#pragma once

#include "modes/range_simulation/records/academy_catalog_event.h"
#include "modes/range_simulation/records/tx_finals_shot_row.h"
#include "modes/range_simulation/records/tx_finals_standing.h"
#include "training/event_type.h"
#include "training/shot.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tarvex::simulation
{

// The look of a final place: the fill of its row or block, its badge colour and its label.
struct AcademyFinalsMedalStyle {
    QString label;
    QColor fill;
    QColor badge;

    bool operator==(const AcademyFinalsMedalStyle&) const = default;
};

// The documents of a range final: one real seat's scoresheet (A4 portrait) and the standings of
// all eight seats (A4 landscape). Holds nothing between calls.
class AcademyFinalsPdfService
{
public:
    // The event's face with the shots as PNG bytes of size x size pixels; none when painting fails.
    using TargetRenderer
        = std::function<std::optional<QByteArray>(const QList<training::Shot>&, training::EventType, double size)>;

    AcademyFinalsPdfService();
    explicit AcademyFinalsPdfService(TargetRenderer renderer);

    // The shots a seat was due to fire by its final place: 24 for the medal match, two fewer for
    // each place below 2nd down to 12 for 8th; 24 for any other place.
    static int shotsDueFor(int finalPlace);
    // The 24 slots: beyond the quota, else not fired (no shot at that position), else fired.
    static QList<simulation::TxFinalsShotRow> finalsShotSlots(int quota, const QList<training::Shot>& shots);
    // "S1" for shots 1 to 5, "S2" for 6 to 10, then the pairs "11-12" to "23-24".
    static QString chunkLabel(int shotNo);
    static AcademyFinalsMedalStyle medalColors(std::optional<int> finalPlace);
    // Air pistol when the event code begins with "AP" in any case, else air rifle.
    static training::EventType finalsEventKind(const simulation::AcademyCatalogEvent& event);
    // Placed seats by final rank, then the others by their current rank.
    static QList<simulation::TxFinalsStanding> inFinalOrder(QList<simulation::TxFinalsStanding> standings);
    // "txfinals_<event id made file-safe>_<tag>_<yyyyMMddHHmm>.pdf".
    static QString fileNameFor(const QString& eventId, const QString& tag, const QDateTime& at);
    // "scoresheet_<lane>_<seat name made file-safe>".
    static QString scoresheetTag(const simulation::TxFinalsSeat& seat);

    // Throws std::invalid_argument for a ghost seat and std::runtime_error when the writer fails.
    QByteArray buildAcademyFinalsScoresheet(const simulation::AcademyCatalogEvent& event, int finalPlace,
        const simulation::TxFinalsSeat& seat, const QList<training::Shot>& shots) const;
    // The standings in the order given. Throws std::runtime_error when the writer fails.
    QByteArray buildAcademyFinalsStandings(
        const simulation::AcademyCatalogEvent& event, const QList<simulation::TxFinalsStanding>& standings) const;

    // Each writes its document into the documents folder's "Tarvex Academy" and answers the path;
    // nothing is written when building fails. Throw as the builders do, and std::runtime_error when
    // the file cannot be written.
    QString generateAcademyFinalsScoresheet(const simulation::AcademyCatalogEvent& event, int finalPlace,
        const simulation::TxFinalsSeat& seat, const QList<training::Shot>& shots) const;
    QString generateAcademyFinalsStandings(
        const simulation::AcademyCatalogEvent& event, const QList<simulation::TxFinalsStanding>& standings) const;

private:
    TargetRenderer m_renderer;
};

} // namespace tarvex::simulation
