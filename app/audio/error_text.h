#pragma once

#include <QString>

#include <exception>

namespace tarvex::audio
{

// The message of the exception being handled; call inside a catch block.
QString currentErrorText();

} // namespace tarvex::audio
