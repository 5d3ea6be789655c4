#!/usr/bin/env python3
"""Writes the Ogg Vorbis test sound: half a second of a 440 Hz tone at half level, mono, 22,050
samples a second. The tests read it as a whole file and cut or damage copies of it.

It encodes through libsndfile's Vorbis encoder (libsndfile1, loaded with ctypes), which stamps a
random stream serial number; the serial is set to a fixed one and each page's checksum written
again, so the same encoder writes the same bytes on every run.

    python3 tools/sounds/tone_ogg.py tests/engine/audio/data/Tone440.ogg
"""
import ctypes
import math
import struct
import sys

RATE = 22050
SECONDS = 0.5
SERIAL = 0x54574B31

SFM_WRITE = 0x20
SF_FORMAT_OGG = 0x200000
SF_FORMAT_VORBIS = 0x0060
SFC_SET_VBR_ENCODING_QUALITY = 0x1300


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int),
                ("channels", ctypes.c_int), ("format", ctypes.c_int),
                ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


def encode(path):
    sf = ctypes.CDLL("libsndfile.so.1")
    sf.sf_open.restype = ctypes.c_void_p
    sf.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
    sf.sf_command.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    sf.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_int64]
    sf.sf_close.argtypes = [ctypes.c_void_p]
    info = SfInfo(0, RATE, 1, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0, 0)
    handle = sf.sf_open(path.encode(), SFM_WRITE, ctypes.byref(info))
    if not handle:
        sys.exit(f"tone_ogg: cannot write {path}")
    quality = ctypes.c_double(0.4)
    sf.sf_command(handle, SFC_SET_VBR_ENCODING_QUALITY, ctypes.byref(quality), 8)
    n = int(RATE * SECONDS)
    samples = (ctypes.c_float * n)(*[0.5 * math.sin(2 * math.pi * 440 * i / RATE)
                                     for i in range(n)])
    sf.sf_writef_float(handle, samples, n)
    sf.sf_close(handle)


def crc32_ogg(data):
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1) & 0xFFFFFFFF
    return crc


def fix_serial(path):
    data = bytearray(open(path, "rb").read())
    at = 0
    while at < len(data):
        if data[at:at + 4] != b"OggS":
            sys.exit(f"tone_ogg: no page at byte {at} of {path}")
        segments = data[at + 26]
        length = 27 + segments + sum(data[at + 27:at + 27 + segments])
        struct.pack_into("<I", data, at + 14, SERIAL)
        struct.pack_into("<I", data, at + 22, 0)
        struct.pack_into("<I", data, at + 22, crc32_ogg(data[at:at + length]))
        at += length
    open(path, "wb").write(data)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: tone_ogg.py OUTPUT.ogg")
    encode(sys.argv[1])
    fix_serial(sys.argv[1])
