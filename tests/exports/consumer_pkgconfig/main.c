/* Uses the installed library from C: a low orbit at three listed instants.
 * Exit status 0 when every state is written and lies in low Earth orbit. */
#include <sgp4ecef.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>

int main(void) {
    /* Made up: about 420 km, 51.6 degrees, epoch 2024-03-15 12:00 UTC. */
    char line1[] = "1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992";
    char line2[] = "2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459";
    const int64_t times[3] = {1710504000 + 600, 1710504000, 1710504000 + 1200};
    sgp4ecef_state_slot slots[3] = {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};

    GenerateXYZByTimes(line1, line2, times, 3, &slots[0].x);

    int failures = 0;
    for (int i = 0; i < 3; ++i) {
        const sgp4ecef_state_slot* s = &slots[i];
        const double radius_km = sqrt(s->x * s->x + s->y * s->y + s->z * s->z) / 1000.0;
        printf("%lld: radius %.3f km\n", (long long)times[i], radius_km);
        if (!(radius_km > 6700.0 && radius_km < 6900.0)) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
