#pragma once
// Finished waterfalls waiting for reuse, for one waterfall template. The pool object lives
// across scene changes, so one pool serves every later level; the waterfalls still attached
// to exits when a level scene goes away go with it.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <vector>

namespace rivulet::game {

class Waterfall;

class WaterfallsPool : public engine::Behaviour {
public:
    // The template this pool copies.
    engine::ObjectTemplate objectTemplate;
    // Waiting for reuse; handed out from the end.
    std::vector<engine::Ref<Waterfall>> availableWaterfalls;

    // Makes a pool object named after the template + " Pool", kept across scene changes.
    static WaterfallsPool* GetPool(const engine::ObjectTemplate& waterfallTemplate);
    // The live pool made for the template of that name, or null.
    static WaterfallsPool* FindPool(const std::string& templateName);

    // The last waiting waterfall, activated; a new one when none waits.
    Waterfall* GetObject();
    // Takes `waterfall` back as a child of the pool object.
    void AddObject(Waterfall* waterfall);
    // Waterfalls this pool has made, waiting or not.
    int MadeCount() const { return made_; }

private:
    int made_ = 0;
};

} // namespace rivulet::game
