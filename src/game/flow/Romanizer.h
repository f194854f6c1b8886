#pragma once
// Chapter numbers as the dialogs show them: Roman numerals from I.

#include <string>

namespace rivulet::game {

// The Roman numeral of `num` + 1 (chapter 0 reads "I", chapter 13 "XIV"); empty when
// `num` + 1 is 0 or less.
std::string Romanizer(int num);

} // namespace rivulet::game
