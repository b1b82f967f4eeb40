#include "engine/random/Random.h"

#include <cstdio>

namespace engine {
namespace {

struct RandomState {
    uint64_t seed = 5489u;
    std::mt19937_64 generator{5489u};
};

RandomState& State() {
    static RandomState state;
    return state;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    State().seed = seed;
    State().generator.seed(seed);
}

uint64_t Random::CurrentSeed() {
    return State().seed;
}

std::mt19937_64& Random::Generator() {
    return State().generator;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Drawn by hand rather than with std::uniform_int_distribution, whose algorithm differs between
    // standard libraries: a seed must replay the same race everywhere.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    uint64_t draw = Generator()() % span;
    return static_cast<int>(a + static_cast<int64_t>(draw));
}

float Random::Value() {
    // 24 random bits over [0, 2^24 - 1] mapped onto [0, 1], so both ends occur.
    uint64_t bits = Generator()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

std::string Random::NewGuid() {
    uint64_t hi = Generator()();
    uint64_t lo = Generator()();
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant 1
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return text;
}

}  // namespace engine
