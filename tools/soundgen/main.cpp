// herd_soundgen OUTPUT_DIR: synthesises every sound of the game into OUTPUT_DIR, with manifest.json beside
// them. Run by the build; the output depends on nothing but this program, so the same program writes the same
// bytes.

#include <exception>
#include <iostream>

#include "tools/soundgen/SoundCatalog.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: herd_soundgen OUTPUT_DIR\n";
        return 2;
    }
    try {
        soundgen::SoundCatalog::WriteAll(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "herd_soundgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
