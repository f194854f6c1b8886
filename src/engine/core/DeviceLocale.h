#pragma once
// The languages the player's system prefers, most preferred first, as lower-case
// language codes with an optional region ("de", "pt-br"). Read from the operating system
// (SDL's preferred locales), falling back to LC_ALL / LC_MESSAGES / LANG.

#include <string>
#include <vector>

namespace rivulet::engine::DeviceLocale {

std::vector<std::string> PreferredLanguages();

// Overrides what the system says, for tests and the command line; empty restores it.
void SetOverrideForTest(std::vector<std::string> languages);

// "de_DE.UTF-8" -> "de-de"; "C" and "POSIX" -> "" (no preference).
std::string Normalise(const std::string& locale);

} // namespace rivulet::engine::DeviceLocale
