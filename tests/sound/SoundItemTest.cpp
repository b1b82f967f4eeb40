// Choosing a variant: a sound with several variants seldom repeats the one played last (only when five draws
// in a row hit it), and a sound with one variant always plays it.
#include <gtest/gtest.h>

#include <map>

#include "tests/sound/SoundScene.h"

using namespace soundtest;
using Sound::SoundController;
using Sound::SoundItem;

namespace {

class SoundItemTest : public SoundScene {
  protected:
    SoundItem* MakeItem(int variants) {
        engine::GameObject* root = world.CreateTemplate("item");
        auto* item = root->AddComponent<SoundItem>();
        for (int i = 0; i < variants; ++i) {
            engine::GameObject* v = MakeVariant(root->transform(), "v" + std::to_string(i), {});
            item->items.emplace_back(v->GetComponent<SoundController>());
        }
        return item;
    }
};

struct RepeatCase {
    int variants;
    int plays;
    double repeatRate;  // (1 / variants) ^ 5: five draws in a row hit the last one
};

constexpr RepeatCase kRepeatCases[] = {{2, 4000, 1.0 / 32}, {3, 6000, 1.0 / 243}};

// Repeats of the previous pick must be rare, but not impossible: the fifth draw is taken as it is.
void ExpectRareRepeats(const RepeatCase& c, int repeats, const std::map<int, int>& counts) {
    const double expected = c.plays * c.repeatRate;
    EXPECT_GT(repeats, 0) << c.variants << " variants: the fifth draw must be taken even if it repeats";
    EXPECT_LT(repeats, expected * 2.5 + 5) << c.variants << " variants: repeats should be rare";
    EXPECT_EQ(static_cast<int>(counts.size()), c.variants) << "every variant gets played";
    for (auto [index, n] : counts)
        EXPECT_GT(n, c.plays / c.variants / 2)
            << "variant " << index << " is played about as often as the rest";
}

}  // namespace

TEST_F(SoundItemTest, GetSeldomRepeatsTheLastVariant) {
    for (const RepeatCase& c : kRepeatCases) {
        SoundItem* item = MakeItem(c.variants);
        SoundController* last = nullptr;
        int repeats = 0;
        std::map<int, int> counts;
        for (int i = 0; i < c.plays; ++i) {
            SoundController* pick = item->Get();
            ASSERT_NE(pick, nullptr);
            repeats += pick == last;
            last = pick;
            for (int v = 0; v < c.variants; ++v)
                if (item->items[v].Get() == pick) ++counts[v];
        }
        ExpectRareRepeats(c, repeats, counts);
    }
}

TEST_F(SoundItemTest, PickVariantSeldomRepeatsTheLastIndex) {
    for (const RepeatCase& c : kRepeatCases) {
        int last = -1, repeats = 0;
        std::map<int, int> counts;
        for (int i = 0; i < c.plays; ++i) {
            const int pick = SoundItem::PickVariant(c.variants, last);
            ASSERT_GE(pick, 0);
            ASSERT_LT(pick, c.variants);
            repeats += pick == last;
            last = pick;
            ++counts[pick];
        }
        ExpectRareRepeats(c, repeats, counts);
    }
}

TEST_F(SoundItemTest, OneVariantIsAlwaysThatVariant) {
    SoundItem* item = MakeItem(1);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(item->Get(), item->items[0].Get());
}

TEST_F(SoundItemTest, NoVariantGivesNull) {
    EXPECT_EQ(MakeItem(0)->Get(), nullptr);
}
