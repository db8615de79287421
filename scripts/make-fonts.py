#!/usr/bin/python3
"""Writes the editor's embedded faces, resources/KorvaneSans-{Regular,Bold}.ttf,
from Debian's Liberation Sans 2 (fonts-liberation2), cut down to the
characters the editor can be asked to show.

Why cut: JUCE reads a face's kerning by pairing each glyph it loads with every
character of the face, so a start-up pays for every character the face holds
(~2,300 in Liberation Sans). The editor's texts, and names typed on a speaker
or stored in a file, need Latin (Basic Latin, Latin-1, Latin Extended-A, the
rest of Windows-1252 and the few symbols below), and Greek and Cyrillic. A
character outside the set is drawn as the face's empty box (.notdef), as one
outside Liberation Sans was.

The outlines, metrics, hinting and the legacy 'kern' table (the one JUCE and
GDI read) of the kept characters stay as they are, so the text looks the same.
Beside each face goes its kerning as character pairs (KorvaneSans-*.kern):
where JUCE draws through FreeType it pairs every glyph it loads with every
character of the face to find them, so the editor hides the face's 'kern'
table from FreeType and adds these pairs itself, the same amounts.
Under the SIL Open Font License 1.1 a subset is a Modified Version and may not
carry the Reserved Font Names (Liberation, Arimo): the family is renamed.

usage: make-fonts.py [SOURCE_FOLDER [OUT_FOLDER]]
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Korvane Sans"
POSTSCRIPT = "KorvaneSans"
STYLES = ("Regular", "Bold")

# Windows-1252's characters beyond Latin-1, then spaces, dashes, quotes,
# arrows and the mathematical signs the texts and units use.
EXTRA = [
    0x0192, 0x02C6, 0x02C7, 0x02D8, 0x02D9, 0x02DA, 0x02DB, 0x02DC, 0x02DD,
    *range(0x2000, 0x200B),  # spaces
    0x2010, 0x2012, 0x2013, 0x2014, 0x2015,
    0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
    0x2020, 0x2021, 0x2022, 0x2026, 0x202F, 0x2030, 0x2032, 0x2033, 0x2039, 0x203A, 0x2044,
    0x20AC, 0x2116, 0x2122, 0x2126,
    0x2190, 0x2191, 0x2192, 0x2193, 0x2194, 0x2195,
    0x2206, 0x2212, 0x2215, 0x221E, 0x2248, 0x2260, 0x2264, 0x2265,
]
LATIN = [*range(0x20, 0x7F), *range(0xA0, 0x180), *EXTRA]
# Greek and Cyrillic too, for names typed on a speaker or stored in a file;
# their kerning is left out of the pairs below, since adding a pair loads its
# glyph at start-up.
CHARACTERS = [*LATIN, *range(0x370, 0x530)]


def renamed(font, style):
    """Gives the subset its own family, keeping the copyright, trademark and
    licence records as they are."""
    full = FAMILY if style == "Regular" else f"{FAMILY} {style}"
    version = font["name"].getDebugName(5)
    names = {
        1: FAMILY,
        3: f"{POSTSCRIPT}-{style}; {version}; subset of Liberation Sans",
        4: full,
        6: f"{POSTSCRIPT}-{style}",
    }
    for record in font["name"].names:
        if record.nameID in names:
            record.string = names[record.nameID]
    # Typographic family and style, where present, would name the old family.
    font["name"].names = [r for r in font["name"].names if r.nameID not in (16, 17)]


def kerning(font):
    """The face's kerning as JUCE's FreeType typeface reads it: every pair of
    kept Latin characters whose glyphs the 'kern' table kerns, in font units, with
    the height (ascender - descender) JUCE divides them by."""
    cmap = {c: glyph for c, glyph in font.getBestCmap().items() if c in LATIN}
    pairs = {}
    for table in font["kern"].kernTables:
        pairs.update(table.kernTable)
    lines = [f"units {font['hhea'].ascent - font['hhea'].descent}"]
    for left in sorted(cmap):
        for right in sorted(cmap):
            amount = pairs.get((cmap[left], cmap[right]), 0)
            if amount != 0:
                lines.append(f"{left:04x} {right:04x} {amount}")
    return "\n".join(lines) + "\n"


def make(source, out, style):
    options = subset.Options()
    options.legacy_kern = True  # JUCE (FreeType) and GDI read 'kern', not GPOS
    options.notdef_outline = True  # the box drawn for a character not kept
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.glyph_names = True
    options.drop_tables += ["FFTM"]  # the font editor's own dates
    # Keep the original's dates so that the same input writes the same bytes.
    font = TTFont(source, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=CHARACTERS)
    subsetter.subset(font)
    renamed(font, style)
    font.save(out)
    with open(os.path.splitext(out)[0] + ".kern", "w", encoding="ascii") as pairs:
        pairs.write(kerning(TTFont(out)))


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/fonts/truetype/liberation2"
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "resources")
    for style in STYLES:
        make(os.path.join(source, f"LiberationSans-{style}.ttf"), os.path.join(out, f"{POSTSCRIPT}-{style}.ttf"),
             style)


if __name__ == "__main__":
    main()
