/*
 * Decodes DEFLATE data, raw or in a zlib wrapper, into a byte vector capped at `max_output`.
 * BitReader feeds bits least significant first, and Huffman turns code lengths into a flat lookup
 * table. Inflater walks the blocks (stored, fixed-code or dynamic-code), appending literals and
 * back-references to one output vector. Errors come back as non-empty message strings, and
 * decoding checks after each block and each Huffman symbol whether the reader ran past the input.
 * zlib_decompress checks the two-byte header, inflates, then compares the big-endian Adler-32
 * trailer with the output.
 */
#include <array>

#include "pdf/deflate.hpp"
#include "pdf/deflate_tables.hpp"

namespace bativa::core::pdf {
namespace {

using namespace deflate_tables;

// Reads bits least significant first; past the end it yields zeros and remembers it.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> data) : m_data(data) {}

    // After a refill at least 57 bits are buffered, more than any request made here (at most 16).
    std::uint32_t peek(int count) {
        if (m_count < count) refill();
        return static_cast<std::uint32_t>(m_buffer & ((std::uint64_t{1} << count) - 1));
    }

    void skip(int count) {
        m_buffer >>= count;
        m_count -= count;
    }

    std::uint32_t take(int count) {
        if (count == 0) return 0;
        const std::uint32_t v = peek(count);
        skip(count);
        return v;
    }

    // Bits arrive in whole bytes, so m_count % 8 is exactly the unread rest of the current byte;
    // with 13 bits buffered it drops 5.
    void align_to_byte() { skip(m_count % 8); }

    // True when more bits were used than the data holds.
    bool overrun() const { return m_next * 8 - static_cast<std::size_t>(m_count) > m_data.size() * 8; }

    // Bytes consumed so far (after align_to_byte this is exact).
    std::size_t position() const { return m_next - static_cast<std::size_t>(m_count) / 8; }

private:
    void refill() {
        // Fills until more than 56 bits are held, when another whole byte would no longer fit in
        // 64 bits; bytes past the end count in m_next as zeros, which is how overrun() sees them
        // (2 data bytes, m_next 9 and 55 bits buffered means 17 bits used).
        while (m_count <= 56) {
            const std::uint64_t byte = m_next < m_data.size() ? m_data[m_next] : 0;
            ++m_next;
            m_buffer |= byte << m_count;
            m_count += 8;
        }
    }

    std::span<const std::uint8_t> m_data;
    std::size_t m_next = 0;
    std::uint64_t m_buffer = 0;
    int m_count = 0;
};

// Lookup table decoder: entry = symbol << 4 | code length; 0 marks an unused pattern.
class Huffman {
public:
    // False when the lengths over-subscribe the code space.
    bool build(const std::uint8_t* lengths, int count) {
        // Counts codes per length; bl_count[0] is then cleared because symbols with length 0 take
        // no code.
        std::array<int, 16> bl_count{};
        m_bits = 0;
        for (int i = 0; i < count; ++i) {
            ++bl_count[lengths[i]];
            if (lengths[i] > m_bits) m_bits = lengths[i];
        }
        bl_count[0] = 0;
        // left is the unused code space at each length: it doubles per extra bit and drops by the
        // codes of that length. Lengths 1, 1, 1 give 2 − 3 < 0 and are refused, while incomplete
        // codes are accepted and leave some table entries 0.
        int left = 1;
        for (int len = 1; len < 16; ++len) {
            left = (left << 1) - bl_count[len];
            if (left < 0) return false;
        }
        // With no codes at all the table still gets two entries, both 0, so decode returns -1.
        if (m_bits == 0) m_bits = 1;
        m_table.assign(std::size_t{1} << m_bits, 0);
        std::array<int, 16> next{};
        // Canonical codes: the first code of each length follows from the counts of shorter
        // lengths, and codes of one length go out in symbol order.
        int code = 0;
        for (int len = 1; len < 16; ++len) {
            code = (code + bl_count[len - 1]) << 1;
            next[len] = code;
        }
        for (int symbol = 0; symbol < count; ++symbol) {
            const int len = lengths[symbol];
            if (len == 0) continue;
            std::uint32_t c = static_cast<std::uint32_t>(next[len]++);
            std::uint32_t reversed = 0;
            // Huffman codes are packed most significant bit first into a least-significant-first
            // stream, so each code is bit-reversed to match peek(); the 3-bit code 110 becomes
            // index 011.
            for (int i = 0; i < len; ++i, c >>= 1) reversed = (reversed << 1) | (c & 1);
            // len is at least 1 here, so no real entry equals the 0 that marks an unused pattern.
            const auto entry = static_cast<std::uint32_t>(symbol << 4 | len);
            // The entry fills every index whose low `len` bits equal the code, so any value of the
            // extra peeked bits finds it; with m_bits 4, a 2-bit code lands at 4 indices.
            for (std::size_t i = reversed; i < m_table.size(); i += std::size_t{1} << len) m_table[i] = entry;
        }
        return true;
    }

    // The next symbol, or -1 for a pattern that no code has.
    int decode(BitReader& in) const {
        // Peeks as many bits as the longest code but skips only the matched code's own length.
        const std::uint32_t entry = m_table[in.peek(m_bits)];
        if (entry == 0) return -1;
        in.skip(static_cast<int>(entry & 15));
        return static_cast<int>(entry >> 4);
    }

private:
    std::vector<std::uint32_t> m_table;
    int m_bits = 1;
};

Failure invalid() {
    return {"Données compressées invalides."};
}

class Inflater {
public:
    Inflater(std::span<const std::uint8_t> data, std::size_t max_output) : m_in(data), m_max(max_output) {}

    // Empty message on success.
    std::string run() {
        bool last = false;
        while (!last) {
            // Block header: the final-block bit, then a 2-bit type; type 3 is rejected.
            last = m_in.take(1) == 1;
            const std::uint32_t type = m_in.take(2);
            std::string error;
            if (type == 0)
                error = stored();
            else if (type == 1)
                error = fixed();
            else if (type == 2)
                error = dynamic();
            else
                error = invalid().message;
            if (!error.empty()) return error;
            // Reading past the input yields zeros rather than failing, so truncation is caught
            // here after each block.
            if (m_in.overrun()) return "Données compressées tronquées.";
        }
        return {};
    }

    std::vector<std::uint8_t>& output() { return m_out; }
    std::size_t consumed() const { return m_in.position(); }
    void align() { m_in.align_to_byte(); }

private:
    std::string stored() {
        // Stored blocks start on a byte boundary with LEN and its ones' complement NLEN; LEN
        // 0x0005 needs NLEN 0xFFFA.
        m_in.align_to_byte();
        const std::uint32_t len = m_in.take(16);
        const std::uint32_t nlen = m_in.take(16);
        if ((len ^ 0xFFFF) != nlen) return invalid().message;
        // The size cap is checked once, before all len bytes are copied.
        if (m_out.size() + len > m_max) return too_large();
        for (std::uint32_t i = 0; i < len; ++i) m_out.push_back(static_cast<std::uint8_t>(m_in.take(8)));
        if (m_in.overrun()) return "Données compressées tronquées.";
        return {};
    }

    std::string fixed() {
        std::array<std::uint8_t, 288> lit{};
        // Fixed lengths of the DEFLATE format: literals 0–143 use 8 bits, 144–255 use 9, 256–279
        // use 7 and 280–287 use 8, and all 30 distance codes use 5; neither set over-subscribes,
        // so build's result is not checked.
        for (int i = 0; i < 288; ++i) lit[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        std::array<std::uint8_t, 30> dist{};
        dist.fill(5);
        Huffman lit_code;
        Huffman dist_code;
        lit_code.build(lit.data(), 288);
        dist_code.build(dist.data(), 30);
        return codes(lit_code, dist_code);
    }

    std::string dynamic() {
        const int hlit = static_cast<int>(m_in.take(5)) + 257;
        const int hdist = static_cast<int>(m_in.take(5)) + 1;
        const int hclen = static_cast<int>(m_in.take(4)) + 4;
        // hlit can reach 288 and hdist 32 from their 5-bit fields; counts beyond kLiteralCodes or
        // kDistanceCodes are refused.
        if (hlit > kLiteralCodes || hdist > kDistanceCodes) return invalid().message;
        std::array<std::uint8_t, 19> cl_lengths{};
        // Code-length code lengths arrive in the kCodeLengthOrder permutation; those not sent stay
        // 0.
        for (int i = 0; i < hclen; ++i)
            cl_lengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(m_in.take(3));
        Huffman cl_code;
        if (!cl_code.build(cl_lengths.data(), 19)) return invalid().message;
        std::array<std::uint8_t, kLiteralCodes + kDistanceCodes> lengths{};
        int index = 0;
        // Literal and distance lengths are read as one sequence, so a repeat may run from the last
        // literal lengths into the distance lengths.
        while (index < hlit + hdist) {
            const int symbol = cl_code.decode(m_in);
            if (symbol < 0 || m_in.overrun()) return invalid().message;
            if (symbol < 16) {
                lengths[index++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint8_t value = 0;
            int repeat = 0;
            // Symbol 16 repeats the previous length 3–6 times, 17 writes 3–10 zeros and 18 writes
            // 11–138 zeros; 16 is refused when no length precedes it.
            if (symbol == 16) {
                if (index == 0) return invalid().message;
                value = lengths[index - 1];
                repeat = 3 + static_cast<int>(m_in.take(2));
            } else if (symbol == 17) {
                repeat = 3 + static_cast<int>(m_in.take(3));
            } else {
                repeat = 11 + static_cast<int>(m_in.take(7));
            }
            if (index + repeat > hlit + hdist) return invalid().message;
            while (repeat-- > 0) lengths[index++] = value;
        }
        // A literal code without the end-of-block symbol could never end the block, so it is
        // refused.
        if (lengths[kEndOfBlock] == 0) return invalid().message;
        Huffman lit_code;
        Huffman dist_code;
        if (!lit_code.build(lengths.data(), hlit)) return invalid().message;
        if (!dist_code.build(lengths.data() + hlit, hdist)) return invalid().message;
        return codes(lit_code, dist_code);
    }

    std::string codes(const Huffman& lit, const Huffman& dist) {
        for (;;) {
            const int symbol = lit.decode(m_in);
            if (symbol < 0 || m_in.overrun()) return invalid().message;
            if (symbol < 256) {
                if (m_out.size() >= m_max) return too_large();
                m_out.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol == kEndOfBlock) return {};
            // Length symbols 257–285 give lc 0–28; 286 and 287, which the fixed code can produce,
            // are refused.
            const int lc = symbol - 257;
            if (lc >= 29) return invalid().message;
            const std::size_t length = kLengthBase[lc] + m_in.take(kLengthExtra[lc]);
            const int dc = dist.decode(m_in);
            if (dc < 0 || dc >= kDistanceCodes) return invalid().message;
            const std::size_t distance = kDistanceBase[dc] + m_in.take(kDistanceExtra[dc]);
            // The distance may reach back no further than the output so far, and the cap is
            // checked for the whole copy before any byte is added.
            if (distance > m_out.size()) return invalid().message;
            if (m_out.size() + length > m_max) return too_large();
            const std::size_t from = m_out.size() - distance;
            // Bytes are copied one at a time, so a distance shorter than the length repeats recent
            // output: distance 1 and length 4 after "a" add "aaaa".
            for (std::size_t i = 0; i < length; ++i) m_out.push_back(m_out[from + i]);
        }
    }

    static std::string too_large() { return "Données décompressées trop volumineuses."; }

    BitReader m_in;
    std::size_t m_max;
    std::vector<std::uint8_t> m_out;
};

}  // namespace

Result<std::vector<std::uint8_t>> inflate_raw(std::span<const std::uint8_t> data, std::size_t max_output) {
    Inflater inflater(data, max_output);
    if (auto error = inflater.run(); !error.empty()) return Failure{error};
    return std::move(inflater.output());
}

Result<std::vector<std::uint8_t>> zlib_decompress(std::span<const std::uint8_t> data,
                                                  std::size_t max_output) {
    // Two header bytes plus the four-byte Adler-32 trailer make 6 the minimum.
    if (data.size() < 6) return Failure{"Données compressées tronquées."};
    const unsigned cmf = data[0];
    const unsigned flg = data[1];
    // CMF must give method 8 and a window field of at most 7, CMF·256 + FLG must be a multiple of
    // 31, and a header asking for a preset dictionary (FLG bit 0x20) is refused.
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || ((cmf << 8) | flg) % 31 != 0 || (flg & 0x20) != 0)
        return invalid();
    Inflater inflater(data.subspan(2), max_output);
    if (auto error = inflater.run(); !error.empty()) return Failure{error};
    // Dropping the unused bits of the last byte makes consumed() count the whole bytes up to the
    // trailer.
    inflater.align();
    const std::size_t end = 2 + inflater.consumed();
    if (end + 4 > data.size()) return Failure{"Données compressées tronquées."};
    const std::uint32_t expected = (std::uint32_t{data[end]} << 24) | (std::uint32_t{data[end + 1]} << 16) |
                                   (std::uint32_t{data[end + 2]} << 8) | data[end + 3];
    if (adler32(inflater.output()) != expected)
        return Failure{"Somme de contrôle des données compressées invalide."};
    return std::move(inflater.output());
}

}  // namespace bativa::core::pdf
