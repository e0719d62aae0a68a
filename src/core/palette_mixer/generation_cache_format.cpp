/*
 * Turns a palette's generated mixtures and a run's predictions into cache file bytes and back
 * again. encodeGenerationCache first writes the header as zeros, then appends the main part
 * (fingerprint, signature, time, category table, per-mixture offsets, records) and the
 * predictions, and fills in lengths and checksums last, once their bytes are known.
 * GenerationCacheReader checks the header, lengths, main checksum and fingerprint once in its
 * constructor and keeps views into the caller's bytes. mixes() and predictions() decode from those
 * views later, and predictions() checks its own checksum only then.
 */
#include "palette_mixer/generation_cache_format.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "common/errors.h"
#include "common/parallel.h"

namespace hueloom::palette_mixer {

// Every number is stored by copying its native bytes, so a big-endian build would write files that
// no little-endian reader accepts; the byte-order mark in the header is a second guard.
static_assert(std::endian::native == std::endian::little, "cache files are written in the machine's own order");

namespace {

constexpr char kMagic[8] = {'H', 'L', 'G', 'C', 'A', 'C', 'H', 'E'};
constexpr std::uint32_t kByteOrderMark = 0x01020304;
// 8 magic bytes + u32 version + u32 mark + u64 main length + u64 main checksum = 32 bytes.
constexpr std::size_t kHeaderSize = sizeof kMagic + 4 + 4 + 8 + 8;
// Decoding a few thousand records is not worth a second thread.
constexpr std::size_t kMinimumRecordsPerThread = 4096;
// Each prediction entry holds, per slot, a u16 paint number and an f32 fraction, plus three u8
// colour channels; the reader uses this size to bound an entry count against the bytes left.
constexpr std::size_t kEntryBytes = MixtureInputKey::kSlots * (sizeof(std::uint16_t) + sizeof(float)) + 3;

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Names, codes and hex are nearly always ASCII: eight bytes at a time
    // until the first byte with its high bit set.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    // The loop only skips whole words that are pure ASCII; on the first word with a high bit it
    // stops at that word's start, and the byte loop below checks it byte by byte.
    for (std::uint64_t word; i + sizeof word <= n; i += sizeof word) {
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word & kHighBits) break;
    }
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t point = 0;
        // The lead byte gives the sequence length and its own payload bits. For E2 82 AC: length
        // 3, point 0x2, then 0x82, then 0x20AC, which is at least 0x800 and so accepted.
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            point = c & 0x07;
        } else {
            // A lone continuation byte (10xxxxxx) or a lead byte of five or more bytes lands here.
            return false;
        }
        if (i + length > n) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past U+10FFFF are not text.
        constexpr std::uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the smallest two-byte value 0x80, so this overlong form is
        // refused.
        if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

class ByteWriter {
public:
    explicit ByteWriter(std::size_t expected) { bytes_.reserve(expected); }

    template <class T>
    void put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const std::size_t at = bytes_.size();
        // Grows the buffer by the value's size and copies the native bytes in, so the field order
        // in the file is exactly the order of put calls.
        bytes_.resize(at + sizeof(T));
        std::memcpy(bytes_.data() + at, &value, sizeof(T));
    }
    template <class T>
    void putAt(std::size_t at, T value) {
        std::memcpy(bytes_.data() + at, &value, sizeof(T));
    }
    // Text with a length field of type L; FormatError when it cannot be stored.
    template <class L>
    void putText(std::string_view text, const char* what) {
        // The length is checked before the UTF-8 test. With L = std::uint8_t, a text of 256 bytes
        // is refused, while 255 still fits.
        if (text.size() > std::numeric_limits<L>::max()) {
            throw FormatError(std::string("Generation cache: ") + what + " is too long to store");
        }
        if (!isValidUtf8(text)) throw FormatError(std::string("Generation cache: ") + what + " is not UTF-8 text");
        put(static_cast<L>(text.size()));
        bytes_.append(text);
    }
    void reserveZeros(std::size_t count) { bytes_.resize(bytes_.size() + count); }
    std::size_t size() const { return bytes_.size(); }
    std::string& bytes() { return bytes_; }

private:
    std::string bytes_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    template <class T>
    T get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        std::memcpy(&value, take(sizeof(T)), sizeof(T));
        return value;
    }
    // Text with a length field of type L. The writer stores only UTF-8, so
    // anything else is damage, refused here rather than loaded and then
    // refused when the same palette is saved again.
    template <class L>
    std::string_view text() {
        const std::size_t length = get<L>();
        // The returned view points into the reader's bytes and is valid only as long as they are.
        const std::string_view text{reinterpret_cast<const char*>(take(length)), length};
        if (!isValidUtf8(text)) throw CacheFormatError("a text that is not UTF-8");
        return text;
    }
    // A colour component: a value that is not a finite number would spoil
    // every distance measured from the colour.
    double component() {
        const double value = get<double>();
        if (!std::isfinite(value)) throw CacheFormatError("a colour component that is not a number");
        return value;
    }
    const std::byte* take(std::size_t count) {
        // Written as a comparison with what is left, not `position_ + count > size`, so a huge
        // count read from damage cannot wrap around; position_ never exceeds the size, so the
        // subtraction cannot wrap either.
        if (count > bytes_.size() - position_) throw CacheFormatError("the file ends too early");
        const std::byte* at = bytes_.data() + position_;
        position_ += count;
        return at;
    }
    // Allows position == size, which is an empty rest; the next take then fails for any nonzero
    // count.
    void seek(std::size_t position) {
        if (position > bytes_.size()) throw CacheFormatError("a record lies outside the file");
        position_ = position;
    }
    std::size_t position() const { return position_; }
    std::size_t left() const { return bytes_.size() - position_; }

private:
    std::span<const std::byte> bytes_;
    std::size_t position_ = 0;
};

// Consecutive mixtures of a gradient share their category: it is stored once
// in a table and each record names it by number.
class CategoryTable {
public:
    std::uint32_t numberOf(const std::string& category) {
        // Only the last name is compared, so a category that comes back after another gets a
        // second entry. For categories A, A, B, A the numbers are 0, 0, 1, 2. The table holds
        // pointers into the caller's strings, which must outlive it.
        if (names_.empty() || *names_.back() != category) names_.push_back(&category);
        return static_cast<std::uint32_t>(names_.size() - 1);
    }
    const std::vector<const std::string*>& names() const { return names_; }

private:
    std::vector<const std::string*> names_;
};

void writeRecord(ByteWriter& out, const MixedColor& mix, std::uint32_t category) {
    out.putText<std::uint8_t>(mix.hex, "a colour");
    out.putText<std::uint16_t>(mix.name, "a name");
    out.put(category);
    out.put(mix.lab.L);
    out.put(mix.lab.a);
    out.put(mix.lab.b);
    // The part count is stored as one byte, so a recipe of more than 255 paints cannot be written.
    if (mix.mix.size() > std::numeric_limits<std::uint8_t>::max()) {
        throw FormatError("Generation cache: a recipe has too many paints to store");
    }
    out.put(static_cast<std::uint8_t>(mix.mix.size()));
    for (const auto& [code, percent] : mix.mix) {
        out.putText<std::uint8_t>(code, "a paint code");
        out.put(static_cast<std::int32_t>(percent));
    }
}

// Reads the fields in the same order writeRecord wrote them. Any length or category number that
// does not fit the bytes throws CacheFormatError instead of reading past them.
MixedColor readRecord(ByteReader& in, const std::vector<std::string_view>& categories) {
    MixedColor mix;
    mix.hex = in.text<std::uint8_t>();
    mix.name = in.text<std::uint16_t>();
    const std::uint32_t category = in.get<std::uint32_t>();
    if (category >= categories.size()) throw CacheFormatError("a record names a category that is not stored");
    mix.category = categories[category];
    mix.lab.L = in.component();
    mix.lab.a = in.component();
    mix.lab.b = in.component();
    const std::size_t parts = in.get<std::uint8_t>();
    mix.mix.reserve(parts);
    for (std::size_t k = 0; k < parts; ++k) {
        // The code is read on its own line so that it comes off the stream before the percent;
        // inside one call the order of argument evaluation is unspecified.
        std::string_view code = in.text<std::uint8_t>();
        mix.mix.emplace_back(std::string(code), in.get<std::int32_t>());
    }
    return mix;
}

void writePredictions(ByteWriter& out, const MixturePredictions& predictions) {
    out.put(static_cast<std::uint32_t>(predictions.paintOkLab.size()));
    for (const auto& lab : predictions.paintOkLab) {
        for (const float value : lab) out.put(value);
    }
    out.put(static_cast<std::uint32_t>(predictions.entries.size()));
    for (const auto& entry : predictions.entries) {
        for (const auto paint : entry.paint) out.put(paint);
        for (const float fraction : entry.fraction) out.put(fraction);
        for (const auto channel : entry.rgb) out.put(channel);
    }
}

MixturePredictions readPredictions(ByteReader& in) {
    MixturePredictions predictions;
    const std::size_t paints = in.get<std::uint32_t>();
    // Bounds the count before resizing, so a damaged count cannot allocate far more than the file
    // could hold: with 120 bytes left, at most 10 paints of 12 bytes each pass.
    if (paints > in.left() / (3 * sizeof(float))) throw CacheFormatError("too many paints for the file's length");
    predictions.paintOkLab.resize(paints);
    for (auto& lab : predictions.paintOkLab) {
        for (float& value : lab) value = in.get<float>();
    }
    const std::size_t entries = in.get<std::uint32_t>();
    if (entries > in.left() / kEntryBytes) throw CacheFormatError("too many predictions for the file's length");
    predictions.entries.resize(entries);
    for (auto& entry : predictions.entries) {
        for (auto& paint : entry.paint) paint = in.get<std::uint16_t>();
        for (float& fraction : entry.fraction) fraction = in.get<float>();
        for (auto& channel : entry.rgb) channel = in.get<std::uint8_t>();
    }
    return predictions;
}

std::chrono::system_clock::time_point timeFromMilliseconds(std::int64_t milliseconds) {
    using namespace std::chrono;
    // The clock counts finer than milliseconds; a time it cannot hold is as
    // corrupt as a missing one.
    const auto limit = duration_cast<std::chrono::milliseconds>(system_clock::duration::max()).count();
    // The range is checked before constructing the time point, because converting a larger count
    // to the clock's finer unit would overflow.
    if (milliseconds > limit || milliseconds < -limit) throw CacheFormatError("the time is out of range");
    return system_clock::time_point(std::chrono::milliseconds(milliseconds));
}

std::uint64_t loadWord(const std::byte* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

}  // namespace

std::uint64_t generationCacheChecksum(std::span<const std::byte> payload) {
    // Four independent lanes keep the multiplier busy: about a byte per
    // cycle would make a 10 MB file cost milliseconds to check.
    constexpr std::uint64_t kMultiplier = 0x9FB21C651E98DF25ull;
    std::uint64_t lane[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                             0x082EFA98EC4E6C89ull};
    // The payload is taken in 32-byte blocks, one 8-byte word per lane. A 70-byte payload gives 2
    // blocks (64 bytes) and leaves 6 bytes for the byte-wise tail below.
    const std::size_t blocks = payload.size() / 32;
    const std::byte* data = payload.data();
    for (std::size_t b = 0; b < blocks; ++b, data += 32) {
        for (int k = 0; k < 4; ++k) {
            // A multiplication by an odd number is one-to-one, so a change in
            // any word changes its lane; the mixing across bits comes at the end.
            lane[k] = (lane[k] ^ loadWord(data + 8 * k)) * kMultiplier;
        }
    }
    // Seeding the final hash with the length makes two payloads that differ only by trailing zero
    // bytes hash differently.
    std::uint64_t hash = payload.size();
    for (const std::uint64_t value : lane) {
        hash = (hash ^ value ^ (value >> 32)) * kMultiplier;
    }
    for (std::size_t i = blocks * 32; i < payload.size(); ++i) {
        hash = (hash ^ static_cast<std::uint64_t>(payload[i])) * kMultiplier;
    }
    // The final shift folds high bits into the low ones, which the multiplication alone leaves
    // weakly mixed.
    return hash ^ (hash >> 29);
}

std::string encodeGenerationCache(const GeneratedPaletteData& data, const MixturePredictions& predictions,
                                  std::string_view fingerprint) {
    using namespace std::chrono;
    const std::size_t count = data.mixes.size();
    // Mixture count, record offsets and prediction count are all stored as u32, so larger counts
    // are refused before anything is written.
    if (count > std::numeric_limits<std::uint32_t>::max() ||
        predictions.entries.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw FormatError("Generation cache: too many mixtures to store");
    }
    CategoryTable categories;
    std::vector<std::uint32_t> categoryOf(count);
    // Numbers are taken before writing so the table itself can precede the records; its pointers
    // refer to data.mixes, which stays alive for the whole call.
    for (std::size_t k = 0; k < count; ++k) categoryOf[k] = categories.numberOf(data.mixes[k].category);

    // About 90 bytes a mixture: reserved once, never grown.
    ByteWriter out(kHeaderSize + 256 + count * 96 + predictions.entries.size() * kEntryBytes);
    // The header's lengths and checksum are known only at the end, so 32 zero bytes hold its place
    // and are filled in last.
    out.reserveZeros(kHeaderSize);
    out.putText<std::uint32_t>(fingerprint, "the engine fingerprint");
    out.putText<std::uint32_t>(data.signature, "the signature");
    out.put(static_cast<std::int64_t>(floor<milliseconds>(data.generatedAt.time_since_epoch()).count()));
    out.put(static_cast<std::uint32_t>(categories.names().size()));
    for (const std::string* name : categories.names()) out.putText<std::uint16_t>(*name, "a category");
    out.put(static_cast<std::uint32_t>(count));
    const std::size_t offsetsAt = out.size();
    // Leaves room for one u32 offset per mixture and the u64 records length; both are filled in as
    // the records are written.
    out.reserveZeros(count * sizeof(std::uint32_t) + sizeof(std::uint64_t));
    const std::size_t recordsAt = out.size();
    for (std::size_t k = 0; k < count; ++k) {
        // Offsets count from the first record, not from the file start, which matches the reader's
        // records_ view. The first record's offset is 0.
        const std::size_t offset = out.size() - recordsAt;
        if (offset > std::numeric_limits<std::uint32_t>::max()) {
            throw FormatError("Generation cache: the mixtures are too large to store");
        }
        out.putAt(offsetsAt + k * sizeof(std::uint32_t), static_cast<std::uint32_t>(offset));
        writeRecord(out, data.mixes[k], categoryOf[k]);
    }
    out.putAt(offsetsAt + count * sizeof(std::uint32_t), static_cast<std::uint64_t>(out.size() - recordsAt));
    const std::size_t mainEnd = out.size();

    // Placeholders for the predictions' length and checksum, which come directly after the main
    // part.
    out.reserveZeros(2 * sizeof(std::uint64_t));
    const std::size_t predictionsAt = out.size();
    writePredictions(out, predictions);

    std::string& bytes = out.bytes();
    // The span is taken only after the last append: from here on, only putAt and memcpy touch the
    // buffer, so it is never reallocated and the span stays valid.
    const auto all = std::as_bytes(std::span(bytes));
    const auto predictionBytes = all.subspan(predictionsAt);
    out.putAt(mainEnd, static_cast<std::uint64_t>(predictionBytes.size()));
    out.putAt(mainEnd + sizeof(std::uint64_t), generationCacheChecksum(predictionBytes));
    // The main checksum covers everything from the end of the header to the end of the records,
    // but not the predictions' slots.
    const auto main = all.subspan(kHeaderSize, mainEnd - kHeaderSize);
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    out.putAt(8, kGenerationCacheFormatVersion);
    out.putAt(12, kByteOrderMark);
    out.putAt(16, static_cast<std::uint64_t>(main.size()));
    out.putAt(24, generationCacheChecksum(main));
    // The bytes are moved out of the writer, which is not used again.
    return std::move(bytes);
}

GenerationCacheReader::GenerationCacheReader(std::span<const std::byte> bytes, std::string_view fingerprint) {
    ByteReader file(bytes);
    const std::byte* magic = file.take(sizeof kMagic);
    if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) throw CacheFormatError("not a generation cache file");
    if (file.get<std::uint32_t>() != kGenerationCacheFormatVersion) {
        throw CacheFormatError("a cache file of another format version");
    }
    if (file.get<std::uint32_t>() != kByteOrderMark) throw CacheFormatError("a cache file of another byte order");
    const std::uint64_t mainLength = file.get<std::uint64_t>();
    const std::uint64_t mainChecksum = file.get<std::uint64_t>();
    // This check comes before subspan, so the main part is known to lie inside the file.
    if (mainLength > file.left()) throw CacheFormatError("the file ends too early");
    const auto main = bytes.subspan(kHeaderSize, static_cast<std::size_t>(mainLength));
    file.take(main.size());
    // The predictions' length is checked on every read, so a file cut short
    // anywhere is found torn; their checksum only when they are read.
    const std::uint64_t predictionsLength = file.get<std::uint64_t>();
    predictionsChecksum_ = file.get<std::uint64_t>();
    // Requiring an exact match refuses a file that was cut short, or has extra bytes after the
    // predictions.
    if (predictionsLength != file.left()) throw CacheFormatError("the file is not as long as it says");
    // The checksum is verified before any field of the main part is parsed, so the parsing below
    // only meets damage that the checksum did not catch.
    if (generationCacheChecksum(main) != mainChecksum) throw CacheFormatError("the file is damaged");
    predictionBytes_ = bytes.subspan(bytes.size() - static_cast<std::size_t>(predictionsLength));

    ByteReader in(main);
    // The fingerprint is compared only after the checksum, so a damaged file is reported as
    // damaged rather than as made with another engine.
    if (in.text<std::uint32_t>() != fingerprint) throw CacheFormatError("made with other weights or paints");
    signature_ = in.text<std::uint32_t>();
    generatedAt_ = timeFromMilliseconds(in.get<std::int64_t>());

    const std::size_t categoryCount = in.get<std::uint32_t>();
    // Each category needs at least its u16 length, so more categories than left/2 cannot be real.
    if (categoryCount > in.left() / sizeof(std::uint16_t)) throw CacheFormatError("too many categories");
    categories_.resize(categoryCount);
    for (auto& category : categories_) category = in.text<std::uint16_t>();
    mixtureCount_ = in.get<std::uint32_t>();
    // Each mixture has a u32 offset, so this bounds the count before take() reserves the offset
    // table.
    if (mixtureCount_ > in.left() / sizeof(std::uint32_t)) {
        throw CacheFormatError("too many mixtures for the file's length");
    }
    // The offset table may not be aligned, so it is kept as a raw byte pointer, and each offset is
    // copied out with memcpy.
    offsets_ = in.take(mixtureCount_ * sizeof(std::uint32_t));
    const std::uint64_t recordsLength = in.get<std::uint64_t>();
    // After this check, records_ is exactly the records, and every offset is checked against it by
    // seek().
    if (recordsLength != in.left()) throw CacheFormatError("the mixtures are not as long as they say");
    records_ = main.subspan(in.position());
}

std::vector<MixedColor> GenerationCacheReader::mixes() const {
    std::vector<std::size_t> all(mixtureCount_);
    for (std::size_t k = 0; k < all.size(); ++k) all[k] = k;
    return mixes(all);
}

std::vector<MixedColor> GenerationCacheReader::mixes(std::span<const std::size_t> which) const {
    // All numbers are checked before any decoding starts, so one bad number throws before work is
    // split across threads.
    for (const std::size_t k : which) {
        if (k >= mixtureCount_) throw CacheFormatError("no such mixture in the file");
    }
    std::vector<MixedColor> mixes(which.size());
    // The work is split into ranges of at least kMinimumRecordsPerThread. Each range has its own
    // ByteReader, so no read position is shared, and each result goes to its own slot mixes[q].
    parallelFor(which.size(), kMinimumRecordsPerThread, [&](std::size_t begin, std::size_t end) {
        ByteReader record(records_);
        for (std::size_t q = begin; q < end; ++q) {
            std::uint32_t offset;
            std::memcpy(&offset, offsets_ + which[q] * sizeof offset, sizeof offset);
            record.seek(offset);
            mixes[q] = readRecord(record, categories_);
        }
    });
    return mixes;
}

MixturePredictions GenerationCacheReader::predictions() const {
    // This checksum is deferred to here, so a caller that never asks for the predictions never
    // pays for hashing them.
    if (generationCacheChecksum(predictionBytes_) != predictionsChecksum_) {
        throw CacheFormatError("the predictions are damaged");
    }
    ByteReader in(predictionBytes_);
    MixturePredictions predictions = readPredictions(in);
    // The predictions must use up exactly the length the file gave them.
    if (in.left() != 0) throw CacheFormatError("unexpected bytes after the predictions");
    return predictions;
}

StoredGeneration readGenerationCache(std::span<const std::byte> bytes, std::string_view fingerprint,
                                     CacheParts parts) {
    const GenerationCacheReader file(bytes, fingerprint);
    StoredGeneration stored;
    stored.data.signature = file.signature();
    stored.data.generatedAt = file.generatedAt();
    // With Header, neither part is decoded. Predictions decodes the predictions but not the
    // mixtures, and Mixes decodes the mixtures but not the predictions.
    if (parts == CacheParts::Predictions) stored.predictions = file.predictions();
    if (parts == CacheParts::Mixes) stored.data.mixes = file.mixes();
    return stored;
}

}  // namespace hueloom::palette_mixer
