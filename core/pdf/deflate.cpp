/*
 * Compresses bytes into DEFLATE and zlib streams. deflate_raw drives a Matcher, whose hash chains
 * find earlier occurrences of the bytes at each position, and turns the input into LZ77 symbols,
 * either literals or length/distance pairs. Every kBlockSymbols symbols it hands them to a
 * BlockCoder. The coder prices the block as stored, fixed-Huffman or dynamic-Huffman and writes
 * the cheapest form through the shared BitWriter. code_lengths supplies the Huffman code lengths
 * and canonical_codes the bit patterns. zlib_compress wraps the raw stream in a two-byte header
 * and the big-endian Adler-32 of the input.
 */
#include "pdf/deflate.hpp"

#include <algorithm>
#include <array>

#include "pdf/deflate_tables.hpp"

namespace bativa::core::pdf {
namespace {

using namespace deflate_tables;

// Also the largest match distance and, being a power of two, the mask that maps a position to its
// slot in the previous-position ring.
constexpr int kWindowSize = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 15;
constexpr int kHashSize = 1 << kHashBits;
constexpr int kMaxChain = 64;     // candidates tried per position
constexpr int kNiceLength = 128;  // a match this long stops the search
constexpr int kLazyLimit = 32;    // a match this long is taken without looking one byte ahead
// Symbols gathered before a block is closed; each block gets Huffman codes tuned to its own symbol
// counts.
constexpr std::size_t kBlockSymbols = 32768;

// Bits are sent least significant first; Huffman codes are stored already reversed.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    // Appends the low `count` bits after those pending and flushes whole bytes. `bits` must have
    // nothing set above `count`, or the stray bits would land in the following fields. Fewer than
    // 8 bits stay pending between calls, so a value of up to 32 bits fits the 64-bit buffer.
    void put(std::uint32_t bits, int count) {
        m_buffer |= static_cast<std::uint64_t>(bits) << m_count;
        m_count += count;
        while (m_count >= 8) {
            m_out.push_back(static_cast<std::uint8_t>(m_buffer));
            m_buffer >>= 8;
            m_count -= 8;
        }
    }

    // Pads with zero bits to the next byte boundary, as stored blocks and the end of the stream
    // need; it does nothing when already aligned.
    void align() {
        if (m_count > 0) put(0, 8 - m_count);
    }

private:
    std::vector<std::uint8_t>& m_out;
    std::uint64_t m_buffer = 0;
    int m_count = 0;
};

// One LZ77 symbol: a literal (distance 0) or a match of `length` bytes `distance` back.
struct Symbol {
    std::uint16_t length_or_literal;
    std::uint16_t distance;
};

struct Code {
    std::uint16_t bits = 0;  // reversed
    std::uint8_t length = 0;
};

// Huffman codes are defined most significant bit first while BitWriter sends least significant
// first, so each code is mirrored once here; 110 of length 3 becomes 011.
std::uint32_t reverse_bits(std::uint32_t code, int length) {
    std::uint32_t out = 0;
    for (int i = 0; i < length; ++i) {
        out = (out << 1) | (code & 1);
        code >>= 1;
    }
    return out;
}

// Code lengths of at most max_bits for the frequencies (Huffman, then depths above the
// limit folded back keeping the Kraft sum at 1). At least two symbols get a code.
std::vector<std::uint8_t> code_lengths(const std::vector<std::uint32_t>& freq, int max_bits) {
    const int n = static_cast<int>(freq.size());
    std::vector<std::uint8_t> lengths(freq.size(), 0);
    std::vector<int> used;
    for (int i = 0; i < n; ++i)
        if (freq[i] > 0) used.push_back(i);
    if (used.size() < 2) {
        // A lone code still needs a sibling so that the code is complete.
        const int first = used.empty() ? 0 : used[0];
        // With no symbol used the pair is 0 and 1; with one symbol used its sibling is 1 when that
        // symbol is 0, and 0 otherwise.
        const int second = first == 0 ? 1 : 0;
        lengths[first] = 1;
        lengths[second] = 1;
        return lengths;
    }
    // A stable sort keeps equal frequencies in symbol order, so the lengths do not vary with the
    // sort implementation.
    std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return freq[a] < freq[b]; });
    const int leaves = static_cast<int>(used.size());
    // Two-queue Huffman construction: nodes 0..leaves-1 are leaves, the rest internal.
    std::vector<std::uint64_t> weight(2 * leaves);
    std::vector<int> parent(2 * leaves, -1);
    for (int i = 0; i < leaves; ++i) weight[i] = freq[used[i]];
    int leaf = 0;
    int internal = leaves;
    int next = leaves;
    auto take = [&]() {
        // Takes the lighter of the next unmerged leaf and the next unmerged internal node,
        // preferring the leaf on ties; internal >= next means no internal node is waiting. Merged
        // weights come out in non-decreasing order, so both queues stay sorted without a heap.
        if (leaf < leaves && (internal >= next || weight[leaf] <= weight[internal])) return leaf++;
        return internal++;
    };
    // n leaves need n-1 merges, giving 2n-1 nodes with the root last.
    while (next < 2 * leaves - 1) {
        const int a = take();
        const int b = take();
        weight[next] = weight[a] + weight[b];
        parent[a] = next;
        parent[b] = next;
        ++next;
    }
    const int root = next - 1;
    std::vector<int> depth(2 * leaves, 0);
    // Every parent has a larger index than its children, so walking down from the root sets each
    // parent's depth before its children need it.
    for (int i = root - 1; i >= 0; --i) depth[i] = depth[parent[i]] + 1;
    int max_depth = 0;
    for (int i = 0; i < leaves; ++i) max_depth = std::max(max_depth, depth[i]);
    std::vector<int> count(std::max(max_depth, max_bits) + 1, 0);
    for (int i = 0; i < leaves; ++i) ++count[depth[i]];
    // Each step removes two leaves at depth i and puts one back at i-1 in their parent's place. It
    // then splits a leaf at the deepest shallower level j into two at j+1. The leaf count and the
    // Kraft sum both stay the same.
    for (int i = max_depth; i > max_bits; --i) {
        while (count[i] > 0) {
            int j = i - 2;
            while (count[j] == 0) --j;
            count[i] -= 2;
            count[i - 1] += 1;
            count[j + 1] += 2;
            count[j] -= 1;
        }
    }
    // The rarest symbols (front of `used`) get the longest codes.
    int index = 0;
    // Only the per-depth counts are kept, not which leaf sat where; that is what lets the folding
    // above move counts freely.
    for (int len = std::min(max_depth, max_bits); len >= 1; --len)
        for (int k = 0; k < count[len]; ++k) lengths[used[index++]] = static_cast<std::uint8_t>(len);
    return lengths;
}

// Assigns DEFLATE canonical codes: codes of one length are consecutive in symbol order, and each
// length starts after all shorter codes. For lengths {2,1,3,3}, next is 0, 2 and 6 for lengths 1,
// 2 and 3. Symbol 1 gets 0, symbol 0 gets 10, and symbols 2 and 3 get 110 and 111, each then
// stored reversed.
std::vector<Code> canonical_codes(const std::vector<std::uint8_t>& lengths) {
    std::array<int, 16> count{};
    for (auto len : lengths) ++count[len];
    // Unused symbols (length 0) must not take code space.
    count[0] = 0;
    std::array<int, 16> next{};
    int code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<Code> codes(lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const int len = lengths[i];
        if (len == 0) continue;
        codes[i].length = static_cast<std::uint8_t>(len);
        codes[i].bits =
            static_cast<std::uint16_t>(reverse_bits(static_cast<std::uint32_t>(next[len]++), len));
    }
    return codes;
}

// Maps each match length 3..258 to its length-code index; it is built once per BlockCoder.
struct LengthCodeTable {
    std::array<std::uint8_t, kMaxMatch + 1> code{};  // length → index into kLengthBase
    LengthCodeTable() {
        for (int c = 0; c < 29; ++c) {
            const int end = c == 28 ? kMaxMatch + 1 : kLengthBase[c + 1];
            for (int len = kLengthBase[c]; len < end && len <= kMaxMatch; ++len)
                code[len] = static_cast<std::uint8_t>(c);
        }
        // 258 must use the last code, which carries no extra bits, whatever the loop assigned.
        code[kMaxMatch] = 28;
    }
};

// Returns the largest index whose base does not exceed the distance. Taking the upper middle makes
// lo = mid always move, so the loop ends.
int distance_code(int distance) {
    // Binary search over the 30 bases.
    int lo = 0;
    int hi = 29;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (kDistanceBase[mid] <= distance)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// One compressed block at a time, from the symbols gathered since the last one.
class BlockCoder {
public:
    BlockCoder(BitWriter& writer, std::span<const std::uint8_t> data) : m_writer(writer), m_data(data) {}

    // Writes one block for the symbols and the input bytes raw_start..raw_end they came from; the
    // raw range is only read when the block is stored. `last` sets the final-block flag.
    void write(const std::vector<Symbol>& symbols, std::size_t raw_start, std::size_t raw_end, bool last) {
        std::vector<std::uint32_t> lit_freq(kLiteralCodes, 0);
        std::vector<std::uint32_t> dist_freq(kDistanceCodes, 0);
        // Distance codes are cached per symbol so write_symbols does not search again.
        std::vector<std::uint8_t> dist_codes(symbols.size());
        std::uint64_t extra_bits = 0;
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            const Symbol& s = symbols[i];
            if (s.distance == 0) {
                ++lit_freq[s.length_or_literal];
                continue;
            }
            const int lc = m_lengths.code[s.length_or_literal];
            const int dc = distance_code(s.distance);
            dist_codes[i] = static_cast<std::uint8_t>(dc);
            ++lit_freq[257 + lc];
            ++dist_freq[dc];
            // Extra bits cost the same in fixed and dynamic blocks, so they are counted once for
            // both.
            extra_bits += kLengthExtra[lc] + kDistanceExtra[dc];
        }
        // End-of-block occurs exactly once per block and must have a code.
        lit_freq[kEndOfBlock] = 1;

        const auto lit_lengths = code_lengths(lit_freq, 15);
        const auto dist_lengths = code_lengths(dist_freq, 15);
        Header header = dynamic_header(lit_lengths, dist_lengths);

        // The 3 bits are the final flag and block type; fixed blocks pay the fixed literal lengths
        // and 5 bits per distance code.
        std::uint64_t dynamic_bits = 3 + header.bits + extra_bits;
        std::uint64_t fixed_bits = 3 + extra_bits;
        for (int i = 0; i < kLiteralCodes; ++i) {
            dynamic_bits += static_cast<std::uint64_t>(lit_freq[i]) * lit_lengths[i];
            fixed_bits += static_cast<std::uint64_t>(lit_freq[i]) * fixed_literal_length(i);
        }
        for (int i = 0; i < kDistanceCodes; ++i) {
            dynamic_bits += static_cast<std::uint64_t>(dist_freq[i]) * dist_lengths[i];
            fixed_bits += static_cast<std::uint64_t>(dist_freq[i]) * 5;
        }
        const std::size_t raw = raw_end - raw_start;
        // Stored pieces cost 5 bytes each besides their data: LEN, NLEN and room for header bits
        // and padding. 100000 raw bytes give (100000 + 10) * 8 + 7 = 800087 bits.
        const std::uint64_t stored_bits = (raw + 5 * (raw / 65535 + 1)) * 8 + 7;

        // Ties go to stored, then to fixed. For empty input the only symbol is end-of-block, so
        // fixed costs 3 + 7 = 10 bits against 47 stored, and a fixed block is written.
        if (stored_bits <= dynamic_bits && stored_bits <= fixed_bits) {
            write_stored(raw_start, raw_end, last);
            return;
        }
        if (fixed_bits <= dynamic_bits) {
            m_writer.put(last ? 1 : 0, 1);
            // Block type 1 is fixed Huffman; type 2 below is dynamic.
            m_writer.put(1, 2);
            write_symbols(symbols, dist_codes, fixed_literal_codes(), fixed_distance_codes());
            return;
        }
        m_writer.put(last ? 1 : 0, 1);
        m_writer.put(2, 2);
        write_header(header);
        write_symbols(symbols, dist_codes, canonical_codes(lit_lengths), canonical_codes(dist_lengths));
    }

private:
    struct Header {
        // The counts as sent: literal/length codes (at least 257), distance codes (at least 1) and
        // code length codes (at least 4); `bits` is the header's total size for pricing.
        int hlit = 257;
        int hdist = 1;
        int hclen = 4;
        std::vector<std::uint8_t> cl_lengths;                     // 19 code length code lengths
        std::vector<std::pair<std::uint8_t, std::uint8_t>> runs;  // (code length symbol, extra value)
        std::uint64_t bits = 0;
    };

    // Lengths of the fixed literal/length code, also used to price fixed blocks without building
    // codes.
    static int fixed_literal_length(int symbol) {
        if (symbol < 144) return 8;
        if (symbol < 256) return 9;
        if (symbol < 280) return 7;
        return 8;
    }

    static const std::vector<Code>& fixed_literal_codes() {
        // Built on first call and shared by all coders from then on.
        static const std::vector<Code> codes = [] {
            std::vector<std::uint8_t> lengths(288);
            for (int i = 0; i < 288; ++i) lengths[i] = static_cast<std::uint8_t>(fixed_literal_length(i));
            return canonical_codes(lengths);
        }();
        return codes;
    }

    static const std::vector<Code>& fixed_distance_codes() {
        static const std::vector<Code> codes = canonical_codes(std::vector<std::uint8_t>(30, 5));
        return codes;
    }

    static Header dynamic_header(const std::vector<std::uint8_t>& lit,
                                 const std::vector<std::uint8_t>& dist) {
        Header h;
        h.hlit = kLiteralCodes;
        while (h.hlit > 257 && lit[h.hlit - 1] == 0) --h.hlit;
        h.hdist = kDistanceCodes;
        while (h.hdist > 1 && dist[h.hdist - 1] == 0) --h.hdist;
        // Literal and distance lengths are run-length coded as one sequence, so a run may cross
        // the boundary between them.
        std::vector<std::uint8_t> all(lit.begin(), lit.begin() + h.hlit);
        all.insert(all.end(), dist.begin(), dist.begin() + h.hdist);
        // Run-length coding with the symbols 16 (repeat previous), 17 and 18 (zeros).
        std::vector<std::uint32_t> cl_freq(19, 0);
        std::size_t i = 0;
        while (i < all.size()) {
            const std::uint8_t value = all[i];
            std::size_t run = 1;
            while (i + run < all.size() && all[i + run] == value) ++run;
            std::size_t left = run;
            // Symbol 18 covers 11 to 138 zeros with 7 extra bits, and 17 covers 3 to 10 with 3. A
            // run of 140 zeros gives 18 with extra 127, then two plain zeros. A nonzero value is
            // sent once, then 16 repeats it 3 to 6 times with 2 extra bits. Fewer than 3 left over
            // are sent plainly.
            if (value == 0) {
                while (left >= 11) {
                    const std::size_t take = std::min<std::size_t>(left, 138);
                    h.runs.emplace_back(18, static_cast<std::uint8_t>(take - 11));
                    left -= take;
                }
                if (left >= 3) {
                    h.runs.emplace_back(17, static_cast<std::uint8_t>(left - 3));
                    left = 0;
                }
            } else {
                h.runs.emplace_back(value, 0);
                --left;
                while (left >= 3) {
                    const std::size_t take = std::min<std::size_t>(left, 6);
                    h.runs.emplace_back(16, static_cast<std::uint8_t>(take - 3));
                    left -= take;
                }
            }
            for (; left > 0; --left) h.runs.emplace_back(value, 0);
            i += run;
        }
        for (const auto& run : h.runs) ++cl_freq[run.first];
        // Code length code lengths are sent in 3-bit fields, hence the cap of 7.
        h.cl_lengths = code_lengths(cl_freq, 7);
        h.hclen = 19;
        while (h.hclen > 4 && h.cl_lengths[kCodeLengthOrder[h.hclen - 1]] == 0) --h.hclen;
        // The 5+5+4 bits are HLIT, HDIST and HCLEN, then 3 bits per code length code length.
        h.bits = 5 + 5 + 4 + 3 * static_cast<std::uint64_t>(h.hclen);
        for (const auto& run : h.runs) {
            h.bits += h.cl_lengths[run.first];
            if (run.first == 16) h.bits += 2;
            if (run.first == 17) h.bits += 3;
            if (run.first == 18) h.bits += 7;
        }
        return h;
    }

    // Emits exactly the fields priced in dynamic_header, coding run symbols with codes from the
    // same cl_lengths.
    void write_header(const Header& h) {
        m_writer.put(static_cast<std::uint32_t>(h.hlit - 257), 5);
        m_writer.put(static_cast<std::uint32_t>(h.hdist - 1), 5);
        m_writer.put(static_cast<std::uint32_t>(h.hclen - 4), 4);
        for (int i = 0; i < h.hclen; ++i) m_writer.put(h.cl_lengths[kCodeLengthOrder[i]], 3);
        const auto codes = canonical_codes(h.cl_lengths);
        for (const auto& run : h.runs) {
            m_writer.put(codes[run.first].bits, codes[run.first].length);
            if (run.first == 16) m_writer.put(run.second, 2);
            if (run.first == 17) m_writer.put(run.second, 3);
            if (run.first == 18) m_writer.put(run.second, 7);
        }
    }

    void write_symbols(const std::vector<Symbol>& symbols, const std::vector<std::uint8_t>& dist_codes,
                       const std::vector<Code>& lit, const std::vector<Code>& dist) {
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            const Symbol& s = symbols[i];
            if (s.distance == 0) {
                m_writer.put(lit[s.length_or_literal].bits, lit[s.length_or_literal].length);
                continue;
            }
            const int lc = m_lengths.code[s.length_or_literal];
            m_writer.put(lit[257 + lc].bits, lit[257 + lc].length);
            // Extra bits carry the offset of the length, and below of the distance, from its
            // code's base.
            if (kLengthExtra[lc] > 0) m_writer.put(s.length_or_literal - kLengthBase[lc], kLengthExtra[lc]);
            const int dc = dist_codes[i];
            m_writer.put(dist[dc].bits, dist[dc].length);
            if (kDistanceExtra[dc] > 0) m_writer.put(s.distance - kDistanceBase[dc], kDistanceExtra[dc]);
        }
        // Every block ends with the end-of-block code.
        m_writer.put(lit[kEndOfBlock].bits, lit[kEndOfBlock].length);
    }

    // LEN is 16 bits, so pieces hold at most 65535 bytes. The do-while writes one empty piece for
    // an empty range. Only the final piece of the last block carries BFINAL.
    void write_stored(std::size_t start, std::size_t end, bool last) {
        do {
            const std::size_t len = std::min<std::size_t>(end - start, 65535);
            const bool final_piece = last && start + len == end;
            m_writer.put(final_piece ? 1 : 0, 1);
            m_writer.put(0, 2);
            // Stored data starts on a byte boundary after the 3 header bits; LEN and NLEN, its
            // ones' complement, follow.
            m_writer.align();
            m_writer.put(static_cast<std::uint32_t>(len), 16);
            m_writer.put(static_cast<std::uint32_t>(~len & 0xFFFF), 16);
            for (std::size_t i = 0; i < len; ++i) m_writer.put(m_data[start + i], 8);
            start += len;
        } while (start < end);
    }

    BitWriter& m_writer;
    std::span<const std::uint8_t> m_data;
    LengthCodeTable m_lengths;
};

// Hash chains over the last 32 KB: head[hash] and prev[position] hold position + 1 (0 = none).
class Matcher {
public:
    explicit Matcher(std::span<const std::uint8_t> data)
        : m_data(data), m_head(kHashSize, 0), m_prev(kWindowSize, 0) {}

    // Inserts every position up to `pos` (inclusive) not inserted yet.
    void insert_until(std::size_t pos) {
        // Only positions with three bytes left can be hashed. The head slot takes the position,
        // and the ring slot keeps the old head, chaining newest to oldest.
        for (; m_inserted <= pos && m_inserted + kMinMatch <= m_data.size(); ++m_inserted) {
            const std::uint32_t h = hash(m_inserted);
            m_prev[m_inserted & (kWindowSize - 1)] = m_head[h];
            m_head[h] = static_cast<std::uint32_t>(m_inserted + 1);
        }
        // Positions too near the end are passed over unhashed so later calls do not retry them.
        if (m_inserted <= pos) m_inserted = pos + 1;
    }

    struct Match {
        int length = 0;
        int distance = 0;
    };

    // Longest match for `pos` among the positions already inserted.
    Match find(std::size_t pos) const {
        Match best;
        const std::size_t n = m_data.size();
        if (pos + kMinMatch > n) return best;
        const std::size_t max_len = std::min<std::size_t>(kMaxMatch, n - pos);
        const std::uint8_t* cur = m_data.data() + pos;
        std::uint32_t candidate = m_head[hash(pos)];
        int chain = kMaxChain;
        while (candidate != 0 && chain-- > 0) {
            const std::size_t cand = candidate - 1;
            // Older candidates lie beyond the largest distance DEFLATE can code.
            if (pos - cand > static_cast<std::size_t>(kWindowSize)) break;
            const std::uint8_t* prev = m_data.data() + cand;
            // Cheap rejects come first: a candidate can beat the best only if it agrees at index
            // best.length, and the first two bytes must match. The third byte is checked by the
            // loop below, since different bytes may share a hash.
            if (prev[best.length] == cur[best.length] && prev[0] == cur[0] && prev[1] == cur[1]) {
                std::size_t len = 2;
                while (len < max_len && prev[len] == cur[len]) ++len;
                if (static_cast<int>(len) > best.length) {
                    best.length = static_cast<int>(len);
                    best.distance = static_cast<int>(pos - cand);
                    // A match of kNiceLength, or the longest the remaining input allows, ends the
                    // search to bound the time spent.
                    if (len >= static_cast<std::size_t>(kNiceLength) || len == max_len) break;
                }
            }
            const std::uint32_t older = m_prev[cand & (kWindowSize - 1)];
            if (older >= candidate) break;  // the slot was reused by a newer position
            candidate = older;
        }
        // Drops length-2 hits left by a hash collision on the third byte.
        if (best.length < kMinMatch) best = {};
        return best;
    }

private:
    std::uint32_t hash(std::size_t pos) const {
        // Multiplicative hash of the next three bytes; the top kHashBits bits of the product index
        // m_head.
        const std::uint32_t v = m_data[pos] | (m_data[pos + 1] << 8) | (m_data[pos + 2] << 16);
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    std::span<const std::uint8_t> m_data;
    std::vector<std::uint32_t> m_head;
    std::vector<std::uint32_t> m_prev;
    std::size_t m_inserted = 0;
};

}  // namespace

std::vector<std::uint8_t> deflate_raw(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out;
    out.reserve(data.size() / 3 + 64);
    BitWriter writer(out);
    BlockCoder coder(writer, data);
    Matcher matcher(data);
    std::vector<Symbol> symbols;
    symbols.reserve(kBlockSymbols + 2);
    std::size_t block_start = 0;
    std::size_t pos = 0;
    const std::size_t n = data.size();
    while (pos < n) {
        // Positions skipped by the previous match are inserted first so chains hold every
        // position. pos is searched before being inserted, so a match never points at itself.
        if (pos > 0) matcher.insert_until(pos - 1);
        Matcher::Match match = matcher.find(pos);
        matcher.insert_until(pos);
        // Lazy matching: while the match is shorter than kLazyLimit, a strictly longer match at
        // the next position wins, and the current byte goes out as a literal.
        while (match.length >= kMinMatch && match.length < kLazyLimit && pos + 1 < n) {
            const Matcher::Match next = matcher.find(pos + 1);
            matcher.insert_until(pos + 1);
            if (next.length <= match.length) break;
            symbols.push_back({data[pos], 0});
            ++pos;
            match = next;
        }
        if (match.length >= kMinMatch) {
            symbols.push_back(
                {static_cast<std::uint16_t>(match.length), static_cast<std::uint16_t>(match.distance)});
            pos += static_cast<std::size_t>(match.length);
        } else {
            symbols.push_back({data[pos], 0});
            ++pos;
        }
        // A block is closed only while input remains. The final call below therefore carries
        // last=true and, except for empty input, at least one symbol.
        if (symbols.size() >= kBlockSymbols && pos < n) {
            coder.write(symbols, block_start, pos, false);
            symbols.clear();
            block_start = pos;
        }
    }
    coder.write(symbols, block_start, pos, true);
    // Flushes the last partial byte.
    writer.align();
    return out;
}

// Sums modulo 65521, reduced once per chunk. Chunks of at most 5552 bytes are the longest that
// keep b within 32 bits before reducing. Empty input returns 1.
std::uint32_t adler32(std::span<const std::uint8_t> data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    std::size_t i = 0;
    while (i < data.size()) {
        const std::size_t chunk = std::min<std::size_t>(data.size() - i, 5552);
        for (std::size_t k = 0; k < chunk; ++k) {
            a += data[i + k];
            b += a;
        }
        a %= 65521;
        b %= 65521;
        i += chunk;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> zlib_compress(std::span<const std::uint8_t> data) {
    // A zlib header for DEFLATE with a 32 KB window and the default-level flag, passing the header
    // check.
    std::vector<std::uint8_t> out = {0x78, 0x9C};
    const auto body = deflate_raw(data);
    out.insert(out.end(), body.begin(), body.end());
    const std::uint32_t check = adler32(data);
    // Adler-32 is appended most significant byte first.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(check >> shift));
    return out;
}

}  // namespace bativa::core::pdf
