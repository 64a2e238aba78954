// Compiled by test/types.test.js (tsc --noEmit --strict): the declarations
// describe the package as a user calls it, and catch misuse.
import { ElementSet, Status, geodetic, lookAngles, readElements, type Pass, type StatesResult } from 'sgp4ecef';

const { set, findings } = ElementSet.fromLines('1 ...', '2 ...');
const codes: number[] = findings.map((finding) => finding.code);
const result: StatesResult = set.states([new Date(), 1710504000000, '2024-03-15T12:00:00Z'], { frame: 'teme' });
const ok: boolean = result.status[0] === Status.SUCCESS;
const fromSeconds: Float64Array = set.states(new Float64Array([1710504000.5])).states;
const station = { latitudeDeg: 52, longitudeDeg: 5, heightM: 10 };
const latLonH: Float64Array = geodetic(fromSeconds);
const azEl: Float64Array = lookAngles(station, fromSeconds);
const passes: Pass[] = set.passes(station, new Date(), Date.now() + 86400000, { minElevationDeg: 10 }).passes;
const catalogue = readElements('...', { format: 'json' });
const names: string[] = catalogue.sets.map((s) => s.name);
// @ts-expect-error: no such frame
set.states(0, { frame: 'ecef' });
// @ts-expect-error: an element set is made by the readers, not by new
new ElementSet(new Uint8Array(208));
export { codes, ok, latLonH, azEl, passes, names };
