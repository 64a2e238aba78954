// The package's faces: catalogue readers, instants in every form, frames,
// statuses and refusals, against the sample files, physics and the batch
// program's words (SGP4ECEF_BATCH; the cases that need it fail without it).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
    ElementSet, Status, checkElements, instantFromText, readElements, statusText, version,
} from 'sgp4ecef/full';
import { repository, sample, setsOfFiles } from './support.js';

const [lowLine1, lowLine2] = setsOfFiles(['examples/low_orbit.tle'])[0];
const low = ElementSet.fromLines(lowLine1, lowLine2).set;
const kNoon = 1710504000;  // 2024-03-15T12:00:00Z, the set's epoch

const bits = (array) => Buffer.from(array.buffer, array.byteOffset, array.byteLength).toString('hex');

// The batch program's messages on standard error for a file of text.
function batchMessages(name, text) {
    assert.ok(process.env.SGP4ECEF_BATCH, 'SGP4ECEF_BATCH names sgp4ecef-batch');
    const folder = mkdtempSync(join(tmpdir(), 'sgp4ecef-js-'));
    try {
        const file = join(folder, name);
        writeFileSync(file, text);
        return spawnSync(process.env.SGP4ECEF_BATCH, ['--at', '2024-03-15T12:00:00Z', file],
                         { encoding: 'utf8' }).stderr.replaceAll(file, name);
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

test('every format of the sample catalogue reads into the same sets, with the same states', () => {
    const reference = readElements(sample('examples/catalogue.tle'));
    assert.equal(reference.sets.length, 2);
    const states = (sets) => sets.map((set) => bits(set.states([kNoon * 1000, kNoon * 1000 + 86400000]).states));
    for (const format of ['json', 'csv', 'kvn']) {
        const read = readElements(sample(`examples/catalogue.${format}`));
        assert.equal(read.format, format);
        assert.deepEqual(read.findings, []);
        assert.deepEqual(read.sets.map((s) => [s.name, s.catalogNumber]), reference.sets.map((s) => [s.name, s.catalogNumber]));
        assert.deepEqual(states(read.sets), states(reference.sets), format);
    }
    // The parsed JSON objects, one by one, give the same sets too.
    const objects = JSON.parse(sample('examples/catalogue.json'));
    assert.deepEqual(states(objects.map((o) => ElementSet.fromOmm(o))), states(reference.sets));
});

test('findings are the batch program\'s words', () => {
    const cases = [
        // A record without its epoch, among good ones.
        ['bad.json', '[{"OBJECT_NAME":"X","NORAD_CAT_ID":5,"MEAN_MOTION":15}, {"OBJECT_NAME":"Y"}]'],
        // Text that is no catalogue at all.
        ['bad.tle', 'hello\nworld\n'],
    ];
    for (const [name, text] of cases) {
        const { findings } = readElements(text);
        assert.ok(findings.length > 0, name);
        const lines = batchMessages(name, text).trim().split('\n');
        assert.deepEqual(findings.map((finding) => `${name}: ${finding.message}`), lines);
    }
    // The element check: the batch's --strict warning names the same column and words.
    const badChecksum = lowLine1.slice(0, 68) + '3';
    const [finding] = checkElements(badChecksum, lowLine2);
    assert.deepEqual([finding.code, finding.line, finding.column], [4, 1, 69]);
    assert.equal(finding.message, 'checksum is 3, the digits sum to 2 (mod 10)');
    assert.deepEqual(ElementSet.fromLines(badChecksum, lowLine2).findings, [finding]);
    assert.deepEqual(checkElements(lowLine1, lowLine2), []);
    const xml = readElements(sample('examples/catalogue.xml'));
    assert.equal(xml.sets.length, 0);
    assert.match(xml.findings[0].message, /XML is not read by this build/);
});

test('catalogues with more sets or findings than the first guess of room are read whole', () => {
    // CSV rows of 61 bytes: more sets than the first call has room for.
    const header = 'EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,ARG_OF_PERICENTER,MEAN_ANOMALY,NORAD_CAT_ID,BSTAR';
    const rows = Array.from({ length: 1000 }, (_, i) => `2024-03-15T12:00:00,15.5,0.0005,51.64,120,90,270,${i + 1},0`);
    const { sets, findings } = readElements([header, ...rows].join('\n'));
    assert.equal(sets.length, 1000);
    assert.deepEqual(findings, []);
    assert.deepEqual([sets[0].catalogNumber, sets[999].catalogNumber], [1, 1000]);
    // 300 records without an epoch: 300 findings, in order.
    const bad = readElements(JSON.stringify(Array.from({ length: 300 }, (_, i) => ({ OBJECT_NAME: `N${i}` }))));
    assert.equal(bad.findings.length, 300);
    assert.equal(bad.findings[299].message, 'record 300 (OBJECT_NAME "N299"): EPOCH is missing');
});

test('an instant as a Date, epoch milliseconds, ISO text, Unix seconds or whole seconds gives the same state', () => {
    const forms = [
        new Date(kNoon * 1000 + 250), kNoon * 1000 + 250, '2024-03-15T12:00:00.25Z', '@1710504000.25',
        new Float64Array([kNoon + 0.25]),
    ];
    const expected = bits(low.states(forms[0]).states);
    for (const form of forms) assert.equal(bits(low.states(form).states), expected, String(form));
    assert.equal(bits(low.states(new BigInt64Array([BigInt(kNoon)])).states), bits(low.states(kNoon * 1000).states));
    assert.notEqual(bits(low.states(kNoon * 1000).states), expected);
    // Before 1970 and past 2^32 s: the seconds' two halves, the same as in milliseconds.
    const far = new Float64Array([-1.25, -4294967296.75, 4294967296.5, 32503680000.5]);
    const result = low.states(far);
    assert.equal(bits(result.states), bits(low.states([...far].map((t) => t * 1000)).states));
    assert.equal(result.status[0], Status.SUCCESS);
    assert.equal(result.status[1], Status.INSTANT_OUTSIDE_CALENDAR);
    // A list of mixed forms: one slot each, in order.
    const { states, status } = low.states([new Date(kNoon * 1000), '2024-03-15T12:00:00.25Z']);
    assert.equal(states.length, 12);
    assert.deepEqual([...status], [0, 0]);
    assert.equal(bits(states.subarray(6)), expected);
});

// The five-point derivative of position over +-40 s (its truncation error is
// below 1e-4 m/s at low orbit; the instants' times since the epoch carry some
// microseconds of rounding, a few cm/s over these steps at the most).
test('velocity is the derivative of position to 5 cm/s, in pef and in teme', () => {
    for (const frame of ['pef', 'teme']) {
        const h = 20;
        const t = kNoon + 3600;
        const { states } = low.states(new Float64Array([t - 2 * h, t - h, t, t + h, t + 2 * h]), { frame });
        for (let k = 0; k < 3; ++k) {
            const p = (i) => states[6 * i + k];
            const derivative = (p(0) - 8 * p(1) + 8 * p(3) - p(4)) / (12 * h);
            const velocity = states[12 + 3 + k];
            assert.ok(Math.abs(derivative - velocity) < 5e-2, `${frame} axis ${k}: ${derivative} vs ${velocity}`);
        }
    }
    // teme and pef differ by a turn about the pole: the same z and distance from it.
    const pef = low.states(kNoon * 1000).states;
    const teme = low.states(kNoon * 1000, { frame: 'teme' }).states;
    assert.equal(pef[2], teme[2]);
    assert.ok(Math.abs(Math.hypot(pef[0], pef[1]) - Math.hypot(teme[0], teme[1])) < 1e-6);
    assert.ok(Math.abs(pef[0] - teme[0]) > 1000, 'the frames are turned apart');
});

test('statuses per instant: failures are NaN slots beside successes', () => {
    const orbits = setsOfFiles(['tests/data/regression_capture/orbits.tle']);
    const sets = orbits.map(([a, b]) => ElementSet.fromLines(a, b).set);
    const byNumber = Object.fromEntries(sets.map((s) => [s.catalogNumber, s]));
    // No mean motion: every instant fails with 2.
    const none = byNumber[99012].states([kNoon * 1000, kNoon * 1000 + 60000]);
    assert.deepEqual([...none.status], [Status.MEAN_MOTION_NOT_POSITIVE, Status.MEAN_MOTION_NOT_POSITIVE]);
    assert.ok(none.states.every(Number.isNaN));
    assert.equal(none.successes, 0);
    // The decaying set: fine at its epoch, its mean eccentricity out of
    // range a month later.
    const decaying = byNumber[99003].states(['2024-03-15T12:00:00Z', '2024-04-15T12:00:00Z']);
    assert.deepEqual([...decaying.status], [Status.SUCCESS, Status.MEAN_ECCENTRICITY_OUT_OF_RANGE]);
    assert.ok(decaying.states.subarray(0, 6).every(Number.isFinite));
    assert.ok(decaying.states.subarray(6).every(Number.isNaN));
    assert.equal(statusText(Status.DECAYED), 'decayed');
    // An instant outside the calendar.
    assert.deepEqual([...low.states(new Float64Array([-1e6])).status], [Status.INSTANT_OUTSIDE_CALENDAR]);
});

test('refusals throw with the reason', () => {
    assert.throws(() => instantFromText('2024-13-01'), { name: 'RangeError', message: /month 13 is not 1 to 12/ });
    assert.throws(() => ElementSet.fromLines('1 99001U', lowLine2), RangeError);
    assert.throws(() => ElementSet.fromOmm({ OBJECT_NAME: 'X', MEAN_MOTION: 15 }), /EPOCH is missing/);
    assert.throws(() => low.states(0, { frame: 'ecef' }), /unknown frame/);
    assert.throws(() => low.states(0, { frame: 'itrf' }), /needs earthOrientation/);
    assert.throws(() => low.states(new Float64Array([NaN])), RangeError);
    assert.throws(() => low.states({}), TypeError);
    assert.throws(() => new ElementSet(new Uint8Array(3)), TypeError);
    assert.deepEqual(instantFromText('2024-03-15T12:00:00.123456789Z'), { seconds: kNoon, nanoseconds: 123456789 });
    assert.match(version(), /^\d+\.\d+\.\d+$/);
});

test('the memory of the module is given back: a million states in slices leave the heap as it was', () => {
    const instants = new Float64Array(20000).map((_, i) => kNoon + i);
    low.states(instants);
    const before = process.memoryUsage().arrayBuffers;
    for (let i = 0; i < 50; ++i) low.states(instants);
    assert.ok(process.memoryUsage().arrayBuffers - before < 64 * 1024 * 1024);
});

// The module has no C++ exceptions (emscripten's default): a throw inside
// would abort it for good. Damaged catalogues of every format, and the fuzz
// corpora, are findings, and the module goes on working.
test('damaged catalogues and the fuzz corpora give findings, never a dead module', () => {
    let state = 36;
    const random = (n) => { state = (state * 1103515245 + 12345) % 2147483648; return state % n; };
    const samples = ['tle', 'json', 'csv', 'kvn'].map((f) => Buffer.from(sample(`examples/catalogue.${f}`)));
    let findings = 0;
    for (let round = 0; round < 2000; ++round) {
        const bytes = Buffer.from(samples[round % samples.length]);
        for (let k = 0; k < 1 + random(4); ++k) bytes[random(bytes.length)] = random(256);
        const cut = random(3) === 0 ? bytes.subarray(0, random(bytes.length)) : bytes;
        findings += readElements(cut).findings.length;
    }
    assert.ok(findings > 500, `${findings} findings`);
    for (const folder of ['omm_csv', 'omm_json', 'omm_kvn', 'element_source', 'batch_reader']) {
        const path = new URL(`fuzz/corpus/${folder}/`, repository);
        for (const name of readdirSync(path)) readElements(readFileSync(new URL(name, path)));
    }
    assert.equal(bits(low.states(kNoon * 1000).states), bits(ElementSet.fromLines(lowLine1, lowLine2).set.states(kNoon * 1000).states));
});
