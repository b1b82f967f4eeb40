// sounds/manifest.json as an install (or a careless edit) may leave it: building every sound's template never
// throws; a template that is built holds only variants that play a clip read from the sounds folder, at a
// volume in [0, 1]; and a key the manifest cannot give is simply not built.

#include <cmath>

#include "content/SoundTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "sound/SoundController.h"
#include "sound/SoundItem.h"

namespace {

namespace fs = std::filesystem;

// A tenth of a second of a 16-bit mono tone, as a WAV file.
std::string ShortWav() {
    std::string data;
    for (int i = 0; i < 800; ++i) {
        const auto s = static_cast<int16_t>(4000 * std::sin(i * 0.3));
        data += static_cast<char>(s & 0xFF);
        data += static_cast<char>((s >> 8) & 0xFF);
    }
    auto u32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    const std::string format =
        std::string("\x01\x00\x01\x00", 4) + u32(8000) + u32(16000) + std::string("\x02\x00\x10\x00", 4);
    const std::string chunks =
        "fmt " + u32(16) + format + "data" + u32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

// An assets folder with a sound of every name the shipped manifest uses (and an Ogg), where the fuzzed
// manifest goes.
fs::path Assets() {
    const fs::path dir = fuzz::Scratch("sound-manifest");
    fs::create_directories(dir / "sounds" / "more");
    const std::string wav = ShortWav();
    for (std::string_view key : content::kSoundKeys) {
        fuzz::WriteFile(dir / "sounds" / (std::string(key) + ".wav"), wav);
        for (int i = 1; i <= 3; ++i)
            fuzz::WriteFile(dir / "sounds" / (std::string(key) + "_" + std::to_string(i) + ".wav"), wav);
    }
    fuzz::WriteFile(dir / "sounds" / "more" / "tone.wav", wav);
    fuzz::WriteFile(dir / "sounds" / "tone.ogg", fuzz::ReadFile(HERD_FUZZ_OGG_SEED));
    // Outside the sounds folder: nothing may be read from here.
    fuzz::WriteFile(dir / "outside.wav", wav);
    engine::Resources::SetAssetsRoot(dir);
    engine::AudioDevice::Open(true);
    return dir;
}

void CheckTemplate(const engine::GameObject& root, const fs::path& sounds) {
    const auto* item = root.GetComponent<Sound::SoundItem>();
    FUZZ_CHECK(item, "a built template carries its sound item");
    FUZZ_CHECK(!item->items.empty(), "a built template has a variant");
    for (const auto& variant : item->items) {
        FUZZ_CHECK(variant && variant->source, "a variant has its source");
        const engine::AudioSource& source = *variant->source;
        FUZZ_CHECK(source.clip(), "a variant plays a clip");
        FUZZ_CHECK(source.volume() >= 0.0f && source.volume() <= 1.0f, "a volume is in [0, 1]");
        const fs::path file = fs::weakly_canonical(source.clip()->name());
        FUZZ_CHECK(file.string().rfind(sounds.string() + "/", 0) == 0,
                   "a clip is read from the sounds folder");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static const fs::path dir = Assets();
    static const fs::path sounds = fs::weakly_canonical(dir / "sounds");
    fuzz::WriteFile(dir / "sounds" / "manifest.json", fuzz::Text(data, size));
    engine::World world;
    for (std::string_view key : content::kSoundKeys) {
        engine::GameObject* root = nullptr;
        fuzz::NoThrow("building a sound template", [&] { root = content::BuildSoundTemplate(key); });
        if (!root) continue;
        CheckTemplate(*root, sounds);
        world.DestroyImmediate(root);
    }
    return 0;
}
