#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into corpus/<kind>/: small pictures
and archives copied from the test fixtures and the libpng / libjpeg-turbo test
pictures, plus the few inputs made here (plug-in blocks, Exif segments, texts).

Usage: make-corpus.py <test pictures folder>  (the libpng and libjpeg-turbo sources)
"""
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile

here = pathlib.Path(__file__).resolve().parent
fixtures = here.parent / "tests" / "fixtures"
pictures = pathlib.Path(sys.argv[1])
corpus = here / "corpus"


def put(kind, name, data):
    folder = corpus / kind
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def copy(kind, source):
    put(kind, source.name, source.read_bytes())


def magick(*arguments):
    with tempfile.TemporaryDirectory() as folder:
        out = pathlib.Path(folder) / ("out." + arguments[-1])
        subprocess.run(["convert", *arguments[:-1], str(out)], check=True)
        return out.read_bytes()


def jpeg_segments(data):
    """The (marker, payload) pairs of a JPEG's header segments."""
    at = 2
    while at + 4 <= len(data) and data[at] == 0xFF and data[at + 1] not in (0xDA, 0xD9):
        length = struct.unpack(">H", data[at + 2:at + 4])[0]
        yield data[at + 1], data[at + 4:at + 2 + length]
        at += 2 + length


def susie_record(method, position, size, path, name):
    return struct.pack("<8sIIII200s200sI", method, position, size, size, 0, path, name, 0)


for name in ["core-1", "core-24", "info-4", "info-8", "bits565", "bits8888", "rle4", "rle8", "v5-8"]:
    copy("bmp", fixtures / "bmp" / f"{name}.bmp")

suite = pictures / "libpng" / "contrib" / "pngsuite"
for name in ["basn0g01", "basn0g16", "basn2c08", "basn3p02", "basn4a16", "basn6a08", "ibasn3p08", "ftbwn3p08",
             "ftp1n3p08"]:
    copy("png", suite / f"{name}.png")
copy("png", fixtures / "png" / "im-grey-alpha16.png")

jpegs = [fixtures / "jpeg" / "camera.jpg", fixtures / "exif" / "o6.jpg",
         pictures / "libjpeg-turbo" / "testimages" / "testimgint.jpg"]
for source in jpegs:
    copy("jpeg", source)
put("jpeg", "progressive.jpg", magick("-size", "24x16", "gradient:red-blue", "-interlace", "JPEG", "jpg"))
put("jpeg", "grey.jpg", magick("-size", "17x9", "gradient:", "-colorspace", "Gray", "jpg"))


def scan_data_at(jpeg):
    """Offset of the first byte after the first scan header."""
    at = 2
    while jpeg[at + 1] != 0xDA:
        at += 2 + struct.unpack(">H", jpeg[at + 2:at + 4])[0]
    return at + 2 + struct.unpack(">H", jpeg[at + 2:at + 4])[0]


def huge_claim(jpeg, side, data_bytes, exif=b""):
    """The picture claiming side x side pixels, its scan cut after data_bytes and closed."""
    frame = jpeg.index(b"\xff\xc9")
    claim = jpeg[:frame + 5] + struct.pack(">HH", side, side) + jpeg[frame + 9:]
    data = scan_data_at(claim)
    return claim[:2] + exif + claim[2:data + data_bytes] + b"\xff\xd9"


# Arithmetic coding, and tiny files claiming pictures at the stored size limit
# and at the picture size limit whose scan holds no data or one byte of it
# (0xFF 0x00), one of them turned upright by its Exif block.
arithmetic = (pictures / "libjpeg-turbo" / "testimages" / "testimgari.jpg").read_bytes()
put("jpeg", "testimgari.jpg", arithmetic)
turned = next(payload for marker, payload in jpeg_segments((fixtures / "exif" / "o6.jpg").read_bytes())
              if marker == 0xE1)
turned_segment = b"\xff\xe1" + struct.pack(">H", len(turned) + 2) + turned
put("jpeg", "claim-no-data.jpg", huge_claim(arithmetic, 23170, 0))
put("jpeg", "claim-one-byte.jpg", huge_claim(arithmetic, 23170, 2))
put("jpeg", "claim-upright.jpg", huge_claim(arithmetic, 11585, 2, turned_segment))

for source in [fixtures / "exif" / f"o{n}.jpg" for n in (1, 3, 6, 8)]:
    for marker, payload in jpeg_segments(source.read_bytes()):
        if marker == 0xE1:
            put("exiforientation", source.stem + ".exif", payload)

for source in [fixtures / "bmp" / "core-1.bmp", fixtures / "bmp" / "info-24.bmp", fixtures / "png" / "im-rgba.png",
               fixtures / "album" / "photo-101.ALB", fixtures / "jpeg" / "camera.jpg", fixtures / "zip" / "7zip.zip"]:
    put("imagekind", source.name, source.read_bytes()[:256])

for name in ["core-8", "info-24", "bits565"]:
    bmp = (fixtures / "bmp" / f"{name}.bmp").read_bytes()
    offset = struct.unpack("<I", bmp[10:14])[0]
    info = bmp[14:offset]
    put("pluginpicture", name, struct.pack("<H", len(info)) + info + bmp[offset:])

put("archivelist", "two-members", susie_record(b"Deflate", 0, 40, b"sub\\", b"a.jpg") +
    susie_record(b"Store", 90, 7, b"", b"b.png") + bytes(428))
put("archivelist", "folder", susie_record(b"Store", 0, 0, b"folder\\", b"") + bytes(428))

for source in ["7zip.zip", "python.zip", "shift-jis.zip", "unicode-path.zip"]:
    copy("zip", fixtures / "zip" / source)

copy("gif", pictures / "libjpeg-turbo-2.1.5" / "java" / "doc" / "resources" / "tab.gif")
put("gif", "interlaced.gif", magick("-size", "13x7", "gradient:red-blue", "-colors", "16", "-interlace", "GIF", "gif"))
put("gif", "transparent.gif", magick("-size", "9x5", "xc:none", "-fill", "red", "-draw", "point 3,2", "gif"))

for kind, text in [("P1", b"P1\n# comment\n3 2\n1 0 1\n0 1 0\n"), ("P2", b"P2 2 2 15 0 5 10 15\n"),
                   ("P3", b"P3\n1 2 255\n255 0 0 0 0 255\n")]:
    put("pnm", kind, text)
put("pnm", "P4", b"P4\n9 2\n" + bytes([0xA5, 0x80, 0x5A, 0x00]))
put("pnm", "P5-16", b"P5 2 1 65535\n" + bytes([0x12, 0x34, 0xFF, 0xFF]))
put("pnm", "P6", b"P6 2 1 255\n" + bytes([255, 0, 0, 0, 255, 0]))

for source in ["lossy.webp", "lossless.webp", "alpha-lossy.webp", "animated-offset.webp"]:
    copy("webp", fixtures / "webp" / source)
# A lossless bitstream claiming 10400 x 10400 pixels with nothing after its header.
claim = b"\x2f" + struct.pack("<I", (10400 - 1) | (10400 - 1) << 14) + b"\x00"
put("webp", "lossless-claim.webp", b"RIFF" + struct.pack("<I", 4 + 8 + len(claim)) + b"WEBPVP8L" +
    struct.pack("<I", len(claim) - 1) + claim)

for source in ["photo-100.ALB", "photo-101.ALB"]:
    copy("album", fixtures / "album" / source)

holidays = ("; 祝日\r\n1,1,1,0,0,0,元日\r\n1,1,0,1,1,1,成人の日\r\n3,20,1,0,0,0,春分の日\r\n"
            "9,1,0,1,2,1,敬老の日\r\n9,1,1,2,0,0,秋分の日\r\n5,1,1,2,0,0,x\r\n12,31,0,0,0,0,a name, with commas\r\n"
            "5,3,1,0,0,0,").encode("cp932")
put("holidaytext", "holidays.txt", holidays)
put("holidaytext", "partial.txt", b"2,11,1,0,0,0,\r\n13,1,0,0,0,0,x\r\n4, 29,1,0,0,0,y\n+7,-1,0,0,0,0,z")

put("changerlist", "entries", "C:\\壁紙\\a.jpg\nALBUM\\20240101120000.ALB\n\\\\server\\share\\b.png\nc.bmp\n"
    .encode("cp932"))

for name, text in [("plain", "2:1:-1:-1:-1:-1:10:20:640:480"), ("hex", "0x2:01:-0x1:-1:-1:-1:0x7fffffff:0:-2147483648:9"),
                   ("short", "0:1:2")]:
    put("windowdata", name, text.encode())

for name, text in [("quoted", '"C:\\Program Files\\PinWall\\PinWall.exe" "C:\\写真\\a b.jpg"'),
                   ("plain", "PinWall.exe C:\\a.jpg"), ("embedding", "PinWall.exe -Embedding"),
                   ("two", 'PinWall.exe "a.jpg" "b.jpg"')]:
    put("commandline", name, text.encode("cp932"))

for name, text in [("quoted", '  "C:\\写真\\a b.jpg"\r\n'), ("plain", "C:\\a.png")]:
    put("handoverpath", name, text.encode("cp932") + b"\0")
