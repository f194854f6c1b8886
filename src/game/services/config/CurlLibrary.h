#pragma once
// libcurl, opened the first time a transfer needs it rather than when the game starts: an
// install without a configuration URL never maps it nor the two dozen libraries it brings
// along (TLS, Kerberos, LDAP, SSH and the rest: some four megabytes of every running game).
// Only the handful of calls the HTTP client makes are looked up.

#include <curl/curl.h>

#include <string>

namespace rivulet::game {

struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;

    // The library, opened and initialised once for the whole run (any thread may ask); null
    // when it cannot be had, with `problem` set to a sentence saying why.
    static const CurlLibrary* Get(std::string& problem);
};

} // namespace rivulet::game
