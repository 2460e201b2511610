#include "ui/about/ripple_field.h"

#include <algorithm>
#include <cstring>

namespace vestara::ui::about {
namespace {

// A wave loses 1/2^kDamping of its height each frame: at 40 frames a second
// a drop fades out in about two seconds.
constexpr int kDamping = 5;
// Slope to pixel displacement and to light: the slope is divided by 2^shift.
constexpr int kBendShift = 5;
constexpr int kLightShift = 3;
// Heights are kept within this band so that no sum can overflow, however
// many drops fall on one spot.
constexpr std::int32_t kMaxHeight = 1 << 14;

inline std::uint32_t shade(std::uint32_t argb, int light) {
  auto channel = [light](std::uint32_t c) {
    return static_cast<std::uint32_t>(std::clamp(static_cast<int>(c) + light, 0, 255));
  };
  return (argb & 0xff000000u) | (channel((argb >> 16) & 0xff) << 16) |
         (channel((argb >> 8) & 0xff) << 8) | channel(argb & 0xff);
}

}  // namespace

RippleField::RippleField(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      current_(static_cast<std::size_t>(width_) * height_, 0),
      previous_(current_.size(), 0) {}

void RippleField::drop(int x, int y, int radius, int depth) {
  radius = std::max(radius, 0);
  const int r2 = radius * radius;
  for (int cy = std::max(y - radius, 1); cy <= std::min(y + radius, height_ - 2); ++cy) {
    for (int cx = std::max(x - radius, 1); cx <= std::min(x + radius, width_ - 2); ++cx) {
      const int d2 = (cx - x) * (cx - x) + (cy - y) * (cy - y);
      if (d2 > r2) continue;
      // Deepest in the middle, shallow at the rim, so the ring starts round.
      const int push = r2 == 0 ? depth : depth * (r2 - d2) / r2;
      std::int32_t& h = current_[index(cx, cy)];
      h = std::clamp(h - push, -kMaxHeight, kMaxHeight);
      if (push != 0) calm_ = false;
    }
  }
}

void RippleField::step() {
  if (calm_) return;
  const int w = width_;
  std::int32_t* next = previous_.data();  // two frames ago, overwritten in place
  const std::int32_t* cur = current_.data();
  bool moving = false;
  for (int y = 1; y < height_ - 1; ++y) {
    const int row = y * w;
    for (int x = 1; x < w - 1; ++x) {
      const int i = row + x;
      std::int32_t h = ((cur[i - 1] + cur[i + 1] + cur[i - w] + cur[i + w]) >> 1) - next[i];
      h -= h >> kDamping;
      h = std::clamp(h, -kMaxHeight, kMaxHeight);
      next[i] = h;
      moving |= h != 0;
    }
  }
  current_.swap(previous_);
  // The surface is calm only once both remembered frames are flat.
  calm_ = !moving && std::all_of(previous_.begin(), previous_.end(),
                                 [](std::int32_t h) { return h == 0; });
}

void RippleField::refract(const std::uint32_t* picture, std::uint32_t* out, int stride) const {
  const int w = width_;
  const int h = height_;
  if (calm_) {
    for (int y = 0; y < h; ++y)
      std::memcpy(out + y * stride, picture + y * stride, sizeof(std::uint32_t) * w);
    return;
  }
  const std::int32_t* cur = current_.data();
  for (int y = 0; y < h; ++y) {
    std::uint32_t* line = out + y * stride;
    for (int x = 0; x < w; ++x) {
      const int i = y * w + x;
      // The slope across the cell, taking the still border as flat.
      const int dx = (x > 0 ? cur[i - 1] : 0) - (x < w - 1 ? cur[i + 1] : 0);
      const int dy = (y > 0 ? cur[i - w] : 0) - (y < h - 1 ? cur[i + w] : 0);
      if ((dx | dy) == 0) {
        line[x] = picture[y * stride + x];
        continue;
      }
      const int sx = std::clamp(x + (dx >> kBendShift), 0, w - 1);
      const int sy = std::clamp(y + (dy >> kBendShift), 0, h - 1);
      line[x] = shade(picture[sy * stride + sx], std::clamp(dx >> kLightShift, -96, 96));
    }
  }
}

}  // namespace vestara::ui::about
