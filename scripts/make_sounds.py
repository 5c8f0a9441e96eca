#!/usr/bin/env python3
"""Synthesises Crashline's sounds into content/Sounds/: the effects as 44.1 kHz 16-bit mono WAV
files, the two music tracks as Ogg Vorbis (encoded by oggenc, from Debian's vorbis-tools).

Everything is made from sines, filtered noise and envelopes with a fixed random seed, so
running it again gives the same files. Loops (engine_idle, coin_loop, boost_loop and the two
music tracks) are rendered into a circular buffer: whatever rings past the end wraps round to
the start, and every periodic part has a whole number of cycles in the loop, so they repeat
without a click.

    python3 scripts/make_sounds.py            # writes content/Sounds/*.wav and *.ogg
    python3 scripts/make_sounds.py --out DIR  # somewhere else
"""

import argparse
import math
import os
import random
import struct
import subprocess
import tempfile
import wave

RATE = 44100
TAU = 2.0 * math.pi


# ---- building blocks ---------------------------------------------------------------------

def buffer(seconds):
    return [0.0] * int(round(seconds * RATE))


def note_hz(name):
    """'A4' -> 440.0, 'C#5', 'Bb3'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def envelope(t, dur, attack, decay, sustain, release):
    """ADSR over a note of `dur` seconds (release after dur)."""
    if t < 0:
        return 0.0
    if t < attack:
        return t / attack
    if t < attack + decay:
        return 1.0 - (1.0 - sustain) * (t - attack) / decay
    if t < dur:
        return sustain
    if t < dur + release:
        return sustain * (1.0 - (t - dur) / release)
    return 0.0


def add(buf, start, samples, gain=1.0, wrap=False):
    n = len(buf)
    i0 = int(round(start * RATE))
    for k, s in enumerate(samples):
        i = i0 + k
        if wrap:
            buf[i % n] += s * gain
        elif 0 <= i < n:
            buf[i] += s * gain


def tone(freq, dur, partials=((1, 1.0),), attack=0.005, decay=0.1, sustain=0.6, release=0.1,
         vibrato=0.0, vib_rate=5.0, sweep=0.0, detune=0.0):
    """A note: sum of partials (harmonic number, amplitude), ADSR, optional vibrato and a
    pitch sweep (fraction of freq gained per second)."""
    total = dur + release
    out = []
    phases = [0.0] * len(partials)
    phase2 = 0.0
    for k in range(int(total * RATE)):
        t = k / RATE
        f = freq * (1.0 + sweep * t) * (1.0 + vibrato * math.sin(TAU * vib_rate * t))
        s = 0.0
        for j, (h, a) in enumerate(partials):
            phases[j] += TAU * f * h / RATE
            s += a * math.sin(phases[j])
        if detune:
            phase2 += TAU * f * (1.0 + detune) / RATE
            s = 0.5 * s + 0.5 * math.sin(phase2)
        out.append(s * envelope(t, dur, attack, decay, sustain, release))
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def lowpass(samples, cutoff, circular=False):
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    y = 0.0
    if circular:  # settle the filter on the tail first, so the loop point matches
        for s in samples[-2000:]:
            y += a * (s - y)
    out = []
    for s in samples:
        y += a * (s - y)
        out.append(y)
    return out


def highpass(samples, cutoff, circular=False):
    low = lowpass(samples, cutoff, circular)
    return [s - l for s, l in zip(samples, low)]


def decay_env(samples, tau, attack=0.002):
    out = []
    for k, s in enumerate(samples):
        t = k / RATE
        a = min(1.0, t / attack) if attack > 0 else 1.0
        out.append(s * a * math.exp(-t / tau))
    return out


def fade(samples, fade_in=0.002, fade_out=0.01):
    n = len(samples)
    fi, fo = int(fade_in * RATE), int(fade_out * RATE)
    out = list(samples)
    for k in range(min(fi, n)):
        out[k] *= k / fi
    for k in range(min(fo, n)):
        out[n - 1 - k] *= k / fo
    return out


def normalise(samples, peak=0.89, soft=False):
    if soft:  # gentle limiter for dense mixes
        samples = [math.tanh(1.2 * s) for s in samples]
    m = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / m for s in samples]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = bytearray()
        for s in samples:
            v = max(-1.0, min(1.0, s))
            frames += struct.pack("<h", int(round(v * 32767)))
        w.writeframes(bytes(frames))


GENERATED_BY = "python3 scripts/make_sounds.py"


def write_ogg(path, samples, serial):
    """Vorbis at quality 5 (about 130 kbit/s mono). The stream's serial number is fixed, so the
    same samples give the same file."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "music.wav")
        write_wav(wav, samples)
        subprocess.run(["oggenc", "--quiet", "-q", "5", "--serial", str(serial),
                        "-c", "generatedBy=" + GENERATED_BY, "-o", path, wav], check=True)


# ---- effects -----------------------------------------------------------------------------

def button(rng):
    buf = buffer(0.09)
    add(buf, 0, tone(1200, 0.05, ((1, 1.0), (2, 0.25)), attack=0.001, decay=0.04, sustain=0.0,
                     release=0.02, sweep=-6.0))
    add(buf, 0, decay_env(highpass(noise(0.02, rng), 3000), 0.004), 0.25)
    return fade(normalise(buf, 0.8))


def checkpoint(rng):
    buf = buffer(0.7)
    bell = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.06))
    add(buf, 0.00, tone(note_hz("E6"), 0.08, bell, attack=0.002, decay=0.25, sustain=0.0, release=0.05))
    add(buf, 0.09, tone(note_hz("B6"), 0.3, bell, attack=0.002, decay=0.5, sustain=0.0, release=0.1))
    return fade(normalise(buf, 0.8), fade_out=0.05)


def cup_bar(rng):
    # One short rising blip; the results play it as the bar fills.
    buf = buffer(0.18)
    add(buf, 0, tone(note_hz("G5"), 0.1, ((1, 1.0), (2, 0.3), (3, 0.1)), attack=0.002, decay=0.12,
                     sustain=0.0, release=0.05, sweep=3.0))
    return fade(normalise(buf, 0.7), fade_out=0.03)


def cup_final(rng):
    buf = buffer(1.6)
    brass = ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15), (5, 0.08))
    for i, n in enumerate(["C5", "E5", "G5"]):
        add(buf, i * 0.1, tone(note_hz(n), 0.09, brass, attack=0.005, decay=0.08, sustain=0.5, release=0.06), 0.6)
    for n in ["C5", "E5", "G5", "C6"]:
        add(buf, 0.3, tone(note_hz(n), 0.8, brass, attack=0.01, decay=0.3, sustain=0.45, release=0.45,
                           vibrato=0.004), 0.4)
    add(buf, 0.3, decay_env(highpass(noise(0.6, rng), 6000), 0.15), 0.08)  # sparkle
    return fade(normalise(buf, 0.85), fade_out=0.1)


def car_unlocked(rng):
    buf = buffer(1.4)
    bell = ((1, 1.0), (2, 0.4), (3, 0.15), (5.1, 0.05))
    for i, n in enumerate(["G5", "C6", "E6", "G6", "C7"]):
        add(buf, i * 0.07, tone(note_hz(n), 0.1, bell, attack=0.002, decay=0.4, sustain=0.0, release=0.3), 0.5)
    for n in ["C4", "G4", "C5", "E5"]:
        add(buf, 0.35, tone(note_hz(n), 0.5, ((1, 1.0), (2, 0.3)), attack=0.04, decay=0.3, sustain=0.5,
                            release=0.5, detune=0.003), 0.3)
    return fade(normalise(buf, 0.85), fade_out=0.1)


def coin_loop(rng):
    # 0.5 s loop of four coin ticks (coins counting up).
    buf = buffer(0.5)
    for i in range(4):
        pitch = "E7" if i % 2 == 0 else "B6"
        add(buf, i * 0.125, tone(note_hz(pitch), 0.03, ((1, 1.0), (2.76, 0.3)), attack=0.001, decay=0.06,
                                 sustain=0.0, release=0.03), 0.7, wrap=True)
    return normalise(buf, 0.6)


def engine_sound(seconds, rpm_at, rng, loop=False):
    """A four-stroke rumble: firing pulses whose rate follows rpm_at(t) (revs per minute)."""
    buf = buffer(seconds)
    n = len(buf)
    raw = noise(seconds, rng)
    grit = lowpass(raw, 900, circular=loop)
    phase = 0.0
    for k in range(n):
        t = k / RATE
        rpm = rpm_at(t)
        fire = rpm / 60.0 * 2.0  # four cylinders, two firings per revolution
        phase += TAU * fire / RATE
        pulse = (0.5 + 0.5 * math.cos(phase)) ** 6  # sharp bump per firing
        body = math.sin(phase) * 0.5 + math.sin(2 * phase) * 0.25 + math.sin(0.5 * phase) * 0.35
        buf[k] = body * (0.6 + 0.4 * pulse) + grit[k] * (0.8 + 2.0 * pulse)
    return lowpass(buf, 1800, circular=loop)


def engine_idle(rng):
    # 1 s loop; 900 rpm gives 30 firings a second, a whole number in the loop.
    return normalise(engine_sound(1.0, lambda t: 900.0, rng, loop=True), 0.7)


def engine_start(rng):
    seconds = 1.5
    buf = buffer(seconds)
    # Starter motor cranking: uneven whirr for 0.55 s.
    crank = []
    for k in range(int(0.55 * RATE)):
        t = k / RATE
        crank.append(math.sin(TAU * 11 * t) ** 8 * math.sin(TAU * 180 * t) * 0.6)
    crank = [c + 0.25 * n for c, n in zip(crank, lowpass(noise(0.55, rng), 2500))]
    add(buf, 0, fade(crank, 0.01, 0.05), 0.7)
    # Catches, revs up and settles to idle.
    def rpm(t):
        if t < 0.25:
            return 900 + 2600 * (t / 0.25)
        return 900 + 2600 * math.exp(-(t - 0.25) / 0.25)
    eng = engine_sound(0.95, rpm, rng)
    eng = [s * min(1.0, (k / RATE) / 0.04) for k, s in enumerate(eng)]
    add(buf, 0.5, fade(eng, 0.005, 0.2))
    return fade(normalise(buf, 0.8), fade_out=0.2)


def engine_stop(rng):
    def rpm(t):
        return max(60.0, 900.0 * (1.0 - t / 0.9))
    eng = engine_sound(1.0, rpm, rng)
    eng = [s * max(0.0, 1.0 - (k / RATE) / 1.0) ** 1.5 for k, s in enumerate(eng)]
    return fade(normalise(eng, 0.75), fade_out=0.1)


def crash(rng):
    buf = buffer(1.3)
    add(buf, 0, decay_env(lowpass(noise(1.3, rng), 3500), 0.22))                 # crunch
    add(buf, 0, decay_env(highpass(noise(0.8, rng), 4000), 0.12), 0.5)          # glass and grit
    add(buf, 0, tone(70, 0.05, ((1, 1.0),), attack=0.001, decay=0.25, sustain=0.0, release=0.05,
                     sweep=-1.5), 1.2)                                          # thump
    for f, tau, start in ((523, 0.35, 0.0), (811, 0.25, 0.02), (1290, 0.2, 0.05), (1733, 0.15, 0.11)):
        add(buf, start, decay_env(tone(f, 1.1, ((1, 1.0), (2.41, 0.4)), attack=0.001, decay=0.01,
                                       sustain=1.0, release=0.1), tau), 0.18)  # metal clanks
    for start in (0.18, 0.31, 0.47):  # debris settling
        add(buf, start, decay_env(lowpass(noise(0.1, rng), 2000), 0.03), 0.35)
    return fade(normalise(buf, 0.9), fade_out=0.1)


def impact(rng):
    buf = buffer(0.3)
    add(buf, 0, tone(90, 0.03, ((1, 1.0), (2, 0.2)), attack=0.001, decay=0.15, sustain=0.0, release=0.05,
                     sweep=-2.0), 1.0)
    add(buf, 0, decay_env(lowpass(noise(0.3, rng), 1500), 0.05), 0.6)
    return fade(normalise(buf, 0.85), fade_out=0.05)


def boost_loop(rng):
    # 1 s loop: rushing air (circularly filtered noise) over a 110 Hz hum with a 4 Hz swell.
    buf = buffer(1.0)
    air = highpass(lowpass(noise(1.0, rng), 5000, circular=True), 400, circular=True)
    for k in range(len(buf)):
        t = k / RATE
        swell = 0.8 + 0.2 * math.sin(TAU * 4 * t)
        hum = 0.3 * math.sin(TAU * 110 * t) + 0.15 * math.sin(TAU * 220 * t) + 0.08 * math.sin(TAU * 330 * t)
        buf[k] = (air[k] * 0.9 + hum) * swell
    return normalise(buf, 0.65)


def countdown_tick(rng):
    buf = buffer(0.2)
    add(buf, 0, tone(880, 0.1, ((1, 1.0), (2, 0.2), (3, 0.1)), attack=0.002, decay=0.05, sustain=0.6,
                     release=0.05))
    return fade(normalise(buf, 0.75))


def countdown_go(rng):
    buf = buffer(0.7)
    for f in (1320.0, 1320.0 * 1.5):
        add(buf, 0, tone(f, 0.4, ((1, 1.0), (2, 0.25), (3, 0.1)), attack=0.002, decay=0.1, sustain=0.6,
                         release=0.2), 0.6)
    return fade(normalise(buf, 0.8), fade_out=0.05)


# ---- music -------------------------------------------------------------------------------

CHORDS = {
    "C": ["C", "E", "G"], "G": ["G", "B", "D"], "Am": ["A", "C", "E"], "F": ["F", "A", "C"],
    "Em": ["E", "G", "B"], "Dm": ["D", "F", "A"],
}


def render_song(bpm, bars, progression, melody, rng, pad_gain=0.16, bass_pattern="half", drums="light",
                lead=((1, 1.0), (2, 0.3), (3, 0.12))):
    """Renders a loop of `bars` 4/4 bars into a circular buffer. `melody` is a list of
    (beat, note name, beats); the progression has one chord per bar and repeats."""
    beat = 60.0 / bpm
    seconds = bars * 4 * beat
    buf = buffer(seconds)
    for bar in range(bars):
        chord = CHORDS[progression[bar % len(progression)]]
        t0 = bar * 4 * beat
        # Pad: the chord held for the bar, soft attack, slightly detuned for width.
        for i, n in enumerate(chord):
            octave = 4 if i == 0 or n in ("C", "D", "E") else 3
            f = note_hz(n + str(octave + (1 if i else 0)))
            add(buf, t0, tone(f, 4 * beat - 0.1, ((1, 1.0), (2, 0.15)), attack=0.25, decay=0.5, sustain=0.7,
                              release=0.6, detune=0.004), pad_gain, wrap=True)
        # Bass on the root.
        root = note_hz(chord[0] + "2")
        hits = [0, 2] if bass_pattern == "half" else [x * 0.5 for x in range(8)]
        for h in hits:
            f = root * (2.0 if bass_pattern != "half" and int(h * 2) % 4 == 3 else 1.0)
            add(buf, t0 + h * beat, tone(f, beat * (0.9 if bass_pattern == "half" else 0.4),
                                         ((1, 1.0), (2, 0.35), (3, 0.1)), attack=0.005, decay=0.2, sustain=0.5,
                                         release=0.08), 0.45, wrap=True)
        # Drums: kick on 1 and 3, hat on the off-beats (and a snare on 2 and 4 when driving).
        for b in range(4):
            tb = t0 + b * beat
            if b in (0, 2) or drums == "drive":
                add(buf, tb, tone(55, 0.02, ((1, 1.0),), attack=0.001, decay=0.18, sustain=0.0, release=0.03,
                                  sweep=-2.5), 0.55 if drums == "drive" else 0.4, wrap=True)
            hat = decay_env(highpass(noise(0.06, rng), 7000), 0.015)
            add(buf, tb + beat / 2, hat, 0.12 if drums == "light" else 0.18, wrap=True)
            if drums == "drive" and b in (1, 3):
                snare = decay_env(highpass(noise(0.18, rng), 1500), 0.06)
                add(buf, tb, snare, 0.22, wrap=True)
    # Lead melody with a little vibrato.
    for start, name, length in melody:
        add(buf, start * beat, tone(note_hz(name), length * beat * 0.9, lead, attack=0.01, decay=0.15,
                                    sustain=0.55, release=0.18, vibrato=0.003, vib_rate=5.5), 0.3, wrap=True)
    return normalise(buf, 0.85, soft=True)


def music_menu(rng):
    # 120 bpm, 12 bars = 24 s: C G Am F three times, the melody answering itself.
    phrase_a = [(0, "E5", 1), (1, "G5", 1), (2, "C6", 1.5), (3.5, "B5", 0.5),
                (4, "B5", 1), (5, "D6", 1), (6, "G5", 2),
                (8, "C6", 1), (9, "B5", 0.5), (9.5, "A5", 0.5), (10, "E5", 2),
                (12, "F5", 1), (13, "A5", 1), (14, "C6", 1), (15, "A5", 1)]
    phrase_b = [(0, "G5", 1.5), (1.5, "E5", 0.5), (2, "G5", 1), (3, "C6", 1),
                (4, "D6", 1.5), (5.5, "B5", 0.5), (6, "G5", 2),
                (8, "A5", 1), (9, "C6", 1), (10, "E6", 1), (11, "D6", 1),
                (12, "C6", 1), (13, "A5", 1), (14, "G5", 2)]
    phrase_c = [(0, "C6", 2), (2, "G5", 2), (4, "B5", 2), (6, "D6", 2),
                (8, "C6", 1), (9, "E6", 1), (10, "A5", 2), (12, "F5", 1.5), (13.5, "G5", 0.5), (14, "E5", 2)]
    melody = ([(b, n, l) for b, n, l in phrase_a] + [(b + 16, n, l) for b, n, l in phrase_b] +
              [(b + 32, n, l) for b, n, l in phrase_c])
    return render_song(120, 12, ["C", "G", "Am", "F"], melody, rng)


def music_game(rng):
    # 140 bpm, 12 bars (about 20.6 s) in A minor with driving eighth-note bass.
    riff = [(0, "A5", 0.5), (0.5, "C6", 0.5), (1, "E6", 1), (2, "D6", 0.5), (2.5, "C6", 0.5), (3, "A5", 1),
            (4, "F5", 0.5), (4.5, "A5", 0.5), (5, "C6", 1), (6, "D6", 1), (7, "C6", 1),
            (8, "E5", 0.5), (8.5, "G5", 0.5), (9, "C6", 1), (10, "B5", 0.5), (10.5, "G5", 0.5), (11, "E5", 1),
            (12, "G5", 0.5), (12.5, "B5", 0.5), (13, "D6", 1), (14, "B5", 1), (15, "G5", 1)]
    answer = [(0, "E6", 1.5), (1.5, "D6", 0.5), (2, "C6", 1), (3, "A5", 1),
              (4, "C6", 1), (5, "F6", 1), (6, "E6", 2),
              (8, "G6", 1), (9, "E6", 1), (10, "C6", 2),
              (12, "B5", 1), (13, "D6", 1), (14, "G6", 2)]
    melody = riff + [(b + 16, n, l) for b, n, l in answer] + [(b + 32, n, l) for b, n, l in riff]
    return render_song(140, 12, ["Am", "F", "C", "G"], melody, rng, pad_gain=0.11, bass_pattern="eighths",
                       drums="drive", lead=((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.2), (5, 0.12)))


SOUNDS = [
    ("button", button), ("checkpoint", checkpoint), ("cup_bar", cup_bar), ("cup_final", cup_final),
    ("car_unlocked", car_unlocked), ("coin_loop", coin_loop), ("engine_start", engine_start),
    ("engine_stop", engine_stop), ("engine_idle", engine_idle), ("crash", crash), ("impact", impact),
    ("boost_loop", boost_loop), ("countdown_tick", countdown_tick), ("countdown_go", countdown_go),
    ("music_menu", music_menu), ("music_game", music_game),
]
# Long tracks ship compressed; the effects stay WAV (small, and decoded once at load either way).
OGG = {"music_menu", "music_game"}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "Sounds"))
    parser.add_argument("--only", nargs="*", help="names to make (default: all)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    total = 0
    for name, make in SOUNDS:
        if args.only and name not in args.only:
            continue
        rng = random.Random("crashline-" + name)  # fixed per sound, so one can change alone
        if name in OGG:
            path = os.path.join(args.out, name + ".ogg")
            write_ogg(path, make(rng), serial=sum(map(ord, name)))
        else:
            path = os.path.join(args.out, name + ".wav")
            write_wav(path, make(rng))
        size = os.path.getsize(path)
        total += size
        print(f"{name:16s} {size / 1024:8.1f} KiB")
    print(f"{'total':16s} {total / 1024 / 1024:8.2f} MiB")


if __name__ == "__main__":
    main()
