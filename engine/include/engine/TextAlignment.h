#pragma once

namespace eng {

// Where lines sit inside a label's box.
enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

} // namespace eng
