#pragma once
// The shortest decimal spelling of a float that reads back as the same float ("0.1", not
// "0.100000001"). On the desktop it is std::to_chars's; the browser build's C++ library has
// no floating-point to_chars, and spells the same digits in printf's %g style.

#include <string>

namespace rivulet::engine {

std::string ShortestText(float value);

} // namespace rivulet::engine
