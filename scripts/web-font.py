#!/usr/bin/env python3
"""The browser build's font: the CJK font reduced, with pyftsubset (Debian's
fonttools), to the characters the game's sources and settings use plus a common set (printable
ASCII, CJK and full-width punctuation, the 3755 first-level characters of GB 2312), so that a
nickname or a text from the backend still shows.

usage: web-font.py FONT OUT.ttf DIR...   (FONT: a .ttf, or a .ttc whose face 0 is taken)
"""
import pathlib
import subprocess
import sys

SOURCE_SUFFIXES = {".cpp", ".h", ".json", ".js", ".html"}


def game_characters(dirs):
    chars = set()
    for d in dirs:
        for path in pathlib.Path(d).rglob("*"):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                chars.update(c for c in path.read_text(encoding="utf-8", errors="ignore") if ord(c) > 0x7E)
    return chars


def common_characters():
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update(chr(c) for c in range(0x3000, 0x3040))  # CJK punctuation
    chars.update(chr(c) for c in range(0xFF01, 0xFF5F))  # full-width forms
    chars.add("\uFFE5")  # full-width yen sign, the game's money sign
    for hi in range(0xB0, 0xD8):  # GB 2312 level 1: rows 16-55
        for lo in range(0xA1, 0xFF):
            try:
                chars.add(bytes([hi, lo]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return chars


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    font, out, dirs = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3:]
    chars = game_characters(dirs) | common_characters()
    text_file = out.with_suffix(".chars.txt")
    out.parent.mkdir(parents=True, exist_ok=True)
    text_file.write_text("".join(sorted(chars)), encoding="utf-8")
    subprocess.run(["pyftsubset", font, "--font-number=0", f"--text-file={text_file}", f"--output-file={out}",
                    "--no-hinting", "--layout-features=*", "--notdef-outline"], check=True)
    print(f"web-font: {len(chars)} characters, {out.stat().st_size // 1024} KiB in {out}")


if __name__ == "__main__":
    main()
