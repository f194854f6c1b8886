// The order of lifecycle calls is a contract the game leans on ("the board is built
// before the network starts"), so these tests record calls and compare them exactly.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rivulet::engine;
using ::testing::ElementsAre;

namespace {

// Shared by all recorders and appended to in call order, so one list shows how several components
// interleave. A test may clear it again midway, so that its expectation covers just the calls made
// after that point.
std::vector<std::string> calls;

// Writes its tag and the hook's name for six lifecycle hooks. The order is given per instance,
// which lets one type stand at several places in the same pass.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }

protected:
    void Awake() override { calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { calls.push_back(tag_ + ".Start"); }
    void Update() override { calls.push_back(tag_ + ".Update"); }
    void OnDisable() override { calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
    int order_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    // Built with the fixture, so it exists before a test body makes its first object;
    // GameObject::Create takes no world argument.
    World world;
};

TEST_F(LifecycleTest, TemplateInstanceIsAwakeAndEnabledBeforeInstantiateReturns) {
    ObjectTemplate tree("tree", [](Transform* parent) {
        GameObject* root = GameObject::Create("root", parent);
        root->AddComponent<Recorder>("root");
        GameObject::Create("child", &root->transform)->AddComponent<Recorder>("child");
        // Pushed as the builder's last act, after both components were added. It still comes first
        // in the expected list, so no Awake may run while the tree is half built.
        calls.push_back("built");
        return root;
    });
    Instantiate(tree);
    calls.push_back("returned");
    // Each object gets Awake and OnEnable as a pair, parent before child, instead of all the
    // Awakes coming first.
    EXPECT_THAT(calls, ElementsAre("built", "root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable",
                                   "returned"));
}

TEST_F(LifecycleTest, StartRunsNextFrameBeforeUpdateInExecutionOrder) {
    GameObject* object = GameObject::Create("o");
    // Added in the order 10, -5, 0 so that insertion order cannot pass for execution order: the
    // passes must run -5, 0, 10.
    object->AddComponent<Recorder>("late", 10);
    object->AddComponent<Recorder>("early", -5);
    object->AddComponent<Recorder>("plain");
    // Drops the Awake and OnEnable calls that AddComponent has already made on an active object.
    calls.clear();
    world.Step(0.02f);
    // The passes are separate: the last Start (late) comes before the first Update (early).
    EXPECT_THAT(calls, ElementsAre("early.Start", "plain.Start", "late.Start", "early.Update", "plain.Update",
                                   "late.Update"));
    calls.clear();
    world.Step(0.02f);
    // The second step shows that Start runs once and the Update order holds.
    EXPECT_THAT(calls, ElementsAre("early.Update", "plain.Update", "late.Update"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* object = GameObject::Create("o");
    object->AddComponent<Recorder>("r");
    world.Step(0.02f);
    Ref<GameObject> ref(object);
    calls.clear();
    // Only requests the destruction. The reference still reads as live, and the object gets one
    // more Update before OnDisable and OnDestroy close the frame.
    Destroy(object);
    EXPECT_TRUE(ref);
    world.Step(0.02f);
    EXPECT_THAT(calls, ElementsAre("r.Update", "r.OnDisable", "r.OnDestroy"));
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ReferencesReadNullOnceTheirObjectIsGoneEvenAfterItsMemoryIs) {
    GameObject* object = GameObject::Create("o");
    GameObject* child = GameObject::Create("child", &object->transform);
    Ref<GameObject> first(object);
    Ref<GameObject> copy = first;
    // Refers to a component on the child, so destroying the parent has to clear references two
    // levels down.
    Ref<Component> part(child->AddComponent<Recorder>("r"));
    DestroyImmediate(object);
    // Until the frame ends the memory is still there, but the object is not.
    Ref<GameObject> takenLate(child);
    EXPECT_FALSE(takenLate);
    // After this step the raw pointers object and child must not be used; from here on the test
    // goes through Refs alone.
    world.Step(0.02f);
    EXPECT_FALSE(first);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(part);
    Ref<GameObject> copiedAfter = copy;
    EXPECT_FALSE(copiedAfter);
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationEnablesIt) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform);
    child->AddComponent<Recorder>("c");
    calls.clear();
    // Only the parent's flag changes, yet the child's component is disabled, and the child is
    // never activated by name later.
    parent->SetActive(false);
    world.Step(0.02f); // no Start or Update while inactive
    parent->SetActive(true);
    world.Step(0.02f);
    // The skipped frame does not use up Start: it waits for the first step with the object active,
    // then runs before Update in that same step.
    EXPECT_THAT(calls, ElementsAre("c.OnDisable", "c.OnEnable", "c.Start", "c.Update"));
}

TEST_F(LifecycleTest, ComponentOfAnInactiveObjectAwakesWhenFirstActivated) {
    GameObject* object = GameObject::Create("o");
    // Must come before AddComponent, which would otherwise call Awake at once.
    object->SetActive(false);
    object->AddComponent<Recorder>("r");
    EXPECT_TRUE(calls.empty());
    object->SetActive(true);
    EXPECT_THAT(calls, ElementsAre("r.Awake", "r.OnEnable"));
}

TEST(GameObjectLookupTest, ChildrenDepthFirstSelfFirstAndInactiveOnlyWhenAsked) {
    World world;
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform);
    GameObject* a1 = GameObject::Create("a1", &a->transform);
    GameObject* b = GameObject::Create("b", &root->transform);
    auto* deep = a1->AddComponent<Recorder>("deep");
    auto* later = b->AddComponent<Recorder>("later");
    // The search goes root, a, a1, b, so it finds the component two levels down before the one on
    // the nearer sibling.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), deep);
    // Only a is switched off; a1 keeps its own flag but counts as inactive through its parent, so
    // the plain search passes on to b.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), later);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), deep);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The upward search begins at the object itself, as a1 holds the component.
    EXPECT_EQ(a1->GetComponentInParent<Recorder>(true), deep);
    EXPECT_EQ(b->transform.GetSiblingIndex(), 1);
}

} // namespace

namespace {

// Destroys another object in the middle of the Start pass. Order -1 puts it ahead of a Recorder
// with the default 0, so the victim's Start is still pending at that moment.
class DestroysOther : public Behaviour {
public:
    GameObject* victim = nullptr;
    int ExecutionOrder() const override { return -1; }

protected:
    void Start() override { DestroyImmediate(victim); }
};

TEST_F(LifecycleTest, ComponentDestroyedByAnEarlierStartNeverStarts) {
    GameObject* victim = GameObject::Create("victim");
    victim->AddComponent<Recorder>("victim");
    // The victim can be set after AddComponent returns because Start waits for the next step.
    GameObject::Create("killer")->AddComponent<DestroysOther>()->victim = victim;
    calls.clear();
    world.Step(0.02f);
    // The victim was already enabled, so it gets its closing pair, but neither Start nor Update.
    EXPECT_THAT(calls, ElementsAre("victim.OnDisable", "victim.OnDestroy"));
}

// Only-late and inherited overrides must keep their calls when the world drops the
// components that have no per-frame work; so must the order of those that stay.
class LateOnly : public Behaviour {
protected:
    void LateUpdate() override { calls.push_back("late.LateUpdate"); }
};
// Overrides nothing itself: its Update comes from Recorder, so a check of the class's own
// overrides alone would wrongly drop it.
class InheritsUpdate : public Recorder {
public:
    InheritsUpdate() : Recorder("heir") {}
};
class Idle : public Behaviour {};

TEST_F(LifecycleTest, ComponentsWithoutFrameWorkLeaveThePassesAndTheRestKeepTheirOrder) {
    GameObject* object = GameObject::Create("o");
    for (int i = 0; i < 3; ++i)
        object->AddComponent<Idle>();
    object->AddComponent<LateOnly>();
    object->AddComponent<InheritsUpdate>();
    object->AddComponent<Recorder>("plain");
    world.Step(0.02f);
    world.Step(0.02f);
    calls.clear();
    // A newcomer that runs first, and an updater that sleeps and wakes, after the drop.
    object->AddComponent<Recorder>("early", -5);
    // Uses up the newcomer's Start, so that the final list holds frame work only.
    world.Step(0.02f);
    calls.clear();
    // Derived types match too: heir is the first Recorder and plain the second, while Idle and
    // LateOnly are not counted.
    auto* plain = object->GetComponents<Recorder>()[1];
    plain->SetEnabled(false);
    plain->SetEnabled(true);
    calls.clear();
    world.Step(0.02f);
    // After waking, plain is still behind heir, which has the same order 0 and was added earlier.
    // LateUpdate is a pass of its own after the Updates, so late comes last although it was added
    // before them.
    EXPECT_THAT(calls, ElementsAre("early.Update", "heir.Update", "plain.Update", "late.LateUpdate"));
}

} // namespace

namespace {

// Gives the frame a known least cost, since sleep_for blocks for at least the time asked.
class Sleeper : public Behaviour {
protected:
    void Update() override { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
};

// What a frame costs is its work, whatever time the step was told had passed.
TEST(FrameCostTest, AStepKeepsHowLongItsWorkTook) {
    World world;
    GameObject* object = GameObject::Create("o");
    object->AddComponent<Sleeper>();
    world.Step(2.0f); // a long wait for the frame, as a low frame rate gives
    EXPECT_GE(world.time.frameCost, 0.02f);
    // Would fail if the cost were simply copied from the time the step was given.
    EXPECT_LT(world.time.frameCost, world.time.unscaledDeltaTime);
}

} // namespace
