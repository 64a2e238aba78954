// OMM in CSV: a header row of keywords (any order), then one message a row.

#include <string>
#include <vector>

#include "element_sources/csv_fields.h"
#include "element_sources/element_source.h"
#include "element_sources/omm_record.h"
#include "element_sources/two_line_catalogue.h"

namespace sgp4ecef::element_sources {

namespace {

// Strips only spaces and tabs from both ends, so "  EPOCH\t" gives "EPOCH"; a field of blanks
// alone gives "".
std::string trimmed(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    return text.substr(first, last - first);
}

}  // namespace

// The first record is the header, and each later record is a row read against its columns by
// position. A row that cannot be read becomes a finding tagged with its line and 1-based record
// number, and the rows after it are still read.
void read_omm_csv(std::string_view text, SourceReading& reading) {
    CsvRecords records(text);
    std::vector<std::string> header;
    // An empty text appends neither a set nor a finding.
    if (!records.next(header)) return;
    for (std::string& key : header) key = trimmed(key);

    bool names_catalogue_number = false;
    // Compares each column with every earlier one. For the header "A,NORAD_CAT_ID,NORAD_CAT_ID",
    // i=2 meets j=1, and the finding names columns 2 and 3. Repeated empty or non-keyword names
    // are let through.
    for (std::size_t i = 0; i < header.size(); ++i) {
        names_catalogue_number = names_catalogue_number || header[i] == "NORAD_CAT_ID";
        for (std::size_t j = 0; j < i; ++j) {
            if (!header[i].empty() && header[i] == header[j] && is_omm_keyword(header[i])) {
                reading.findings.push_back(
                    {records.line(), "the CSV header names " + element_sources::quoted(header[i]) +
                                         " twice (columns " + std::to_string(j + 1) + " and " +
                                         std::to_string(i + 1) + "): no row is read"});
                return;
            }
        }
    }
    if (!names_catalogue_number) {
        // The header is joined back with commas so that csv_header_separator can judge it. A
        // header like "NORAD_CAT_ID;EPOCH" arrives as a single field, stays the same when joined,
        // and yields ';'.
        std::string line;
        for (const std::string& key : header) line += (line.empty() ? "" : ",") + key;
        const char separator = csv_header_separator(line);
        if (separator != ',' && separator != '\0') {
            const std::string shown = separator == '\t' ? std::string("a tab") : "\"" + std::string(1, separator) + "\"";
            reading.findings.push_back(
                {records.line(), "the CSV header separates its columns by " + shown +
                                     ": OMM CSV is read with columns separated by \",\" (save the "
                                     "file as comma-separated); no row is read"});
            return;
        }
        reading.findings.push_back(
            {records.line(), "the first line is no OMM CSV header (it names no NORAD_CAT_ID column)"});
        return;
    }

    std::vector<std::string> row;
    // Keys and keyword indices are set once here. Each row then only replaces the values.
    std::vector<OmmKeyValue> fields(header.size());
    for (std::size_t k = 0; k < header.size(); ++k) {
        fields[k].key = header[k];
        fields[k].keyword = omm_keyword_index(header[k]);  // once for every row
    }
    // About one row a line: room for the sets read.
    std::size_t lines = 0;
    // Counting line ends overestimates the number of rows, because blank lines and quoted line
    // breaks are counted too, so the reserve is only ever too large.
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    reading.sets.reserve(reading.sets.size() + lines);

    std::size_t record = 0;
    while (records.next(row)) {
        // A row of bare separators (what a spreadsheet leaves below its
        // data) is no record.
        bool bare = !records.unterminated_quote();
        for (const std::string& field : row) {
            bare = bare && field.find_first_not_of(" \t") == std::string::npos;
        }
        if (bare) continue;
        ++record;
        const std::size_t line = records.line();
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (k < row.size()) {
                // Swapping moves the row's text into the field and hands the field's old string
                // back to `row`, which next() reuses. Columns the row lacks are cleared. Columns
                // beyond the header stay in `row` and fail the count check.
                fields[k].value.swap(row[k]);
            } else {
                fields[k].value.clear();
            }
        }
        const auto label = [&] { return record_label(record, fields); };
        if (records.unterminated_quote()) {
            reading.findings.push_back(
                {line, label() + ": a quoted field is not closed before the end of the text", record});
            // The text ended inside the quote, so no row can follow.
            break;
        }
        if (row.size() != header.size()) {
            reading.findings.push_back({line, label() + ": " + std::to_string(row.size()) +
                                                  " fields, the header has " +
                                                  std::to_string(header.size()), record});
            continue;
        }
        OmmOutcome outcome = read_omm_fields(fields);
        if (!outcome.problem.empty()) {
            reading.findings.push_back({line, label() + ": " + outcome.problem, record});
            continue;
        }
        SourcedElements& set = reading.sets.emplace_back();
        set.elements = outcome.elements;
        set.name = std::move(outcome.name);
        set.object_id = std::move(outcome.object_id);
        // Holds the line where the row began, which comes before its last line when a quoted field
        // spans line breaks.
        set.line = line;
        set.record = record;
    }
}

}  // namespace sgp4ecef::element_sources
