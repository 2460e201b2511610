#!/usr/bin/python3
"""Derives the report font from Vazirmatn UI so that every glyph the report
can print maps back to its letters in a PDF.

PDF writers (Qt's among them) give each embedded glyph the code point that
the font's character map sends to it. Vazirmatn UI draws its Persian text
with a few glyphs that no code point reaches, and such a glyph's letter is
lost to text extraction and copying:

- `calt` swaps the initial and medial forms of ب پ ت ث ن ی and their kin for
  wider ".long" cuts before some letters; the feature goes, so the mapped
  presentation forms are drawn;
- `ccmp` joins shadda with another vowel mark into one glyph; that lookup
  goes, so each mark keeps its own glyph;
- the zero-width non-joiner is hidden by the shaper (drawn as a zero-width
  space, which extraction drops); a substitution of its glyph by itself in
  `ccmp` marks it as used by the font, so it is kept and maps back to U+200C.
  Its advance becomes one font unit (a five-hundredth of a point at 9 pt):
  text extraction puts a glyph of no width at all outside its word;
- a shadda is read where it is drawn, over its letter, which in a
  right-to-left word is before the letter's left edge: «سیّد» came back as
  «سّید». The character map now sends U+0651 to an empty glyph, which `ccmp`
  turns into itself followed by the drawn shadda (so the drawn one no longer
  maps to a letter and is not read). Being a mark with no anchor, the empty
  glyph stays where the pen is after its letter, the letter's left edge, and
  is moved one font unit further left: it is read just after its letter.

The family is renamed "Vestara Report" so that it never stands in for the
interface font. Needs python3-fonttools.

    derive.py VAZIRMATN_UI.ttf OUT.ttf
"""
import sys

from fontTools.otlLib.builder import (buildMultipleSubstSubtable, buildSinglePosSubtable,
                                     buildSingleSubstSubtable)
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables import otTables
from fontTools.ttLib.tables._g_l_y_f import Glyph

FAMILY = "Vestara Report"
ZWNJ = 0x200C
ZWNJ_ADVANCE = 1
SHADDA = 0x0651
SHADDA_TEXT = "uni0651.text"  # the empty glyph that carries the shadda's letter


def outputs(lookup):
    glyphs = set()
    for sub in lookup.SubTable:
        if lookup.LookupType == 7:
            sub = sub.ExtSubTable
        if hasattr(sub, "mapping"):
            glyphs |= set(sub.mapping.values())
        elif hasattr(sub, "ligatures"):
            for ligs in sub.ligatures.values():
                glyphs |= {lig.LigGlyph for lig in ligs}
    return glyphs


def new_lookup(lookup_type, subtable):
    lookup = otTables.Lookup()
    lookup.LookupType = lookup_type
    lookup.LookupFlag = 0
    lookup.SubTable = [subtable]
    lookup.SubTableCount = 1
    return lookup


def add_lookup(table, lookup):
    lookups = table.LookupList.Lookup
    lookups.append(lookup)
    table.LookupList.LookupCount = len(lookups)
    return len(lookups) - 1


def add_shadda_text(font):
    """The empty mark glyph that U+0651 maps to, the drawn shadda after it
    (from `ccmp`) and its placement one unit left of its letter's edge."""
    drawn = font.getBestCmap()[SHADDA]
    font.setGlyphOrder(font.getGlyphOrder() + [SHADDA_TEXT])
    font["glyf"].glyphs[SHADDA_TEXT] = Glyph()
    font["glyf"].glyphOrder = font.getGlyphOrder()
    font["hmtx"][SHADDA_TEXT] = (0, 0)
    for table in font["cmap"].tables:
        if table.isUnicode() and SHADDA in table.cmap:
            table.cmap[SHADDA] = SHADDA_TEXT
    font["GDEF"].table.GlyphClassDef.classDefs[SHADDA_TEXT] = 3  # a mark

    gsub = font["GSUB"].table
    split = add_lookup(gsub, new_lookup(2, buildMultipleSubstSubtable({SHADDA_TEXT: [SHADDA_TEXT, drawn]})))
    gpos = font["GPOS"].table
    left = otTables.ValueRecord()
    left.XPlacement = -1
    nudge = add_lookup(gpos, new_lookup(1, buildSinglePosSubtable({SHADDA_TEXT: left}, font.getReverseGlyphMap())))
    return split, nudge


def derive(source, target):
    font = TTFont(source, recalcTimestamp=False)  # the same bytes on every run
    cmap = font.getBestCmap()
    mapped = set(cmap.values())
    gsub = font["GSUB"].table
    lookups = gsub.LookupList.Lookup

    # The ZWNJ's glyph substituted by itself: one new single-substitution lookup.
    zwnj = cmap[ZWNJ]
    keep = otTables.Lookup()
    keep.LookupType = 1
    keep.LookupFlag = 0
    keep.SubTable = [buildSingleSubstSubtable({zwnj: zwnj})]
    keep.SubTableCount = 1
    lookups.append(keep)
    gsub.LookupList.LookupCount = len(lookups)
    keep_index = len(lookups) - 1
    font["hmtx"][zwnj] = (ZWNJ_ADVANCE, font["hmtx"][zwnj][1])
    split_index, nudge_index = add_shadda_text(font)

    for record in font["GPOS"].table.FeatureList.FeatureRecord:
        if record.FeatureTag == "mark":
            record.Feature.LookupListIndex.append(nudge_index)
            record.Feature.LookupCount = len(record.Feature.LookupListIndex)

    for record in gsub.FeatureList.FeatureRecord:
        feature = record.Feature
        if record.FeatureTag == "calt":
            feature.LookupListIndex = []
        elif record.FeatureTag == "ccmp":
            feature.LookupListIndex = [
                i for i in feature.LookupListIndex
                if not any(g not in mapped and ("064B" in g or "0651" in g) for g in outputs(lookups[i]))
            ] + [keep_index, split_index]
        feature.LookupCount = len(feature.LookupListIndex)

    style = font["name"].getDebugName(2) or "Regular"
    for record in list(font["name"].names):
        if record.nameID in (1, 16):
            record.string = FAMILY
        elif record.nameID == 4:
            record.string = f"{FAMILY} {style}"
        elif record.nameID == 6:
            record.string = f"{FAMILY.replace(' ', '')}-{style}"
        elif record.nameID == 3:
            record.string = f"{FAMILY.replace(' ', '')}-{style};derived from Vazirmatn UI"
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    derive(sys.argv[1], sys.argv[2])
