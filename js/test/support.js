// Shared by the tests: the repository's sample files and their element sets.
import { readFileSync } from 'node:fs';

export const repository = new URL('../../', import.meta.url);
export const sample = (path) => readFileSync(new URL(path, repository), 'utf8');

// The two-line files of the identity test, in the order the stage script
// hands them to test/native/state_dump.c.
export const identityFiles = ['examples/catalogue.tle', 'examples/geostationary.tle', 'examples/low_orbit.tle',
                              'tests/data/regression_capture/orbits.tle'];

// [line1, line2] of every set: a line 2 right after a line 1 (names and
// other lines between sets are skipped), as state_dump.c pairs them.
export function setsOfFiles(files) {
    const sets = [];
    for (const file of files) {
        let previous = '';
        for (const line of sample(file).split(/\r?\n/)) {
            if (line[0] === '2' && previous[0] === '1' && line.length >= 69 && previous.length >= 69) {
                sets.push([previous, line]);
            }
            previous = line;
        }
    }
    return sets;
}
