"""Reads back what the Windows installer wrote, from the files wine keeps on the Unix side.

  release.py lnk FILE           the shortcut's target, working folder and icon, one per line
                                ("name=value"), from the Shell Link format (MS-SHLLINK)
  release.py reg USERREG KEY    the values of one key of a wine prefix's user.reg, one per line
                                ("name=value"; strings unescaped, dwords as decimal numbers);
                                status 3 when the key is absent
"""
import re
import struct
import sys

# LinkFlags (MS-SHLLINK 2.1.1)
HAS_ID_LIST, HAS_LINK_INFO, IS_UNICODE = 0x1, 0x2, 0x80
STRING_FLAGS = [(0x4, "name"), (0x8, "relative_path"), (0x10, "working_dir"),
                (0x20, "arguments"), (0x40, "icon_location")]


def c_string(data, at, wide):
    if wide:
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[at:end].decode("utf-16-le")
    return data[at:data.index(b"\0", at)].decode("cp932")


def read_lnk(path):
    data = open(path, "rb").read()
    size, clsid = struct.unpack_from("<I16s", data, 0)
    if size != 0x4C or clsid != bytes.fromhex("0114020000000000c000000000000046"):
        raise SystemExit(f"{path} is not a shell link")
    flags, = struct.unpack_from("<I", data, 0x14)
    at = size
    fields = {}
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & HAS_LINK_INFO:
        info = data[at:]
        info_size, header_size, info_flags, _, base, _, suffix = struct.unpack_from("<7I", info, 0)
        if info_flags & 1:  # VolumeIDAndLocalBasePath
            if header_size >= 0x24:
                base_w, suffix_w = struct.unpack_from("<2I", info, 0x1C)
                fields["target"] = c_string(info, base_w, True) + c_string(info, suffix_w, True)
            else:
                fields["target"] = c_string(info, base, False) + c_string(info, suffix, False)
        at += info_size
    wide = bool(flags & IS_UNICODE)
    for flag, name in STRING_FLAGS:
        if flags & flag:
            count, = struct.unpack_from("<H", data, at)
            at += 2
            raw = data[at:at + count * (2 if wide else 1)]
            # Wine counts the terminating NUL in; Windows does not.
            fields[name] = raw.decode("utf-16-le" if wide else "cp932").rstrip("\0")
            at += len(raw)
    for name in ("target", "working_dir", "arguments", "icon_location"):
        print(f"{name}={fields.get(name, '')}")


def unescape(text):
    return re.sub(r'\\(x[0-9a-fA-F]{1,4}|.)',
                  lambda m: chr(int(m.group(1)[1:], 16)) if m.group(1)[0] == "x" and len(m.group(1)) > 1
                  else {"n": "\n", "r": "\r", "t": "\t", "0": "\0"}.get(m.group(1), m.group(1)), text)


def read_reg(path, key):
    # Wine writes keys with doubled backslashes: [Software\\Microsoft\\...] <time>
    header = "[" + key.replace("\\", "\\\\") + "]"
    lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
    found = False
    for line in lines:
        if not found:
            found = line.split(" ")[0] == header
            continue
        if line.startswith("["):
            break
        m = re.match(r'^"((?:[^"\\]|\\.)*)"=(.*)$', line)
        if not m:
            continue
        name, value = unescape(m.group(1)), m.group(2)
        if value.startswith('"'):
            value = unescape(value[1:-1])
        elif value.startswith("dword:"):
            value = str(int(value[6:], 16))
        print(f"{name}={value}")
    if not found:
        sys.exit(3)


if __name__ == "__main__":
    if sys.argv[1:2] == ["lnk"] and len(sys.argv) == 3:
        read_lnk(sys.argv[2])
    elif sys.argv[1:2] == ["reg"] and len(sys.argv) == 4:
        read_reg(sys.argv[2], sys.argv[3])
    else:
        raise SystemExit(__doc__)
