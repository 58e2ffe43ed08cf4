/*
 * Draws part of a sprite's picture in proportion to a percentage, either as a bar or as a radial
 * sweep. The setters clamp their values, and draw relies on those ranges when it asks barFractions
 * or radialOutline for a shape in fractions of the picture, from 0 to 1. The same fractions then
 * give both the position and the texture coordinate of a vertex, so the picture is uncovered
 * rather than squeezed.
 */
#include "engine/ProgressTimer.h"

#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

// Angle of a direction, clockwise from twelve o'clock (counter-clockwise when reversed), in [0, 2pi).
float sweepAngle(Vec2 d, bool reverse) {
    // Passing x before y measures from the upward axis: (0, 1) gives 0 and (1, 0) a quarter turn.
    // A direction of (-1, 0) gives minus a quarter turn, which the next line lifts to three
    // quarters.
    float a = std::atan2(reverse ? -d.x : d.x, d.y);
    return a < 0 ? a + kTwoPi : a;
}

// Where the ray from `c` at sweep angle `a` leaves the unit square.
Vec2 squareExit(Vec2 c, float a, bool reverse) {
    Vec2 dir{std::sin(a) * (reverse ? -1.0f : 1.0f), std::cos(a)};
    // Takes the nearest of the edges the ray heads for. An axis along which the ray hardly moves
    // is left out, which avoids dividing by almost zero. From (0.5, 0.5) at angle 0, t is 0.5 and
    // the exit (0.5, 1).
    float t = 1e9f;
    if (dir.x > 1e-6f) {
        t = std::min(t, (1 - c.x) / dir.x);
    } else if (dir.x < -1e-6f) {
        t = std::min(t, -c.x / dir.x);
    }
    if (dir.y > 1e-6f) {
        t = std::min(t, (1 - c.y) / dir.y);
    } else if (dir.y < -1e-6f) {
        t = std::min(t, -c.y / dir.y);
    }
    return {c.x + dir.x * t, c.y + dir.y * t};
}
} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createRef<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    anchor_ = {0.5f, 0.5f};
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percent) {
    percentage_ = std::clamp(percent, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    changeRate_ = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
}

Rect ProgressTimer::barFractions() const {
    float alpha = percentage_ / 100.0f;
    Vec2 m = reverse_ ? Vec2(1 - midpoint_.x, 1 - midpoint_.y) : midpoint_;
    // A change rate of 1 lets the side follow the percentage, 0 keeps it full. At 25 percent with
    // rate 1 and midpoint 0.5, w is 0.25 and the bar starts at 0.5 * 0.75 = 0.375, so it grows
    // both ways from the middle.
    float w = changeRate_.x * alpha + (1 - changeRate_.x);
    float h = changeRate_.y * alpha + (1 - changeRate_.y);
    return {m.x * (1 - w), m.y * (1 - h), w, h};
}

// Lists the midpoint, the start of the sweep, the corners passed and the end. Half a turn about
// (0.5, 0.5), not reversed, gives (0.5, 0.5), (0.5, 1), (1, 1), (1, 0), (0.5, 0).
std::vector<Vec2> ProgressTimer::radialOutline() const {
    std::vector<Vec2> pts;
    float alpha = percentage_ / 100.0f;
    if (alpha <= 0) {
        return pts;
    }
    Vec2 c = midpoint_;
    float end = alpha * kTwoPi;
    pts.push_back(c);
    pts.push_back(squareExit(c, 0, reverse_));
    Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    std::vector<std::pair<float, Vec2>> byAngle;
    for (Vec2 k : corners) {
        Vec2 d = k - c;
        // A midpoint lying on a corner has no direction towards it.
        if (d.x == 0 && d.y == 0) {
            continue;
        }
        byAngle.emplace_back(sweepAngle(d, reverse_), k);
    }
    std::sort(byAngle.begin(), byAngle.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [a, k] : byAngle) {
        if (a > 0 && a < end) {
            pts.push_back(k);
        }
    }
    // A full turn reuses the starting point, so rounding in the sine of a whole circle cannot
    // leave a gap.
    pts.push_back(alpha >= 1 ? squareExit(c, 0, reverse_) : squareExit(c, end, reverse_));
    return pts;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) {
    if (!sprite_ || !sprite_->getTexture() || opacity == 0 || percentage_ <= 0) {
        return;
    }
    Color3B sc = sprite_->getColor();
    Color4B c{uint8_t(unsigned(color.r) * sc.r / 255), uint8_t(unsigned(color.g) * sc.g / 255),
              uint8_t(unsigned(color.b) * sc.b / 255),
              uint8_t(unsigned(opacity) * sprite_->getOpacity() / 255)};
    Rect pic = sprite_->pictureRect();
    bool fx = sprite_->isFlipX(), fy = sprite_->isFlipY();
    auto vertexAt = [&](Vec2 f) {
        Vec2 local{pic.minX() + f.x * pic.size.width, pic.minY() + f.y * pic.size.height};
        // Flipping mirrors the texture coordinate but not the position, so the bar or sweep keeps
        // its direction on screen.
        Vec2 uv = sprite_->texCoordAt(fx ? 1 - f.x : f.x, fy ? 1 - f.y : f.y);
        return Vertex{toWorld.apply(local), uv, c};
    };
    if (type_ == Type::Bar) {
        Rect r = barFractions();
        Vertex v[4] = {vertexAt({r.minX(), r.minY()}), vertexAt({r.maxX(), r.minY()}),
                       vertexAt({r.maxX(), r.maxY()}), vertexAt({r.minX(), r.maxY()})};
        static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
        renderer.drawTriangles(sprite_->getTexture(), v, 4, kIndices, 6);
        return;
    }
    std::vector<Vec2> outline = radialOutline();
    if (outline.size() < 3) {
        return;
    }
    std::vector<Vertex> v;
    v.reserve(outline.size());
    for (Vec2 p : outline) {
        v.push_back(vertexAt(p));
    }
    std::vector<int> idx;
    // A fan around the midpoint, which sees the whole outline: five points give the triangles
    // 0-1-2, 0-2-3 and 0-3-4.
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        idx.insert(idx.end(), {0, int(i), int(i + 1)});
    }
    renderer.drawTriangles(sprite_->getTexture(), v.data(), v.size(), idx.data(), idx.size());
}

} // namespace eng
