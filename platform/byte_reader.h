// A bounds-checked reader of little-endian numbers and UTF-16 strings, for the
// resource readers and the bitmap font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads little-endian numbers out of a byte range; every read is bounds-checked and a
// reader that ran past its end stays failed, so a damaged resource decodes to nothing.
class Reader {
public:
    // Keeps the pointer without copying, so the bytes must outlive the reader.
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Ok() const { return ok_; }
    std::size_t Offset() const { return offset_; }
    // Zero once a read or seek has failed, though the offset still stands where it was.
    std::size_t Remaining() const { return ok_ ? size_ - offset_ : 0; }
    const std::uint8_t* Here() const { return data_ + offset_; }

    // The end itself is a valid place to seek to. A seek past it leaves the offset alone, and a
    // later good seek moves it but does not clear the failure.
    void Seek(std::size_t offset) {
        if (offset > size_)
            ok_ = false;
        else
            offset_ = offset;
    }
    void Skip(std::size_t count) { Seek(offset_ + count); }
    // Rounds up relative to the start of the range, not the memory address: 5 becomes 8, 8 stays.
    // Fails when the padding would run past the end.
    void AlignTo4() { Seek((offset_ + 3) & ~std::size_t(3)); }

    std::uint8_t U8() { return std::uint8_t(Take(1)); }
    std::uint16_t U16() { return std::uint16_t(Take(2)); }
    std::uint32_t U32() { return std::uint32_t(Take(4)); }
    std::int16_t S16() { return std::int16_t(U16()); }
    std::int32_t S32() { return std::int32_t(U32()); }

    // A zero-terminated UTF-16 string, as UTF-8.
    std::string WideString() {
        // If the range ends before the zero, the units read so far are still returned; only Ok()
        // tells that the string was cut short.
        std::u16string wide;
        while (ok_) {
            std::uint16_t unit = U16();
            if (!ok_ || unit == 0) break;
            wide.push_back(char16_t(unit));
        }
        return ToUtf8(wide);
    }

    static std::string ToUtf8(std::u16string_view wide) {
        std::string out;
        for (std::size_t i = 0; i < wide.size(); ++i) {
            std::uint32_t code = wide[i];
            if (code >= 0xD800 && code < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
                wide[i + 1] < 0xE000) {
                // A surrogate pair makes one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200
                // = 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
                ++i;
            } else if (code >= 0xD800 && code < 0xE000) {
                // An unpaired surrogate becomes the replacement character; the unit after it is
                // decoded on its own.
                code = 0xFFFD;
            }
            if (code < 0x80) {
                out.push_back(char(code));
            } else if (code < 0x800) {
                // U+00E9 comes out as C3 A9.
                out.push_back(char(0xC0 | (code >> 6)));
                out.push_back(char(0x80 | (code & 0x3F)));
            } else if (code < 0x10000) {
                out.push_back(char(0xE0 | (code >> 12)));
                out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
                out.push_back(char(0x80 | (code & 0x3F)));
            } else {
                out.push_back(char(0xF0 | (code >> 18)));
                out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
                out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
                out.push_back(char(0x80 | (code & 0x3F)));
            }
        }
        return out;
    }

private:
    std::uint64_t Take(std::size_t count) {
        // The subtraction cannot wrap because offset_ never exceeds size_. A short read consumes
        // nothing and yields 0.
        if (!ok_ || size_ - offset_ < count) {
            ok_ = false;
            return 0;
        }
        // Built byte by byte, so neither alignment nor the host's byte order matters: 34 12 reads
        // as 0x1234.
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i)
            value |= std::uint64_t(data_[offset_ + i]) << (8 * i);
        offset_ += count;
        return value;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
    bool ok_ = true;
};
