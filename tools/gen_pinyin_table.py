#!/usr/bin/env python3
"""Writes controls/soft_keyboard/pinyin_table.cpp, the keyboard's built-in
pinyin table, to standard output.

The syllables and their order are the module's (the lookup takes the first
match, so the order is behaviour). The candidates of each syllable are the
GB2312 characters read that way, in GB2312 code order (level 1, then level 2),
taken from the Unihan reading data (Debian package unicode-data): kMandarin,
else kHanyuPinyin, and a row that kMandarin leaves empty from kHanyuPinyin
(so that a syllable that longer ones continue, such as fo before fou, can
be typed); tones stripped, u with diaeresis written v, each row cut
to 108 characters. Four rows are the module's own and are kept byte for byte.
The rows lue and nue hold the characters of lve and nve, so that both
spellings that pinyin input methods take find them.

Usage: gen_pinyin_table.py /usr/share/unicode/Unihan_Readings.txt.bz2
"""

import bz2
import sys
import unicodedata

# In the module's order; "shang " carries its trailing blank.
SYLLABLES = """
a ba ca bai cai ban bao can cao bang cang ce bei ben beng ceng ai bi ci cha chai bian biao chan chao chang
bie che chen cheng chi bin bing chou chong chu chuan chuang chuai chui chun chuo an ao bo ang cong cou bu cu
cuan cui cun cuo e da fa dai dan dao fan dang fang de fei fen deng feng di dian diao die ding diu en fo dong
dou fou er du fu duan dui dun duo i ha ga hai gai gan gao han hao gang hang ge he gei hei gen hen geng heng
gong hong gou hou gu hu gua hua huai guai guan huan guang huang gui hui gun guo hun huo ka la kai lai kan kao
lan lao kang lang ke le lei ken keng leng ji li jia jian jiao lian liao jiang liang jie lie jin lin jing ling
jiong jiu liu kong long kou lou ju ku lu lv kua kuai juan kuan luan kuang jue lue lve kui jun kun kuo lun luo
o ma na mai nai man mao nan nao mang nang me ne mei nei men nen meng neng mi ni mian miao nian niao niang mie
nie min nin ming ning miu niu mo nong mou mu nu nv ou nuan nue nve nuo pa sa pai sai sao san pan pao ran rao
pang rang sang re se pei pen ren sen peng reng seng pi qi ri si qia sha shai pian piao qian qiao shan shao
qiang shang pie qie she shen sheng shi pin qin ping qing qiong shou qiu shu shua shui shuai shuan shuang shun
shuo po rong song pou rou sou pu qu ru su quan ruan suan que rui sui qun run ruo sun suo u v ta tai tan tao
tang te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo wa ya za wai zai wan yan yao zan zao wang
yang zang ye ze wei zei wen zen weng zeng xi yi zi xia zha zhai xian xiao zhan zhao xiang zhang xie zhe zhen
zheng zhi xin yin xing ying xiong zhong zhou xiu zhu zhua zhuai zhuan zhuang zhui zhun zhuo wo yo yong zong
you wu xu yu zu xuan yuan zuan xue yue zui xun yun zun zuo zou
""".split()

# The module's own rows, GBK bytes.
GIVEN_ROWS = {
    "a": "b0a1b0a2dfb9e0c4ebe7efb9",
    "ni": "c4d8c4ddc4dec4dfc4e0c4e1c4e2c4e3c4e4c4e5c4e6c4e7d9a3dbe8e2a5e2f5eac7ecbbecf2edabedfeeeeaf6f2",
    "zhong": "d6d0d6d1d6d2d6d3d6d4d6d5d6d6d6d7d6d8d6d9d6dadaa3e2eceff1f3aef4b1f5e0",
    "nve": "c5b0c5b1",
}
EMPTY_ROWS = {"i", "u", "v"}
# Rows that repeat another's characters: the u-umlaut spelled u.
SAME_AS = {"lue": "lve", "nue": "nve"}
MAX_CHARS = 108


def plain_syllable(reading):
    """A toned reading as the table writes it: letters only, u-umlaut as v."""
    out = []
    for ch in unicodedata.normalize("NFD", reading.lower()):
        if ch == "\u0308":  # diaeresis: the u before it is v
            out[-1] = "v"
        elif ch.isascii() and ch.isalpha():
            out.append(ch)
    return "".join(out)


def read_readings(path):
    mandarin, hanyu = {}, {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            ch = chr(int(code[2:], 16))
            if field == "kMandarin":
                mandarin[ch] = value.split()
            elif field == "kHanyuPinyin":
                readings = []
                for entry in value.split():
                    readings += entry.split(":", 1)[1].split(",")
                hanyu[ch] = readings
    return mandarin, hanyu


def gb2312_characters():
    """Level 1 (rows B0-D7), then level 2 (rows D8-F7), in code order."""
    for lead in range(0xB0, 0xF8):
        for trail in range(0xA1, 0xFF):
            raw = bytes([lead, trail])
            try:
                yield raw, raw.decode("gb2312")
            except UnicodeDecodeError:
                continue


def collect(rows, wanted, readings_of):
    for raw, ch in gb2312_characters():
        seen = set()
        for reading in readings_of(ch):
            syllable = plain_syllable(reading)
            if syllable in wanted and syllable not in seen and len(rows[syllable]) < MAX_CHARS:
                seen.add(syllable)
                rows[syllable].append(raw)


def build_rows(mandarin, hanyu):
    wanted = {s.strip() for s in SYLLABLES} - EMPTY_ROWS - set(GIVEN_ROWS) - set(SAME_AS)
    rows = {s: [] for s in wanted}
    collect(rows, wanted, lambda ch: mandarin.get(ch) or hanyu.get(ch) or [])
    empty = {s for s in wanted if not rows[s]}
    collect(rows, empty, lambda ch: hanyu.get(ch, []))
    table = {}
    for s in (s.strip() for s in SYLLABLES):
        if s in GIVEN_ROWS:
            table[s] = bytes.fromhex(GIVEN_ROWS[s])
        elif s in EMPTY_ROWS:
            table[s] = b""
        elif s not in SAME_AS:
            table[s] = b"".join(rows[s])
    for s, same in SAME_AS.items():
        table[s] = table[same]
    return table


def hex_lines(data, indent="    ", per_line=16):
    items = ["0x%02X" % b for b in data]
    return [indent + ", ".join(items[i:i + per_line]) + "," for i in range(0, len(items), per_line)]


def emit(table):
    out = [
        "// Generated by tools/gen_pinyin_table.py from the Unihan reading data",
        "// (Debian package unicode-data); do not edit. scripts/gen-pinyin rebuilds it.",
        "",
        '#include "controls/soft_keyboard/pinyin_table.h"',
        "",
        "namespace tavi {",
        "namespace {",
        "",
    ]
    for i, s in enumerate(SYLLABLES):
        data = table[s.strip()]
        if not data:
            continue
        out.append("// %s" % s.strip())
        out.append("constexpr uint8_t kRow%d[] = {" % i)
        out += hex_lines(data)
        out.append("};")
    out += ["", "} // namespace", "",
            "const std::array<PinyinEntry, kPinyinEntries>& PinyinTable()",
            "{",
            "    static const std::array<PinyinEntry, kPinyinEntries> kTable = {{"]
    for i, s in enumerate(SYLLABLES):
        rows = "kRow%d" % i if table[s.strip()] else "{}"
        out.append('        {"%s", %s},' % (s, rows))
    out += ["    }};", "    return kTable;", "}", "", "} // namespace tavi"]
    return "\n".join(out) + "\n"


def main():
    if len(SYLLABLES) != 401 or "shang" not in SYLLABLES:
        sys.exit("the syllable list must hold 401 entries")
    SYLLABLES[SYLLABLES.index("shang")] = "shang "
    mandarin, hanyu = read_readings(sys.argv[1])
    sys.stdout.write(emit(build_rows(mandarin, hanyu)))


if __name__ == "__main__":
    main()
