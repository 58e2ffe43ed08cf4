#pragma once

#include <functional>
#include <string>
#include <vector>

// The way out to the host that shows advertisements and knows the device language. Host methods are
// registered by class path, method name and signature; every call looks its method up first, and
// a failed look-up means the host is not there: the call is skipped (and a text result stays empty).
class HostBridge {
public:
    static constexpr const char* kAdClass = "com/quillmoss/rekta/AdMobing";
    static constexpr const char* kBillingClass = "com/quillmoss/rekta/Billing";
    static constexpr const char* kIntVoid = "(I)V";
    static constexpr const char* kStringResult = "()Ljava/lang/String;";

    // Placement codes of the advertisement calls.
    static constexpr int kPlacementAdCoin = 1;
    static constexpr int kPlacementRevive = 3;
    static constexpr int kPlacementTitle = 100;

    using IntMethod = std::function<void(int)>;
    using StringMethod = std::function<std::string()>;

    static HostBridge* shareHostBridge();

    void registerIntMethod(const std::string& classPath, const std::string& method, IntMethod fn);
    void registerStringMethod(const std::string& classPath, const std::string& method, StringMethod fn);
    // Forgets every method: no host.
    void clear();

    // Look-ups; null when the host has no such method.
    const IntMethod* findIntMethod(const std::string& classPath, const std::string& method,
                                   const std::string& signature) const;
    const StringMethod* findStringMethod(const std::string& classPath, const std::string& method,
                                         const std::string& signature) const;

    // The game's three calls.
    void showAdScene(int placement) const;
    void reportAdRejected(int placement) const;
    // Empty when the host is not there.
    std::string getLanguage() const;

private:
    struct Entry {
        std::string classPath;
        std::string method;
        std::string signature;
        IntMethod intFn;
        StringMethod stringFn;
    };
    const Entry* find(const std::string& classPath, const std::string& method,
                      const std::string& signature) const;
    void put(Entry entry);
    std::vector<Entry> entries_;
};
