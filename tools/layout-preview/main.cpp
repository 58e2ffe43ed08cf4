// layout-preview: draws a layout file as the game shows it, at several moments of one of its
// sequences, side by side in one PNG, so that an animation can be reviewed without the game.
//
//   layout-preview RESOURCES material/b100101.ccbi run OUT.png [frames] [scale]
//
// frames (default 6) moments are spread evenly over the sequence; each panel is 200 x 200
// design units with the layout's origin at its centre, 40 units above the bottom for figures.
#include "Animations/RoleAnimationLayer.h"
#include "Animations/RoleAnimationLoader.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/LayoutReader.h"
#include "engine/OffscreenCanvas.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: layout-preview RESOURCES LAYOUT SEQUENCE OUT.png [frames] [panel]\n");
        return 2;
    }
    const std::string sequence = argv[3];
    const int frames = argc > 5 ? std::max(1, std::atoi(argv[5])) : 6;
    const int panel = argc > 6 ? std::max(50, std::atoi(argv[6])) : 200;
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::FileUtils::getInstance()->setSearchPaths({argv[1]});
    eng::OffscreenCanvas canvas(panel * frames, panel);
    if (!canvas.isValid()) {
        std::fprintf(stderr, "layout-preview: no software renderer\n");
        return 1;
    }
    director->setDesignResolution(eng::Size(static_cast<float>(panel * frames), static_cast<float>(panel)));
    director->setFrameSize(eng::Size(static_cast<float>(panel * frames), static_cast<float>(panel)));
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B{143, 216, 255, 255}));
    director->runWithScene(scene);
    director->step();
    float duration = 0;
    for (int i = 0; i < frames; ++i) {
        auto* library = eng::NodeLoaderLibrary::create();
        library->registerNodeLoader("AnimationUtil", RoleAnimationLoader::loader());
        eng::RefPtr<eng::LayoutReader> reader = eng::LayoutReader::create(library);
        eng::Node* root = reader->readNodeGraphFromFile(argv[2]);
        if (!root || !reader->getAnimationManager()) {
            std::fprintf(stderr, "layout-preview: %s gives no figure\n", argv[2]);
            return 1;
        }
        root->setPosition(eng::Vec2(panel * (i + 0.5f), panel * 0.3f));
        scene->addChild(root);
        eng::AnimationManager* manager = reader->getAnimationManager();
        if (!manager->runAnimationsForSequenceNamed(sequence)) {
            std::fprintf(stderr, "layout-preview: %s has no sequence %s\n", argv[2], sequence.c_str());
            return 1;
        }
        duration = manager->getSequenceDuration(sequence);
        // Each copy starts one step later than the one before it, so that after the last
        // start copy i shows the moment i / frames of the sequence.
        int steps = static_cast<int>(duration * 60.0f / static_cast<float>(frames) + 0.5f);
        for (int s = 0; s < (i + 1 < frames ? steps : 0); ++s) {
            director->step();
        }
    }
    canvas.drawScene();
    bool ok = canvas.savePng(argv[4]);
    std::printf("layout-preview: %s \"%s\" (%.2f s) in %d moments -> %s\n", argv[2], sequence.c_str(),
                duration, frames, argv[4]);
    director->reset();
    return ok ? 0 : 1;
}
