/*
 * Turns an XML layout into a node tree with an animation manager attached to its root. The
 * document comes from the cache or is parsed, then readDocument() loads sprite sheets, builds the
 * nodes depth first through the library's loaders, reads the sequences, binds members and starts
 * the autoplay sequence. The reader holds the state of one read at a time, such as root, owner,
 * names and current line; an included layout gets a reader of its own. A bad node, attribute or
 * member is reported and left out, while an unreadable document or root gives null.
 */
#include "engine/LayoutReader.h"

#include "LayoutText.h"
#include "engine/Assets.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace eng {

namespace {

// A missing attribute and an empty one both come back as an empty string; where the difference
// matters, callers ask Attribute() directly.
std::string attr(const tinyxml2::XMLElement* e, const char* name) {
    const char* v = e->Attribute(name);
    return v ? std::string(v) : std::string();
}

// These two are used by bindMember() and target_, so the attribute loops skip them instead of
// reporting them as unknown.
bool isReadByTheReader(const std::string& name) {
    return name == "member" || name == "target";
}

} // namespace

LayoutReader* LayoutReader::create(NodeLoaderLibrary* library) {
    return createRef<LayoutReader>(library);
}

bool LayoutReader::init(NodeLoaderLibrary* library) {
    library_ = library ? library : NodeLoaderLibrary::create();
    return true;
}

LayoutReader::~LayoutReader() = default;

// The message is prefixed with file_ and line_, so line_ has to be set to the element at hand
// before the call. Text beyond 1023 characters is cut off.
void LayoutReader::reportError(const char* format, ...) {
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    logWarning("%s:%d: %s", file_.c_str(), line_, message);
}

Node* LayoutReader::readNodeGraphFromFile(const std::string& path, Ref* owner) {
    return readNodeGraphFromFile(path, owner, Director::getInstance()->getVisibleSize());
}

namespace {

// Figures are made from the same few layout files again and again (an effect for every coin laid):
// each file's parsed document is kept, under the file's full path, and read afresh when its size or
// time of change differs (the asset update replaces files).
struct ParsedLayout {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
    std::shared_ptr<const tinyxml2::XMLDocument> document;
};

std::map<std::string, ParsedLayout>& parsedLayouts() {
    static auto* cache = new std::map<std::string, ParsedLayout>();
    return *cache;
}

} // namespace

// Clears the state of the previous read first: a failure then reports the new path and leaves no
// old manager or root behind.
Node* LayoutReader::readNodeGraphFromFile(const std::string& path, Ref* owner, Size parentSize) {
    manager_.reset();
    root_ = nullptr;
    names_.clear();
    owner_ = owner;
    file_ = path;
    line_ = 0;
    target_ = "root";
    parentSize_ = parentSize;

    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    std::error_code ec;
    // ec serves both queries. With no full path or a failed query, the file is neither looked up
    // in the cache nor stored there, but is still read through getContents().
    std::uintmax_t size = full.empty() ? 0 : std::filesystem::file_size(full, ec);
    std::filesystem::file_time_type changed =
        ec ? std::filesystem::file_time_type() : std::filesystem::last_write_time(full, ec);
    auto found = parsedLayouts().find(full);
    if (!full.empty() && !ec && found != parsedLayouts().end() && found->second.size == size &&
        found->second.changed == changed) {
        // This reference keeps the document alive for the whole read, even if the cache entry is
        // replaced meanwhile.
        std::shared_ptr<const tinyxml2::XMLDocument> document = found->second.document;
        return readDocument(*document, path, owner, parentSize);
    }
    std::string bytes;
    if (!FileUtils::getInstance()->getContents(path, bytes)) {
        logWarning("%s: cannot read the layout file", path.c_str());
        Assets::reportMissing("layout", path);
        return nullptr;
    }
    auto document = std::make_shared<tinyxml2::XMLDocument>();
    if (document->Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        line_ = document->ErrorLineNum();
        reportError("syntax error: %s", document->ErrorName());
        return nullptr;
    }
    if (!full.empty() && !ec) {
        // Size and time were taken before the contents were read. If the file is replaced in
        // between, the stored stamp no longer matches and the next read parses it again.
        parsedLayouts()[full] = {size, changed, document};
    }
    return readDocument(*document, path, owner, parentSize);
}

// Parses bytes held in memory and bypasses the cache. The path is used for messages and to detect
// a layout that includes itself.
Node* LayoutReader::readNodeGraphFromData(const std::string& bytes, const std::string& path, Ref* owner,
                                          Size parentSize) {
    manager_.reset();
    root_ = nullptr;
    names_.clear();
    owner_ = owner;
    file_ = path;
    line_ = 0;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        line_ = doc.ErrorLineNum();
        reportError("syntax error: %s", doc.ErrorName());
        return nullptr;
    }
    return readDocument(doc, path, owner, parentSize);
}

// The order matters: sheets before nodes, whose attributes may name frames; nodes before
// sequences, whose tracks look nodes up by name; base values after the sequences and before
// autoplay, which already changes the nodes.
Node* LayoutReader::readDocument(const tinyxml2::XMLDocument& doc, const std::string& path, Ref* owner,
                                 Size parentSize) {
    manager_.reset();
    root_ = nullptr;
    names_.clear();
    owner_ = owner;
    file_ = path;
    line_ = 0;
    target_ = "root";
    parentSize_ = parentSize;
    // The elements belong to the document.
    struct ForgetElement {
        const tinyxml2::XMLElement*& element;
        // Runs on each way out from here, so getCurrentAttribute() gives an empty string after the
        // read rather than following a pointer into a document that may be gone.
        ~ForgetElement() { element = nullptr; }
    } forget{element_};
    const tinyxml2::XMLElement* layout = doc.RootElement();
    if (!layout || std::string(layout->Name()) != "layout") {
        line_ = layout ? layout->GetLineNum() : 1;
        reportError("the document is not a <layout>");
        return nullptr;
    }
    line_ = layout->GetLineNum();
    if (const char* version = layout->Attribute("version"); version && std::string(version) != "1") {
        reportError("unknown format version \"%s\" (reading it as version 1)", version);
    }

    RefPtr<AnimationManager> manager = AnimationManager::create();
    manager_ = manager;
    manager->setSource(path, layout->GetLineNum());

    for (const auto* sheet = layout->FirstChildElement("sheet"); sheet;
         sheet = sheet->NextSiblingElement("sheet")) {
        line_ = sheet->GetLineNum();
        std::string file = attr(sheet, "file");
        if (file.empty()) {
            reportError("<sheet> without a file");
        } else if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file)) {
            reportError("cannot load the sprite sheet \"%s\"", file.c_str());
        }
    }

    RefPtr<Node> root = readRoot(layout);
    if (!root) {
        manager_.reset();
        return nullptr;
    }
    // Needed before autoplay, since the manager refuses to run a sequence without a root.
    manager->setRootNode(root);
    root->setUserObject(manager);

    readSequences(layout);

    for (const auto* m = layout->FirstChildElement("manager"); m; m = m->NextSiblingElement("manager")) {
        line_ = m->GetLineNum();
        std::string member = attr(m, "member");
        if (member.empty()) {
            reportError("<manager> without a member name");
        } else {
            // Bound after the sequences are read, so the receiver gets a manager that already
            // knows them.
            bindMember(member, m->Attribute("target") ? attr(m, "target") : "root", manager);
        }
    }

    manager->captureBaseValues();
    if (const char* autoplay = layout->Attribute("autoplay")) {
        line_ = layout->GetLineNum();
        manager->setAutoPlaySequenceName(autoplay);
        // start() applies the first keys at once, so the returned tree already shows the opening
        // pose. An unknown name is logged by the manager and the tree is still returned.
        manager->runAnimationsForSequenceNamed(autoplay);
    }
    return root;
}

// Follows the steps of readNode(), but a failure here ends the whole read, since there is nothing
// to attach the other nodes to.
Node* LayoutReader::readRoot(const tinyxml2::XMLElement* layout) {
    line_ = layout->GetLineNum();
    std::string className = attr(layout, "class");
    if (className.empty()) {
        reportError("the layout names no class for its root");
        return nullptr;
    }
    NodeLoader* loader = library_->getNodeLoader(className);
    if (!loader) {
        reportError("no loader for the root class \"%s\"", className.c_str());
        return nullptr;
    }
    element_ = layout;
    Node* root = loader->createNode(nullptr, this);
    if (!root) {
        reportError("the loader of \"%s\" made no node", className.c_str());
        return nullptr;
    }
    // Set before attributes and children are read, because their members and selectors may be
    // aimed at the root.
    root_ = root;
    applyAttributes(layout, root, loader, nullptr, true);
    readChildren(layout, root);
    line_ = layout->GetLineNum();
    loader->onNodeLoaded(root, this);
    if (const char* member = layout->Attribute("member")) {
        bindMember(member, layout->Attribute("target") ? attr(layout, "target") : "root", root);
    }
    return root;
}

// Sheets, managers and sequences are passed over in silence directly under the layout, where
// readDocument() handles them; inside a node they are reported as unknown.
void LayoutReader::readChildren(const tinyxml2::XMLElement* element, Node* node) {
    bool isLayout = std::string(element->Name()) == "layout";
    for (const auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::string name = child->Name();
        if (name == "node") {
            readNode(child, node);
        } else if (!(isLayout && (name == "sheet" || name == "manager" || name == "sequence"))) {
            line_ = child->GetLineNum();
            reportError("unknown element <%s> (skipped)", name.c_str());
        }
    }
}

// Returns null when the node is skipped, and its children are then not read either. A Custom type
// takes its loader name from the class attribute; other types, apart from Layout, use the type
// itself.
Node* LayoutReader::readNode(const tinyxml2::XMLElement* element, Node* parent) {
    line_ = element->GetLineNum();
    std::string type = attr(element, "type");
    if (type.empty()) {
        reportError("<node> without a type (skipped)");
        return nullptr;
    }
    if (type == "Layout") {
        return readIncludedLayout(element, parent);
    }
    std::string loaderName = type;
    if (type == "Custom") {
        loaderName = attr(element, "class");
        if (loaderName.empty()) {
            reportError("Custom node without a class (skipped)");
            return nullptr;
        }
    }
    NodeLoader* loader = library_->getNodeLoader(loaderName);
    if (!loader) {
        if (type == "Custom") {
            reportError("no loader for the class \"%s\" (node skipped)", loaderName.c_str());
        } else {
            reportError("unknown node type \"%s\" (node skipped)", type.c_str());
        }
        return nullptr;
    }
    element_ = element;
    Node* node = loader->createNode(parent, this);
    if (!node) {
        reportError("the loader of \"%s\" made no node (skipped)", loaderName.c_str());
        return nullptr;
    }
    RefPtr<Node> keep(node);
    // Attributes go before children, because a child's percentage position is worked out from this
    // node's content size. In a node of 200 by 100, a child at 50% and 50% is placed at 100, 50.
    applyAttributes(element, node, loader, parent, false);
    readChildren(element, node);
    line_ = element->GetLineNum();
    loader->onNodeLoaded(node, this);
    if (const char* member = element->Attribute("member")) {
        bindMember(member, element->Attribute("target") ? attr(element, "target") : "root", node);
    }
    return node;
}

// The inner reader shares the library and owner but has its own root and names. Members inside the
// included layout that target the root therefore reach the inner root, and outer tracks can reach
// no inner node except the included root, if it is given a name here.
Node* LayoutReader::readIncludedLayout(const tinyxml2::XMLElement* element, Node* parent) {
    std::string file = attr(element, "file");
    if (file.empty()) {
        reportError("Layout node without a file (skipped)");
        return nullptr;
    }
    // including_ lists the files being read further out. If A includes B and B includes A, the
    // reader of B holds A in the list and skips the node, which ends the recursion. Paths are
    // compared as written.
    if (file == file_ || std::find(including_.begin(), including_.end(), file) != including_.end()) {
        reportError("\"%s\" includes itself (node skipped)", file.c_str());
        return nullptr;
    }
    RefPtr<LayoutReader> inner = LayoutReader::create(library_);
    inner->including_ = including_;
    inner->including_.push_back(file_);
    RefPtr<Node> node = inner->readNodeGraphFromFile(file, owner_, parentSizeOf(parent));
    line_ = element->GetLineNum();
    if (!node) {
        reportError("the layout \"%s\" gave no node (skipped)", file.c_str());
        return nullptr;
    }
    int z = node->getZOrder();
    // Starts from the z the included root brought along: with 3 in its own layout it is added at
    // 3, unless a z attribute here replaces it.
    pendingZ_ = z;
    for (const auto* a = element->FirstAttribute(); a; a = a->Next()) {
        std::string name = a->Name();
        if (name == "type" || name == "file" || isReadByTheReader(name)) {
            continue;
        }
        LayoutAttribute r = applyCommonAttribute(node, name, a->Value(), parent);
        if (r == LayoutAttribute::Invalid) {
            reportError("bad value \"%s\" for %s", a->Value(), name.c_str());
        } else if (r == LayoutAttribute::Unknown) {
            reportError("unknown attribute %s (ignored)", name.c_str());
        }
    }
    parent->addChild(node, pendingZ_);
    if (element->FirstChildElement()) {
        reportError("a Layout node takes its children from its file (children ignored)");
    }
    if (const char* member = element->Attribute("member")) {
        bindMember(member, element->Attribute("target") ? attr(element, "target") : "root", node);
    }
    return node;
}

std::string LayoutReader::getCurrentAttribute(const char* name) const {
    return element_ ? attr(element_, name) : std::string();
}

// Offers attributes to the loader first and keeps the ones it does not know for
// applyCommonAttribute(). A value the loader calls invalid is reported and not tried again. The
// node joins its parent at the end, when z is known.
void LayoutReader::applyAttributes(const tinyxml2::XMLElement* element, Node* node, NodeLoader* loader,
                                   Node* parent, bool isRoot) {
    element_ = element;
    node->setAnchorPoint(loader->defaultAnchor());
    // Set before the loader sees the attributes, as resolveMenuSelector() reads it from there.
    target_ = element->Attribute("target") ? attr(element, "target") : "root";
    pendingZ_ = 0;
    // The type's own attributes first, so that a picture's size is known before "size" and "anchor".
    std::vector<const tinyxml2::XMLAttribute*> common;
    for (const auto* a = element->FirstAttribute(); a; a = a->Next()) {
        std::string name = a->Name();
        // Names used elsewhere are skipped. A class attribute is skipped on the root and on Custom
        // nodes; on another type it goes through and is reported unless the loader takes it.
        if (isReadByTheReader(name) || (!isRoot && name == "type") ||
            (isRoot && (name == "class" || name == "version" || name == "autoplay")) ||
            (!isRoot && name == "class" && attr(element, "type") == "Custom")) {
            continue;
        }
        LayoutAttribute r = loader->onHandleAttribute(node, name, a->Value(), this);
        if (r == LayoutAttribute::Invalid) {
            reportError("bad value \"%s\" for %s", a->Value(), name.c_str());
        } else if (r == LayoutAttribute::Unknown) {
            common.push_back(a);
        }
    }
    for (const auto* a : common) {
        std::string name = a->Name();
        LayoutAttribute r = applyCommonAttribute(node, name, a->Value(), parent);
        if (r == LayoutAttribute::Invalid) {
            reportError("bad value \"%s\" for %s", a->Value(), name.c_str());
        } else if (r == LayoutAttribute::Unknown) {
            reportError("unknown attribute %s (ignored)", name.c_str());
        }
    }
    if (parent) {
        parent->addChild(node, pendingZ_);
    } else if (pendingZ_ != 0) {
        node->setZOrder(pendingZ_);
    }
}

Size LayoutReader::parentSizeOf(Node* parent) const {
    return parent ? parent->getContentSize() : parentSize_;
}

// Values are parsed before the node is touched, so Invalid leaves it as it was. Unknown means the
// name is not one of the common attributes, and the caller reports it.
LayoutAttribute LayoutReader::applyCommonAttribute(Node* node, const std::string& name,
                                                   const std::string& value, Node* parent) {
    float v[2];
    bool percent[2];
    int bytes[3];
    bool flag = false;
    int n = 0;
    if (name == "name") {
        node->setName(value);
        auto known =
            std::find_if(names_.begin(), names_.end(), [&](const auto& e) { return e.first == value; });
        if (known != names_.end()) {
            reportError("a second node named \"%s\" (tracks use the first)", value.c_str());
        } else {
            names_.emplace_back(value, node);
        }
    } else if (name == "position") {
        if (!layoutParseFloats(value, v, 2, percent)) {
            return LayoutAttribute::Invalid;
        }
        Size size = parentSizeOf(parent);
        // Each axis can be a percentage or plain units: with a parent of 480 by 320, 50% and 20
        // give 240, 20.
        node->setPosition(percent[0] ? v[0] / 100 * size.width : v[0],
                          percent[1] ? v[1] / 100 * size.height : v[1]);
    } else if (name == "anchor") {
        if (!layoutParseFloats(value, v, 2)) {
            return LayoutAttribute::Invalid;
        }
        node->setAnchorPoint({v[0], v[1]});
    } else if (name == "size") {
        if (value == "screen") {
            node->setContentSize(Director::getInstance()->getVisibleSize());
        } else if (layoutParseFloats(value, v, 2) && v[0] >= 0 && v[1] >= 0) {
            node->setContentSize({v[0], v[1]});
        } else {
            return LayoutAttribute::Invalid;
        }
    } else if (name == "scale") {
        if (!layoutParseScale(value, v[0], v[1])) {
            return LayoutAttribute::Invalid;
        }
        node->setScaleX(v[0]);
        node->setScaleY(v[1]);
    } else if (name == "rotation") {
        if (!layoutParseFloats(value, v, 1)) {
            return LayoutAttribute::Invalid;
        }
        node->setRotation(v[0]);
    } else if (name == "opacity") {
        if (!layoutParseBytes(value, bytes, 1)) {
            return LayoutAttribute::Invalid;
        }
        node->setOpacity(uint8_t(bytes[0]));
    } else if (name == "color") {
        if (!layoutParseBytes(value, bytes, 3)) {
            return LayoutAttribute::Invalid;
        }
        node->setColor({uint8_t(bytes[0]), uint8_t(bytes[1]), uint8_t(bytes[2])});
    } else if (name == "visible" || name == "flipX" || name == "flipY" || name == "ignoreAnchor") {
        if (!layoutParseBool(value, flag)) {
            return LayoutAttribute::Invalid;
        }
        if (name == "visible") {
            node->setVisible(flag);
        } else if (name == "flipX") {
            node->setFlipX(flag);
        } else if (name == "flipY") {
            node->setFlipY(flag);
        } else {
            node->setIgnoreAnchorPointForPosition(flag);
        }
    } else if (name == "z") {
        if (!layoutParseInt(value, n)) {
            return LayoutAttribute::Invalid;
        }
        // Held back rather than set on the node, because the z is passed to addChild() once the
        // attributes are done.
        pendingZ_ = n;
    } else if (name == "tag") {
        if (!layoutParseInt(value, n)) {
            return LayoutAttribute::Invalid;
        }
        node->setTag(n);
    } else {
        return LayoutAttribute::Unknown;
    }
    return LayoutAttribute::Handled;
}

// Gives null for the owner when the read has none, and for a name that is neither root nor owner;
// callers check the name first to tell these apart.
Ref* LayoutReader::bindingTarget(const std::string& target) const {
    if (target == "owner") {
        return owner_;
    }
    return target == "root" ? root_ : nullptr;
}

// The receiving object must implement MemberAssigner and accept the name. If not, the problem is
// reported, the value stays unbound and the read goes on.
void LayoutReader::bindMember(const std::string& member, const std::string& target, Ref* value) {
    if (target != "root" && target != "owner") {
        reportError("bad target \"%s\" for member \"%s\" (root or owner)", target.c_str(), member.c_str());
        return;
    }
    Ref* to = bindingTarget(target);
    if (!to) {
        reportError("member \"%s\" is for the owner, but the file was read without one", member.c_str());
        return;
    }
    auto* assigner = dynamic_cast<MemberAssigner*>(to);
    if (!assigner || !assigner->onAssignMember(to, member, value)) {
        reportError("member \"%s\" not taken by the %s", member.c_str(), target.c_str());
    }
}

// Uses the target of the element whose attributes were applied last, so a loader has to call it
// while handling that element's attributes.
CallbackResolver::MenuSelector LayoutReader::resolveMenuSelector(const std::string& name) {
    if (target_ != "root" && target_ != "owner") {
        reportError("bad target \"%s\" for selector \"%s\" (root or owner)", target_.c_str(), name.c_str());
        return {};
    }
    Ref* to = bindingTarget(target_);
    auto* resolver = dynamic_cast<CallbackResolver*>(to);
    CallbackResolver::MenuSelector fn = resolver ? resolver->onResolveMenuSelector(to, name) : nullptr;
    if (!fn) {
        reportError("no selector \"%s\" on the %s (skipped)", name.c_str(), target_.c_str());
    }
    return fn;
}

} // namespace eng
