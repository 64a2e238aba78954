#pragma once
// OMM in JSON through nlohmann/json's event interface: the reader of every
// shape of text, well formed or not, with its findings (a text cut short, one
// nested too deep, a record that is a value or holds an object). The fast
// reader of omm_json_reader.cpp hands it any text that is not a plain array
// of flat objects (or one), and the builds without simdjson use it alone.

#include <cstddef>
#include <string_view>
#include <vector>

#include "element_sources/element_source.h"
#include "element_sources/omm_record.h"

namespace sgp4ecef::element_sources {

// Reads a whole JSON text, appending to `reading` (as read_omm_json).
void read_omm_json_events(std::string_view text, SourceReading& reading);

// One record's keyword fields (1-based `record`) turned into a set, or into
// a finding that names the record and the reason it was refused.
void add_omm_json_record(std::size_t record, const std::vector<OmmKeyValue>& fields,
                         SourceReading& reading);

}  // namespace sgp4ecef::element_sources
