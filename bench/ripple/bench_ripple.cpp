// One frame of the header picture's water at its 213 × 121: the wave step,
// and the step with the picture refracted through it. A frame at 60 frames a
// second has 16.7 ms; the ripple's share should stay under 1 ms on one core.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ui/about/ripple_field.h"

namespace {

constexpr int kWidth = 213;
constexpr int kHeight = 121;

// Keeps the water busy the way the window does at its liveliest: a trail of
// small drops as under a moving pointer and a splash now and then, so no
// frame finds the surface calm.
void stir(vestara::ui::about::RippleField& field, std::uint32_t frame) {
  const int x = 1 + int((frame * 37u) % (kWidth - 2));
  const int y = 1 + int((frame * 23u) % (kHeight - 2));
  field.drop(x, y, 2, 160);
  if (frame % 16 == 0) field.drop(kWidth - x, kHeight - y, 4, 900);
}

std::vector<std::uint32_t> picture() {
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels[y * kWidth + x] = 0xff000000u | (std::uint32_t(x) << 16) | (std::uint32_t(y) << 8) |
                               std::uint32_t((x ^ y) & 0xff);
  return pixels;
}

void BM_RippleStep(benchmark::State& state) {
  vestara::ui::about::RippleField field(kWidth, kHeight);
  std::uint32_t frame = 0;
  for (auto _ : state) {
    stir(field, frame++);
    field.step();
    benchmark::DoNotOptimize(field.heightAt(kWidth / 2, kHeight / 2));
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RippleStep);

void BM_RippleFrame(benchmark::State& state) {
  vestara::ui::about::RippleField field(kWidth, kHeight);
  const std::vector<std::uint32_t> source = picture();
  std::vector<std::uint32_t> out(source.size());
  std::uint32_t frame = 0;
  for (auto _ : state) {
    stir(field, frame++);
    field.step();
    field.refract(source.data(), out.data(), kWidth);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RippleFrame);

}  // namespace

BENCHMARK_MAIN();
