#pragma once
// Every sound the game plays, by the key the game asks for it with, and how each is finished and written out.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace soundgen {

class SoundCatalog {
  public:
    struct Sound {
        std::string key;
        bool music;     // a loop, played under everything else
        double volume;  // suggested source volume, 0..1
        std::vector<std::function<std::vector<float>()>> variants;
    };

    struct File {
        std::string name;  // relative to the sounds folder
        std::vector<float> samples;
    };

    // Loudness targets, in dBFS. Music is measured over its whole loop; an effect over its loudest 300 ms,
    // which is how loud it sounds while it plays. Effects sit a few dB over the music so they read clearly
    // without drowning it; the button click stays soft.
    static constexpr float kMusicRmsDb = -20.0f;
    static constexpr float kEffectRmsDb = -16.0f;
    static constexpr float kClickRmsDb = -22.0f;
    static constexpr float kCeilingDb = -1.2f;
    static constexpr float kEffectWindowSeconds = 0.3f;

    static const std::vector<Sound>& All();

    // The file names for a sound: "<key>.wav" for a single sound, "<key>_1.wav", "_2", ... for variants.
    static std::vector<std::string> FileNames(const Sound& sound);
    // Renders every variant of a sound at its final loudness.
    static std::vector<File> Render(const Sound& sound);
    static nlohmann::ordered_json Manifest();

    // Writes every sound and manifest.json into folder (created if missing); returns the paths written.
    static std::vector<std::filesystem::path> WriteAll(const std::filesystem::path& folder);

  private:
    static void Finish(const Sound& sound, std::vector<float>& samples);
};

}  // namespace soundgen
