/*
 * Builds a button's normal, selected and disabled pictures from file paths or sprite-frame names
 * instead of ready-made nodes, and leaves showing the right one to MenuItemSprite. The setters
 * swap single pictures later, by frame name.
 */
#pragma once

#include "engine/MenuItemSprite.h"

#include <string>

namespace eng {

// A picture button: the three pictures come from files, or from sprite frames by name.
// An empty name means "no such picture".
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback = nullptr);
    // A string as third argument picks this overload; a callable there picks the one above, which
    // takes no disabled picture.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback = nullptr);
    static MenuItemImage* createWithSpriteFrameNames(const std::string& normal, const std::string& selected,
                                                     const std::string& disabled,
                                                     Callback callback = nullptr);
    using MenuItemSprite::init;
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       Callback callback);
    bool initWithFrameNames(const std::string& normal, const std::string& selected,
                            const std::string& disabled, Callback callback);

    // The item's content size is that of its normal picture, so a frame of another size also
    // changes the rectangle a touch must hit.
    void setNormalSpriteFrame(const std::string& frameName);
    void setSelectedSpriteFrame(const std::string& frameName);
    void setDisabledSpriteFrame(const std::string& frameName);
};

} // namespace eng
