/*
 * Checks that an Event removes a handler by its object and method together, and that a raise calls
 * the handlers that were subscribed when it began. Listeners append each call to one shared log,
 * so the tests compare both what was called and in what order.
 */
#include "engine/core/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace rivulet::engine;
using ::testing::ElementsAre;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    Event<int>* event = nullptr;
    Listener* victim = nullptr;

    void OnValue(int value) { log->push_back(name + ":" + std::to_string(value)); }
    // Needs both event and victim to be set, since the event is dereferenced without a check.
    void UnsubscribeVictim(int) {
        log->push_back(name + ":unsubscribes");
        event->Unsubscribe(victim, &Listener::OnValue);
    }
};

TEST(EventTest, SubscribeUnsubscribeByHandlerIdentity) {
    std::vector<std::string> log;
    Event<int> event;
    Listener a{&log, "a"};
    EXPECT_FALSE(event.HasSubscribers());
    event.Subscribe(&a, &Listener::OnValue);
    EXPECT_TRUE(event.HasSubscribers());
    event.Raise(1);
    event.Unsubscribe(&a, &Listener::OnValue);
    event.Raise(2);
    EXPECT_THAT(log, ElementsAre("a:1"));
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, RaiseWalksTheSnapshotTakenAtItsStart) {
    std::vector<std::string> log;
    Event<int> event;
    Listener b{&log, "b"};
    Listener a{&log, "a", &event, &b};
    // Subscribed first so that it runs first and removes b while the raise is still under way.
    event.Subscribe(&a, &Listener::UnsubscribeVictim);
    event.Subscribe(&b, &Listener::OnValue);
    event.Raise(7);
    event.Raise(8);
    // b was unsubscribed during the first raise but still called in it.
    EXPECT_THAT(log, ElementsAre("a:unsubscribes", "b:7", "a:unsubscribes"));
}

} // namespace
