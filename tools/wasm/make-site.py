#!/usr/bin/env python3
"""Assembles the static site of the web build from the desktop build's res/ and the
emscripten output.

- The game's files go into two packages. lumora.data holds what the splash and loading
  screens need (the book, the layouts, the atlases, the ICU data) and is loaded before
  the game starts; lumora-rest.data holds the rest (the fonts, the effects, the book's
  photos, the particles, the privacy page) and is fetched after the first frame, while
  the loading bar shows, which holds until it is in. The music stays beside index.html
  (res/sounds/*.ogg): the game fetches a piece when it first plays it.
- The fonts are cut down to what the game can show: every character of the game's
  text files and of its code, plus JIS X 0208 for names the player types.
- Every file is also written gzip- and brotli-compressed (.gz, .br) for the server.
- The service worker's cache name carries a hash of the site, so an update takes
  effect at the next start.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

FONT_DIR = Path("/usr/share/fonts/opentype/noto")
FONTS = {"font.fnt": "NotoSansCJK-Regular.ttc", "font_bold.fnt": "NotoSansCJK-Bold.ttc"}
MUSIC = re.compile(r"^sounds/bgm_.*\.ogg$")
# Files of res/ that no screen before the loading bar's end reads: they go into the
# package fetched after the first frame.
REST = re.compile(r"^(font\.fnt|font_bold\.fnt|[^/]*\.otf|sounds/.*\.wav|jpg/.*|shareimg\.jpg|"
                  r"particles/.*|webview/.*)$")
TEXT_SUFFIXES = {".plist", ".csb", ".json", ".html", ".txt", ".fnt", ".table"}


def fail(message):
    sys.exit("make-site: " + message)


def jis_x_0208():
    """Every character of JIS X 0208 (through its EUC-JP form)."""
    chars = set()
    for hi in range(0xA1, 0xFF):
        for lo in range(0xA1, 0xFF):
            try:
                chars.add(bytes([hi, lo]).decode("euc_jp"))
            except UnicodeDecodeError:
                pass
    return chars


def game_characters(res, sources):
    """Characters of the game's text files and of the strings in its code."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    for path in res.rglob("*"):
        if path.is_file() and path.suffix in TEXT_SUFFIXES:
            chars.update(path.read_bytes().decode("utf-8", errors="ignore"))
    for top in sources:
        for path in top.rglob("*"):
            if path.suffix in {".cpp", ".h"}:
                chars.update(path.read_text(encoding="utf-8", errors="ignore"))
    return {c for c in chars if c >= " "}


def subset_font(source, face, chars, target, cache):
    """Cuts source down to chars; the result is kept in cache under a hash of its
    inputs, since subsetting takes about half a minute a font."""
    key = hashlib.sha256(("".join(sorted(chars)) + str(source) + str(face) +
                          str(source.stat().st_mtime_ns)).encode()).hexdigest()[:16]
    kept = cache / f"{target.stem}-{key}{target.suffix}"
    if kept.is_file():
        shutil.copy(kept, target)
        return
    text_file = target.with_suffix(".chars.txt")
    text_file.write_text("".join(sorted(chars)), encoding="utf-8")
    # Debian's python3 has the fonttools package (python3-fonttools).
    subprocess.run(["/usr/bin/python3", "-m", "fontTools.subset", str(source),
                    "--font-number=%d" % face, "--text-file=" + str(text_file),
                    "--output-file=" + str(target), "--layout-features=*",
                    "--no-hinting", "--desubroutinize"], check=True)
    text_file.unlink()
    cache.mkdir(parents=True, exist_ok=True)
    for old in cache.glob(f"{target.stem}-*{target.suffix}"):
        old.unlink()
    shutil.copy(target, kept)


def font_descriptor(name, font_file):
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<!-- The web build's font: {name}, cut down to the characters the game can show. -->
<plist version="1.0">
<dict>
  <key>family</key>
  <string>Noto Sans CJK JP</string>
  <key>style</key>
  <string>{"Bold" if "bold" in name else "Regular"}</string>
  <key>files</key>
  <array>
    <string>{font_file}</string>
  </array>
  <key>faceIndex</key>
  <integer>0</integer>
  <key>size</key>
  <integer>50</integer>
</dict>
</plist>
"""


def write_rest_package(stage, target):
    """Writes the files under stage as one package: a 4-byte little-endian length, a JSON
    index {"files": [[path, start, end], ...], "size": total} of that length, then the
    files' bytes one after another (start and end count from the first of them). The
    page's script (app/web/page.js) unpacks it into the game's file system."""
    index, blobs, offset = [], [], 0
    for path in sorted(stage.rglob("*")):
        if path.is_file():
            data = path.read_bytes()
            index.append(["/" + path.relative_to(stage).as_posix(), offset, offset + len(data)])
            blobs.append(data)
            offset += len(data)
    head = json.dumps({"files": index, "size": offset}, separators=(",", ":")).encode()
    with open(target, "wb") as out:
        out.write(len(head).to_bytes(4, "little"))
        out.write(head)
        for data in blobs:
            out.write(data)
    return len(index)


def compress(site):
    for path in sorted(site.rglob("*")):
        if not path.is_file() or path.suffix in {".gz", ".br"}:
            continue
        data = path.read_bytes()
        Path(str(path) + ".gz").write_bytes(gzip.compress(data, 9, mtime=0))
        subprocess.run(["brotli", "-f", "-q", "11", "-o", str(path) + ".br", str(path)],
                       check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--res", type=Path, required=True)
    ap.add_argument("--wasm", type=Path, required=True)
    ap.add_argument("--icu", type=Path, required=True)
    ap.add_argument("--page", type=Path, required=True)
    ap.add_argument("--icon", type=Path, required=True)
    ap.add_argument("--work", type=Path, required=True)
    ap.add_argument("--site", type=Path, required=True)
    args = ap.parse_args()
    repo = Path(__file__).resolve().parents[2]

    for f in [args.res / "settings.plist", args.wasm / "lumora.js", args.wasm / "lumora.wasm",
              args.icu]:
        if not f.exists():
            fail(f"missing {f}")

    # The files of the package, laid out as the game reads them: /res, /icu.
    stage = args.work / "package"
    shutil.rmtree(args.work, ignore_errors=True)
    shutil.rmtree(args.site, ignore_errors=True)
    (stage / "icu").mkdir(parents=True)
    args.site.mkdir(parents=True)
    shutil.copytree(args.res, stage / "res")
    shutil.copy(args.icu, stage / "icu")
    music = []
    for path in sorted((stage / "res").rglob("*")):
        rel = path.relative_to(stage / "res").as_posix()
        if path.is_file() and MUSIC.match(rel):
            target = args.site / "res" / rel
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.move(str(path), target)
            music.append(rel)

    # The fonts, cut down; the font descriptors then name the cut-down files.
    chars = game_characters(args.res, [repo / d for d in ("engine", "game", "screens", "app")])
    chars |= jis_x_0208()
    for descriptor, source in FONTS.items():
        font_file = Path(source).stem + "-subset.otf"
        subset_font(FONT_DIR / source, 0, chars, stage / "res" / font_file, args.work.parent / "fonts")
        (stage / "res" / descriptor).write_text(font_descriptor(descriptor, font_file),
                                                encoding="utf-8")

    # What waits for the first frame moves to a package of its own.
    rest = args.work / "rest"
    for path in sorted((stage / "res").rglob("*")):
        rel = path.relative_to(stage / "res").as_posix()
        if path.is_file() and REST.match(rel):
            target = rest / "res" / rel
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.move(str(path), target)
    rest_files = write_rest_package(rest, args.site / "lumora-rest.data")

    # The first package and its loader.
    packager = Path("/usr/share/emscripten/tools/file_packager.py")
    subprocess.run([sys.executable, str(packager), str(args.site / "lumora.data"),
                    "--preload", f"{stage / 'res'}@/res", f"{stage / 'icu'}@/icu",
                    "--js-output=" + str(args.site / "lumora-data.js"), "--no-node"],
                   check=True, env=dict(os.environ, EM_NODE_JS="/usr/bin/node"))

    shutil.copy(args.wasm / "lumora.js", args.site)
    shutil.copy(args.wasm / "lumora.wasm", args.site)
    for name in ("index.html", "manifest.webmanifest"):
        shutil.copy(args.page / name, args.site)
    for size in (192, 512):
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                        str(args.site / f"icon-{size}.png"), str(args.icon)], check=True)

    digest = hashlib.sha256()
    for path in sorted(args.site.rglob("*")):
        if path.is_file():
            digest.update(path.relative_to(args.site).as_posix().encode())
            digest.update(path.read_bytes())
    sw = (args.page / "sw.js").read_text(encoding="utf-8")
    (args.site / "sw.js").write_text(sw.replace("@LUMORA_SITE_VERSION@", digest.hexdigest()[:12]),
                                     encoding="utf-8")
    compress(args.site)

    print(f"make-site: {args.site} ({rest_files} files after the first frame, "
          f"{len(music)} music files on demand)")
    for path in sorted(args.site.iterdir()):
        if path.is_file() and path.suffix not in {".gz", ".br"}:
            br = Path(str(path) + ".br").stat().st_size
            print(f"  {path.name:24} {path.stat().st_size:>10} raw {br:>10} brotli")


if __name__ == "__main__":
    main()
