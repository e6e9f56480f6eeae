# Finishes a subset font for the game: CFF outlines become TrueType ones and the family is
# renamed. The licences of the reserved-name fonts ask that a changed font not carry their
# name; the copyright and licence entries of the name table stay as they are. The embedding
# bits are set to what the licences grant (any embedding), where a font said "edit only".
#
#   finish-font.py IN OUT FAMILY
import sys

from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

# Font units a quadratic curve may stray from the cubic one: a thousandth of the em, far
# below a pixel at any size the game draws.
MAX_ERROR = 1.0
KEEP_NAMES = {0, 7, 8, 9, 10, 11, 12, 13, 14}


def to_glyf(font):
    order = font.getGlyphOrder()
    glyphs = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyphs)
        glyphs[name].draw(Cu2QuPen(pen, MAX_ERROR, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    font["glyf"] = glyf
    font["loca"] = newTable("loca")
    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]
    maxp = font["maxp"]
    maxp.tableVersion = 0x00010000
    for field in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs",
                  "maxInstructionDefs", "maxStackElements", "maxSizeOfInstructions",
                  "maxComponentElements"):
        setattr(maxp, field, 0)
    maxp.maxZones = 1
    font["head"].indexToLocFormat = 0
    font["head"].glyphDataFormat = 0
    font["post"].formatType = 3.0
    font.sfntVersion = "\x00\x01\x00\x00"


def rename(font, family):
    table = font["name"]
    plain = family.replace(" ", "")
    table.names = [n for n in table.names if n.nameID in KEEP_NAMES]
    for name_id, value in ((1, family), (2, "Bold"), (3, plain + "-Bold"),
                           (4, family + " Bold"), (6, plain + "-Bold")):
        table.setName(value, name_id, 3, 1, 0x409)


def main(argv):
    if len(argv) != 4:
        sys.exit("usage: finish-font.py IN OUT FAMILY")
    font = TTFont(argv[1])
    if "CFF " in font:
        to_glyf(font)
    elif "glyf" not in font:
        sys.exit(f"{argv[1]}: neither CFF nor TrueType outlines")
    rename(font, argv[3])
    font["OS/2"].fsType = 0
    font.save(argv[2])


if __name__ == "__main__":
    main(sys.argv)
