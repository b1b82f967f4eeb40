// Parsing input scripts, and the frames on which their events reach Input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using Kind = InputScript::Kind;

namespace {

// Gives each test a script of its own and an Input in its reset state. Input is all static, so a
// pointer still held or a key still down at the end of one test would show up in the next. The
// reset in the destructor covers tests elsewhere that read Input after these.
struct ScriptFixture : ::testing::Test {
    ScriptFixture() { Input::Reset(); }
    ~ScriptFixture() override { Input::Reset(); }
    // One frame at real time `now`.
    void Frame(float now) {
        // BeginFrame must come before Feed: it clears what lasts one frame (presses, releases,
        // drag, typed text), and Feed then adds the events due by `now`. The other way round, the
        // events would be wiped before a test could look at them.
        Input::BeginFrame();
        script.Feed(now);
    }
    InputScript script;
};

}  // namespace

TEST(InputScriptParse, GoodLines) {
    // A line and the one event it must give. Rows without a point expect (0, 0) and rows without
    // an argument an empty one. The rows also fix where a line ends: a # outside quotes starts a
    // comment, one inside quotes is text, and a key name keeps its inner space but loses the
    // blanks after it.
    struct Case {
        const char* line;
        float time;
        Kind kind;
        glm::vec2 point;
        const char* argument;
    } cases[] = {
        {"0 press 540 960", 0.0f, Kind::Press, {540, 960}, ""},
        {"  1.5\tmove -20 3.25   # drag left", 1.5f, Kind::Move, {-20, 3.25f}, ""},
        {"2 release", 2.0f, Kind::Release, {}, ""},
        {"2.25 tap 10 20", 2.25f, Kind::Tap, {10, 20}, ""},
        {"3 key F1", 3.0f, Kind::Key, {}, "F1"},
        {"3 key Keypad Enter  ", 3.0f, Kind::Key, {}, "Keypad Enter"},
        {"3 key `", 3.0f, Kind::Key, {}, "`"},
        {R"(4 text "Ann # \"Bo\" \\ é")", 4.0f, Kind::Text, {}, R"(Ann # "Bo" \ é)"},
        {"5 click Canvas/NamePanel/Confirm # the OK button",
         5.0f,
         Kind::Click,
         {},
         "Canvas/NamePanel/Confirm"},
    };
    for (const Case& c : cases) {
        // Made before Parse so that it catches what Parse logs, and anew for each row so that the
        // error count belongs to that row alone.
        LogCapture log;
        InputScript script;
        script.Parse(c.line, "good.txt");
        // Has to be an ASSERT: events()[0] below needs an event to be there.
        ASSERT_EQ(script.events().size(), 1u) << c.line << "\n" << log.Text();
        const InputScript::Event& e = script.events()[0];
        EXPECT_FLOAT_EQ(e.time, c.time) << c.line;
        EXPECT_EQ(e.kind, c.kind) << c.line;
        EXPECT_EQ(e.point, c.point) << c.line;
        EXPECT_EQ(e.argument, c.argument) << c.line;
        EXPECT_EQ(log.ErrorCount(), 0) << c.line;
    }
}

TEST(InputScriptParse, BadLinesAreLoggedWithFileAndLineAndSkipped) {
    // `error` is just a part of the message; the file and line before it are checked on their own.
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"press 1 2", "expected a time"},
        {"-1 release", "expected a time"},
        {"1s release", "expected a time"},
        {"1", "missing event"},
        {"1 jump", "unknown event 'jump'"},
        {"1 press 10", "press needs X Y"},
        {"1 tap ten 20", "tap needs X Y"},
        {"1 move 1 2 3", "unexpected text after move"},
        {"1 release now", "unexpected text after release"},
        {"1 key", "key needs a key name"},
        {"1 click  # nothing", "click needs an object path"},
        {"1 text hello", "quoted string"},
        {R"(1 text "open)", "unterminated"},
        {R"(1 text "a\n")", "unknown escape"},
        {R"(1 text "a" b)", "unexpected text after text"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        InputScript script;
        script.Parse(std::string("# a comment\n\n0 release\n") + c.line + "\n2 release", "bad.txt");
        EXPECT_EQ(script.events().size(), 2u) << c.line;  // the good lines around it stay
        EXPECT_TRUE(log.HasError("bad.txt:4: ")) << c.line << "\n" << log.Text();
        EXPECT_TRUE(log.HasError(c.error)) << c.line << "\n" << log.Text();
    }
}

TEST_F(ScriptFixture, EventsApplyOnTheFrameTheyAreDue) {
    script.Parse(
        "0.5 press 100 200\n"
        "0.5 move 110 200\n"
        "1.0 move 140 180\n"
        "1.0 key Escape\n"
        "1.0 text \"hi\"\n"
        "1.5 release\n",
        "timing.txt");
    // Nothing is due before 0.5, so the frame passes without a press.
    Frame(0.25f);
    EXPECT_FALSE(Input::pointerHeld());
    Frame(0.5f);
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_EQ(Input::pointerDelta(), glm::vec2(10, 0));  // press and first move share the frame
    // Real time summed from 1/60 s frames lands a hair short of 1.0: the event still falls on this frame.
    Frame(0.99999994f);
    // The press belonged to the frame at 0.5. The drag is measured from that frame's last
    // position: (140, 180) less (110, 200) is (30, -20).
    EXPECT_FALSE(Input::pointerPressed());
    EXPECT_EQ(Input::pointerDelta(), glm::vec2(30, -20));
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_EQ(Input::textInput(), "hi");
    // No event falls between 1.0 and 1.25. The hold carries on by itself, while the key press was
    // for its own frame.
    Frame(1.25f);
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    EXPECT_FALSE(script.finished());
    // The frame comes half a second after the release was due: a late event is applied, not
    // dropped. A release has no point of its own, so the position stays where the last move left
    // it.
    Frame(2.0f);
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(140, 180));
    EXPECT_TRUE(script.finished());
}

TEST_F(ScriptFixture, LinesOutOfOrderApplyInTimeOrder) {
    // If events were taken in file order, B, not due until 2, would stand in front of A and keep
    // it from this frame.
    script.Parse("2 key B\n1 key A\n", "order.txt");
    Frame(1.0f);
    EXPECT_TRUE(Input::GetKeyDown("A"));
    EXPECT_FALSE(Input::GetKeyDown("B"));
}

TEST_F(ScriptFixture, TapSpansTwoFramesAndHoldsBackLaterEvents) {
    // All three events are due at 1, yet they need three frames: the first tap presses at 1.0, it
    // lifts and the second presses at 1.02, and the second lifts and F2 goes down at 1.04.
    script.Parse("1 tap 300 400\n1 tap 500 600\n1 key F2\n", "tap.txt");
    Frame(1.0f);
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerReleased());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(300, 400));
    Frame(1.02f);  // the first tap ends, and the second, due already, may press again only after it
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(500, 600));
    // F2 has been due since 1.0 but waits behind the second tap, which is still down.
    EXPECT_FALSE(Input::GetKeyDown("F2"));
    Frame(1.04f);
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_TRUE(Input::GetKeyDown("F2"));
    EXPECT_TRUE(script.finished());
}

TEST_F(ScriptFixture, ClickTapsTheResolvedElementOrLogsThePath) {
    script.Parse("1 click Canvas/Play\n2 click Canvas/Missing\n", "click.txt");
    // The resolver turns an object path into a canvas point, and nullopt means there is no such
    // object. It is set after Parse, so paths are looked up when a click comes due, not when its
    // line is read.
    script.SetClickResolver([](std::string_view path) -> std::optional<glm::vec2> {
        if (path == "Canvas/Play") return glm::vec2(540, 300);
        return std::nullopt;
    });
    Frame(1.0f);
    EXPECT_TRUE(Input::pointerPressed());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(540, 300));
    // A click spends two frames like a tap, so its release shows on the frame after the press.
    Frame(1.5f);
    EXPECT_TRUE(Input::pointerReleased());

    LogCapture log;
    // The capture starts just before this frame, so the error comes from feeding the event and not
    // from parsing; the event therefore still knows its file and line. A click that fails is used
    // up, or the script would never finish.
    Frame(2.0f);
    EXPECT_FALSE(Input::pointerPressed());
    EXPECT_TRUE(log.HasError("click.txt:2: click Canvas/Missing")) << log.Text();
    EXPECT_TRUE(script.finished());
}

TEST(InputScriptLoad, ReadsAFileAndReportsAMissingOne) {
    // The process id keeps test processes running at the same time from writing the same file.
    auto path = test_support::ProcessTempFolder().path() /
                ("herd_input_script_" + std::to_string(::getpid()) + ".txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(path) << "0 tap 1 2\r\n0.5 key A\r\n";  // Windows line ends too
    InputScript script;
    EXPECT_TRUE(script.Load(path.string()));
    EXPECT_EQ(script.events().size(), 2u);
    std::filesystem::remove(path);

    LogCapture log;
    InputScript missing;
    EXPECT_FALSE(missing.Load("/nonexistent/input.txt"));
    EXPECT_TRUE(log.HasError("/nonexistent/input.txt"));
}

TEST_F(ScriptFixture, KeyPressesForAFrameAndKeyDownHoldsUntilKeyUp) {
    // Space is the press key and Left steers left by default, so the same lines are seen both as
    // keys and as the pointer and the steering axis.
    script.Parse(
        "0.5 key Space\n"
        "1.0 keydown Space\n"
        "1.0 keydown Left\n"
        "2.0 keyup Space\n"
        "2.0 keyup Left\n",
        "keys.txt");
    Frame(0.5f);
    EXPECT_TRUE(Input::pointerPressed()) << "Space is the press";
    EXPECT_TRUE(Input::GetKeyDown("Space"));
    Frame(0.6f);
    EXPECT_TRUE(Input::pointerReleased()) << "a key line lets go on the next frame";
    EXPECT_FALSE(Input::GetKey("Space"));
    // Both keys go down at 1.0 and nothing is due at 1.5, so what the checks see there is held
    // state and not a fresh press.
    Frame(1.0f);
    Frame(1.5f);
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_EQ(Input::steerAxis(), -1.0f);
    EXPECT_FALSE(script.finished());
    Frame(2.0f);
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_EQ(Input::steerAxis(), 0.0f);
    EXPECT_TRUE(script.finished());
}
