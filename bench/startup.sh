#!/usr/bin/env bash
# Time from process start to the first sample of the first sound (the logo) leaving the
# mixer: the real program, in a private Xvfb display, with SDL's disk audio driver, whose
# output file is watched for its first non-zero sample.
#
#   bench/startup.sh [runs]          (default 10)
# Env: TAVIMO_BIN (default build/tavimo), TAVIMO_BUILD (the folder with the recordings,
# default the program's folder), VIDEO=dummy to run without an X display.
set -u

RUNS=${1:-10}
VIDEO=${VIDEO:-x11}

. "$(dirname "$0")/../tests/e2e/lib/harness.sh"
need_recordings "$BUILD"
need_program
make_program_folder
if [ "$VIDEO" = x11 ]; then
    start_display
else
    use_private_folders "" "$VIDEO"
fi

python3 - "$WORK" "$RUNS" <<'EOF'
import os, signal, statistics, subprocess, sys, time

work, runs = sys.argv[1], int(sys.argv[2])
prog = os.path.join(work, "prog", "tavimo")
opened, first, seen = [], [], []
for i in range(runs):
    audio = os.path.join(work, f"audio{i}.raw")
    env = dict(os.environ, SDL_DISKAUDIOFILE=audio)
    t0 = time.monotonic_ns()
    p = subprocess.Popen([prog], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    fd, offset, t_open, t_sound = None, 0, None, None
    while time.monotonic_ns() - t0 < 10_000_000_000 and t_sound is None:
        if fd is None:
            try:
                fd = os.open(audio, os.O_RDONLY)
                t_open = time.monotonic_ns()
            except FileNotFoundError:
                time.sleep(0.0002)
                continue
        data = os.pread(fd, 1 << 20, offset)
        whole = len(data) // 2 * 2
        hit = next((j for j in range(0, whole, 2) if data[j] or data[j + 1]), None)
        if hit is not None:
            t_sound = time.monotonic_ns()
            sound_at = offset + hit
        offset += whole
        if t_sound is None:
            time.sleep(0.0002)
    p.send_signal(signal.SIGTERM)
    try:
        p.wait(timeout=5)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
    if fd is not None:
        os.close(fd)
    if t_sound is None:
        print(f"run {i}: no sound within 10 s")
        continue
    opened.append((t_open - t0) / 1e6)
    seen.append((t_sound - t0) / 1e6)
    # The driver writes through a stdio buffer, so a sample shows in the file up to a few
    # blocks after it was mixed; its place in the stream, at the driver's pace of one
    # 256-frame block per 11 ms from the opening, says when it left the mixer.
    first.append(min(seen[-1], opened[-1] + sound_at / 4 / 256 * 11))
    print(f"run {i}: audio output opened at {opened[-1]:6.1f} ms, first sound sample mixed at "
          f"{first[-1]:6.1f} ms (seen in the file at {seen[-1]:6.1f} ms)")

if first:
    print(f"start to first sound sample: median {statistics.median(first):.1f} ms, "
          f"min {min(first):.1f} ms, max {max(first):.1f} ms over {len(first)} runs "
          f"(audio output opened: median {statistics.median(opened):.1f} ms; "
          f"sample seen in the file: median {statistics.median(seen):.1f} ms)")
else:
    sys.exit(1)
EOF
