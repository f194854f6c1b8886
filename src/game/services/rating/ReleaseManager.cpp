/*
 * Keeps the table of store links and picks from it by the build's store number. Awake claims the
 * shared slot that instance() reads and OnDestroy releases it. OpenAppLink relies on GetAppLink,
 * whose empty string means that there is nothing to open.
 */
#include "game/services/rating/ReleaseManager.h"

#include "engine/core/Log.h"
#include "engine/core/UrlOpener.h"
#include "game/core/ManagerInstance.h"

#ifndef RIVULET_STORE
// Serves as an index into marketLinks, so 4 selects the fifth and last entry.
#define RIVULET_STORE 4
#endif

namespace rivulet::game {
namespace {

ManagerInstance<ReleaseManager> held;

// BuildStore casts a plain number unchecked, so a store may lie outside the table: with five links
// 0 to 4 pass, while -1 and 5 do not.
bool IsListed(AppStore store) {
    const auto index = static_cast<std::int32_t>(store);
    return index >= 0 && index < static_cast<std::int32_t>(ReleaseManager::marketLinks.size());
}

// Does no range check: callers pass a fixed enumerator or have tested the store first.
const std::string& Link(AppStore store) {
    return ReleaseManager::marketLinks[static_cast<size_t>(store)];
}

} // namespace

// The order must follow the numbers of AppStore, since the enumerator is the index.
const std::array<std::string, 5> ReleaseManager::marketLinks{
    "market://details?id=org.rivulet_game.rivulet",
    "itms-apps://apps.apple.com/app/id6450000317",
    "amzn://apps/android?p=org.rivulet_game.rivulet",
    "mimarket://details?id=org.rivulet_game.rivulet",
    "https://rivulet-game.org/",
};

ReleaseManager* ReleaseManager::instance() {
    return held.get();
}

AppStore ReleaseManager::BuildStore() {
    return static_cast<AppStore>(RIVULET_STORE);
}

void ReleaseManager::Awake() {
    held.Claim(this);
}

void ReleaseManager::OnDestroy() {
    held.Release(this);
}

std::string ReleaseManager::GetAppLink() const {
    return IsListed(store) ? Link(store) : std::string();
}

std::string ReleaseManager::GetAppLinks() const {
    const std::string& play = Link(AppStore::GooglePlay);
    const std::string& apple = Link(AppStore::iTunesAppStore);
    // The two phone stores have their own cases so that their link is not listed twice.
    switch (store) {
    case AppStore::GooglePlay:
        return play + " " + apple;
    case AppStore::iTunesAppStore:
        return apple + " " + play;
    case AppStore::Amazon:
    case AppStore::MiMarket:
    case AppStore::Desktop:
        return Link(store) + " " + play + " " + apple;
    }
    return {};
}

bool ReleaseManager::OpenAppLink() const {
    const std::string link = GetAppLink();
    if (link.empty()) {
        engine::Log::Warning("This build names no store (" + std::to_string(static_cast<int>(store)) +
                             "), so there is no page to open");
        return false;
    }
    return engine::UrlOpener::Current().Open(link);
}

} // namespace rivulet::game
