#pragma once

#include "range/lane_tools/practice_progress_service.h"
#include "range/lane_tools/practice_session_end.h"

#include <QCoroTask>
#include <QTime>
#include <QWidget>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::range
{

// "Session Complete": how many shooters finished and when, their new personal records, and which
// post-session PDFs to make now. A tap outside does not close it; closed without a choice it
// answers later.
class PostSessionPdfDialog : public QWidget
{
    Q_OBJECT

public:
    PostSessionPdfDialog(int shooterCount, const QList<PersonalRecordEntry>& records, QTime stoppedAt,
        shell::ModalOverlay* overlay, QWidget* parent = nullptr);

    static shell::ModalOverlay* open(
        QWidget* context, int shooterCount, const QList<PersonalRecordEntry>& records, QTime stoppedAt);
    static QCoro::Task<PostSessionPdfChoice> ask(
        QWidget* context, int shooterCount, QList<PersonalRecordEntry> records, QTime stoppedAt);
};

} // namespace tarvex::range
