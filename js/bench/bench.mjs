// Benchmarks of the JavaScript package (figures for docs/javascript.md):
//   - ns per state in Node: one low orbit at 100 000 instants (Float64Array
//     of Unix seconds with fractions, and whole seconds), best of 7, with
//     the small module ('sgp4ecef') and the full one ('sgp4ecef/full');
//   - the same in headless Chromium (Debian's /usr/bin/chromium), unless
//     --no-browser;
//   - reading 30 000 sets of OMM JSON (made from the synthetic catalogue of
//     scripts/make-synthetic-catalogue), best of 5;
//   - each module and its loader, gzipped.
//
//   node bench/bench.mjs [--no-browser]     (from js/, after the stage script
//                                            or a copy of the module into wasm/)
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { extname, join } from 'node:path';
import { readElements } from 'sgp4ecef/full';

const root = fileURLToPath(new URL('../', import.meta.url));
const line1 = '1 99001U 24001A   24075.50000000  .00010000  00000-0  18000-3 0  9992';
const line2 = '2 99001  51.6400 120.0000 0005000  90.0000 270.0000 15.50000000123459';
const kInstants = 100000;

function best(times, body) {
    let fastest = Infinity;
    for (let i = 0; i < times; ++i) {
        const start = performance.now();
        body();
        fastest = Math.min(fastest, performance.now() - start);
    }
    return fastest;
}

// Runs in Node and, as its source text, in the page.
// entry: 'index' (the small module) or 'full'.
const statesBenchmark = `async (line1, line2, count, entry) => {
    const { ElementSet } = await import(globalThis.process ? (entry === 'full' ? 'sgp4ecef/full' : 'sgp4ecef')
                                                           : '/src/' + entry + '.js');
    const { set } = ElementSet.fromLines(line1, line2);
    const fractional = new Float64Array(count).map((_, i) => 1710504000 + i * 0.37);
    const whole = new BigInt64Array(count).map((_, i) => BigInt(1710504000 + i));
    // Three calls first: the engine compiles the module's hot functions
    // again, optimised, after their first runs.
    const best = (body) => { for (let i = 0; i < 3; ++i) body(); let f = Infinity; for (let i = 0; i < 7; ++i) { const s = performance.now(); body(); f = Math.min(f, performance.now() - s); } return f; };
    return { fractional: best(() => set.states(fractional)) * 1e6 / count,
             whole: best(() => set.states(whole)) * 1e6 / count };
}`;
const runStates = (0, eval)(statesBenchmark);

const kEntries = ['index', 'full'];
for (const entry of kEntries) {
    const node = await runStates(line1, line2, kInstants, entry);
    console.log(`Node ${process.version}, ${entry}: ${node.fractional.toFixed(0)} ns a state (instants with ` +
                `fractions), ${node.whole.toFixed(0)} ns (whole seconds)`);
}

// 30 000 sets of OMM JSON.
const tle = execFileSync('/usr/bin/python3', [join(root, '../scripts/make-synthetic-catalogue'), '--count', '30000', '--seed', '1'],
                           { maxBuffer: 1 << 28 });
const { sets } = readElements(tle);
const epoch = (s) => {
    const ms = Date.UTC(s.epochYear, 0, 1) + (s.epochDayOfYear - 1) * 86400000;
    return new Date(Math.round(ms)).toISOString().replace('Z', '');
};
const json = JSON.stringify(sets.map((s) => ({
    OBJECT_NAME: s.name, OBJECT_ID: s.internationalDesignator, EPOCH: epoch(s), MEAN_MOTION: s.meanMotionRevPerDay,
    ECCENTRICITY: s.eccentricity, INCLINATION: s.inclinationDeg, RA_OF_ASC_NODE: s.raanDeg,
    ARG_OF_PERICENTER: s.argPerigeeDeg, MEAN_ANOMALY: s.meanAnomalyDeg, EPHEMERIS_TYPE: 0, CLASSIFICATION_TYPE: 'U',
    NORAD_CAT_ID: s.catalogNumber, ELEMENT_SET_NO: 999, REV_AT_EPOCH: s.revolutionNumber, BSTAR: s.bstarPerEarthRadius,
    MEAN_MOTION_DOT: s.meanMotionDotRevPerDay2, MEAN_MOTION_DDOT: s.meanMotionDdotRevPerDay3,
})));
let read = 0;
const readMs = best(5, () => { read = readElements(json).sets.length; });
console.log(`readElements: ${read} OMM JSON sets (${(json.length / 1e6).toFixed(1)} MB) in ${readMs.toFixed(0)} ms`);

for (const name of ['sgp4ecef-wasm-small', 'sgp4ecef-wasm']) {
    const wasm = readFileSync(join(root, `wasm/${name}.wasm`));
    const loader = readFileSync(join(root, `wasm/${name}.mjs`));
    console.log(`${name}: module ${wasm.length} B + loader ${loader.length} B; gzipped ` +
                `${gzipSync(wasm, { level: 9 }).length} + ${gzipSync(loader, { level: 9 }).length} B, together ` +
                `${gzipSync(Buffer.concat([wasm, loader]), { level: 9 }).length} B`);
}

if (!process.argv.includes('--no-browser')) {
    const { chromium } = await import('playwright-core');
    const { mkdtempSync, rmSync } = await import('node:fs');
    const { tmpdir } = await import('node:os');
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm' };
    const server = createServer((request, response) => {
        const path = new URL(request.url, 'http://127.0.0.1').pathname;
        if (path === '/') { response.writeHead(200, { 'content-type': 'text/html' }).end('<!doctype html><title>bench</title>'); return; }
        let body;
        try {
            body = readFileSync(join(root, path.replace(/\.\./g, '')));
        } catch {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'content-type': types[extname(path)] ?? 'application/octet-stream' }).end(body);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const userDataDir = mkdtempSync(join(tmpdir(), 'sgp4ecef-bench-'));
    const context = await chromium.launchPersistentContext(userDataDir, {
        executablePath: '/usr/bin/chromium', headless: true,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    try {
        const page = await context.newPage();
        await page.goto(`http://127.0.0.1:${server.address().port}/`);
        for (const entry of kEntries) {
            const browser = await page.evaluate(`(${statesBenchmark})(${JSON.stringify(line1)}, ` +
                                                `${JSON.stringify(line2)}, ${kInstants}, '${entry}')`);
            console.log(`Chromium ${context.browser()?.version() ?? ''}, ${entry}: ${browser.fractional.toFixed(0)} ` +
                        `ns a state (instants with fractions), ${browser.whole.toFixed(0)} ns (whole seconds)`);
        }
    } finally {
        await context.close();
        server.close();
        rmSync(userDataDir, { recursive: true, force: true });
    }
}
