// The package's states equal the native library's bits: the same element
// sets (examples/*.tle and the regression-capture orbits: low, decaying,
// geostationary, 12-hour resonant, eccentric, failing sets) at 3000
// instants each, as test/native/state_dump.c writes them from
// libsgp4ecef.so. SGP4ECEF_NATIVE_DUMP names that file (the stage script
// makes it); the test fails without it. Both entries are compared: the
// small module ('sgp4ecef') and the full one ('sgp4ecef/full').
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import * as small from 'sgp4ecef';
import * as full from 'sgp4ecef/full';
import { identityFiles, setsOfFiles } from './support.js';

const kCount = 3000;
const kFirst = 1710000000;
const kStep = 397;

// The package's dump in the layout of state_dump.c: per set, the states
// and statuses (whole seconds, teme, pef), then the geodesy of the pef states.
export function dumpOfPackage({ ElementSet, geodetic, lookAngles }) {
    const seconds = new BigInt64Array(kCount);
    const instants = new Float64Array(kCount);
    for (let i = 0; i < kCount; ++i) {
        seconds[i] = BigInt(kFirst + kStep * i);
        instants[i] = kFirst + kStep * i + ((i * 7919) % 256) / 256;
    }
    const parts = [];
    const put = (typed) => parts.push(Buffer.from(typed.buffer, typed.byteOffset, typed.byteLength));
    for (const [line1, line2] of setsOfFiles(identityFiles)) {
        const { set } = ElementSet.fromLines(line1, line2);
        const whole = set.states(seconds);
        put(whole.states);
        put(whole.status);
        const teme = set.states(instants, { frame: 'teme' });
        put(teme.states);
        put(teme.status);
        const pef = set.states(instants);
        put(pef.states);
        put(pef.status);
        put(geodetic(pef.states));
        put(lookAngles({ latitudeDeg: 52, longitudeDeg: 5, heightM: 10 }, pef.states));
    }
    return Buffer.concat(parts);
}

const kStateBytes = kCount * 3 * (48 + 4);
const kGeodesyBytes = kCount * (24 + 32);

// The states' bytes of every set, and the geodesy's doubles.
function split(dump) {
    const perSet = kStateBytes + kGeodesyBytes;
    const states = [];
    const geodesy = [];
    for (let at = 0; at < dump.length; at += perSet) {
        states.push(dump.subarray(at, at + kStateBytes));
        const bytes = dump.subarray(at + kStateBytes, at + perSet);
        geodesy.push(new Float64Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length)));
    }
    return { states: Buffer.concat(states), geodesy };
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

const native = process.env.SGP4ECEF_NATIVE_DUMP ? split(readFileSync(process.env.SGP4ECEF_NATIVE_DUMP)) : null;

const entries = { 'sgp4ecef': small, 'sgp4ecef/full': full };

for (const [name, entry] of Object.entries(entries)) {
    test(`${name}: states at whole seconds, in teme and pef with fractions: the native library's bits (one hash)`, () => {
        assert.ok(native, 'SGP4ECEF_NATIVE_DUMP names the native dump (scripts/test.d/80-webassembly makes it)');
        const ours = split(dumpOfPackage(entry));
        assert.equal(ours.geodesy.length, 20, 'the sets of examples/*.tle and orbits.tle');
        assert.equal(sha256(ours.states), sha256(native.states));
    });

    // GeographicLib takes atan2, hypot, sin and cos from the C library, whose
    // last bits differ between musl (WebAssembly) and glibc: the geodesy agrees
    // to a few units in the last place (angles in degrees, lengths in metres).
    test(`${name}: geodetic coordinates and look angles agree with the native library's to 1e-12 of max(1, |value|)`, () => {
        assert.ok(native, 'SGP4ECEF_NATIVE_DUMP names the native dump');
        const ours = split(dumpOfPackage(entry));
        let worst = 0;
        ours.geodesy.forEach((values, set) => {
            values.forEach((value, i) => {
                const reference = native.geodesy[set][i];
                if (Number.isNaN(reference)) {
                    assert.ok(Number.isNaN(value), `set ${set}, value ${i}: NaN expected`);
                    return;
                }
                worst = Math.max(worst, Math.abs(value - reference) / Math.max(1, Math.abs(reference)));
            });
        });
        assert.ok(worst <= 1e-12, `worst relative difference ${worst}`);
    });
}

// The small module carries what it says and no more: the rest is refused
// with a pointer to the full one.
test('sgp4ecef (small) leaves out catalogues, OMM, passes, itrf and gcrs', () => {
    assert.deepEqual(Object.keys(small).sort(), ['ElementSet', 'Status', 'checkElements', 'geodetic', 'instantFromText',
                                                 'lookAngles', 'statusText', 'version']);
    const { set } = small.ElementSet.fromLines(...setsOfFiles(['examples/low_orbit.tle'])[0]);
    assert.equal(set.passes, undefined);
    assert.equal(small.ElementSet.fromOmm, undefined);
    assert.throws(() => set.states(0, { frame: 'itrf' }), /sgp4ecef\/full/);
    assert.equal(typeof full.ElementSet.fromLines(...setsOfFiles(['examples/low_orbit.tle'])[0]).set.passes, 'function');
});

// The small module's teme is its own function (wasm/small_exports.cpp): at
// the edges (instants outside the calendar, fractions, decayed and failing
// sets) it gives the full module's statuses and bits, as its pef does.
test('sgp4ecef (small) gives sgp4ecef/full\'s statuses and bits at the edges, in pef and teme', () => {
    const seconds = new BigInt64Array([-43201n, -43200n, 0n, 1710000000n, 1900000000n, 32535291599n, 32535291600n,
                                       9000000000n, -9000000000n]);
    const withFractions = new Float64Array([...seconds].map((s, i) => Number(s) + [0, 0.5, 0.999][i % 3]));
    const bytes = (result) => [Buffer.from(result.states.buffer).toString('hex'), [...result.status]];
    const statuses = new Set();
    for (const [line1, line2] of setsOfFiles(identityFiles)) {
        const ours = small.ElementSet.fromLines(line1, line2).set;
        const theirs = full.ElementSet.fromLines(line1, line2).set;
        for (const frame of ['pef', 'teme']) {
            for (const instants of [seconds, withFractions]) {
                const expected = theirs.states(instants, { frame });
                assert.deepEqual(bytes(ours.states(instants, { frame })), bytes(expected), `${line1}, ${frame}`);
                expected.status.forEach((status) => statuses.add(status));
            }
        }
    }
    // The edges are reached: success, outside the calendar, failures of the
    // theory (eccentricity, mean motion, decay).
    assert.ok(statuses.has(full.Status.SUCCESS) && statuses.has(full.Status.INSTANT_OUTSIDE_CALENDAR) &&
              statuses.has(full.Status.DECAYED) && statuses.size >= 4, [...statuses].join());
});
