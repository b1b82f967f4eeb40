// The render components as data, with no GL: world bounds, the camera's projection and handedness, materials,
// dust puffs' pool, the animator's parameters and clock, and the position constraint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/DustPuffs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/PositionConstraint.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Builds small scenes in a World and reads back what the render components compute, with nothing
// drawn. The fixture gives each test a reset clock and one scene; a test then queries a component
// at once or runs whole frames through Frames. That helper moves the clock before the hooks run,
// so results that depend on elapsed time follow from the frame count. The resting-trail test adds
// a switch that acts from another object's Update and a helper that compares two pools puff by
// puff.
struct SceneFixture : ::testing::Test {
    SceneFixture() {
        Time::Reset();
        world.CreateScene(0, "scene");
    }
    // Runs n whole frames at a fixed step, so at the default step 30 frames are half a second. The
    // clock must move before the updates that read it, and late updates follow all updates so that
    // followers see this frame's positions.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            Time::BeginFrame(dt);
            world.RunStarts();
            world.RunUpdates();
            world.RunLateUpdates();
            world.FlushDestroys();
        }
    }
    World world;
};

}  // namespace

TEST_F(SceneFixture, MeshRendererBoundsFollowTheTransform) {
    GameObject* parent = world.CreateGameObject("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = world.CreateGameObject("Child", parent->transform());
    // The parent's scale doubles this offset before its position is added: (0, 1, 0) becomes (0,
    // 2, 0), then (10, 2, 0), the centre expected below.
    child->transform()->SetLocalPosition({0, 1, 0});
    child->transform()->SetLocalEulerAngles({0, 90, 0});
    auto* r = child->AddComponent<MeshRenderer>(MeshShapes::Box({1, 1, 4}), nullptr);
    const Bounds b = r->bounds();
    EXPECT_NEAR(b.center().x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.center().y, 2.0f, 1e-4f);
    // Turned a quarter: the 4-long side lies along x, doubled by the parent's scale.
    EXPECT_NEAR(b.size().x, 8.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 2.0f, 1e-4f);
}

TEST_F(SceneFixture, MaterialIsSharedUntilSwappedAndNeverNull) {
    auto* r = world.CreateGameObject("R")->AddComponent<MeshRenderer>();
    // A renderer added without arguments must already hold a material, so callers need no null
    // check.
    ASSERT_NE(r->material(), nullptr);
    MaterialPtr highlight = Material::Make("Highlight", glm::vec3(1), {1, 0.9f, 0.2f}, 1.0f);
    r->SetMaterial(highlight);
    EXPECT_EQ(r->material(), highlight);
    // A copy (Instantiate) shares the material rather than cloning it.
    GameObject* copy = world.Instantiate(*r->gameObject());
    // Pointers are compared, so a clone with equal colours would fail here.
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->material(), highlight);
}

TEST_F(SceneFixture, CameraLooksDownPlusZWithPlusXOnTheRight) {
    GameObject* go = world.CreateGameObject("Camera");
    auto* cam = go->AddComponent<Camera>();
    struct Case {
        const char* what;
        glm::vec3 point;
        bool right, up, ahead;
    };
    const Case cases[] = {
        {"ahead right", {2, 0, 10}, true, false, true},
        {"ahead up-left", {-2, 2, 10}, false, true, true},
        {"behind", {0, 0, -10}, false, false, false},
    };
    for (const Case& c : cases) {
        // The middle of the view is 0.5 in x and y, and the sign of z tells ahead from behind.
        const glm::vec3 vp = cam->WorldToViewportPoint(c.point, 9.0f / 16.0f);
        EXPECT_EQ(vp.x > 0.5f, c.right) << c.what;
        // Height is only compared for points ahead. The first point has y = 0 and lands on the
        // middle line, which counts as not up.
        if (c.ahead) {
            EXPECT_EQ(vp.y > 0.5f, c.up) << c.what;
        }
        EXPECT_EQ(vp.z > 0.0f, c.ahead) << c.what;
    }
    // Turned a quarter right (positive yaw), the camera looks down +x.
    go->transform()->SetEulerAngles({0, 90, 0});
    const glm::vec3 vp = cam->WorldToViewportPoint({10, 0, 0}, 1.0f);
    EXPECT_NEAR(vp.x, 0.5f, 1e-4f);
    // z is the distance along the view in world units, not a value squeezed into 0 to 1: a point
    // 10 away gives 10.
    EXPECT_NEAR(vp.z, 10.0f, 1e-3f);
}

TEST_F(SceneFixture, MainCameraIsTheMarkedOneElseAnyEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* a = world.CreateGameObject("A")->AddComponent<Camera>();
    auto* b = world.CreateGameObject("B")->AddComponent<Camera>();
    // Neither camera has been marked yet, so the test leaves open which of the two comes back.
    EXPECT_NE(Camera::main(), nullptr);
    b->isMain = true;
    EXPECT_EQ(Camera::main(), b);
    // Being marked does not help a disabled camera: the choice falls back to the other enabled
    // one.
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    world.DestroyImmediate(a->gameObject());
    // The camera that remains is disabled, so there is no main camera, and the destroyed one must
    // not be returned.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(SceneFixture, DustPuffsGrowFadeAndRecycleTheirPool) {
    GameObject* go = world.CreateGameObject("Dust");
    auto* dust = go->AddComponent<DustPuffs>();
    dust->SetCapacity(8);
    dust->lifetime = 0.5f;
    // One frame lets the component's start run before puffs are asked for.
    Frames(1);

    dust->Emit(3);
    ASSERT_EQ(dust->aliveCount(), 3);
    const DustPuffs::Puff& p = dust->puff(0);
    // Size and opacity are taken as numbers before the frames run, because the puff behind the
    // reference changes with them.
    const float size0 = dust->SizeOf(p), opacity0 = dust->OpacityOf(p);
    // Ten frames are 0.17 s, well inside the lifetime of 0.5 s, so slot 0 still holds a living
    // puff to compare.
    Frames(10);
    EXPECT_GT(dust->SizeOf(dust->puff(0)), size0) << "puffs grow";
    EXPECT_LT(dust->OpacityOf(dust->puff(0)), opacity0) << "and fade";
    Frames(60);
    EXPECT_EQ(dust->aliveCount(), 0) << "every puff ends after its life";

    dust->Emit(20);
    EXPECT_EQ(dust->aliveCount(), 8) << "the pool never grows past its capacity";

    // A steady trail: the rate per second, over whole seconds, while playing; nothing new once stopped.
    dust->Clear();
    dust->rate = 30.0f;
    // Room for 64 puffs and a life of 10 s keep both limits out of the way, so the count depends
    // on the rate alone: 30 per second over 60 frames is 30 puffs.
    dust->SetCapacity(64);
    dust->lifetime = 10.0f;
    dust->Play();
    Frames(60);
    // One puff of tolerance covers the rounding of sixty added time steps.
    EXPECT_NEAR(dust->aliveCount(), 30, 1);
    dust->Stop();
    // Half a second is far less than the lifetime, so the puffs already out must survive the stop.
    Frames(30);
    EXPECT_NEAR(dust->aliveCount(), 30, 1);
}

namespace {

// Rests its trail or lets it go on in each frame before the trail's own Update, as an animal does for its
// dust.
struct TrailSwitch : Behaviour<TrailSwitch> {
    Ref<DustPuffs> trail;
    bool rest = false;
    // Repeats Rest or GoOn in each frame rather than on a change, so the trail must accept the
    // same call many times in a row.
    void Update() override {
        if (!trail) return;
        if (rest)
            trail->Rest();
        else
            trail->GoOn();
    }
};

// Compares slot by slot, so a different order fails too. The count is asserted first because the
// loop indexes both pools by it; a failed assert leaves only this helper, and the calling test
// runs on. Whether a puff is shown is not compared, since that is where a trail that rested may
// differ.
void ExpectSamePuffs(const DustPuffs& a, const DustPuffs& b, const char* when) {
    ASSERT_EQ(a.aliveCount(), b.aliveCount()) << when;
    for (int i = 0; i < a.aliveCount(); ++i) {
        EXPECT_FLOAT_EQ(a.puff(i).age, b.puff(i).age) << when << ", puff " << i;
        EXPECT_FLOAT_EQ(a.puff(i).life, b.puff(i).life) << when << ", puff " << i;
    }
}

}  // namespace

// A trail that rests (nobody can see it) does nothing; when it goes on it holds the very puffs, in the same
// order, that it would hold had it run all along, and the puffs made while it rested are never drawn.
TEST_F(SceneFixture, ARestingDustTrailGoesOnAsIfItHadRunAllAlong) {
    // Made before both trails, because the switch has to act ahead of the trail's own Update
    // within a frame.
    auto* driver = world.CreateGameObject("Switch")->AddComponent<TrailSwitch>();
    GameObject* ranObject = world.CreateGameObject("Ran");
    auto* ran = ranObject->AddComponent<DustPuffs>();
    // At 7 puffs a second living about 0.6 s, some 4 are alive at once, so a pool of 10 does not
    // overflow.
    ran->SetCapacity(10);
    ran->rate = 7;
    ran->lifetime = 0.6f;
    ran->Play();
    // A copy draws the same numbers: while both run, both hold the same puffs.
    GameObject* restedObject = Instantiate(*ranObject);
    auto* rested = restedObject->GetComponent<DustPuffs>();
    driver->trail = rested;
    Frames(30);
    ExpectSamePuffs(*ran, *rested, "both ran");
    // Two empty pools would compare equal and prove nothing.
    ASSERT_GT(rested->aliveCount(), 0);

    // Counted while both trails run, as the mark for leaving the walk and for joining it again.
    const size_t walked = world.runningCount(Component::kUpdateHook);
    driver->rest = true;
    Frames(1);
    EXPECT_EQ(world.runningCount(Component::kUpdateHook), walked - 1)
        << "a resting trail leaves the frame's walk";
    const int restedWith = rested->aliveCount();
    const float oldestAge = rested->puff(0).age;
    // 40 frames are 0.67 s, longer than the lifetime of 0.6 s, so an unchanged count and age
    // cannot come from a trail that kept ageing its puffs.
    Frames(40);
    EXPECT_TRUE(rested->resting());
    EXPECT_EQ(rested->aliveCount(), restedWith) << "a resting trail does nothing";
    EXPECT_FLOAT_EQ(rested->puff(0).age, oldestAge);
    // Inactive for a while (its animal sleeps), the trail would have done nothing either way.
    ranObject->SetActive(false);
    // Both sleep for the same 20 frames. The rested trail must leave this third of a second out of
    // what it catches up on, or its ages would run ahead of the other's.
    restedObject->SetActive(false);
    Frames(20);
    ranObject->SetActive(true);
    restedObject->SetActive(true);
    Frames(25);

    driver->rest = false;
    // A single frame must be enough: the switch calls GoOn, and by the end of that frame the trail
    // has made up the 66 active frames it rested through and is back in the walk.
    Frames(1);
    EXPECT_FALSE(rested->resting());
    EXPECT_EQ(world.runningCount(Component::kUpdateHook), walked);
    ExpectSamePuffs(*ran, *rested, "gone on");
    int hidden = 0;
    for (int i = 0; i < rested->aliveCount(); ++i)
        hidden += rested->puff(i).shown ? 0 : 1;
    EXPECT_GT(hidden, 0) << "the puffs made while it rested are there, but not drawn";
    // 45 frames are 0.75 s, longer than the lifetime, so the hidden puffs are gone by the end.
    Frames(45);
    ExpectSamePuffs(*ran, *rested, "ran on");
    for (int i = 0; i < rested->aliveCount(); ++i)
        EXPECT_TRUE(rested->puff(i).shown) << "every puff made since it went on is drawn";
}

TEST_F(SceneFixture, AnimatorBoolsTriggersAndClock) {
    auto* anim = world.CreateGameObject("Bird")->AddComponent<Animator>();
    EXPECT_FALSE(anim->GetBool("Run")) << "unset names read false";
    anim->SetBool("Run", true);
    anim->SetBool("Run2", false);
    EXPECT_TRUE(anim->GetBool("Run"));
    EXPECT_FALSE(anim->GetBool("Run2"));

    EXPECT_FALSE(anim->ConsumeTrigger("Throw"));
    anim->SetTrigger("Throw");
    EXPECT_TRUE(anim->IsTriggerSet("Throw"));
    // Asking whether the trigger is set, as the line above does, must not use it up; only
    // consuming does.
    EXPECT_TRUE(anim->ConsumeTrigger("Throw"));
    EXPECT_FALSE(anim->ConsumeTrigger("Throw")) << "a trigger fires once";
    anim->SetTrigger("Throw");
    anim->ResetTrigger("Throw");
    EXPECT_FALSE(anim->ConsumeTrigger("Throw"));

    anim->speed = 2.0f;
    // 30 frames of 1/60 s at speed 2 add up to 1.0 s of animation time.
    Frames(30);
    EXPECT_NEAR(anim->time(), 1.0f, 1e-4f) << "half a second at double speed";
    Time::SetTimeScale(0.0f);
    Frames(10);
    EXPECT_NEAR(anim->time(), 1.0f, 1e-4f) << "paused game, paused animation";
    // The time scale is static and outlives this animator, so it is put back.
    Time::SetTimeScale(1.0f);
}

TEST_F(SceneFixture, AnimatorKeepsEveryNameApartWhateverItsLengthOrCount) {
    // Short names sit in the animator, the rest beside it: each name still reads back what was set for it.
    auto* anim = world.CreateGameObject("Bird")->AddComponent<Animator>();
    // The names are chosen to be nearly alike: prefixes of each other, and two long ones that
    // differ only in the last letter.
    const std::vector<std::string> names = {
        "Run", "Run2", "R", "Jump", "Fly", "Sit", "AVeryLongParameterName", "AVeryLongParameterNam", "Run22"};
    // Alternating values give close neighbours opposite answers: Run is true and Run2 false, and
    // so are the two long names.
    for (size_t i = 0; i < names.size(); ++i)
        anim->SetBool(names[i], i % 2 == 0);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(anim->GetBool(names[i]), i % 2 == 0) << names[i];
    // Every value is flipped, so a second set must overwrite the first entry rather than leave the
    // old one to be found.
    for (size_t i = 0; i < names.size(); ++i)
        anim->SetBool(names[i], i % 2 != 0);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(anim->GetBool(names[i]), i % 2 != 0) << names[i];
    EXPECT_FALSE(anim->GetBool("Ru")) << "a prefix of a name is another name";
    EXPECT_FALSE(anim->IsTriggerSet("Run")) << "bools and triggers are apart";
    for (const std::string& name : names)
        anim->SetTrigger(name);
    EXPECT_TRUE(anim->ConsumeTrigger("AVeryLongParameterName"));
    EXPECT_FALSE(anim->ConsumeTrigger("AVeryLongParameterName"));
    // Consuming the longer name must leave the trigger that is one letter shorter alone.
    EXPECT_TRUE(anim->IsTriggerSet("AVeryLongParameterNam"));
    EXPECT_TRUE(anim->ConsumeTrigger("Sit"));
    EXPECT_TRUE(anim->IsTriggerSet("Run22"));
}

TEST_F(SceneFixture, PositionConstraintFollowsByWeightInLateUpdate) {
    GameObject* source = world.CreateGameObject("Rider");
    GameObject* marker = world.CreateGameObject("Marker");
    auto* follow = marker->AddComponent<PositionConstraint>();
    follow->source = source->transform();
    follow->offset = {0, 0, 2};
    struct Case {
        float weight;
        bool constrainY;
        glm::vec3 expected;
    };
    // The target is source plus offset, (4, 6, 8) + (0, 0, 2) = (4, 6, 10), and the weight scales
    // the way there from the origin: 0.5 gives (2, 3, 5).
    const Case cases[] = {
        {1.0f, true, {4, 6, 10}},
        {0.5f, true, {2, 3, 5}},
        {0.0f, true, {0, 0, 0}},
        {1.0f, false, {4, 0, 10}},  // y left free: the marker stays on the ground
    };
    for (const Case& c : cases) {
        // Each case starts from the origin, so the place reached in the case before cannot pass
        // for this one's result.
        marker->transform()->SetPosition({0, 0, 0});
        follow->weight = c.weight;
        follow->constrainY = c.constrainY;
        source->transform()->SetPosition({4, 6, 8});
        Frames(1);
        const glm::vec3 p = marker->transform()->position();
        EXPECT_NEAR(glm::length(p - c.expected), 0.0f, 1e-4f) << "weight " << c.weight;
    }
    // The constraint still refers to the source's transform here and has to notice that it is
    // gone.
    world.DestroyImmediate(source);
    marker->transform()->SetPosition({1, 1, 1});
    Frames(1);
    EXPECT_EQ(marker->transform()->position(), glm::vec3(1, 1, 1)) << "a destroyed source leaves it be";
}
