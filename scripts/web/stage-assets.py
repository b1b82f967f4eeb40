#!/usr/bin/env python3
"""Stages the game's assets for the browser: a copy of ASSETS in STAGE with every WAV sound encoded as Ogg
Vorbis (Debian's oggenc) and the sound manifest naming the .ogg files. A file already staged from the same
source is kept, so a second run encodes nothing; STAMP is touched only when something was staged anew."""
import json
import os
import shutil
import subprocess
import sys

# What the game reads; the build tree's assets folder also holds CMake's own files.
KINDS = (".json", ".txt", ".ttf", ".wav", ".ogg", ".png")

# Vorbis quality 2 (about 64 kbit/s for a mono 44.1 kHz sound): the music and effects keep their character
# at a sixth of the WAV size or less.
QUALITY = "2"


def newer(src, dst):
    return not os.path.exists(dst) or os.path.getmtime(src) > os.path.getmtime(dst)


def stage(assets, out):
    changed = False
    for folder, _, files in os.walk(assets):
        rel = os.path.relpath(folder, assets)
        os.makedirs(os.path.join(out, rel), exist_ok=True)
        for name in files:
            if not name.endswith(KINDS):
                continue
            src = os.path.join(folder, name)
            if name.endswith(".wav"):
                dst = os.path.join(out, rel, name[:-4] + ".ogg")
                if newer(src, dst):
                    changed = True
                    subprocess.run(["oggenc", "--quiet", "-q", QUALITY, "-o", dst + ".part", src], check=True)
                    os.replace(dst + ".part", dst)
            elif rel == "sounds" and name == "manifest.json":
                if not newer(src, os.path.join(out, rel, name)):
                    continue
                changed = True
                with open(src) as f:
                    manifest = json.load(f)
                manifest["format"] = "ogg"
                for sound in manifest.get("sounds", {}).values():
                    sound["files"] = [f[:-4] + ".ogg" if f.endswith(".wav") else f for f in sound.get("files", [])]
                with open(os.path.join(out, rel, name), "w") as f:
                    json.dump(manifest, f, indent=2)
                    f.write("\n")
            elif newer(src, os.path.join(out, rel, name)):
                changed = True
                shutil.copy2(src, os.path.join(out, rel, name))
    return changed


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: stage-assets.py ASSETS STAGE STAMP")
    if stage(sys.argv[1], sys.argv[2]) or not os.path.exists(sys.argv[3]):
        with open(sys.argv[3], "w"):
            pass
