/*
 * Declares the game's command-line options with CLI11 and binds each to a field of the caller's
 * CommandLine or to a local flag, so that a single parse fills them all. The order is fixed:
 * options and help footer are set up first, then the arguments are parsed, then the values that
 * depend on whether an option was typed are derived. Help, version and bad input all leave through
 * the parser's exception, which becomes an exit code for the caller.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "app/Version.h"
#include "devtools/DevelopmentBuild.h"

namespace app {

// An empty result means the program should go on with `out`; a number is the exit code to end with
// at once, 0 after help or version. In that second case `out` may be only partly filled. Options
// that were not typed leave their fields as the caller set them, so the defaults named in the help
// texts have to be kept in step with those by hand.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App cli{
        "Herd Hop: race down the track on running animals. Drag to steer, release to leap, press to land.",
        "herdhop"};
    cli.set_version_flag("--version", std::string("herdhop ") + kVersion);
    cli.add_option(
           "--data-dir", out.dataDir,
           "Keep everything here: preferences, analytics, the window's place and the log (default: "
           "preferences and analytics in $XDG_DATA_HOME/herdhop, the rest in $XDG_STATE_HOME/herdhop)")
        ->type_name("DIR");
    cli.add_option("--seed", out.seed, "Seed the random generator: same seed, same race")->type_name("N");
    cli.add_flag("--headless", out.headless, "No window, no GL, no audio device; fixed frame time");
    // The check turns 0 and negative values into a parse error, so a frame time given here is
    // above zero.
    cli.add_option(
           "--fixed-dt", out.fixedDt,
           "Frame time in seconds: of headless runs (default 1/60), and of a windowed run given it; the game "
           "steps 1/60 s at a time whatever the frame time, so a seeded race ends the same")
        ->type_name("S")
        ->check(CLI::PositiveNumber);
    auto* frames = cli.add_option("--frames", out.frames, "Quit after N frames")->type_name("N");
    auto* seconds = cli.add_option("--seconds", out.seconds, "Quit after S seconds of (simulated) real time")
                        ->type_name("S");
    // The exclusion works in both directions: giving both limits is a parse error, whichever comes
    // first.
    frames->excludes(seconds);
    cli.add_option("--input", out.input, "Replay an input script")->type_name("FILE");
    cli.add_flag("--autopilot", out.autopilot,
                 "The self player's rider is driven by the bot brain; the pointer only works the buttons "
                 "(results, profile and leaderboard as in a normal race)");
    // IsMember compares exactly, so "Idle" is refused where "idle" passes.
    cli.add_option(
           "--player", out.player,
           "The self player rides on autopilot in a scripted style: \"cautious\" (rides, leaps only "
           "when its animal turns wild or an obstacle lies ahead) or \"skilled\" (leaps at every chance "
           "and lands late), or \"idle\" (does nothing at all); with --simulate, in every race")
        ->type_name("STYLE")
        ->check(CLI::IsMember({"cautious", "skilled", "idle"}));
    cli.add_option("--simulate", out.simulate,
                   "Headless + autopilot on the race path: play N races, print a summary")
        ->type_name("N");
    cli.add_option("--jobs", out.jobs, "With --simulate: worker processes (default: one per core)")
        ->type_name("J");
    cli.add_option("--report", out.report, "With --simulate: one JSON object per race and line")
        ->type_name("FILE|-");
    cli.add_option("--level", out.level, "Race only this level (1-3)")->type_name("L");
    cli.add_option(
           "--race-cap", out.raceCap,
           "With --simulate: a race still open after S seconds of game time is ended, the riders still "
           "racing placed by their progress (default 120)")
        ->type_name("S")
        ->check(CLI::PositiveNumber);
    // Zero has to pass here, as it stands for a player's very first race, hence NonNegativeNumber
    // where the time options use PositiveNumber.
    cli.add_option("--races-played", out.racesPlayed,
                   "With --simulate: how many races each worker's player has started before its race; 0 to 2 "
                   "give the gentle first races after the tutorial (default 3)")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber);
    // The simulator's workers: one race, its result on stdout. Not for people, so not in --help.
    cli.add_flag("--race-worker", out.raceWorker)->group("");
    cli.add_option("--screenshot", out.screenshot, "Render off-screen and save a PNG of the last frame")
        ->type_name("FILE");
    cli.add_option("--demo", out.demo,
                   "Open a demo scene instead of the game (physics; devtools: key A sends the crate)")
        ->type_name("NAME");
    cli.add_option("--state", out.state, "On exit, write the game state as JSON")->type_name("FILE|-");
    // The parser keeps references to these two locals and writes them during parse, so they must
    // outlive that call.
    bool fullscreen = false;
    bool windowed = false;
    auto* fullscreenFlag = cli.add_flag("--fullscreen", fullscreen,
                                        "Open fullscreen (F11 switches; the choice is kept for next time)");
    cli.add_flag("--windowed", windowed, "Open in a window (F11 switches; the choice is kept for next time)")
        ->excludes(fullscreenFlag);
    cli.add_option("--log-level", out.logLevel,
                   "What the log keeps: \"error\", \"info\" (the default) or \"debug\" (adds the "
                   "developers' traces)")
        ->type_name("LEVEL")
        ->check(CLI::IsMember({"debug", "info", "error"}));
    std::string footer =
        "Controls (mouse or touch, keyboard, gamepad):\n"
        "  drag / Left, Right / left stick or D-pad       steer the animal you ride\n"
        "  release / let go of Space / let go of A        leap off\n"
        "  press / Space / A                              land on the marked animal\n"
        "  Tab, Shift+Tab, arrows / D-pad                 move between buttons\n"
        "  Return / A                                     press the focused button, or answer a popup\n"
        "  Escape / B, Start                              pause, resume, go back";
    // The std::string at the start makes each following + a string concatenation; two plain
    // character pointers could not be added.
    if (DevelopmentBuild::enabled)
        footer += std::string("\nKeys (development build):\n  ") + DevelopmentBuild::kTuningPanelKey +
                  "  open or close the steering tuning panel (Save writes the settings record)\n  " +
                  DevelopmentBuild::kOverlayKey +
                  "  open or close the developer overlay: frame time, physics, draw calls, allocations, "
                  "riders, settings (needs a window)";
    cli.footer(footer);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit prints the help, the version or the error message, and returns the matching code: 0
        // for the first two, nonzero for an error.
        return cli.exit(e);
    }
    // Counting occurrences tells a typed value from an untouched default, even when both are
    // equal.
    out.fixedDtGiven = cli.count("--fixed-dt") > 0;
    out.framesGiven = cli.count("--frames") > 0;
    out.secondsGiven = cli.count("--seconds") > 0;
    // Three outcomes: --fullscreen stores true, --windowed stores false because `fullscreen` then
    // stays false, and with neither the field is left alone, so no choice is forced.
    if (fullscreen || windowed) out.fullscreen = fullscreen;
    return std::nullopt;
}

}  // namespace app
