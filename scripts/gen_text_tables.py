#!/usr/bin/env python3
"""Generates the lookup tables of utility/text from Python's own data.

    python3 scripts/gen_text_tables.py        (from the repository root)

writes utility/text/cp932_tables.cpp and utility/text/char_tables.cpp. The
output is committed; run this again only to change the tables, then run the
Windows test programs, which compare the tables with the system's own
conversions.

The code page: Python's "cp932" codec, with two corrections towards Windows'
strict conversions (MultiByteToWideChar with MB_ERR_INVALID_CHARS,
WideCharToMultiByte with WC_NO_BEST_FIT_CHARS):
  - the single bytes 0xA0 and 0xFD-0xFF, which Python decodes to private-use
    characters, are no characters for Windows' strict decoding;
  - a character that several byte sequences decode to (the NEC and IBM
    extensions) is encoded as Windows chooses it: the JIS X 0208 form first,
    then the NEC row 13 form, then the IBM form at 0xFA-0xFC, never the
    NEC-selected IBM form at 0xED-0xEE; and a character is only encoded when
    its bytes decode back to it (no "best fit" such as U+00A2 to 0x8191).

Case and classes: unicodedata, simple case mappings within the BMP (derived
from Python's full mappings, see simple_lower and simple_upper; a character
whose mapping leaves the BMP maps to itself), categories as follows:
  upper  Lu, Lt        lower  Ll, Lt         digit  Nd
  alpha  L*, Nl        space  Zs, Zl, Zp and U+0009-U+000D
"""

import os
import sys
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, 'utility', 'text')

LEAD_BYTES = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAIL_FIRST, TRAIL_LAST = 0x40, 0xFC
TRAIL_COUNT = TRAIL_LAST - TRAIL_FIRST + 1
NOT_STRICT_SINGLE_BYTES = {0xA0, 0xFD, 0xFE, 0xFF}

SINGLE_NONE = 0xFFFE   # a byte that is no character
SINGLE_LEAD = 0xFFFF   # the first byte of a two-byte character
BLOCK = 64             # units per block of the two-level tables


def decode_one(seq):
    try:
        text = seq.decode('cp932')
    except UnicodeDecodeError:
        return None
    return ord(text) if len(text) == 1 else None


def build_decoding():
    single = {}
    for b in range(256):
        if b in LEAD_BYTES or b in NOT_STRICT_SINGLE_BYTES:
            continue
        unit = decode_one(bytes([b]))
        if unit is not None:
            single[b] = unit
    double = {}
    for lead in LEAD_BYTES:
        for trail in range(TRAIL_FIRST, TRAIL_LAST + 1):
            unit = decode_one(bytes([lead, trail]))
            if unit is not None:
                double[(lead << 8) | trail] = unit
    return single, double


def build_encoding(single, double):
    decoded = {bytes([b]): u for b, u in single.items()}
    decoded.update({bytes([c >> 8, c & 0xFF]): u for c, u in double.items()})
    ibm_form = {}
    for code, unit in sorted(double.items()):
        if 0xFA <= code >> 8 <= 0xFC:
            ibm_form.setdefault(unit, code)
    encode = {}
    for unit in range(0x10000):
        if 0xD800 <= unit <= 0xDFFF:
            continue
        try:
            seq = chr(unit).encode('cp932')
        except UnicodeEncodeError:
            continue
        if decoded.get(seq) != unit:
            continue  # only a best fit
        code = seq[0] if len(seq) == 1 else (seq[0] << 8) | seq[1]
        if 0xED <= code >> 8 <= 0xEE:
            code = ibm_form[unit]
        encode[unit] = code
    for unit in set(single.values()) | set(double.values()):
        assert unit in encode, 'decoded but not encodable: %04X' % unit
    return encode


def one_unit(text, unit):
    return ord(text) if len(text) == 1 and ord(text) < 0x10000 else unit


def simple_lower(unit):
    """The simple lower case; Python gives only the full one."""
    if 0xD800 <= unit <= 0xDFFF:
        return unit
    full = chr(unit).lower()
    if len(full) == 1:
        return one_unit(full, unit)
    # The one character whose full lower case is longer: U+0130 lowers to
    # "i" and a combining dot; its simple lower case is the "i" alone.
    assert unit == 0x0130, '%04X' % unit
    return 0x0069


def simple_upper(unit):
    """The simple upper case; Python gives only the full one."""
    if 0xD800 <= unit <= 0xDFFF:
        return unit
    full = chr(unit).upper()
    if len(full) == 1:
        return one_unit(full, unit)
    # Where the full upper case is longer (U+00DF to "SS", U+1F80 to U+1F08
    # and U+0399), the simple upper case is the title-case letter when that
    # is one code point (U+1F80 to U+1F88) and else the character itself.
    return one_unit(chr(unit).title(), unit)


CLASS_UPPER, CLASS_LOWER, CLASS_DIGIT, CLASS_ALPHA, CLASS_SPACE = 1, 2, 4, 8, 16


def class_bits(unit):
    cat = unicodedata.category(chr(unit))
    bits = 0
    if cat in ('Lu', 'Lt'):
        bits |= CLASS_UPPER
    if cat in ('Ll', 'Lt'):
        bits |= CLASS_LOWER
    if cat == 'Nd':
        bits |= CLASS_DIGIT
    if cat[0] == 'L' or cat == 'Nl':
        bits |= CLASS_ALPHA
    if cat in ('Zs', 'Zl', 'Zp') or 0x09 <= unit <= 0x0D:
        bits |= CLASS_SPACE
    return bits


def two_level(values):
    """Splits 65536 values into an index of blocks and the distinct blocks."""
    blocks, index, seen = [], [], {}
    for start in range(0, 0x10000, BLOCK):
        block = tuple(values[start:start + BLOCK])
        if block not in seen:
            seen[block] = len(blocks)
            blocks.append(block)
        index.append(seen[block])
    return index, blocks


def c_array(ctype, name, values, per_line, width):
    fmt = '0x%0' + str(width) + 'X'
    lines = []
    for i in range(0, len(values), per_line):
        lines.append('    ' + ', '.join(fmt % v for v in values[i:i + per_line]) + ',')
    return 'const %s %s[%d] = {\n%s\n};\n' % (ctype, name, len(values), '\n'.join(lines))


HEADER = '// Generated by scripts/gen_text_tables.py from Python %s (Unicode %s);\n' \
         '// do not edit, run the script instead.\n' % (
             sys.version.split()[0], unicodedata.unidata_version)


def write_cp932(single, double, encode):
    single_table = []
    for b in range(256):
        if b in LEAD_BYTES:
            single_table.append(SINGLE_LEAD)
        else:
            single_table.append(single.get(b, SINGLE_NONE))
    lead_row = [0xFF] * 256
    for row, lead in enumerate(LEAD_BYTES):
        lead_row[lead] = row
    double_table = []
    for lead in LEAD_BYTES:
        for trail in range(TRAIL_FIRST, TRAIL_LAST + 1):
            double_table.append(double.get((lead << 8) | trail, 0))
    index, blocks = two_level([encode.get(u, 0) for u in range(0x10000)])
    out = [HEADER, '#include "utility/text/cp932_tables.h"\n\n',
           'namespace tansy::cp932_tables {\n\n',
           c_array('std::uint16_t', 'singleByte', single_table, 8, 4), '\n',
           c_array('std::uint8_t', 'leadRow', lead_row, 16, 2), '\n',
           '// %d lead bytes x %d trail bytes (0x%02X-0x%02X); 0 is no character.\n'
           % (len(LEAD_BYTES), TRAIL_COUNT, TRAIL_FIRST, TRAIL_LAST),
           c_array('std::uint16_t', 'doubleByte', double_table, 9, 4), '\n',
           c_array('std::uint16_t', 'encodeIndex', index, 16, 3), '\n',
           '// %d blocks of %d units: the byte or the lead and trail byte; 0 is none.\n'
           % (len(blocks), BLOCK),
           c_array('std::uint16_t', 'encodeBlocks', [v for b in blocks for v in b], 8, 4),
           '\n}  // namespace tansy::cp932_tables\n']
    return ''.join(out)


def write_chars():
    lower = [(simple_lower(u) - u) & 0xFFFF for u in range(0x10000)]
    upper = [(simple_upper(u) - u) & 0xFFFF for u in range(0x10000)]
    classes = [class_bits(u) for u in range(0x10000)]
    lower_index, lower_blocks = two_level(lower)
    upper_index, upper_blocks = two_level(upper)
    class_index, class_blocks = two_level(classes)
    out = [HEADER, '#include "utility/text/char_tables.h"\n\n',
           'namespace tansy::char_tables {\n\n',
           '// Case mappings as differences (modulo 0x10000) from the unit.\n',
           c_array('std::uint8_t', 'lowerIndex', lower_index, 16, 2), '\n',
           c_array('std::uint16_t', 'lowerBlocks', [v for b in lower_blocks for v in b], 8, 4), '\n',
           c_array('std::uint8_t', 'upperIndex', upper_index, 16, 2), '\n',
           c_array('std::uint16_t', 'upperBlocks', [v for b in upper_blocks for v in b], 8, 4), '\n',
           c_array('std::uint8_t', 'classIndex', class_index, 16, 2), '\n',
           c_array('std::uint8_t', 'classBlocks', [v for b in class_blocks for v in b], 16, 2),
           '\n}  // namespace tansy::char_tables\n']
    for blocks in (lower_blocks, upper_blocks, class_blocks):
        assert len(blocks) <= 256
    return ''.join(out)


def main():
    single, double = build_decoding()
    encode = build_encoding(single, double)
    for name, text in (('cp932_tables.cpp', write_cp932(single, double, encode)),
                       ('char_tables.cpp', write_chars())):
        with open(os.path.join(OUT_DIR, name), 'w', encoding='ascii', newline='\n') as f:
            f.write(text)
        print('%s: %d bytes' % (name, len(text)))


if __name__ == '__main__':
    main()
