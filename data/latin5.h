#pragma once

// ISO 8859-9 (latin5), the Turkish single-byte character set: Latin-1 with six letters replaced.
// Windows-1254 is the same above 0x9F.
constexpr char16_t latin5Char(unsigned char b)
{
    switch (b) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        return b;
    }
}
