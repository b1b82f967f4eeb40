/*
 * Holds the table of sounds and turns it into files. WriteAll walks the table, Render calls each
 * variant's function for its samples, and Finish sets their level before WavWriter stores them.
 * Manifest reads the same table and the same FileNames, so the names it lists match the files
 * written.
 */
#include "tools/soundgen/SoundCatalog.h"

#include <fstream>
#include <stdexcept>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/SampleRate.h"
#include "tools/soundgen/WavWriter.h"

namespace soundgen {

namespace {

// The table stores functions without arguments, so v is captured by value and stays valid after
// this returns.
std::function<std::vector<float>()> ThrowVariant(int v) {
    return [v] { return Effects::Throw(v); };
}

std::function<std::vector<float>()> CatchVariant(int v) {
    return [v] { return Effects::Catch(v); };
}

}  // namespace

const std::vector<SoundCatalog::Sound>& SoundCatalog::All() {
    // Built once, on the first call, and shared by reference afterwards. No sound is rendered
    // here: the entries hold functions that run when Render calls them.
    static const std::vector<Sound> sounds = {
        {"Openning", true, 0.8, {[] { return Music::Openning().Samples(); }}},
        {"InGame", true, 0.8, {[] { return Music::InGame().Samples(); }}},
        {"Click", false, 1.0, {Effects::Click}},
        {"Throw", false, 1.0, {ThrowVariant(0), ThrowVariant(1), ThrowVariant(2)}},
        {"Catch", false, 1.0, {CatchVariant(0), CatchVariant(1), CatchVariant(2)}},
        {"Fall", false, 1.0, {Effects::Fall}},
        {"lose", false, 1.0, {Effects::Lose}},
        {"win", false, 1.0, {Effects::Win}},
        {"Count", false, 0.8, {Effects::Count}},
        {"Go", false, 0.9, {Effects::Go}},
        {"Wild", false, 1.0, {Effects::Wild}},
    };
    return sounds;
}

std::vector<std::string> SoundCatalog::FileNames(const Sound& sound) {
    // A lone variant gets no number, as in "Click.wav". Three variants give "Throw_1.wav" to
    // "Throw_3.wav", one above their index.
    if (sound.variants.size() == 1) return {sound.key + ".wav"};
    std::vector<std::string> names;
    for (size_t i = 0; i < sound.variants.size(); ++i)
        names.push_back(sound.key + "_" + std::to_string(i + 1) + ".wav");
    return names;
}

void SoundCatalog::Finish(const Sound& sound, std::vector<float>& samples) {
    if (sound.music) {
        // No fades on a loop: its ends must meet exactly.
        Loudness::Normalise(samples, Loudness::Rms(samples), kMusicRmsDb, kCeilingDb);
        return;
    }
    // The click is recognised by its key, so renaming that entry would raise its target from -22
    // to -16 dB.
    const float target = sound.key == "Click" ? kClickRmsDb : kEffectRmsDb;
    Loudness::Normalise(samples, Loudness::LoudestRms(samples, kEffectWindowSeconds), target, kCeilingDb);
    // Guards both ends against a click, whatever the effect's own envelope does.
    Loudness::Fade(samples, 0.001f, 0.01f);
}

std::vector<SoundCatalog::File> SoundCatalog::Render(const Sound& sound) {
    const std::vector<std::string> names = FileNames(sound);
    std::vector<File> files;
    for (size_t i = 0; i < sound.variants.size(); ++i) {
        File file{names[i], sound.variants[i]()};
        // Each variant is measured and scaled on its own, so a quiet one gets its own gain towards
        // the shared target.
        Finish(sound, file.samples);
        files.push_back(std::move(file));
    }
    return files;
}

nlohmann::ordered_json SoundCatalog::Manifest() {
    nlohmann::ordered_json sounds = nlohmann::ordered_json::object();
    for (const Sound& sound : All()) {
        sounds[sound.key] = {{"files", FileNames(sound)},
                             {"music", sound.music},
                             {"loop", sound.music},
                             {"volume", sound.volume}};
    }
    return {
        {"format", "wav"}, {"sampleRate", kSampleRate}, {"channels", 1}, {"bits", 16}, {"sounds", sounds}};
}

std::vector<std::filesystem::path> SoundCatalog::WriteAll(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> written;
    for (const Sound& sound : All()) {
        for (const File& file : Render(sound)) {
            WavWriter::Write(folder / file.name, file.samples, kSampleRate);
            written.push_back(folder / file.name);
        }
    }
    // The manifest comes last: if a sound fails to render or write, the exception leaves before
    // this file is touched.
    const std::filesystem::path manifest = folder / "manifest.json";
    std::ofstream out(manifest, std::ios::trunc);
    out << Manifest().dump(2) << '\n';
    if (!out) throw std::runtime_error("cannot write " + manifest.string());
    written.push_back(manifest);
    return written;
}

}  // namespace soundgen
