// The XML reader of builds without an XML parser (the Windows cross build:
// Debian has no mingw-w64 build of pugixml): one finding, nothing read.

#include "element_sources/element_source.h"

namespace sgp4ecef::element_sources {

void read_omm_xml(std::string_view, SourceReading& reading) {
    reading.findings.push_back(
        {0, "OMM in XML is not read by this build (it has no XML parser); "
            "convert the catalogue to CSV, JSON or KVN"});
}

}  // namespace sgp4ecef::element_sources
