#!/usr/bin/env python3
"""Stages the fallback fonts of the browser build, which has no system fonts to ask: the Arabic, Hebrew,
Devanagari and Thai Noto fonts go into the download (ASSETS/fonts, about 0.24 MB gzip together); the Chinese and
Japanese font, cut by hb-subset to the common characters (GB 2312's first level of hanzi, JIS X 0208's first
level of kanji, kana, punctuation and full-width forms: about 5,900 letters, 2.2 MB gzip), goes beside the page
(SITE/fonts) and is fetched only the first time such a letter shows. ASSETS/fonts/fallback.json lists both. A
font already staged is kept."""
import json
import os
import shutil
import subprocess
import sys

NOTO = "/usr/share/fonts/truetype/noto"
SHIPPED = ["NotoSansArabic-Regular.ttf", "NotoSansHebrew-Regular.ttf", "NotoSansDevanagari-Regular.ttf",
           "NotoSansThai-Regular.ttf"]
CJK_SOURCE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
CJK_FACE = "2"  # Simplified Chinese: its Japanese kana and kanji are there too
CJK_FILE = "NotoSansCJK-Common.otf"
# What the CJK font is asked for: radicals, punctuation, kana, bopomofo, ideographs, compatibility ideographs,
# full-width forms.
CJK_RANGES = [[0x2E80, 0x2FFF], [0x3000, 0x30FF], [0x3100, 0x31FF], [0x3400, 0x4DBF], [0x4E00, 0x9FFF],
              [0xF900, 0xFAFF], [0xFF00, 0xFFEF]]


def common_cjk():
    letters = set()
    rows = [("gb2312", list(range(0xA1, 0xAA)) + list(range(0xB0, 0xD8))),
            ("euc_jp", list(range(0xA1, 0xA9)) + list(range(0xB0, 0xD0)))]
    for codec, firsts in rows:
        for hi in firsts:
            for lo in range(0xA1, 0xFF):
                try:
                    letters.add(bytes([hi, lo]).decode(codec))
                except UnicodeDecodeError:
                    pass
    letters.update(chr(c) for c in list(range(0x3000, 0x3100)) + list(range(0xFF00, 0xFFF0)))
    return "".join(sorted(letters))


def stage(assets, site):
    """True when something in ASSETS was staged anew (the download must be packed again)."""
    changed = False
    fonts = os.path.join(assets, "fonts")
    os.makedirs(fonts, exist_ok=True)
    for name in SHIPPED:
        src, dst = os.path.join(NOTO, name), os.path.join(fonts, name)
        if not os.path.exists(dst) or os.path.getmtime(src) > os.path.getmtime(dst):
            shutil.copy2(src, dst)
            changed = True
    late = os.path.join(site, "fonts", CJK_FILE)
    if not os.path.exists(late):
        os.makedirs(os.path.dirname(late), exist_ok=True)
        letters = late + ".txt"
        with open(letters, "w", encoding="utf-8") as f:
            f.write(common_cjk())
        subprocess.run(["hb-subset", CJK_SOURCE, "--face-index=" + CJK_FACE, "--text-file=" + letters,
                        "-o", late + ".part"], check=True)
        os.replace(late + ".part", late)
        os.remove(letters)
    listing = {"fonts": SHIPPED, "late": [{"url": "fonts/" + CJK_FILE, "ranges": CJK_RANGES}]}
    text = json.dumps(listing, indent=2) + "\n"
    path = os.path.join(fonts, "fallback.json")
    if not os.path.exists(path) or open(path).read() != text:
        with open(path, "w") as f:
            f.write(text)
        changed = True
    return changed


if __name__ == "__main__":
    # STAMP is removed when ASSETS changed, so the assets' staging step marks the download to be packed again.
    if len(sys.argv) != 4:
        sys.exit("usage: stage-fonts.py ASSETS SITE STAMP")
    if stage(sys.argv[1], sys.argv[2]) and os.path.exists(sys.argv[3]):
        os.remove(sys.argv[3])
