#pragma once

#include "competition/competition_records.h"
#include "platform/json.h"

#include <QList>
#include <QMetaType>
#include <QWidget>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range::contest
{

// What a tap on the reprint sheet asks for: a relay row's summary or scoresheets, or an event's results.
struct ReprintChoice {
    enum Kind { summary, scoresheets, match };
    Kind kind = summary;
    int index = -1;
};

// "Reprint PDFs": the competition's relays and matches; every tap closes the sheet with its choice.
class ReprintPdfsSheet : public QWidget
{
    Q_OBJECT

public:
    ReprintPdfsSheet(QList<Json> relayRows, QList<competition::CompEvent> events, shell::ModalOverlay* overlay,
        QWidget* parent = nullptr);
};

} // namespace tarvex::range::contest

Q_DECLARE_METATYPE(tarvex::range::contest::ReprintChoice)
