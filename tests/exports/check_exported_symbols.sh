#!/bin/sh
# Passes when the shared library's dynamic symbol table defines exactly the
# functions of the public header and nothing else (the linker's version node
# aside).
#
#   check_exported_symbols.sh PATH/libsgp4ecef.so
set -eu
library=$1

defined=$(nm -D --defined-only "$library" | awk '$2 != "A" { print $3 }' | sed 's/@.*//' | sort)
expected=$(printf '%s\n' GenerateXYZByPeriod GenerateXYZByTimes sgp4ecef_check_elements \
    sgp4ecef_states_at sgp4ecef_status_text sgp4ecef_version sgp4ecef_elements_from_lines \
    sgp4ecef_elements_states_at sgp4ecef_earth_orientation_read sgp4ecef_earth_orientation_free \
    sgp4ecef_elements_states_in_frame sgp4ecef_passes sgp4ecef_elements_sunlight_at \
    sgp4ecef_instant_from_text sgp4ecef_elements_from_omm sgp4ecef_read_elements \
    sgp4ecef_detect_format sgp4ecef_geodetic sgp4ecef_look_angles sgp4ecef_conjunctions | sort)

if [ "$defined" != "$expected" ]; then
    echo "exported symbols differ from the functions of the header:" >&2
    echo "$defined" >&2
    exit 1
fi
echo "exports: $(echo $defined)"
