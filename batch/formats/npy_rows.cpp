// NumPy's .npy file, format version 1.0: a text header that describes one
// array, then its bytes. The array has one element per row, a structured
// type (the keys of the row, then its numbers, all in the machine's byte
// order as the header says):
//
//   catalog_number      int64     the set's catalogue number
//   epoch_unix_rounded  int64     the element epoch, Unix s rounded to the nearest second
//   time_unix           int64     the instant, whole Unix s (the second it lies in)
//   time_ns             int32     ns after time_unix, 0 .. 999 999 999
//   status              int32     0, or the code of why the instant failed
//   state               float64 (6,)  x, y, z (m), vx, vy, vz (m/s) of the frame
//   [lat_deg, lon_deg, height_m][azimuth_deg, elevation_deg, range_m,
//   range_rate_m_s[, doppler_hz]]  float64 each, with their options
//
// so that np.load(f)["state"] is the (rows, 6) float64 array of states. The
// numbers are the evaluation's doubles as they are; a failed instant's are
// NaN. The header states the number of rows and has the same length for any
// number, so that it can be written again once the number is known.

#include "batch/formats/npy_rows.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

#include "batch/formats/number_columns.h"

namespace sgp4ecef::batch {

namespace {

constexpr char kMagic[] = "\x93NUMPY";  // six bytes, then the version 1.0
constexpr std::size_t kMagicSize = 6;
constexpr std::size_t kPreludeSize = kMagicSize + 2 + 2;  // magic, version, header length
constexpr std::size_t kHeaderAlignment = 64;              // the array's bytes start aligned

// The byte order of the numbers: the machine's own.
constexpr char kByteOrder = std::endian::native == std::endian::little ? '<' : '>';

// Bytes of the keys before the numbers: catalog_number, epoch_unix_rounded,
// time_unix, time_ns, status.
constexpr std::size_t kKeyBytes = 8 + 8 + 8 + 4 + 4;
// catalog_number and epoch_unix_rounded: the set's prefix.
constexpr std::size_t kSetKeyBytes = 16;

// Most numbers of a row: 6 of the state, 3 geodetic, 4 look angles, doppler.
constexpr std::size_t kMostNumbers = 14;
constexpr std::size_t kMostRecordBytes = kKeyBytes + 8 * kMostNumbers;

std::size_t number_count(const RowColumns& columns) {
    std::size_t count = 0;
    for_each_number_column(columns, [&count](const char*) { ++count; });
    return count;
}

// The header's dictionary, as NumPy writes it (a Python literal).
std::string header_dictionary(const RowColumns& columns, std::uint64_t rows) {
    const std::string f8 = std::string("'") + kByteOrder + "f8'";
    std::string descr = "[('catalog_number', '" + std::string(1, kByteOrder) + "i8'), " +
                        "('epoch_unix_rounded', '" + kByteOrder + "i8'), " +
                        "('time_unix', '" + kByteOrder + "i8'), " +
                        "('time_ns', '" + kByteOrder + "i4'), " +
                        "('status', '" + kByteOrder + "i4'), " +
                        "('state', " + f8 + ", (6,))";
    std::size_t column = 0;
    for_each_number_column(columns, [&](const char* key) {
        if (column++ >= 6) {  // x..vz are the state
            descr += ", ('" + std::string(key) + "', " + f8 + ")";
        }
    });
    descr += "]";
    return "{'descr': " + descr + ", 'fortran_order': False, 'shape': (" + std::to_string(rows) +
           ",), }";
}

template <typename T>
char* put(char* at, T value) {
    std::memcpy(at, &value, sizeof value);
    return at + sizeof value;
}

// The keys of an instant after the set's: time_unix, time_ns, status.
char* put_instant_keys(char* at, const UnixTime& time, std::int32_t status) {
    at = put(at, time.seconds);
    at = put(at, static_cast<std::int32_t>(time.nanoseconds));
    return put(at, status);
}

class NpyRows final : public RowFormat {
public:
    std::string header(const RowColumns& columns) const override {
        return counted_header(columns, 0);
    }

    std::string counted_header(const RowColumns& columns, std::uint64_t rows) const override {
        // Padded to the length of the longest count, then to the alignment;
        // a line feed ends it.
        const std::size_t longest =
            header_dictionary(columns, std::numeric_limits<std::uint64_t>::max()).size();
        const std::size_t total =
            (kPreludeSize + longest + 1 + kHeaderAlignment - 1) / kHeaderAlignment * kHeaderAlignment;
        std::string text = header_dictionary(columns, rows);
        text.append(total - kPreludeSize - 1 - text.size(), ' ');
        text.push_back('\n');
        const auto length = static_cast<std::uint16_t>(text.size());
        std::string header(kMagic, kMagicSize);
        header.push_back('\x01');  // version 1.0: a 16-bit header length
        header.push_back('\x00');
        header.push_back(static_cast<char>(length & 0xffu));  // little-endian in every file
        header.push_back(static_cast<char>(length >> 8));
        return header + text;
    }

    std::string end(const RowColumns&) const override { return {}; }

    bool header_counts_rows() const override { return true; }
    bool writes_binary() const override { return true; }
    bool writes_text_columns() const override { return false; }

    // catalog_number and epoch_unix_rounded.
    std::string set_prefix(const RowColumns&, const SetIdentity& set) const override {
        std::int64_t catalog = -1;  // digits always, as the reader gives them
        const char* const last = set.catalog_number.data() + set.catalog_number.size();
        const auto [end, ec] = std::from_chars(set.catalog_number.data(), last, catalog);
        if (ec != std::errc{} || end != last) {
            catalog = -1;
        }
        char keys[kSetKeyBytes];
        put(put(keys, catalog), set.epoch_unix_rounded);
        return std::string(keys, sizeof keys);
    }

    void row(std::string& out, const RowColumns& columns, std::string_view set_prefix,
             const RowRecord& r) const override {
        char record[kMostRecordBytes];
        std::memcpy(record, set_prefix.data(), kSetKeyBytes);
        char* at = put_instant_keys(record + kSetKeyBytes, r.time, 0);
        const EarthFixedState& s = *r.state;
        for (const double v : {s.x, s.y, s.z, s.vx, s.vy, s.vz}) at = put(at, v);
        if (columns.geodetic) {
            const GeodeticPosition& g = r.geodetic;
            for (const double v : {g.lat_deg, g.lon_deg, g.height_m}) at = put(at, v);
        }
        if (columns.observer) {
            const LookAngles& l = r.look;
            for (const double v : {l.azimuth_deg, l.elevation_deg, l.range_m, l.range_rate_m_s}) {
                at = put(at, v);
            }
            if (columns.doppler) {
                at = put(at, r.doppler_hz);
            }
        }
        out.append(record, static_cast<std::size_t>(at - record));
    }

    void failed_row(std::string& out, const RowColumns& columns, std::string_view set_prefix,
                    const RowRecord& r) const override {
        char record[kMostRecordBytes];
        std::memcpy(record, set_prefix.data(), kSetKeyBytes);
        char* at = put_instant_keys(record + kSetKeyBytes, r.time, static_cast<std::int32_t>(r.status));
        const std::size_t numbers = number_count(columns);
        for (std::size_t i = 0; i < numbers; ++i) {
            at = put(at, std::numeric_limits<double>::quiet_NaN());
        }
        out.append(record, static_cast<std::size_t>(at - record));
    }
};

}  // namespace

const RowFormat& npy_rows() {
    static const NpyRows format;
    return format;
}

}  // namespace sgp4ecef::batch
