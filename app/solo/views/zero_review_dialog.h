#pragma once

#include "solo/screen/zero_review_decision.h"

#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::solo
{

// The lines that describe a held 0.0: shot, position, sensor timings and paper settings.
QStringList zeroReviewDetailLines(const ZeroReviewRequest& request);

// The content of the zero-score review: the held shot's details and the two decisions.
class ZeroReviewDialog : public QWidget
{
    Q_OBJECT

public:
    ZeroReviewDialog(
        shell::ModalOverlay* overlay, const ZeroReviewRequest& request, QWidget* parent = nullptr);
};

// Asks the shooter about a held 0.0 without blocking the event loop; none when the dialog was
// dismissed or context went away.
QCoro::Task<std::optional<ZeroReviewDecision>> askZeroReview(QWidget* context, ZeroReviewRequest request);

} // namespace tarvex::solo
