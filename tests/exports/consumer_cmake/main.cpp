// Uses the installed library from C++: a geostationary satellite over a day.
// Exit status 0 when every state is written and lies near the geostationary
// radius.
#include <sgp4ecef.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

int main() {
    // Made up: one turn a sidereal day, 0.05 degrees inclined, epoch
    // 2024-03-15 00:00 UTC.
    char line1[] = "1 99002U 24002A   24075.00000000 -.00000100  00000-0  00000-0 0  9998";
    char line2[] = "2 99002   0.0500  90.0000 0001000 180.0000 180.0000  1.00270000 12345";
    const std::int64_t start = 1710460800;
    const std::int32_t count = 8;

    std::vector<sgp4ecef_state_slot> slots(count, sgp4ecef_state_slot{0, 0, 0, 0, 0, 0});
    GenerateXYZByPeriod(line1, line2, start, 3 * 3600, count, &slots[0].x);

    int failures = 0;
    for (const sgp4ecef_state_slot& s : slots) {
        const double radius_km = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z) / 1000.0;
        std::printf("radius %.3f km, speed over the ground %.3f m/s\n", radius_km,
                    std::sqrt(s.vx * s.vx + s.vy * s.vy + s.vz * s.vz));
        if (!(radius_km > 42000.0 && radius_km < 42330.0)) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
