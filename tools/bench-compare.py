#!/usr/bin/env python3
"""Runs pinwall_bench and the comparison tools on the same pictures and prints
the speed goals as a table. Called by tools/bench.sh: bench-compare.py BUILD RUNS.

Our figures are in-process times of one call (picture already in memory, or
for the JPEG cases the file in the page cache). The other tools are whole
processes, so each is timed twice, best of RUNS: the command itself, and a
baseline: djpeg and vips on a 1x1 picture (start-up only; vips maps its .v
input, so reading it stays in the net time), ImageMagick reading the same
input into its pixel cache (`convert in null:`), which our in-memory case
never pays. The table shows their net time, command minus baseline; both raw
figures are printed below it.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

build, runs = sys.argv[1], int(sys.argv[2])
pictures = os.path.join(build, "pictures")
work = tempfile.mkdtemp(prefix="pinwall-bench-")
env = dict(os.environ, VIPS_CONCURRENCY="1", OMP_NUM_THREADS="1", MAGICK_THREAD_LIMIT="1")
hyperfine = shutil.which("hyperfine")


def pic(name):
    return os.path.join(pictures, name)


def out(name):
    return os.path.join(work, name)


def best_of(command):
    """Best wall time of command in milliseconds."""
    if hyperfine:
        report = out("hyperfine.json")
        done = subprocess.run([hyperfine, "-N", "--warmup", "1", "--runs", str(runs), "--export-json", report,
                               "--style", "none", subprocess.list2cmdline(command)],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            sys.exit(done.stderr)
        with open(report) as f:
            return json.load(f)["results"][0]["min"] * 1000
    subprocess.run(command, check=True, env=env, stdout=subprocess.DEVNULL)
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, env=env, stdout=subprocess.DEVNULL)
        best = min(best, time.perf_counter() - start)
    return best * 1000


raw = []  # (what, command ms, baseline ms) for the listing under the table


def net(what, command, baseline):
    full, base = best_of(command), best_of(baseline)
    shown = [[part.replace(work, "$TMP").replace(pictures, "pictures") for part in line] for line in (command, baseline)]
    raw.append((what, full, base, *(subprocess.list2cmdline(line) for line in shown)))
    return max(full - base, 0.001)


# ---- Ours: Google Benchmark, best repetition of each case.
print(f"== pinwall_bench ({runs} repetitions each)", flush=True)
results = out("bench.json")
subprocess.run([os.path.join(build, "pinwall_bench"), f"--pictures={pictures}",
                f"--benchmark_repetitions={runs}", "--benchmark_out_format=json",
                f"--benchmark_out={results}"], check=True, stdout=subprocess.DEVNULL)
with open(results) as f:
    entries = json.load(f)["benchmarks"]
ours = {}
for entry in entries:
    if entry.get("run_type") != "iteration":
        continue
    name = entry["run_name"].replace("/real_time", "")
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}[entry["time_unit"]]
    ours[name] = min(ours.get(name, float("inf")), entry["real_time"] * scale)

# ---- Inputs the other tools read fastest: PPM for ImageMagick, .v (mapped) for vips.
print("== Timing djpeg, ImageMagick and vips (single-threaded)", flush=True)
for size in ("4000x3000", "640x480", "1x1"):
    ppm, v = out(size + ".ppm"), out(size + ".v")
    subprocess.run(["convert", pic(size + ".png"), ppm], check=True, env=env)
    subprocess.run(["vips", "copy", pic(size + ".png"), v], check=True, env=env)

convert = ["convert", "-limit", "thread", "1"]
jpeg = pic("4000x3000.jpg")
theirs = {}
theirs["djpeg full"] = net("djpeg full", ["djpeg", "-outfile", "/dev/null", jpeg],
                           ["djpeg", "-outfile", "/dev/null", pic("1x1.jpg")])
theirs["djpeg 1/8"] = net("djpeg 1/8", ["djpeg", "-scale", "1/8", "-outfile", "/dev/null", jpeg],
                          ["djpeg", "-scale", "1/8", "-outfile", "/dev/null", pic("1x1.jpg")])
theirs["im jpeg full"] = net("ImageMagick JPEG full", convert + [jpeg, "null:"], convert + [pic("1x1.jpg"), "null:"])
theirs["im jpeg 96"] = net("ImageMagick JPEG jpeg:size", convert + ["-define", "jpeg:size=500x375", jpeg, "null:"],
                           convert + [pic("1x1.jpg"), "null:"])
theirs["vips jpeg full"] = net("vips jpegload full", ["vips", "jpegload", jpeg, out("j.v")],
                               ["vips", "jpegload", pic("1x1.jpg"), out("j1.v")])
theirs["vips jpeg 96"] = net("vips jpegload shrink 8", ["vips", "jpegload", jpeg, out("j.v"), "--shrink", "8"],
                             ["vips", "jpegload", pic("1x1.jpg"), out("j1.v")])

large_ppm, small_ppm = out("4000x3000.ppm"), out("640x480.ppm")
large_v, small_v = out("4000x3000.v"), out("640x480.v")
vips_start = ["vips", "copy", out("1x1.v"), out("o1.v")]
load_large = convert + [large_ppm, "null:"]
load_small = convert + [small_ppm, "null:"]
for size, h, v in (("1920x1080", "0.48", "0.36"), ("400x300", "0.1", "0.1")):
    theirs["im box " + size] = net("ImageMagick box " + size,
                                   convert + [large_ppm, "-filter", "box", "-resize", size + "!", "null:"], load_large)
    theirs["vips linear " + size] = net("vips resize linear " + size,
                                        ["vips", "resize", large_v, out("r.v"), h, "--vscale", v, "--kernel", "linear"],
                                        vips_start)
theirs["im catrom"] = net("ImageMagick catrom 1920x1440",
                          convert + [small_ppm, "-filter", "catrom", "-resize", "1920x1440!", "null:"], load_small)
theirs["vips cubic"] = net("vips resize cubic 1920x1440",
                           ["vips", "resize", small_v, out("c.v"), "3", "--kernel", "cubic"], vips_start)
theirs["im gray"] = net("ImageMagick -colorspace gray", convert + [large_ppm, "-colorspace", "gray", "null:"], load_large)
theirs["im negate"] = net("ImageMagick -negate", convert + [large_ppm, "-negate", "null:"], load_large)

# ---- The table.
avg = "BM_AreaAverage/w:4000/h:3000/tw:{}/th:{}"
cubic = "BM_CubicEnlarge/w:640/h:480/tw:1920/th:1440"
mpx = 12.0
rows = []  # (goal, ours ms, theirs label, theirs ms, ratio text, met)


def within(label, o, name, t, limit):
    ratio = o / t
    rows.append((label, o, name, t, f"{ratio:.2f}x their time", f"<= {limit}x", ratio <= limit))


def faster(label, o, name, t, factor):
    ratio = t / o
    rows.append((label, o, name, t, f"{ratio:.2f}x faster", f">= {factor}x faster", ratio >= factor))


def info(label, o, name, t):
    rows.append((label, o, name, t, f"{t / o:.2f}x faster" if o < t else f"{o / t:.2f}x their time", "-", None))


full, reduced = ours["BM_ReadJpeg/target:0"], ours["BM_ReadJpeg/target:96"]
within("JPEG 4000x3000 full", full, "djpeg", theirs["djpeg full"], 1.1)
info("", full, "ImageMagick", theirs["im jpeg full"])
info("", full, "vips jpegload", theirs["vips jpeg full"])
fresh = ours["BM_FreshBlock"]
info(f"  less the fresh block {fresh:.1f}", full - fresh, "djpeg", theirs["djpeg full"])
within("JPEG 4000x3000 target 96", reduced, "djpeg -scale 1/8", theirs["djpeg 1/8"], 1.1)
info("", reduced, "ImageMagick jpeg:size", theirs["im jpeg 96"])
info("", reduced, "vips --shrink 8", theirs["vips jpeg 96"])
for w, h in ((1920, 1080), (400, 300)):
    o = ours[avg.format(w, h)]
    faster(f"average 4000x3000->{w}x{h}", o, "ImageMagick box", theirs[f"im box {w}x{h}"], 3)
    within("", o, "vips linear", theirs[f"vips linear {w}x{h}"], 2)
faster("cubic 640x480->1920x1440", ours[cubic], "ImageMagick catrom", theirs["im catrom"], 3)
within("", ours[cubic], "vips cubic", theirs["vips cubic"], 2)
copy = ours["BM_Memcpy"]
for name, label, limit in (("Monochrome", "monochrome 12 Mpx", 2), ("Invert", "invert 12 Mpx", 2),
                           ("RotateChannels", "channel rotation 12 Mpx", 2), ("Sepia", "sepia 12 Mpx", 4)):
    within(label, ours["BM_" + name], "memcpy (ours)", copy, limit)
info("", ours["BM_Monochrome"], "ImageMagick gray", theirs["im gray"])
info("", ours["BM_Invert"], "ImageMagick negate", theirs["im negate"])
hsl = ours["BM_AdjustHsl"]
rows.append(("HSL(30,20,10) 12 Mpx", hsl, "-", None, f"{mpx * 1000 / hsl:.0f} Mpx/s", ">= 100 Mpx/s",
             mpx * 1000 / hsl >= 100))
# PNG write: ours against libpng's defaults in the same process, on the same picture.
png_sizes = {}
for entry in entries:
    if entry.get("run_type") == "iteration" and "BM_PngWrite" in entry["run_name"]:
        png_sizes[entry["run_name"].replace("/real_time", "")] = entry["bytes"]
for kind, label in ((0, "enlarged photo"), (1, "screenshot"), (2, "grainy waves")):
    for w, h in ((1920, 1080), (3840, 2160)):
        case = f"BM_PngWrite/kind:{kind}/w:{w}/h:{h}"
        if case not in ours:
            continue
        defaults = case.replace("BM_PngWrite", "BM_PngWrite_libpng_defaults")
        faster(f"PNG {label} {w}x{h}", ours[case], "libpng defaults", ours[defaults], 3)
        growth = png_sizes[case] / png_sizes[defaults]
        rows.append((f"  {w * h / 1000 / ours[case]:.0f} Mpx/s, {png_sizes[case] / 1e6:.2f} MB", ours[case],
                     f"{png_sizes[defaults] / 1e6:.2f} MB", ours[defaults], f"{growth:.3f}x their size", "<= 1.10x",
                     growth <= 1.10))

print()
print("Ours: in-process time of one call, best of", runs, "repetitions. Theirs: best of", runs,
      "process runs minus a baseline run (listed below): start-up for djpeg and vips,")
print("start-up plus reading the same input for ImageMagick. All single-threaded. pictures = build/bench/pictures")
header = f"{'work':<28} {'ours ms':>9}  {'theirs':<22} {'their ms':>9}  {'ratio':<18} {'goal':<16} met"
print(header)
print("-" * len(header))
for label, o, name, t, ratio, goal, met in rows:
    their = f"{t:9.1f}" if t is not None else f"{'':9}"
    mark = "" if met is None else ("yes" if met else "NO")
    print(f"{label:<28} {o:9.1f}  {name:<22} {their}  {ratio:<18} {goal:<16} {mark}")

print()
print("Shipped variant against its reference twin (ms, best of the repetitions)")
for name in ("BM_AreaAverage/w:4000/h:3000/tw:1920/th:1080", "BM_AreaAverage/w:4000/h:3000/tw:400/th:300", cubic,
             "BM_Monochrome", "BM_Invert", "BM_RotateChannels", "BM_Sepia", "BM_AdjustHsl"):
    fast = ours[name]
    plain = ours[name.replace("/", "_reference/", 1) if "/" in name else name + "_reference"]
    print(f"  {name[3:]:<42} {fast:8.1f}  reference {plain:8.1f}  ({plain / fast:.2f}x)")

print()
print(f"Process timings behind 'theirs' (ms, best of {runs}): command, baseline  ($TMP: a scratch folder)")
for what, full_ms, base_ms, command, baseline in raw:
    print(f"  {what:<32} {full_ms:8.1f} {base_ms:8.1f}   {command}   |   {baseline}")
shutil.rmtree(work, ignore_errors=True)
