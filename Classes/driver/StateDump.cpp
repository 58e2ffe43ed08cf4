/*
 * Writes the running game's state as one JSON object, in a full form for reading (dump) and a
 * narrower form for hashing (playState). Both find the current screen, write the common values,
 * look up a dumper by class name, each in its own map, and end with the pop-ups and the store.
 * Since the hash is taken of the text, the order and format of the fields count as much as their
 * values.
 */
#include "driver/StateDump.h"

#include "Layers/InstructionLayer.h"
#include "Layers/SaveNotice.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "data/InstructionDto.h"
#include "driver/Buttons.h"
#include "driver/ItemDumpers.h"
#include "driver/SceneDumpers.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Node.h"
#include "engine/Transition.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace {

constexpr int kPlayLayerTag = 100;

std::string storeValue(const eng::KeyValueStore::Value& value) {
    using Type = eng::KeyValueStore::Type;
    switch (value.type) {
    case Type::Bool:
        return value.text == "true" || value.text == "1" ? "true" : "false";
    case Type::Int:
    case Type::Float:
    case Type::Double: {
        char* end = nullptr;
        double number = std::strtod(value.text.c_str(), &end);
        // The whole text must be a number: "12" passes, while "12px" or an empty text is quoted
        // below, since addRaw would put it into the line as it stands and break the JSON.
        if (end != value.text.c_str() && *end == '\0') {
            // An Int is parsed again as an integer because a double holds whole numbers exactly
            // just up to 2^53: 9007199254740993 would come out as 9007199254740992.
            return value.type == Type::Int     ? std::to_string(std::strtoll(value.text.c_str(), nullptr, 10))
                   : value.type == Type::Float ? JsonLine::number(float(number))
                                               : JsonLine::number(number);
        }
        return JsonLine::quote(value.text);
    }
    case Type::Text:
        break;
    }
    return JsonLine::quote(value.text);
}

// The ids of the instruction pop-ups open in the tree, in drawing order.
void openPopups(const eng::Node* node, JsonLine& out) {
    if (auto* popup = dynamic_cast<const InstructionLayer*>(node); popup && popup->getData()) {
        out.add(nullptr, std::string(popup->getData()->getId()));
    }
    for (const eng::Node* child : node->getChildren()) {
        openPopups(child, out);
    }
}

} // namespace

StateDump* StateDump::shareStateDump() {
    static StateDump instance;
    return &instance;
}

StateDump::StateDump() {
    // Runs while the static in shareStateDump is still being built, so addSceneDumpers has to use
    // the reference it is given; asking for the shared instance there would re-enter its
    // initialisation.
    addSceneDumpers(*this);
}

void StateDump::add(const std::string& name, Dumper dumper) {
    if (dumper) {
        dumpers_[name] = dumper;
    }
}

const eng::Node* StateDump::currentScreen() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<eng::TransitionScene*>(scene)) {
        scene = transition->getInScene();
    }
    if (!scene) {
        return nullptr;
    }
    if (eng::Node* play = scene->getChildByTag(kPlayLayerTag)) {
        return play;
    }
    const auto& children = scene->getChildren();
    return children.empty() ? scene : children.front();
}

std::string StateDump::className(const eng::Node* node) {
    if (!node) {
        return "";
    }
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The demangled text is allocated with malloc and owned here, so it is copied into name before
    // the free. If demangling fails, the mangled name is returned.
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

void StateDump::addPlay(const std::string& name, Dumper dumper) {
    if (dumper) {
        playDumpers_[name] = dumper;
    }
}

void StateDump::writeCommon(uint64_t frame, const eng::Node* screen, JsonLine& out) const {
    out.add("frame", int64_t(frame));
    out.add("scene", className(screen));
    GlobalData* global = GlobalData::shareGlobalData();
    out.add("nextScene", global->getNextScene());
    out.add("playMode", global->getPlayMode());
}

void StateDump::writePopupsAndStore(JsonLine& out) const {
    out.beginArray("popups");
    // The search starts at the running scene and not at currentScreen, so pop-ups outside the play
    // layer are found too.
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (running) {
        openPopups(running, out);
    }
    out.endArray();
    dumpOverlays(running, out);
    out.beginObject("store");
    for (const auto& [key, value] : eng::KeyValueStore::getInstance()->all()) {
        out.addRaw(key.c_str(), storeValue(value));
    }
    out.endObject();
}

std::string StateDump::dump(uint64_t frame, bool withNodes) const {
    JsonLine out;
    out.beginObject();
    const eng::Node* screen = currentScreen();
    writeCommon(frame, screen, out);
    if (withNodes) {
        out.add("nodes", int64_t(eng::Node::liveNodeCount()));
    }
    // Not play: a replay on another disk verifies all the same (they are not in playState).
    out.add("saveFailing", eng::KeyValueStore::getInstance()->isSaveFailing());
    out.add("saveNotice", SaveNotice::wasShown());
    auto found = dumpers_.find(className(screen));
    if (found != dumpers_.end()) {
        found->second(screen, out);
    }
    Buttons::write(Buttons::shareButtons()->list(), out);
    writePopupsAndStore(out);
    out.endObject();
    return out.text();
}

std::string StateDump::playState(uint64_t frame) const {
    JsonLine out;
    out.beginObject();
    const eng::Node* screen = currentScreen();
    writeCommon(frame, screen, out);
    // Written as hex digits in a string and not as a number, which many JSON readers would round
    // above 2^53.
    out.add("random", hex(MathUtil::shareMathUtil()->getState()));
    auto found = playDumpers_.find(className(screen));
    if (found != playDumpers_.end()) {
        found->second(screen, out);
    }
    writePopupsAndStore(out);
    out.endObject();
    return out.text();
}

uint64_t StateDump::hash(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    // unsigned char keeps bytes above 127 from being sign-extended into the upper bits, and the
    // multiplication wraps at 64 bits. Changing a constant or the order of the two steps changes
    // the recorded hashes.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string StateDump::hex(uint64_t value) {
    // Sixteen digits and the terminator need 17 bytes. The padding keeps the length fixed: 255
    // gives 00000000000000ff.
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}
