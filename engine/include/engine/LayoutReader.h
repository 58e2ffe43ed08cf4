#pragma once

#include "engine/LayoutAnimationManager.h"
#include "engine/LayoutHooks.h"
#include "engine/LayoutNodeLoaderLibrary.h"
#include "engine/Ref.h"
#include "engine/Types.h"

#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace eng {

class Node;

// Reads a layout file (docs/layout-format.md) through FileUtils and builds its node tree: nodes made
// by the loaders of the library, every attribute applied, sprite sheets loaded first, members and
// call-backs bound through the root's (or the owner's) MemberAssigner and CallbackResolver, and an
// AnimationManager for the file's sequences, which the root keeps as its user object.
//
// Every problem is logged as "file:line: message" and the rest of the file is still read; a file
// that cannot be read or parsed, or whose root class has no loader, gives no node. Each read parses
// the file anew and makes new nodes (pictures stay in the texture cache).
class LayoutReader : public Ref {
public:
    static LayoutReader* create(NodeLoaderLibrary* library);
    bool init(NodeLoaderLibrary* library);
    ~LayoutReader() override;

    // The root (autoreleased), or null. `owner` receives bindings marked target="owner". Percent
    // positions and the root layer's size refer to `parentSize` (the visible screen by default).
    Node* readNodeGraphFromFile(const std::string& path, Ref* owner = nullptr);
    Node* readNodeGraphFromFile(const std::string& path, Ref* owner, Size parentSize);
    // The same from a document already in memory; `name` stands for the file in messages.
    Node* readNodeGraphFromData(const std::string& bytes, const std::string& name, Ref* owner,
                                Size parentSize);

    // The manager of the file read last (null when it gave no node).
    AnimationManager* getAnimationManager() const { return manager_.get(); }
    NodeLoaderLibrary* getNodeLoaderLibrary() const { return library_.get(); }
    Ref* getOwner() const { return owner_; }
    Node* getRootNode() const { return root_; }
    const std::string& getFileName() const { return file_; }
    Size getParentSize() const { return parentSize_; }

    // For loaders, while an element is being read: logs "file:line: message" at that element.
    void reportError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The selector of the element being read, through the resolver its `target` names.
    CallbackResolver::MenuSelector resolveMenuSelector(const std::string& name);
    // The line of the element being read.
    int getCurrentLine() const { return line_; }
    // An attribute of the element being read ("" when absent), for loaders that need one to make
    // their node (a bitmap-font label needs its font).
    std::string getCurrentAttribute(const char* name) const;

private:
    Node* readDocument(const tinyxml2::XMLDocument& doc, const std::string& path, Ref* owner,
                       Size parentSize);
    Node* readRoot(const tinyxml2::XMLElement* layout);
    Node* readNode(const tinyxml2::XMLElement* element, Node* parent);
    Node* readIncludedLayout(const tinyxml2::XMLElement* element, Node* parent);
    void applyAttributes(const tinyxml2::XMLElement* element, Node* node, NodeLoader* loader, Node* parent,
                         bool isRoot);
    LayoutAttribute applyCommonAttribute(Node* node, const std::string& name, const std::string& value,
                                         Node* parent);
    void readChildren(const tinyxml2::XMLElement* element, Node* node);
    void bindMember(const std::string& member, const std::string& target, Ref* value);
    Ref* bindingTarget(const std::string& target) const;
    void readSequences(const tinyxml2::XMLElement* layout);
    void readSequence(const tinyxml2::XMLElement* element);
    void readTrack(const tinyxml2::XMLElement* element, LayoutSequence& sequence);
    Size parentSizeOf(Node* parent) const;

    RefPtr<NodeLoaderLibrary> library_;
    RefPtr<AnimationManager> manager_;
    Ref* owner_ = nullptr; // non-owning
    Node* root_ = nullptr; // non-owning: handed to the caller
    std::string file_;
    int line_ = 0;
    std::string target_ = "root";
    int pendingZ_ = 0;
    const tinyxml2::XMLElement* element_ = nullptr; // while reading it
    Size parentSize_;
    std::vector<std::pair<std::string, Node*>> names_;
    // Files being read around this one (a layout that includes itself is refused).
    std::vector<std::string> including_;
};

} // namespace eng
