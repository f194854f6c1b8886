#pragma once
// The languages the player's system prefers, most preferred first, as lower-case
// language codes with an optional region ("de", "pt-br"). Read from the platform (SDL's
// preferred locales on the desktop, the browser's languages in a page), then from LC_ALL /
// LC_MESSAGES / LANG.

#include <string>
#include <vector>

namespace rivulet::engine::DeviceLocale {

std::vector<std::string> PreferredLanguages();

// Overrides what the system says, for tests and the command line; empty restores it.
void SetOverrideForTest(std::vector<std::string> languages);

// The platform's locales, most preferred first, in its own spelling ("de_DE", "pt-BR").
std::vector<std::string> SystemLocales();

// "de_DE.UTF-8" -> "de-de"; "C" and "POSIX" -> "" (no preference).
std::string Normalise(const std::string& locale);

} // namespace rivulet::engine::DeviceLocale
