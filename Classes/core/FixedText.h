#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// A text kept in a fixed-capacity buffer, as records and localized strings are: a longer text is
// cut to the capacity minus one byte (the terminator). The cut never splits a UTF-8 sequence, so a
// shortened localized text stays valid.
template <size_t Capacity> class FixedText {
    static_assert(Capacity > 0);

public:
    FixedText() = default;
    explicit FixedText(const char* text) { set(text); }

    void set(const char* text) { set(text ? std::string_view(text) : std::string_view()); }
    void set(std::string_view source) {
        const char* text = source.data();
        size_t n = source.size();
        if (n > Capacity - 1) {
            n = Capacity - 1;
            while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
                --n;
            }
        }
        if (n > 0) {
            std::memcpy(buffer_, text, n);
        }
        buffer_[n] = '\0';
    }
    void set(const std::string& text) { set(text.c_str()); }
    const char* c_str() const { return buffer_; }
    static constexpr size_t capacity() { return Capacity; }

private:
    char buffer_[Capacity] = {};
};
