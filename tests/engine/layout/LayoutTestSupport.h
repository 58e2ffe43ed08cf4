/*
 * Gives the layout tests their fixture and the classes that layout files can name. SetUp() points
 * the file search at the fixtures and fills a loader library, so a file asking for "TestRoot" or
 * "TestWidget" gets a node made by TestLoader. read() runs a new reader on that library, and the
 * reader offers members and call-back names to the root or the owner, which note down what they
 * accept for the tests to inspect.
 */
#pragma once

#include "../EngineTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/LayoutReader.h"
#include "engine/LayoutStandardLoaders.h"
#include "engine/Log.h"

#include <map>
#include <string>
#include <vector>

// A root class for the fixtures: remembers what the file binds to it and answers the call-back
// "halfway" (counting its calls) and the selector "press".
class TestRoot : public eng::Layer, public eng::MemberAssigner, public eng::CallbackResolver {
public:
    static TestRoot* create() { return eng::createRef<TestRoot>(); }

    // Accepts what is addressed to this root, except the name "refused", which lets a test see how
    // the reader reports a refusal. A repeated name replaces the earlier value.
    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Ref* value) override {
        if (target != this || name == "refused") {
            return false;
        }
        members[name] = value;
        return true;
    }
    // An empty function means that the name is unknown. The returned one captures this, so it must
    // not be called after the root is gone.
    TimelineCallback onResolveTimelineCallback(eng::Ref* target, const std::string& name) override {
        if (target != this || name != "halfway") {
            return {};
        }
        return [this](eng::Node* sender) {
            ++halfwayCalls;
            lastSender = sender;
            if (onHalfway) {
                onHalfway();
            }
        };
    }
    MenuSelector onResolveMenuSelector(eng::Ref* target, const std::string& name) override {
        if (target != this || name != "press") {
            return {};
        }
        return [this](eng::Ref*) { ++presses; };
    }

    // Plain pointers: an entry does not keep its object alive.
    std::map<std::string, eng::Ref*> members;
    int halfwayCalls = 0;
    int presses = 0;
    eng::Node* lastSender = nullptr;
    // Runs inside the call-back, after the count and the sender are set, so it can read both.
    std::function<void()> onHalfway;
};

class TestWidget : public eng::Node {
public:
    static TestWidget* create() { return eng::createRef<TestWidget>(); }
};

// The object passed to the reader as the owner.
class TestOwner : public eng::Ref, public eng::MemberAssigner {
public:
    TestOwner() = default;
    bool init() { return true; }
    bool onAssignMember(eng::Ref*, const std::string& name, eng::Ref* value) override {
        members[name] = value;
        return true;
    }
    std::map<std::string, eng::Ref*> members;
};

// Replaces only the creation of the node; attributes are left to Base, which must suit T. TestRoot
// is a layer and is therefore paired with LayerLoader.
template <class T, class Base = eng::BasicNodeLoader> class TestLoader : public Base {
public:
    static TestLoader* loader() {
        auto* l = new TestLoader();
        l->autorelease();
        return l;
    }
    eng::Node* createNode(eng::Node*, eng::LayoutReader*) override { return T::create(); }
};

// A running scene, the fixtures' directory first in the search paths and a library that knows the
// test classes.
class LayoutTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The paths are saved before they are replaced, because FileUtils is shared with other
        // tests.
        savedPaths_ = eng::FileUtils::getInstance()->getSearchPaths();
        eng::FileUtils::getInstance()->setSearchPaths({std::string(TWEEBLOOM_TEST_FIXTURES) + "/layout/"});
        library = eng::NodeLoaderLibrary::create();
        library->registerNodeLoader("TestRoot", TestLoader<TestRoot, eng::LayerLoader>::loader());
        library->registerNodeLoader("TestWidget", TestLoader<TestWidget>::loader());
    }
    void TearDown() override {
        eng::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        library.reset();
        EngineTest::TearDown();
    }

    // The reader stays in a member so that a test can ask it for its manager afterwards.
    eng::Node* read(const std::string& file, eng::Ref* owner = nullptr) {
        reader = eng::LayoutReader::create(library);
        return reader->readNodeGraphFromFile(file, owner);
    }
    // Lines logged for this file, with the "file:" prefix taken off.
    std::vector<std::string> linesFor(const eng::LogCapture& log, const std::string& file) const {
        std::vector<std::string> out;
        for (const std::string& l : log.lines()) {
            // rfind() with position 0 tests for a prefix: "a.ccbi:4: text" becomes "4: text".
            if (l.rfind(file + ":", 0) == 0) {
                out.push_back(l.substr(file.size() + 1));
            }
        }
        return out;
    }

    eng::RefPtr<eng::NodeLoaderLibrary> library;
    eng::RefPtr<eng::LayoutReader> reader;

private:
    std::vector<std::string> savedPaths_;
};
