#pragma once
// Text from outside (file names, parser messages quoting what they read) made safe to
// print: the result is valid UTF-8, with each byte that does not begin a well-formed
// sequence, overlong form, surrogate or value past U+10FFFF replaced by U+FFFD.

#include <string>
#include <string_view>

namespace rivulet::engine {

std::string ValidUtf8(std::string_view text);

} // namespace rivulet::engine
