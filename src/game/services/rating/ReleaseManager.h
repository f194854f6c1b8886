#pragma once
// Which store this build is for and the game's page in each store: where the rate button,
// the rating prompt's stars and anything else that sends the player to the store look.
// One for the whole run, in the start-up scene; a second one removes its own object.
//
// The store of a build comes from the build (RIVULET_STORE, a number of AppStore; the
// desktop build by default) and can be changed on the instance.

#include "engine/core/Behaviour.h"
#include "game/services/rating/AppStore.h"

#include <array>
#include <string>

namespace rivulet::game {

class ReleaseManager : public engine::Behaviour {
public:
    static ReleaseManager* instance();

    AppStore store = BuildStore();

    // The game's page in each store, indexed by AppStore.
    static const std::array<std::string, 5> marketLinks;

    // This build's store page; empty (and nothing to open) for a store outside the list.
    std::string GetAppLink() const;
    // Every link that may help a player of this store, separated by single spaces: the
    // build's own store first; empty for a store outside the list.
    std::string GetAppLinks() const;
    // Opens GetAppLink() in the system's browser or store application; false when there is
    // no link or nothing could open it.
    bool OpenAppLink() const;

    static AppStore BuildStore();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace rivulet::game
