// A set of bytes as a 256-bit membership table: the classic "set of char", used by scanners and the
// pattern classes alike.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pf {

class TCharSet
{
public:
    TCharSet() = default;

    static TCharSet FromChars(std::string_view chars)
    {
        TCharSet s;
        for (char c : chars)
            s.Add(static_cast<unsigned char>(c));
        return s;
    }

    // Every byte from lo to hi inclusive; empty when lo > hi.
    static TCharSet FromRange(unsigned char lo, unsigned char hi)
    {
        TCharSet s;
        s.AddRange(lo, hi);
        return s;
    }

    void Add(unsigned char c) { bits_[c >> 6] |= uint64_t{1} << (c & 63); }

    void AddRange(unsigned char lo, unsigned char hi)
    {
        for (int c = lo; c <= hi; ++c)
            Add(static_cast<unsigned char>(c));
    }

    void Remove(unsigned char c) { bits_[c >> 6] &= ~(uint64_t{1} << (c & 63)); }

    bool Contains(unsigned char c) const { return (bits_[c >> 6] >> (c & 63)) & 1; }

    bool Empty() const { return (bits_[0] | bits_[1] | bits_[2] | bits_[3]) == 0; }

    // The complement over all 256 bytes.
    TCharSet Inverted() const
    {
        TCharSet s;
        for (int k = 0; k < 4; ++k)
            s.bits_[k] = ~bits_[k];
        return s;
    }

    TCharSet& operator|=(const TCharSet& other)
    {
        for (int k = 0; k < 4; ++k)
            bits_[k] |= other.bits_[k];
        return *this;
    }

    friend TCharSet operator|(TCharSet a, const TCharSet& b) { return a |= b; }
    friend bool operator==(const TCharSet& a, const TCharSet& b) = default;

private:
    std::array<uint64_t, 4> bits_{};
};

}  // namespace pf
