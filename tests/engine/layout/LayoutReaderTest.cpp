/*
 * Reads small layout files through eng::LayoutReader and compares the resulting node trees, bound
 * members, animation managers and logged lines with expected values. Each test goes through the
 * fixture's read(), which makes a new reader every time, so reader->getAnimationManager() speaks
 * of the latest read alone. findNamed() picks nodes out of a tree, and linesFor() cuts the log
 * down to one file. Many expected numbers, such as the line numbers that begin the messages,
 * mirror the fixture files, so the two must be changed together.
 */
#include "LayoutTestSupport.h"

#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The expected state of one node. The rows below fill it by position, so a new field belongs at
// the end or all rows must be changed.
struct NodeCase {
    const char* name;
    eng::Vec2 position;
    eng::Vec2 anchor;
    eng::Size size;
    float scaleX, scaleY, rotation;
    int opacity;
    eng::Color3B color;
    bool visible, flipX, flipY;
    int z, tag;
};

// Searches depth first and tests a node before its children, so with a repeated name the first one
// in child order wins. The node passed in must not be null; a name that is not found gives null.
eng::Node* findNamed(eng::Node* node, const std::string& name) {
    if (node->getName() == name) {
        return node;
    }
    for (eng::Node* child : node->getChildren()) {
        if (eng::Node* found = findNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(LayoutTest, EveryAttributeOfTheFileReachesItsNode) {
    // The capture has to exist before the read, or the lines logged while reading would be missed.
    eng::LogCapture log;
    eng::RefPtr<TestOwner> owner = eng::createRef<TestOwner>();
    eng::Node* root = read("figure.ccbi", owner);
    ASSERT_NE(root, nullptr);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    // The cast succeeds only if the root was made by the loader that SetUp() registered as
    // "TestRoot".
    auto* testRoot = dynamic_cast<TestRoot*>(root);
    ASSERT_NE(testRoot, nullptr);
    // The children below lean on this size: "panel" is expected to be just as big, and "mark" at
    // 200, 100 lies on the far corner.
    EXPECT_EQ(root->getContentSize(), eng::Size(200, 100));
    EXPECT_EQ(root->getPosition(), eng::Vec2(10, 20));
    EXPECT_EQ(root->getAnchorPoint(), eng::Vec2(0.5f, 0));

    // Percent positions refer to the parent's size; a layer is as big as its parent.
    const NodeCase cases[] = {
        {"plain", {0, 0}, {0, 0}, {0, 0}, 1, 1, 0, 255, {255, 255, 255}, true, false, false, 0, -1},
        {"picture", {100, 25}, {0.5f, 0.5f}, {4, 4}, 2, 2, 30, 128, {10, 20, 30}, true, true, false, 3, 7},
        {"framed", {0, 0}, {0, 1}, {6, 8}, 1.5f, 0.5f, 0, 255, {255, 255, 255}, false, false, true, -1, -1},
        {"panel", {5, 6}, {0, 0}, {200, 100}, 1, 1, 0, 255, {255, 255, 255}, true, false, false, 0, -1},
        {"shade", {0, 0}, {0, 0}, {30, 40}, 1, 1, 0, 200, {1, 2, 3}, true, false, false, 0, -1},
        {"mark", {200, 100}, {0.5f, 0.5f}, {0, 0}, 1, 1, 0, 255, {255, 255, 255}, true, false, false, 0, -1},
        {"widget", {0, 0}, {0, 0}, {0, 0}, 1, 1, 0, 255, {255, 255, 255}, true, false, false, 0, -1},
    };
    // A missing node ends the whole test here, while a wrong value is reported and the other rows
    // still run. The trace puts the node's name into each message.
    for (const NodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node* n = findNamed(root, c.name);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getPosition(), c.position);
        EXPECT_EQ(n->getAnchorPoint(), c.anchor);
        EXPECT_EQ(n->getContentSize(), c.size);
        EXPECT_FLOAT_EQ(n->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(n->getScaleY(), c.scaleY);
        EXPECT_FLOAT_EQ(n->getRotation(), c.rotation);
        EXPECT_EQ(n->getOpacity(), c.opacity);
        EXPECT_EQ(n->getColor(), c.color);
        EXPECT_EQ(n->isVisible(), c.visible);
        EXPECT_EQ(n->isFlipX(), c.flipX);
        EXPECT_EQ(n->isFlipY(), c.flipY);
        EXPECT_EQ(n->getZOrder(), c.z);
        EXPECT_EQ(n->getTag(), c.tag);
    }
    EXPECT_FALSE(findNamed(root, "panel")->isIgnoreAnchorPointForPosition());
    // The table compares only what a plain eng::Node offers, so the concrete types are checked by
    // casts.
    EXPECT_NE(dynamic_cast<eng::LayerColor*>(findNamed(root, "shade")), nullptr);
    EXPECT_NE(dynamic_cast<TestWidget*>(findNamed(root, "widget")), nullptr);
    // Children come in z-order: "framed" (z -1) first.
    EXPECT_EQ(root->getChildren().front()->getName(), "framed");
    // The loop above has already shown that "framed" and "picture" exist, so they are used without
    // a null check. The static casts also rely on the fixture keeping both of them sprites.
    auto* framed = static_cast<eng::Sprite*>(findNamed(root, "framed"));
    EXPECT_EQ(framed->getDisplayFrame(),
              eng::SpriteFrameCache::getInstance()->spriteFrameByName("right.png"));
    auto* picture = static_cast<eng::Sprite*>(findNamed(root, "picture"));
    EXPECT_EQ(picture->getTexture()->getPath(), "pictures/red.png");
    EXPECT_FALSE(picture->getTexture()->isPlaceholder());

    // Members: the root's, the owner's, and the manager.
    EXPECT_EQ(testRoot->members.size(), 2u);
    // operator[] adds a null entry for a name that is missing, which is why the size is compared
    // before these lookups.
    EXPECT_EQ(testRoot->members["track"], findNamed(root, "mark"));
    EXPECT_EQ(testRoot->members["mAnimationManager"], reader->getAnimationManager());
    EXPECT_EQ(owner->members.size(), 1u);
    EXPECT_EQ(owner->members["widget"], findNamed(root, "widget"));
    // The same manager must be reachable in three ways: as the root's user object, as its
    // "mAnimationManager" member and from the reader.
    EXPECT_EQ(root->getUserObject(), reader->getAnimationManager());
    EXPECT_EQ(reader->getAnimationManager()->getRootNode(), root);
}

TEST_F(LayoutTest, ReadingTwiceGivesTwoTreesThatShareOnlyTheirPictures) {
    eng::RefPtr<eng::Node> first = read("figure.ccbi");
    // The next read() replaces the reader, so the first manager is held here. Without a reference
    // its address could be used again, and comparing the two pointers would prove nothing.
    eng::RefPtr<eng::AnimationManager> firstManager = reader->getAnimationManager();
    eng::RefPtr<eng::Node> second = read("figure.ccbi");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(firstManager.get(), reader->getAnimationManager());
    auto* a = static_cast<eng::Sprite*>(findNamed(first, "picture"));
    auto* b = static_cast<eng::Sprite*>(findNamed(second, "picture"));
    EXPECT_NE(a, b);
    // Equal pointers mean one texture for both trees, while moving one sprite must leave the other
    // at its place from the file, 100, 25.
    EXPECT_EQ(a->getTexture(), b->getTexture());
    a->setPosition(1, 1);
    EXPECT_EQ(b->getPosition(), eng::Vec2(100, 25));
}

TEST_F(LayoutTest, AFileChangedOnDiskIsReadAfresh) {
    // Parsed files are kept between reads; the asset update replaces them while the game runs.
    char folder[] = "/tmp/tweebloom-layout-XXXXXX";
    // mkdtemp() writes the chosen name over the X characters, so the template is a writable array
    // and not a string constant.
    ASSERT_NE(::mkdtemp(folder), nullptr);
    // Tests share this FileUtils instance. The added path goes away in TearDown(), which puts the
    // saved list back.
    eng::FileUtils::getInstance()->addSearchPath(std::string(folder) + "/", true);
    // Writes a layout with the given number of child nodes: write(3) gives dot0, dot1 and dot2.
    // The stream closes when the lambda ends, so the text is complete before the next read.
    auto write = [&](int dots) {
        std::ofstream out(std::string(folder) + "/changing.ccbi");
        out << "<layout version=\"1\" class=\"Node\">\n";
        for (int i = 0; i < dots; ++i) {
            out << "  <node type=\"Node\" name=\"dot" << i << "\"/>\n";
        }
        out << "</layout>\n";
    };
    write(1);
    eng::RefPtr<eng::Node> before = read("changing.ccbi");
    // Nothing was written since the first read, so this one must give the same single child.
    eng::RefPtr<eng::Node> again = read("changing.ccbi");
    // The new text is longer than the old one, so the two versions differ in size even if they are
    // written within one tick of the file clock.
    write(3);
    eng::RefPtr<eng::Node> after = read("changing.ccbi");
    ASSERT_TRUE(before && again && after);
    // The first two trees keep their one child although the file behind them has changed by now.
    EXPECT_EQ(before->getChildrenCount(), 1u);
    EXPECT_EQ(again->getChildrenCount(), 1u);
    EXPECT_EQ(after->getChildrenCount(), 3u);
    std::filesystem::remove_all(folder);
}

TEST_F(LayoutTest, AnIncludedLayoutBecomesTheNodeAndAFileCannotIncludeItself) {
    eng::LogCapture log;
    eng::Node* root = read("outer.ccbi");
    ASSERT_NE(root, nullptr);
    // The tree joins the running scene so that step() below can move its animation.
    scene->addChild(root);
    // One child only: the include of the file in itself is logged and leaves no node behind.
    ASSERT_EQ(root->getChildrenCount(), 1u);
    eng::Node* badge = root->getChildren().front();
    EXPECT_EQ(badge->getName(), "badge");
    EXPECT_EQ(badge->getPosition(), eng::Vec2(40, 50));
    EXPECT_FLOAT_EQ(badge->getScale(), 2);
    ASSERT_EQ(badge->getChildrenCount(), 1u);
    // The inner file keeps its own manager, and its autoplay runs.
    auto* inner = dynamic_cast<eng::AnimationManager*>(badge->getUserObject());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getRunningSequenceName(), "spin");
    step(30);
    // Half a turn after step(30). The small tolerance takes up the rounding of many float
    // additions.
    EXPECT_NEAR(badge->getChildren().front()->getRotation(), 180, 1e-3);
    // linesFor() has taken off "outer.ccbi:", so the text starts with the line number 4.
    // ElementsAre also fails on any further line for this file.
    EXPECT_THAT(linesFor(log, "outer.ccbi"), ElementsAre(HasSubstr("4: \"outer.ccbi\" includes itself")));
}

TEST_F(LayoutTest, BadInputIsReportedWithItsLineAndTheRestIsRead) {
    eng::LogCapture log;
    eng::Node* root = read("errors.ccbi");
    ASSERT_NE(root, nullptr);
    EXPECT_THAT(
        linesFor(log, "errors.ccbi"),
        ElementsAre(
            HasSubstr("3: unknown node type \"Spriet\""), HasSubstr("4: bad value \"1,two\" for position"),
            HasSubstr("4: unknown attribute wobble"), HasSubstr("5: no loader for the class \"NoSuchClass\""),
            HasSubstr("6: a second node named \"kept\""),
            HasSubstr("8: track for a node \"ghost\" that does not exist"),
            HasSubstr("11: no property \"wobble\""), HasSubstr("14: node \"kept\" is not a sprite"),
            HasSubstr("18: bad value \"1,x\" for position"),
            HasSubstr("20: key at 0.1 comes before the key at 0.2"),
            HasSubstr("21: key at a bad time \"0.9\""), HasSubstr("23: no call-back \"nobody\""),
            HasSubstr("25: a second sequence named \"go\""),
            HasSubstr("26: sequence \"slow\" has a bad duration \"soon\""),
            HasSubstr("7: sequence \"go\" chains to \"missing\""),
            HasSubstr("2: no sequence named \"nowhere\"")));
    // What could be read was: two nodes named "kept", and "go" with its one good key.
    ASSERT_EQ(root->getChildrenCount(), 2u);
    eng::AnimationManager* manager = reader->getAnimationManager();
    // Neither the second "go" nor "slow" with its bad duration may leave an entry here.
    EXPECT_EQ(manager->getSequenceNames(), std::vector<std::string>{"go"});
    // The file asks for the sequence "nowhere" to start, which does not exist, so nothing runs.
    EXPECT_EQ(manager->getRunningSequenceName(), "");
    ASSERT_TRUE(manager->runAnimationsForSequenceNamed("go"));
    // There is no step() in between, so the position from the good key must be set as soon as the
    // sequence starts.
    EXPECT_EQ(root->getChildren().front()->getPosition(), eng::Vec2(4, 4));
}

TEST_F(LayoutTest, AFileThatCannotBeReadOrParsedGivesNoNode) {
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"broken.ccbi", "broken.ccbi:3: syntax error: XML_ERROR_MISMATCHED_ELEMENT"},
        {"no-such-file.ccbi", "no-such-file.ccbi: cannot read the layout file"},
        {"pictures/sheet.plist", "pictures/sheet.plist:2: the document is not a <layout>"},
    };
    // Each row has its own log capture, so a message from one row cannot satisfy the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        eng::LogCapture log;
        EXPECT_EQ(read(c.file), nullptr);
        // read() stores the reader even when it returns null, so it can still be asked, and it
        // must not offer a manager from a failed read.
        EXPECT_EQ(reader->getAnimationManager(), nullptr);
        // The log may be empty when this fails, hence the test before front().
        EXPECT_TRUE(log.contains(c.message)) << (log.lines().empty() ? "" : log.lines().front());
    }
    eng::LogCapture log;
    // SetUp() builds a new library for each test, so taking a loader out here does not reach the
    // others.
    library->unregisterNodeLoader("TestRoot");
    EXPECT_EQ(read("figure.ccbi"), nullptr);
    EXPECT_TRUE(log.contains("figure.ccbi:2: no loader for the root class \"TestRoot\""));
}

TEST_F(LayoutTest, MembersThatNobodyTakesAreReported) {
    const char* file = "members.ccbi";
    eng::LogCapture log;
    // No owner is passed, which is what makes the member "mine" fail. "refused" fails because
    // TestRoot::onAssignMember() turns that name down.
    eng::Node* root = read(file);
    ASSERT_NE(root, nullptr);
    EXPECT_THAT(
        linesFor(log, file),
        ElementsAre(HasSubstr("3: member \"refused\" not taken by the root"),
                    HasSubstr("4: member \"mine\" is for the owner, but the file was read without one"),
                    HasSubstr("5: bad target \"elsewhere\"")));
    // Zero also covers "mAnimationManager", which the root of figure.ccbi does receive.
    EXPECT_EQ(static_cast<TestRoot*>(root)->members.size(), 0u);
}

TEST_F(LayoutTest, MenusAndLabelsAreBuiltWithTheirSelectors) {
    const char* file = "widgets.ccbi";
    eng::LogCapture log;
    eng::Node* root = read(file);
    ASSERT_NE(root, nullptr);
    auto* testRoot = static_cast<TestRoot*>(root);
    EXPECT_THAT(linesFor(log, file), ElementsAre(HasSubstr("8: no selector \"nothing\" on the root"),
                                                 HasSubstr("12: LabelBMFont without a fnt file"),
                                                 HasSubstr("12: the loader of \"LabelBMFont\" made no node"),
                                                 HasSubstr("13: bad value \"big\" for fontSize"),
                                                 HasSubstr("13: bad value \"middle\" for align")));

    auto* menu = dynamic_cast<eng::Menu*>(findNamed(root, "menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(menu->getContentSize(), eng::Size(300, 200));
    auto* picture = dynamic_cast<eng::MenuItemImage*>(findNamed(root, "picture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getContentSize(), eng::Size(4, 4));
    EXPECT_EQ(picture->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(static_cast<eng::Sprite*>(picture->getSelectedImage())->getDisplayFrame(),
              eng::SpriteFrameCache::getInstance()->spriteFrameByName("left.png"));
    // activate() stands in for a tap and runs the item's selector, which TestRoot counts in
    // presses.
    picture->activate();
    auto* words = dynamic_cast<eng::MenuItemLabel*>(findNamed(root, "words"));
    ASSERT_NE(words, nullptr);
    auto* wordsLabel = static_cast<eng::LabelTTF*>(words->getLabel());
    EXPECT_EQ(wordsLabel->getString(), "Go");
    EXPECT_FLOAT_EQ(wordsLabel->getFontSize(), 20);
    EXPECT_EQ(words->getContentSize(), wordsLabel->getContentSize());
    // Two empty sizes would be equal as well, so the width must also be above zero.
    EXPECT_GT(words->getContentSize().width, 0);
    words->activate();
    static_cast<eng::MenuItem*>(findNamed(root, "dead"))->activate();
    // "picture" and "words" add one each. "dead" adds nothing, yet activating it must do no harm.
    EXPECT_EQ(testRoot->presses, 2);

    auto* title = dynamic_cast<eng::LabelTTF*>(findNamed(root, "title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_EQ(title->getDimensions(), eng::Size(100, 30));
    EXPECT_EQ(title->getHorizontalAlignment(), eng::TextHAlignment::Center);
    auto* score = dynamic_cast<eng::LabelBMFont*>(findNamed(root, "score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "AB");
    // The label without a font file was left out of the tree, while its siblings were still built.
    EXPECT_EQ(findNamed(root, "nofont"), nullptr);
}
