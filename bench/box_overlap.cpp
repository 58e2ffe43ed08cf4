// Times the rotated-box overlap test that stage play runs every frame for each bird and weapon
// pair, and counts the heap allocations it makes (the goal is none).
// Goal: well under a microsecond per test, no allocation.
//
//   bench_box_overlap [pairs]

#include "actors/OBB.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<long> allocations{0};

OBB box(float cx, float cy, float w, float h, float degrees) {
    const double a = double(degrees) * 3.14159265358979323846 / 180.0;
    const float c = float(std::cos(a)), s = float(std::sin(a));
    const float hx[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const float hy[4] = {-h / 2, -h / 2, h / 2, h / 2};
    OBB b;
    for (int i = 0; i < 4; ++i) {
        b.setVertex(i, cx + hx[i] * c - hy[i] * s, cy + hx[i] * s + hy[i] * c);
    }
    return b;
}

} // namespace

void* operator new(size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    int pairs = argc > 1 ? std::atoi(argv[1]) : 1000000;
    if (pairs <= 0) {
        pairs = 1000000;
    }
    // A bird and a weapon at varied distances and turns; the same set every run.
    std::vector<OBB> birds, weapons;
    uint32_t s = 12345;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 1024; ++i) {
        birds.push_back(box(320, 300, 60, 60, next() * 360));
        weapons.push_back(
            box(320 + (next() - 0.5f) * 200, 300 + (next() - 0.5f) * 200, 40, 40, next() * 360));
    }

    const long before = allocations.load();
    const auto start = std::chrono::steady_clock::now();
    long hits = 0;
    for (int i = 0; i < pairs; ++i) {
        const size_t k = size_t(i) & 1023;
        hits += birds[k].isCollidWithOBB(&weapons[k]) ? 1 : 0;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long made = allocations.load() - before;

    std::printf("box overlap: %d tests in %.3f s, %.1f ns per test, %ld hits, %ld allocations\n", pairs,
                elapsed, elapsed * 1e9 / pairs, hits, made);
    return made == 0 ? 0 : 1;
}
