// Compiled by test/types.test.js (tsc --noEmit --strict): the declarations
// of both entries describe the package as a user calls it, and catch misuse.
import { ElementSet, Status, geodetic, lookAngles, type StatesResult } from 'sgp4ecef';
import * as full from 'sgp4ecef/full';

const { set, findings } = ElementSet.fromLines('1 ...', '2 ...');
const codes: number[] = findings.map((finding) => finding.code);
const result: StatesResult = set.states([new Date(), 1710504000000, '2024-03-15T12:00:00Z'], { frame: 'teme' });
const ok: boolean = result.status[0] === Status.SUCCESS;
const fromSeconds: Float64Array = set.states(new Float64Array([1710504000.5])).states;
const station = { latitudeDeg: 52, longitudeDeg: 5, heightM: 10 };
const latLonH: Float64Array = geodetic(fromSeconds);
const azEl: Float64Array = lookAngles(station, fromSeconds);
// @ts-expect-error: itrf is in sgp4ecef/full
set.states(0, { frame: 'itrf' });
// @ts-expect-error: passes are in sgp4ecef/full
set.passes(station, new Date(), new Date());

const fullSet = full.ElementSet.fromLines('1 ...', '2 ...').set;
const passes: full.Pass[] = fullSet.passes(station, new Date(), Date.now() + 86400000, { minElevationDeg: 10 }).passes;
const catalogue = full.readElements('...', { format: 'json' });
const names: string[] = catalogue.sets.map((s) => s.name);
const omm: full.ElementSet = full.ElementSet.fromOmm({ OBJECT_NAME: 'X', MEAN_MOTION: 15.5 });
const itrf: StatesResult = omm.states(0, { frame: 'itrf', earthOrientation: full.EarthOrientation.read('...') });
// @ts-expect-error: no such frame
fullSet.states(0, { frame: 'ecef' });
// @ts-expect-error: an element set is made by the readers, not by new
new ElementSet(new Uint8Array(208));
export { codes, ok, latLonH, azEl, passes, names, itrf };
