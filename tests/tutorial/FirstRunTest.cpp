#include <cstdio>

#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "riders/PlayerMovement.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/MountTutorialController.h"

class FirstRunTest : public TutorialFixture {};

TEST_F(FirstRunTest, Explore) {
    Launch("1.0 press 540 900\n3.5 release\n12 press 540 900\n12.2 release\n");
    StartTutorial();
    TutorialState last = Status();
    for (int i = 0; i < 60 * 16; ++i) {
        Frames(1);
        auto* s = StepLogic();
        if (Status() != last || i % 60 == 0) {
            auto* r = s ? s->playerMovement.Get() : nullptr;
            Dustvane::Script::MountAnimalController* t = nullptr;
            bool has = r && r->mountDetector && r->mountDetector->TryGetMount(t);
            std::printf("t=%.2f real=%.2f st=%s ts=%.1f rider=(%.1f,%.1f,%.1f) target=%d %.1f\n", engine::Time::time(),
                        engine::Time::realtimeSinceStartup(), ToString(Status()), engine::Time::timeScale(),
                        r ? r->transform()->position().x : 0, r ? r->transform()->position().y : 0,
                        r ? r->transform()->position().z : 0, has, has ? t->transform()->position().z : 0);
            for (auto* b : engine::World::Current().FindObjectsOfType<MountTutorialController>())
                std::printf("   bird z=%.1f y=%.1f v=%.1f\n", b->transform()->position().z, b->transform()->position().y, b->speed());
            last = Status();
        }
    }
}
