// The water surface of the header picture: a height field whose waves spread,
// reflect at the edges and die away, and the picture seen through it.
//
// Each frame the new height of a cell is half the sum of its four neighbours
// minus its own height two frames ago, less a small damping share. Looking
// through the surface, every pixel is displaced by the local slope and lit a
// little brighter or darker with it. Plain C++ and integer arithmetic, so a
// frame costs a few tens of microseconds at the header's 213 × 121 and the
// benchmark can drive it without any window.
#pragma once

#include <cstdint>
#include <vector>

namespace vestara::ui::about {

class RippleField {
 public:
  /// A calm surface of width × height cells (each at least 1).
  RippleField(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  /// Pushes the surface down around (x, y): a rounded dent of the given
  /// radius (0 is a single cell) and depth. Points off the surface are
  /// clipped; the border cells stay still.
  void drop(int x, int y, int radius, int depth);

  /// Advances the waves by one frame.
  void step();

  /// True when no cell is moving: the picture is shown as it is.
  bool calm() const { return calm_; }

  /// Writes the picture as seen through the surface into out. Both hold
  /// width × height pixels 0xAARRGGBB, row after row, each row stride pixels
  /// long; out must not overlap picture.
  void refract(const std::uint32_t* picture, std::uint32_t* out, int stride) const;

  /// The height of cell (x, y); 0 is the calm level.
  int heightAt(int x, int y) const { return current_[index(x, y)]; }

 private:
  int index(int x, int y) const { return y * width_ + x; }

  int width_;
  int height_;
  std::vector<std::int32_t> current_;
  std::vector<std::int32_t> previous_;
  bool calm_ = true;
};

}  // namespace vestara::ui::about
