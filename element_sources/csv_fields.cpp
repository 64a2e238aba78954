// Comma-separated records with quoted fields.

#include "element_sources/csv_fields.h"

namespace sgp4ecef::element_sources {

bool CsvRecords::next(std::vector<std::string>& fields) {
    unterminated_ = false;
    // Empty lines between records are no records.
    while (at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r')) {
        if (text_[at_] == '\n') ++line_;
        ++at_;
    }
    if (at_ >= text_.size()) return false;
    record_line_ = line_;
    std::size_t count = 0;
    const auto field = [&]() -> std::string& {
        if (count == fields.size()) fields.emplace_back();
        std::string& f = fields[count++];
        f.clear();
        return f;
    };
    while (true) {
        std::string& f = field();
        if (at_ < text_.size() && text_[at_] == '"') {
            ++at_;
            while (true) {
                const std::size_t quote = text_.find('"', at_);
                if (quote == std::string_view::npos) {
                    f.append(text_.substr(at_));
                    for (std::size_t k = at_; k < text_.size(); ++k) line_ += text_[k] == '\n';
                    at_ = text_.size();
                    unterminated_ = true;
                    break;
                }
                for (std::size_t k = at_; k < quote; ++k) line_ += text_[k] == '\n';
                f.append(text_.substr(at_, quote - at_));
                at_ = quote + 1;
                if (at_ < text_.size() && text_[at_] == '"') {
                    f.push_back('"');
                    ++at_;
                    continue;
                }
                break;
            }
            // Text between the closing quote and the separator is kept.
        }
        // The field runs to the next separator or line end (a plain loop:
        // find_first_of searches the set once per character).
        std::size_t stop = at_;
        while (stop < text_.size() && text_[stop] != ',' && text_[stop] != '\r' &&
               text_[stop] != '\n') {
            ++stop;
        }
        f.append(text_.substr(at_, stop - at_));
        at_ = stop;
        if (at_ < text_.size() && text_[at_] == ',') {
            ++at_;
            continue;
        }
        // End of the record: CR LF, LF, a lone CR, or the end of the text.
        if (at_ < text_.size() && text_[at_] == '\r') ++at_;
        if (at_ < text_.size() && text_[at_] == '\n') {
            ++at_;
            ++line_;
        }
        break;
    }
    fields.resize(count);
    return true;
}

}  // namespace sgp4ecef::element_sources
