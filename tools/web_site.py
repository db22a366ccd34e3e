#!/usr/bin/env python3
"""Writes the browser page's static folder from the built player and the page's files.

Usage: web_site.py SITE FILE... [--later FILE...]

The player's scripts, its .wasm and the style sheet get the first hex digits of their
SHA-256 in their names, so a server may let browsers keep them for good; index.html, the
service worker, the manifest and the icons keep their names and are revalidated. The
service worker is told the files of this build and a version made from their names: it
keeps them all on the first visit, but for those given after --later (the editor build),
which it keeps once they are first asked for.
Beside every text file and the .wasm go a gzip copy (.gz) and, when the brotli program
is installed, a brotli copy (.br). Hashed files of earlier builds are removed.
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

HASHED = re.compile(r"^(?P<stem>.+)\.(?P<hash>[0-9a-f]{12})\.(?P<ext>js|wasm|css)$")
COMPRESSED = (".html", ".js", ".css", ".wasm", ".webmanifest")
WORKER = "service_worker.js"
# The page's names in index.html and the player's script, replaced by hashed ones.
STAYS = {"index.html", WORKER, "manifest.webmanifest"}


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:12]}{ext}"


def replace_once(text, old, new, where):
    if old not in text:
        sys.exit(f"web_site.py: {where} does not contain {old!r}")
    return text.replace(old, new)


def build(files, later=()):
    """The site's files as {name: bytes}; `later` names those the service worker keeps only
    once they are asked for."""
    sources = {os.path.basename(f): open(f, "rb").read() for f in list(files) + list(later)}
    later = {os.path.basename(f) for f in later}
    out = {}
    renamed = {}
    # The .wasm first: the player's script names it.
    for name in sorted(sources, key=lambda n: (not n.endswith(".wasm"), n)):
        data = sources[name]
        if name in STAYS or name.endswith(".png"):
            continue
        # A build's script names its .wasm.
        wasm = name[:-3] + ".wasm"
        if name.endswith(".js") and wasm in sources:
            data = replace_once(data.decode(), f'"{wasm}"', f'"{renamed[wasm]}"', name).encode()
        renamed[name] = hashed_name(name, data)
        out[renamed[name]] = data
    page = sources["index.html"].decode()
    for old, new in renamed.items():
        if not old.endswith(".wasm"):
            page = replace_once(page, f'"{old}"', f'"{new}"', "index.html")
    # A name index.html gives that the site lacks would only show as a broken page.
    for name in re.findall(r'(?:src|href)="([^":]+)"', page):
        if name not in renamed.values() and name not in sources:
            sys.exit(f"web_site.py: index.html names {name}, which is not among the page's files")
    out["index.html"] = page.encode()
    for name, data in sources.items():
        if name.endswith(".png") or name == "manifest.webmanifest":
            out[name] = data
    asked = sorted(renamed[n] for n in later)
    kept = ["./"] + sorted(n for n in out if n != "index.html" and n not in asked)
    version = hashlib.sha256("\n".join(kept + asked).encode() + out["index.html"]).hexdigest()[:12]
    worker = sources[WORKER].decode()
    worker = replace_once(worker, "const version = 'unbuilt';", f"const version = '{version}';", WORKER)
    worker = replace_once(worker, "const files = [];", f"const files = {json.dumps(kept)};", WORKER)
    worker = replace_once(worker, "const later = [];", f"const later = {json.dumps(asked)};", WORKER)
    out[WORKER] = worker.encode()
    return out


def write_if_changed(path, data):
    try:
        if open(path, "rb").read() == data:
            return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def compress(site, name, data, brotli):
    write_if_changed(os.path.join(site, name + ".gz"), gzip.compress(data, compresslevel=9, mtime=0))
    if brotli:
        target = os.path.join(site, name + ".br")
        if not os.path.exists(target) or os.path.getmtime(target) < os.path.getmtime(os.path.join(site, name)):
            subprocess.run([brotli, "-q", "11", "-f", "-o", target, os.path.join(site, name)], check=True)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip().splitlines()[2])
    site, files = sys.argv[1], sys.argv[2:]
    later = []
    if "--later" in files:
        files, later = files[:files.index("--later")], files[files.index("--later") + 1:]
    os.makedirs(site, exist_ok=True)
    out = build(files, later)
    brotli = shutil.which("brotli")
    for name, data in out.items():
        write_if_changed(os.path.join(site, name), data)
        if name.endswith(COMPRESSED):
            compress(site, name, data, brotli)
    sources = {os.path.basename(f) for f in files + later}
    for name in os.listdir(site):
        base = re.sub(r"\.(gz|br)$", "", name)
        if base in out:
            stale = name.endswith(".br") and not brotli
        else:
            stale = bool(HASHED.match(base)) or base in sources
        if stale:
            os.remove(os.path.join(site, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
