#pragma once

#include "engine/Application.h"

#include <string>

// A tour of what the engine draws: sprites, both kinds of label, a menu, progress displays,
// a nine-slice panel, an edit box and a scroll view.
class DemoApp : public eng::ApplicationDelegate {
public:
    explicit DemoApp(std::string assetDir) : assetDir_(std::move(assetDir)) {}
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    std::string assetDir_;
};
