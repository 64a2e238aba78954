// The tracker page in Debian's headless Chromium (playwright-core driving
// /usr/bin/chromium), served from 127.0.0.1 by this test: the page loads a
// catalogue the user picks; the positions it shows for a fixed instant are
// sgp4ecef-batch's digits; its pass table is the batch program's; the
// package's states in the browser are the native library's bits (the hash of
// the identity test). SGP4ECEF_BATCH names the batch program and
// SGP4ECEF_NATIVE_DUMP the native dump; SGP4ECEF_SCREENSHOT, if set, where
// the page's picture goes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { identityFiles, repository, setsOfFiles } from './support.js';

const packageRoot = fileURLToPath(new URL('../', import.meta.url));
const kInstant = '2024-03-15T12:00:00Z';
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
                 '.json': 'application/json', '.wasm': 'application/wasm' };

let server;
let browserContext;
let page;
let userDataDir;
const pageErrors = [];

// Static files of js/, nothing outside it.
function serve(request, response) {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname));
    const file = join(packageRoot, path);
    if (!file.startsWith(packageRoot) || path.includes('node_modules')) {
        response.writeHead(403).end();
        return;
    }
    try {
        const body = readFileSync(file);
        response.writeHead(200, { 'content-type': kTypes[extname(file)] ?? 'application/octet-stream' }).end(body);
    } catch {
        response.writeHead(404).end();
    }
}

function batch(args) {
    assert.ok(process.env.SGP4ECEF_BATCH, 'SGP4ECEF_BATCH names sgp4ecef-batch');
    const text = execFileSync(process.env.SGP4ECEF_BATCH, args, { encoding: 'utf8' });
    const [header, ...rows] = text.trim().split('\n').map((line) => line.split(','));
    return rows.map((row) => Object.fromEntries(header.map((key, i) => [key, row[i]])));
}

before(async () => {
    server = createServer(serve);
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    userDataDir = mkdtempSync(join(tmpdir(), 'sgp4ecef-chromium-'));
    browserContext = await chromium.launchPersistentContext(userDataDir, {
        executablePath: '/usr/bin/chromium',
        headless: true,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'],
        viewport: { width: 1780, height: 760 },
    });
    page = await browserContext.newPage();
    page.on('pageerror', (error) => pageErrors.push(error.message));
    page.on('console', (message) => { if (message.type() === 'error') pageErrors.push(message.text()); });
    const { port } = server.address();
    await page.goto(`http://127.0.0.1:${port}/tracker/index.html?t=${kInstant}`);
    await page.waitForSelector('body[data-ready="1"]', { timeout: 30000 });
    await page.setInputFiles('#catalogue', fileURLToPath(new URL('examples/catalogue.tle', repository)));
    await page.waitForFunction(() => document.querySelectorAll('#positions tbody tr').length === 2);
});

after(async () => {
    await browserContext?.close();
    server?.close();
    if (userDataDir) rmSync(userDataDir, { recursive: true, force: true });
});

test('the positions shown for a fixed instant are sgp4ecef-batch\'s digits', async () => {
    const shown = await page.$$eval('#positions tbody tr', (rows) =>
        rows.map((row) => [...row.cells].slice(1).map((cell) => cell.textContent)));
    const expected = batch(['--at', kInstant, '--geodetic', fileURLToPath(new URL('examples/catalogue.tle', repository))]);
    assert.equal(shown.length, expected.length);
    shown.forEach((cells, i) => {
        const row = expected[i];
        assert.deepEqual(cells, [row.name, row.catalog_number, row.x_m, row.y_m, row.z_m, row.lat_deg, row.lon_deg,
                                 row.height_m, 'success']);
    });
    assert.deepEqual(pageErrors, []);
});

test('the pass table of the focused set is sgp4ecef-batch\'s passes', async () => {
    await page.click('#positions tbody tr:nth-child(2) td.name');  // LOW ORBIT SAMPLE
    await page.waitForFunction(() => document.getElementById('passName').textContent === 'LOW ORBIT SAMPLE');
    const shown = await page.$$eval('#passes tbody tr', (rows) =>
        rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
    const expected = batch(['--passes', '--observer', '52,5,10', '--min-elevation', '10', '--from', kInstant,
                            '--to', '2024-03-16T12:00:00Z', fileURLToPath(new URL('examples/low_orbit.tle', repository))]);
    assert.ok(expected.length >= 3, `${expected.length} passes`);
    assert.deepEqual(shown, expected.map((row) => [row.aos_utc, row.aos_azimuth_deg, row.culmination_utc,
                                                   row.culmination_elevation_deg, row.los_utc, row.los_azimuth_deg]));
});

// Both entries: the small module (src/index.js) and the full one.
for (const entry of ['/src/index.js', '/src/full.js']) test(`states of ${entry} in Chromium are the native library's bits (the identity test's hash)`, async () => {
    assert.ok(process.env.SGP4ECEF_NATIVE_DUMP, 'SGP4ECEF_NATIVE_DUMP names the native dump');
    const sets = setsOfFiles(identityFiles);
    const digest = await page.evaluate(async ([lines, entry]) => {
        const { ElementSet } = await import(entry);
        const count = 3000;
        const seconds = new BigInt64Array(count);
        const instants = new Float64Array(count);
        for (let i = 0; i < count; ++i) {
            seconds[i] = BigInt(1710000000 + 397 * i);
            instants[i] = 1710000000 + 397 * i + ((i * 7919) % 256) / 256;
        }
        const parts = [];
        for (const [line1, line2] of lines) {
            const { set } = ElementSet.fromLines(line1, line2);
            for (const result of [set.states(seconds), set.states(instants, { frame: 'teme' }), set.states(instants)]) {
                parts.push(new Uint8Array(result.states.buffer), new Uint8Array(result.status.buffer));
            }
        }
        const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
        let at = 0;
        for (const p of parts) { all.set(p, at); at += p.length; }
        return [...new Uint8Array(await crypto.subtle.digest('SHA-256', all))]
            .map((b) => b.toString(16).padStart(2, '0')).join('');
    }, [sets, entry]);
    // The states part of each set of the native dump (see identity.test.js).
    const native = readFileSync(process.env.SGP4ECEF_NATIVE_DUMP);
    const stateBytes = 3000 * 3 * 52;
    const perSet = stateBytes + 3000 * 56;
    const parts = [];
    for (let at = 0; at < native.length; at += perSet) parts.push(native.subarray(at, at + stateBytes));
    assert.equal(digest, createHash('sha256').update(Buffer.concat(parts)).digest('hex'));
});

test('a screenshot of the page is taken', async () => {
    const path = process.env.SGP4ECEF_SCREENSHOT ?? join(tmpdir(), 'sgp4ecef-tracker.png');
    const picture = await page.screenshot({ path, fullPage: true });
    assert.ok(picture.length > 20000, `${picture.length} bytes`);
    assert.deepEqual(pageErrors, []);
});
