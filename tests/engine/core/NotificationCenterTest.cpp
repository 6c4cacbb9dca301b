#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AutoreleasePool.h"
#include "core/NotificationCenter.h"
#include "core/RefString.h"

namespace eng {
namespace {

// Writes "<label>:<name>" into a shared journal for every notification it hears.
struct Listener {
    Listener(std::string label, std::vector<std::string>& journal)
        : label(std::move(label)), journal(journal) {}
    ~Listener() { NotificationCenter::getInstance()->removeAllObservers(this); }

    // A null filter accepts a post with any object or with none.
    void observe(const std::string& name, Ref* filter = nullptr) {
        NotificationCenter::getInstance()->addObserver(this, &Listener::onNotice, name, filter);
        names.push_back(name);
    }
    void onNotice(Ref* object) {
        // dynamic_cast gives null both for a null object and for another type. The line is then
        // the bare label, otherwise "label=text".
        auto* text = dynamic_cast<RefString*>(object);
        journal.push_back(label + (text != nullptr ? "=" + text->getString() : ""));
        // Runs after the journal entry is written, so a handler that removes its listener is still
        // recorded. An empty function counts as false and is skipped.
        if (then) {
            then(object);
        }
    }

    std::string label;
    // A reference to the fixture's journal, which must outlive the listener.
    std::vector<std::string>& journal;
    std::vector<std::string> names;
    std::function<void(Ref*)> then;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void TearDown() override {
        NotificationCenter::destroyInstance();
        // Releases the strings that a test left in the pool, so they don't carry over into the
        // next test.
        AutoreleasePool::current().drain();
    }
    NotificationCenter& center() { return *NotificationCenter::getInstance(); }
    std::vector<std::string> journal;
};

TEST_F(NotificationCenterTest, DeliversToObserversOfTheNameInRegistrationOrder) {
    Listener a("a", journal), b("b", journal), c("c", journal);
    // b registers before a although it was constructed after it, which separates registration
    // order from construction order.
    b.observe("SetBrushColor");
    a.observe("SetBrushColor");
    c.observe("SetPictureImg");
    center().postNotification("SetBrushColor");
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));

    journal.clear();
    center().postNotification("setbrushcolor");  // names are case-sensitive
    center().postNotification("NobodyListens");
    EXPECT_TRUE(journal.empty());
}

TEST_F(NotificationCenterTest, PassesTheObjectAndHonoursTheObjectFilter) {
    RefString* key = RefString::create("video-7");
    RefString* other = RefString::create("other");
    Listener any("any", journal), only("only", journal);
    any.observe("ENotify_Finish_WatchVideo");
    only.observe("ENotify_Finish_WatchVideo", key);

    center().postNotification("ENotify_Finish_WatchVideo", key);
    center().postNotification("ENotify_Finish_WatchVideo", other);
    center().postNotification("ENotify_Finish_WatchVideo");
    // The first post matches both listeners. The second carries another object and the third none,
    // so the filtered listener hears neither.
    EXPECT_EQ(journal, (std::vector<std::string>{"any=video-7", "only=video-7", "any=other", "any"}));
}

TEST_F(NotificationCenterTest, AddingTheSameTargetAndNameTwiceRegistersOnce) {
    Listener a("a", journal);
    a.observe("x");
    a.observe("x");
    // The second call is ignored rather than queued, so one post gives one journal line.
    EXPECT_EQ(center().getObserverCount("x"), 1);
    center().postNotification("x");
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(NotificationCenterTest, RemovesByTargetAndNameOrEverything) {
    Listener a("a", journal), b("b", journal);
    a.observe("x");
    a.observe("y");
    b.observe("x");
    center().removeObserver(&a, "x");
    // Removing a name that was not registered does nothing and leaves the other entries alone.
    center().removeObserver(&a, "never-added");
    center().postNotification("x");
    center().postNotification("y");
    // The b comes from posting x, where a is gone, and the a comes from posting y.
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));

    // The result is the number of registrations dropped. Only y was left for a.
    EXPECT_EQ(center().removeAllObservers(&a), 1);
    EXPECT_EQ(center().getObserverCount("y"), 0);
    EXPECT_EQ(center().getObserverCount("x"), 1);
}

TEST_F(NotificationCenterTest, AnObserverRemovedDuringAPostIsNotCalledAfterwards) {
    Listener first("first", journal), later("later", journal);
    first.observe("x");
    later.observe("x");
    // Removes the running observer and one not reached yet. The current post must skip the second,
    // and the next post finds nobody.
    first.then = [&](Ref*) {
        center().removeObserver(&first, "x");
        center().removeObserver(&later, "x");
    };
    center().postNotification("x");
    center().postNotification("x");
    EXPECT_EQ(journal, (std::vector<std::string>{"first"}));
    EXPECT_EQ(center().getObserverCount("x"), 0);
}

TEST_F(NotificationCenterTest, AnObserverDestroyedByAnEarlierHandlerHearsNothing) {
    auto doomed = std::make_unique<Listener>("doomed", journal);
    Listener closer("closer", journal);
    closer.observe("close");
    doomed->observe("close");
    // closer registered first, so it runs while doomed is still waiting for its turn in the same
    // post.
    closer.then = [&](Ref*) { doomed.reset(); };  // its destructor removes it
    center().postNotification("close");
    EXPECT_EQ(journal, (std::vector<std::string>{"closer"}));
}

TEST_F(NotificationCenterTest, AnObserverAddedDuringAPostHearsTheNextOne) {
    Listener adder("adder", journal), late("late", journal);
    adder.observe("x");
    // Enough new observers to make the list grow while the adder's handler runs.
    std::vector<std::unique_ptr<Listener>> crowd;
    adder.then = [&](Ref*) {
        // Only the first post adds observers. Without this check the second post would register 32
        // more while it is being counted.
        if (crowd.empty()) {
            late.observe("x");
            for (int i = 0; i < 32; ++i) {
                crowd.push_back(std::make_unique<Listener>("n", journal));
                crowd.back()->observe("x");
            }
        }
    };
    center().postNotification("x");
    EXPECT_EQ(journal, (std::vector<std::string>{"adder"}));
    journal.clear();
    center().postNotification("x");
    // One adder, late and the 32 of the crowd make 34. late registered straight after the adder,
    // so it holds index 1.
    ASSERT_EQ(journal.size(), 34u);
    EXPECT_EQ(journal[1], "late");
}

TEST_F(NotificationCenterTest, HandlersMayPostAgainIncludingTheSameName) {
    Listener note("note", journal), record("record", journal);
    note.observe("onNoteButtonCallback");
    record.observe("updateNoteCompleteTag");
    // The inner post is delivered within the outer handler, so record is already in the journal
    // when the outer post returns.
    note.then = [&](Ref*) { center().postNotification("updateNoteCompleteTag"); };
    center().postNotification("onNoteButtonCallback");
    EXPECT_EQ(journal, (std::vector<std::string>{"note", "record"}));

    journal.clear();
    int depth = 0;
    record.then = [&](Ref*) {
        // Calls one and two post again and the third stops, giving three entries. The first also
        // removes an observer of another name while deliveries are nested.
        if (++depth < 3) {
            center().removeObserver(&note, "onNoteButtonCallback");
            center().postNotification("updateNoteCompleteTag");
        }
    };
    center().postNotification("updateNoteCompleteTag");
    EXPECT_EQ(journal, (std::vector<std::string>{"record", "record", "record"}));
    EXPECT_EQ(center().getObserverCount("onNoteButtonCallback"), 0);
}

TEST_F(NotificationCenterTest, TakesPlainFunctionsWithATargetKey) {
    int calls = 0;
    int key = 0;
    center().addObserver(
        &key, [&](Ref*) { ++calls; }, "x");
    center().postNotification("x");
    center().removeObserver(&key, "x");
    center().postNotification("x");
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace eng
