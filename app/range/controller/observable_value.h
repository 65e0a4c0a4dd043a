#pragma once

#include "platform/observable_value.h"

namespace tarvex::range
{

using tarvex::ObservableValue;

} // namespace tarvex::range
