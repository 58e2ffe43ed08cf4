/*
 * Keeps a flat list of host functions and finds them by an exact match of class path, method and
 * signature. Registration goes through put(), which keeps each such triple unique; the game's
 * calls go through the typed look-ups, which share find(). An entry has a slot for either kind of
 * function, and its register method fills just one.
 */
#include "platform/HostBridge.h"

// The bridge is built on the first call and shared by every caller from then on.
HostBridge* HostBridge::shareHostBridge() {
    static HostBridge bridge;
    return &bridge;
}

// A method registered again replaces the one before it.
void HostBridge::put(Entry entry) {
    for (Entry& e : entries_) {
        if (e.classPath == entry.classPath && e.method == entry.method && e.signature == entry.signature) {
            e = std::move(entry);
            return;
        }
    }
    entries_.push_back(std::move(entry));
}

void HostBridge::registerIntMethod(const std::string& classPath, const std::string& method, IntMethod fn) {
    // The signature is set here, not by the caller, so a text method of the same name is a
    // separate entry and does not replace this one.
    put({classPath, method, kIntVoid, std::move(fn), nullptr});
}

void HostBridge::registerStringMethod(const std::string& classPath, const std::string& method,
                                      StringMethod fn) {
    put({classPath, method, kStringResult, nullptr, std::move(fn)});
}

void HostBridge::clear() {
    entries_.clear();
}

// The result points into entries_. A later registration or clear() can invalidate it, so use it at
// once and do not store it.
const HostBridge::Entry* HostBridge::find(const std::string& classPath, const std::string& method,
                                          const std::string& signature) const {
    for (const Entry& e : entries_) {
        if (e.classPath == classPath && e.method == method && e.signature == signature) {
            return &e;
        }
    }
    return nullptr;
}

const HostBridge::IntMethod* HostBridge::findIntMethod(const std::string& classPath,
                                                       const std::string& method,
                                                       const std::string& signature) const {
    const Entry* e = find(classPath, method, signature);
    // An entry can be found and still hold an empty function; calling that would throw, so it
    // counts as missing.
    return e && e->intFn ? &e->intFn : nullptr;
}

const HostBridge::StringMethod* HostBridge::findStringMethod(const std::string& classPath,
                                                             const std::string& method,
                                                             const std::string& signature) const {
    const Entry* e = find(classPath, method, signature);
    return e && e->stringFn ? &e->stringFn : nullptr;
}

void HostBridge::showAdScene(int placement) const {
    if (const IntMethod* fn = findIntMethod(kAdClass, "showAdScene", kIntVoid)) {
        (*fn)(placement);
    }
}

void HostBridge::reportAdRejected(int placement) const {
    if (const IntMethod* fn = findIntMethod(kAdClass, "reportAdRejected", kIntVoid)) {
        (*fn)(placement);
    }
}

std::string HostBridge::getLanguage() const {
    if (const StringMethod* fn = findStringMethod(kBillingClass, "getLanguage", kStringResult)) {
        return (*fn)();
    }
    return "";
}
