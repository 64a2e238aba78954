// The tracker page: a catalogue the user picks, ground tracks, positions and
// footprints on a map with coastlines, a station's passes and sky chart, all
// computed in the page by the WebAssembly library (no server but the one
// serving these files, no network).
import { ElementSet, geodetic, instantFromText, lookAngles, readElements, statusText } from '../src/full.js';

const kEarthRadiusM = 6371008.8;  // mean radius: the drawing's sphere
const kColours = ['#d7301f', '#2c7fb8', '#31a354', '#756bb1', '#e6550d', '#636363', '#dd1c77', '#3182bd'];
const $ = (id) => document.getElementById(id);
const params = new URLSearchParams(location.search);

const view = {
    sets: [], selected: new Set(), focus: -1, coastlines: [],
    baseMs: Date.now(), offsetMinutes: 0,
};

// "%.*f" as C prints it: the exact value correctly rounded, ties to even,
// the sign kept (-0.000000). toFixed rounds the exact value too but takes
// the larger neighbour on a tie, which the exact expansion shows (a double
// that is a tie at d decimals ends within d + 60 of them).
export function printfFixed(x, decimals) {
    if (!Number.isFinite(x)) return Number.isNaN(x) ? 'nan' : (x > 0 ? 'inf' : '-inf');
    const magnitude = Math.abs(x);
    let text = magnitude.toFixed(decimals);
    const exact = magnitude.toFixed(decimals + 60);
    if (/^50*$/.test(exact.slice(-60))) {
        const lower = exact.slice(0, -60).replace(/\.$/, '');
        if (Number(lower[lower.length - 1]) % 2 === 0) text = lower;
    }
    return (x < 0 || Object.is(x, -0) ? '-' : '') + text;
}

// UTC as sgp4ecef-batch writes event times: always three decimals.
export function utcText(seconds, fraction) {
    return new Date(seconds * 1000 + Math.round(fraction * 1000)).toISOString();
}

function currentMs() {
    return view.baseMs + view.offsetMinutes * 60000;
}

function station() {
    return { latitudeDeg: Number($('lat').value), longitudeDeg: Number($('lon').value),
             heightM: Number($('height').value) };
}

// ---- map ---------------------------------------------------------------------

function mapPoint(lon, lat) {
    const canvas = $('map');
    return [(lon + 180) / 360 * canvas.width, (90 - lat) / 180 * canvas.height];
}

// A line of longitude/latitude pairs, broken where it crosses the date line.
function drawTrack(context, points) {
    context.beginPath();
    let previous = null;
    for (const [lon, lat] of points) {
        const [x, y] = mapPoint(lon, lat);
        if (previous === null || Math.abs(lon - previous) > 180) context.moveTo(x, y);
        else context.lineTo(x, y);
        previous = lon;
    }
    context.stroke();
}

function drawMap() {
    const canvas = $('map');
    const context = canvas.getContext('2d');
    context.fillStyle = '#cfe3f2';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.strokeStyle = '#b5c9d8';
    context.lineWidth = 0.5;
    for (let lon = -180; lon <= 180; lon += 30) drawTrack(context, [[lon, -90], [lon, 90]]);
    for (let lat = -60; lat <= 60; lat += 30) drawTrack(context, [[-180, lat], [180, lat]]);
    context.fillStyle = '#f1ead8';
    context.strokeStyle = '#8a7f64';
    for (const ring of view.coastlines) {
        context.beginPath();
        for (let i = 0; i < ring.length; i += 2) {
            const [x, y] = mapPoint(ring[i], ring[i + 1]);
            if (i === 0) context.moveTo(x, y); else context.lineTo(x, y);
        }
        context.closePath();
        context.fill();
        context.stroke();
    }
    const s = station();
    const [sx, sy] = mapPoint(s.longitudeDeg, s.latitudeDeg);
    context.fillStyle = '#000';
    context.fillRect(sx - 3, sy - 3, 6, 6);
}

// The circle within which the satellite is at or above the minimum
// elevation, on a spherical Earth: central angle acos(R/r cos e) - e.
function footprint(latDeg, lonDeg, radiusM, minElevationDeg) {
    const e = minElevationDeg * Math.PI / 180;
    const angle = Math.acos(Math.min(1, kEarthRadiusM / radiusM * Math.cos(e))) - e;
    const lat = latDeg * Math.PI / 180;
    const lon = lonDeg * Math.PI / 180;
    const points = [];
    for (let b = 0; b <= 360; b += 4) {
        const bearing = b * Math.PI / 180;
        const lat2 = Math.asin(Math.sin(lat) * Math.cos(angle) + Math.cos(lat) * Math.sin(angle) * Math.cos(bearing));
        const lon2 = lon + Math.atan2(Math.sin(bearing) * Math.sin(angle) * Math.cos(lat),
                                      Math.cos(angle) - Math.sin(lat) * Math.sin(lat2));
        points.push([((lon2 * 180 / Math.PI + 540) % 360) - 180, lat2 * 180 / Math.PI]);
    }
    return points;
}

// ---- one render --------------------------------------------------------------

function render() {
    const ms = currentMs();
    $('time').value = new Date(ms).toISOString();
    $('offset').textContent = `${view.offsetMinutes >= 0 ? '+' : ''}${view.offsetMinutes} min`;
    drawMap();
    const context = $('map').getContext('2d');
    const minElevation = Number($('minElevation').value);
    const rows = [];
    view.sets.forEach((set, index) => {
        const colour = kColours[index % kColours.length];
        const { states, status } = set.states(ms);
        const [lat, lon, height] = geodetic(states);
        const checked = view.selected.has(index) ? 'checked' : '';
        const cells = status[0] === 0
            ? [states[0], states[1], states[2]].map((v) => printfFixed(v, 6))
                .concat([printfFixed(lat, 9), printfFixed(lon, 9), printfFixed(height, 6)])
            : ['', '', '', '', '', ''];
        rows.push(`<tr data-index="${index}"><td><input type="checkbox" ${checked}>` +
                  `<span class="swatch" style="background:${colour}"></span></td>` +
                  `<td class="name">${escapeHtml(set.name)}</td><td>${set.catalogNumber}</td>` +
                  cells.map((c) => `<td>${c}</td>`).join('') + `<td>${statusText(status[0])}</td></tr>`);
        if (!view.selected.has(index) || status[0] !== 0) return;
        // Ground track: half a revolution back, one ahead.
        const periodMs = 86400000 / set.meanMotionRevPerDay;
        const times = [];
        for (let t = ms - periodMs / 2; t <= ms + periodMs; t += periodMs / 240) times.push(t);
        const track = set.states(times);
        const ground = geodetic(track.states);
        const points = [];
        for (let i = 0; i < times.length; ++i) {
            if (track.status[i] === 0) points.push([ground[3 * i + 1], ground[3 * i]]);
        }
        context.strokeStyle = colour;
        context.lineWidth = 1.5;
        drawTrack(context, points);
        context.setLineDash([4, 3]);
        drawTrack(context, footprint(lat, lon, Math.hypot(states[0], states[1], states[2]), minElevation));
        context.setLineDash([]);
        const [x, y] = mapPoint(lon, lat);
        context.fillStyle = colour;
        context.beginPath();
        context.arc(x, y, 5, 0, 2 * Math.PI);
        context.fill();
        context.fillStyle = '#1b2430';
        context.fillText(set.name || String(set.catalogNumber), x + 7, y - 7);
    });
    $('positions').tBodies[0].innerHTML = rows.join('');
    renderPasses(ms);
    document.body.dataset.rendered = String(ms);
}

function renderPasses(ms) {
    const body = $('passes').tBodies[0];
    const set = view.sets[view.focus];
    drawSky(null, null);
    if (!set) {
        body.innerHTML = '';
        $('passName').textContent = '-';
        return;
    }
    $('passName').textContent = set.name || String(set.catalogNumber);
    const start = Math.floor(ms / 1000) * 1000;
    const { passes } = set.passes(station(), start, start + 86400000,
                                  { minElevationDeg: Number($('minElevation').value) });
    body.innerHTML = passes.map((p) => '<tr>' + [
        utcText(p.aos.seconds, p.aos.fraction), printfFixed(p.aos.azimuthDeg, 3),
        utcText(p.culmination.seconds, p.culmination.fraction), printfFixed(p.culmination.elevationDeg, 3),
        utcText(p.los.seconds, p.los.fraction), printfFixed(p.los.azimuthDeg, 3),
    ].map((c) => `<td>${c}</td>`).join('') + '</tr>').join('');
    // The sky chart: the next pass's path and the satellite now.
    let path = null;
    if (passes.length > 0) {
        const p = passes[0];
        const from = p.aos.seconds + p.aos.fraction;
        const to = p.los.seconds + p.los.fraction;
        const times = new Float64Array(Math.max(2, Math.ceil((to - from) / 5) + 1));
        times.forEach((_, i) => { times[i] = from + (to - from) * i / (times.length - 1); });
        path = lookAngles(station(), set.states(times).states);
    }
    const now = set.states(ms);
    drawSky(path, now.status[0] === 0 ? lookAngles(station(), now.states) : null);
}

function drawSky(path, now) {
    const canvas = $('sky');
    const context = canvas.getContext('2d');
    const c = canvas.width / 2;
    const radius = c - 16;
    const at = (az, el) => {
        const r = radius * (90 - el) / 90;
        const a = az * Math.PI / 180;
        return [c + r * Math.sin(a), c - r * Math.cos(a)];
    };
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.strokeStyle = '#99a';
    for (const el of [0, 30, 60]) {
        context.beginPath();
        context.arc(c, c, radius * (90 - el) / 90, 0, 2 * Math.PI);
        context.stroke();
    }
    context.fillStyle = '#556';
    [['N', 0], ['E', 90], ['S', 180], ['W', 270]].forEach(([label, az]) => {
        const [x, y] = at(az, -8);
        context.fillText(label, x - 3, y + 4);
    });
    if (path) {
        context.strokeStyle = '#d7301f';
        context.lineWidth = 2;
        context.beginPath();
        for (let i = 0; i < path.length; i += 4) {
            const [x, y] = at(path[i], Math.max(0, path[i + 1]));
            if (i === 0) context.moveTo(x, y); else context.lineTo(x, y);
        }
        context.stroke();
        context.lineWidth = 1;
    }
    if (now && now[1] >= 0) {
        const [x, y] = at(now[0], now[1]);
        context.fillStyle = '#2c7fb8';
        context.beginPath();
        context.arc(x, y, 5, 0, 2 * Math.PI);
        context.fill();
    }
}

function escapeHtml(text) {
    return text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' }[c]));
}

// ---- input -------------------------------------------------------------------

function loadCatalogue(bytes) {
    const { sets, findings } = readElements(bytes);
    view.sets = sets;
    view.selected = new Set(sets.slice(0, 8).map((_, i) => i));
    view.focus = sets.length > 0 ? 0 : -1;
    $('findings').textContent = findings.map((f) => f.message).join('; ');
    render();
}

$('catalogue').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    if (file) loadCatalogue(new Uint8Array(await file.arrayBuffer()));
});
$('positions').addEventListener('click', (event) => {
    const row = event.target.closest('tr[data-index]');
    if (!row) return;
    const index = Number(row.dataset.index);
    if (event.target.type === 'checkbox') {
        if (event.target.checked) view.selected.add(index); else view.selected.delete(index);
    } else {
        view.focus = index;
    }
    render();
});
$('time').addEventListener('change', () => {
    try {
        const { seconds, nanoseconds } = instantFromText($('time').value);
        view.baseMs = seconds * 1000 + Math.floor(nanoseconds / 1e6);
        view.offsetMinutes = 0;
        $('slider').value = 0;
        $('findings').textContent = '';
    } catch (error) {
        $('findings').textContent = error.message;
    }
    render();
});
$('slider').addEventListener('input', () => {
    view.offsetMinutes = Number($('slider').value);
    render();
});
$('now').addEventListener('click', () => {
    view.baseMs = Date.now();
    view.offsetMinutes = 0;
    $('slider').value = 0;
    render();
});
for (const id of ['lat', 'lon', 'height', 'minElevation']) $(id).addEventListener('change', render);

if (params.has('t')) {
    const { seconds, nanoseconds } = instantFromText(params.get('t'));
    view.baseMs = seconds * 1000 + Math.floor(nanoseconds / 1e6);
}
view.coastlines = await (await fetch('coastlines.json')).json();
render();
document.body.dataset.ready = '1';
// Keeps "now" moving when the user has not chosen an instant.
if (!params.has('t')) setInterval(() => { if (view.offsetMinutes === 0) { view.baseMs = Date.now(); render(); } }, 10000);
