#pragma once

#include "competition/exchange/competition_templates.h"

#include <QCoroTask>

#include <optional>

class QWidget;

namespace tarvex::range::contest
{

// "Choose Template": one row per built-in template and "Cancel". The chosen template, none when
// cancelled or dismissed.
QCoro::Task<std::optional<competition::CompetitionTemplate>> chooseCompetitionTemplate(QWidget* context);

} // namespace tarvex::range::contest
