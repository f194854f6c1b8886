#pragma once
// The key codes of InputSystem::KeyPress. A key that types a character is that character, as
// the keyboard's unshifted layout has it: lower-case letters, digits, ' ' (Space), '\r'
// (Enter, also the keypad's), '\t' (Tab), '\b' (Backspace). Keys that type nothing have
// codes above every character, so the two never meet.

namespace rivulet::engine::Keys {

inline constexpr int Enter = '\r';
inline constexpr int Space = ' ';
inline constexpr int Tab = '\t';
inline constexpr int Backspace = '\b';

inline constexpr int FirstNamed = 0x110000; // one past the last Unicode character
inline constexpr int Up = FirstNamed;
inline constexpr int Down = FirstNamed + 1;
inline constexpr int Left = FirstNamed + 2;
inline constexpr int Right = FirstNamed + 3;
inline constexpr int PageUp = FirstNamed + 4;
inline constexpr int PageDown = FirstNamed + 5;
inline constexpr int Home = FirstNamed + 6;
inline constexpr int End = FirstNamed + 7;

} // namespace rivulet::engine::Keys
