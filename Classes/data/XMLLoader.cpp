#include "data/XMLLoader.h"

#include "core/GlobalData.h"

#include <cstdio>
#include <cstring>

XMLLoader* XMLLoader::shareXMLLoader() {
    static XMLLoader* loader = new XMLLoader();
    return loader;
}

XMLLoader::XMLLoader() {
    setLanguage(GlobalData::shareGlobalData()->getLanguage());
}

void XMLLoader::setLanguage(const char* code) {
    std::snprintf(language_, sizeof language_, "%s", code ? code : "");
}

namespace {
bool isTrimmed(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}
} // namespace

void XMLLoader::trim(char* text) {
    if (text == nullptr) {
        return;
    }
    size_t len = std::strlen(text);
    size_t start = 0;
    while (start < len && isTrimmed(text[start])) {
        ++start;
    }
    while (len > start && isTrimmed(text[len - 1])) {
        --len;
    }
    std::memmove(text, text + start, len - start);
    text[len - start] = '\0';
}

void XMLLoader::trim(std::string& text) {
    size_t start = 0;
    while (start < text.size() && isTrimmed(text[start])) {
        ++start;
    }
    size_t end = text.size();
    while (end > start && isTrimmed(text[end - 1])) {
        --end;
    }
    text = text.substr(start, end - start);
}

std::string XMLLoader::numberedName(const char* format, int number) {
    char path[256];
    std::snprintf(path, sizeof path, format, number);
    return path;
}
