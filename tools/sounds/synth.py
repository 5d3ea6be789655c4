"""The sound generators' common parts: a seeded noise source, filters that run round a loop, a
ring buffer that wraps what sounds past a loop's end back to its start, the WAV writer and the
checks of level and seams that every generated sound passes."""
import math
import struct
import wave
import io

RATE = 22050
TAU = 2 * math.pi
# The loudest a generated sound may peak: -1 dBFS, so that a player's output never clips.
PEAK_LIMIT = 10 ** (-1 / 20)
# What the generators scale each sound's peak to, a little below the limit.
PEAK = 10 ** (-1.5 / 20)


class Noise:
    """White noise in -1..1 from a fixed linear congruential generator: the same seed, the same
    noise on every machine."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0

    def block(self, n):
        return [self.next() for _ in range(n)]


def lowpass_loop(values, k):
    """A one-pole low-pass (k: 0..1, the share of each step) run twice round a loop, keeping the
    second lap: it starts where the first ended, so the filtered loop has no seam."""
    n = len(values)
    out, y = [0.0] * n, 0.0
    for lap in range(2):
        for i in range(n):
            y += k * (values[i] - y)
            if lap:
                out[i] = y
    return out


def highpass_loop(values, k):
    low = lowpass_loop(values, k)
    return [v - lo for v, lo in zip(values, low)]


def lowpass(values, k):
    """The same filter once through a sound that does not loop."""
    out, y = [], 0.0
    for v in values:
        y += k * (v - y)
        out.append(y)
    return out


def cutoff(hz):
    """The one-pole filter's share for a cut-off frequency."""
    return 1 - math.exp(-TAU * hz / RATE)


class Ring:
    """A loop of n samples; what is added past its end comes round to its start."""

    def __init__(self, n):
        self.data = [0.0] * n

    def add(self, start, values, gain=1.0):
        n = len(self.data)
        for j, v in enumerate(values):
            self.data[(start + j) % n] += gain * v


def normalise(values, peak=PEAK):
    top = max(abs(v) for v in values)
    return [v / top * peak for v in values]


def fade(values, seconds_in, seconds_out):
    """Raised-cosine fades at the ends of a sound that does not loop."""
    out = list(values)
    a, b = int(seconds_in * RATE), int(seconds_out * RATE)
    for i in range(min(a, len(out))):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(b, len(out))):
        out[-1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return out


def pcm16(values):
    return [max(-32768, min(32767, round(v * 32767))) for v in values]


def wav_bytes(values):
    """16-bit mono WAV at RATE of samples in -1..1."""
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", v) for v in pcm16(values)))
    return buffer.getvalue()


def read_wav(data):
    with wave.open(io.BytesIO(data), "rb") as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (1, 2, RATE):
            raise ValueError("not 16-bit mono at %d Hz" % RATE)
        frames = w.readframes(w.getnframes())
    return [v / 32767 for (v,) in struct.iter_unpack("<h", frames)]


def _roughness(samples, width, loop):
    """The energy of the bends (second differences) in each run of `width` samples: where a
    sound jumps or kinks, it is high. For a loop the runs go round its seam too; returns the
    runs inside it and those across the seam apart."""
    n = len(samples)
    bends = [(samples[(i + 1) % n] - 2 * samples[i] + samples[i - 1]) ** 2 for i in range(n)]
    inside, across = [], []
    total = sum(bends[:width])
    for start in range(n if loop else n - width):
        (across if start + width > n or start == 0 else inside).append(total)
        total += bends[(start + width) % n] - bends[start]
    return inside, across


def problems(name, samples, loop):
    """What is wrong with a sound as it will be played: a peak at or above -1 dBFS (or a clipped
    sample), and for a loop a seam: the step from its last sample to its first larger than every
    step inside it, or the bends around the seam rougher than anywhere inside. A sound that does
    not loop must start and end near silence, so that it does not click on or off."""
    found = []
    if len(samples) < 64:
        return [f"{name}: too short"]
    peak = max(abs(v) for v in samples)
    if peak >= PEAK_LIMIT:
        found.append(f"{name}: peaks at {20 * math.log10(peak):.2f} dBFS, not below -1 dBFS")
    clipped = sum(1 for v in samples if abs(v) >= 1)
    if clipped:
        found.append(f"{name}: {clipped} clipped samples")
    if loop:
        step = max(abs(b - a) for a, b in zip(samples, samples[1:]))
        seam = abs(samples[0] - samples[-1])
        if seam > step:
            found.append(f"{name}: the loop's seam steps {seam:.4f}, more than any step inside "
                         f"it ({step:.4f})")
        inside, across = _roughness(samples, 16, True)
        if max(across) > max(inside):
            found.append(f"{name}: the loop's seam is rougher ({max(across):.5f}) than anywhere "
                         f"inside it ({max(inside):.5f})")
    else:
        edge = 0.01
        if abs(samples[0]) > edge or abs(samples[-1]) > edge:
            found.append(f"{name}: starts or ends at {abs(samples[0]):.3f} / "
                         f"{abs(samples[-1]):.3f}, not near silence")
    return found
