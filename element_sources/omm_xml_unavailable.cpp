// The XML reader of builds without an XML parser (a Windows cross build
// without its cross-built libraries, SGP4ECEF_CROSS_BUILT_LIBRARIES OFF):
// one finding, nothing read.

#include "element_sources/element_source.h"

namespace sgp4ecef::element_sources {

void read_omm_xml(std::string_view, SourceReading& reading) {
    reading.findings.push_back(
        {0, "OMM in XML is not read by this build (it has no XML parser); "
            "convert the catalogue to CSV, JSON or KVN"});
}

void read_omm_xml_tree(std::string_view text, SourceReading& reading) { read_omm_xml(text, reading); }

}  // namespace sgp4ecef::element_sources
