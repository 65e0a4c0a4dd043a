#pragma once

#include "solo/screen/zero_review_decision.h"

#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace tarvex::shell
{
class ModalOverlay;
}

namespace tarvex::solo
{

// The paper advance of the target that reported a 0.0.
struct ZeroPaperSetting {
    // A Birch target (second generation); an Alder target otherwise.
    bool secondGeneration = false;
    int paperTimeMs = 0;
    int step = 0;
    int count = 0;
};

// "Birch · 3 step / 2 count" or "Alder · 500 ms".
QString paperSettingText(const ZeroPaperSetting& paper);

// What the shooter sees of a 0.0 before deciding.
struct ZeroShotDetails {
    int shotNumber = 1;
    bool sighting = false;
    double x = 0.0;
    double y = 0.0;
    std::optional<int> north;
    std::optional<int> east;
    std::optional<int> south;
    std::optional<int> west;
    std::optional<ZeroPaperSetting> paper;
};

ZeroShotDetails zeroShotDetailsOf(const ZeroReviewRequest& request);

// The shared 0.0 decision: the shot, the four sensors, the paper setting and
// RESHOOT or ACCEPT 0.0. Only the first tap counts.
class ZeroScoreDialog : public QWidget
{
    Q_OBJECT

public:
    ZeroScoreDialog(shell::ModalOverlay* overlay, const ZeroShotDetails& details, QWidget* parent = nullptr);

    bool answered() const { return m_answered; }

private:
    void answer(ZeroReviewDecision decision);

    shell::ModalOverlay* m_overlay;
    bool m_answered = false;
};

// Opens the dialog over context (no dismissal by a tap outside); none when it closed without an answer or
// context went away, which callers take as accepting the zero.
QCoro::Task<std::optional<ZeroReviewDecision>> askZeroScore(QWidget* context, ZeroShotDetails details);

} // namespace tarvex::solo
