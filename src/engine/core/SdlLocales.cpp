/*
 * Lists the user's preferred locales as codes such as en_US, or just en when SDL gives no country;
 * a null list yields an empty vector.
 */
#include "engine/core/DeviceLocale.h"

#include <SDL_locale.h>

namespace rivulet::engine::DeviceLocale {

std::vector<std::string> SystemLocales() {
    std::vector<std::string> codes;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the array with a null language.
        for (SDL_Locale* locale = locales; locale->language; ++locale) {
            std::string code = locale->language;
            if (locale->country) code += std::string("_") + locale->country;
            codes.push_back(std::move(code));
        }
        SDL_free(locales);
    }
    return codes;
}

} // namespace rivulet::engine::DeviceLocale
