// Writes tracker/coastlines.json, the tracker page's coastlines, from the
// coarse GSHHS shoreline shapefile that Debian's python-cartopy-data ships
// (level 1: the land's edge): an array of rings, each a flat array of
// longitude, latitude pairs in degrees rounded to 0.01.
//
//   node tracker/make-coastlines.mjs [SHAPEFILE] [OUTPUT]
import { readFileSync, writeFileSync } from 'node:fs';

const input = process.argv[2] ?? '/usr/share/cartopy/data/shapefiles/gshhs/c/GSHHS_c_L1.shp';
const output = process.argv[3] ?? new URL('./coastlines.json', import.meta.url);
const file = readFileSync(input);
const data = new DataView(file.buffer, file.byteOffset, file.byteLength);
const kPolygon = 5;
if (data.getInt32(0, false) !== 9994 || data.getInt32(32, true) !== kPolygon) {
    throw new Error(`${input}: not a polygon shapefile`);
}
const rings = [];
// Records after the 100-byte header: number and length (16-bit words), big
// endian; then the shape, little endian.
for (let at = 100; at + 8 <= file.length;) {
    const length = data.getInt32(at + 4, false) * 2;
    const shape = at + 8;
    at = shape + length;
    if (data.getInt32(shape, true) !== kPolygon) continue;
    const parts = data.getInt32(shape + 36, true);
    const points = data.getInt32(shape + 40, true);
    const starts = [];
    for (let p = 0; p < parts; ++p) starts.push(data.getInt32(shape + 44 + 4 * p, true));
    starts.push(points);
    const xy = shape + 44 + 4 * parts;
    for (let p = 0; p < parts; ++p) {
        const ring = [];
        for (let i = starts[p]; i < starts[p + 1]; ++i) {
            ring.push(Math.round(data.getFloat64(xy + 16 * i, true) * 100) / 100,
                      Math.round(data.getFloat64(xy + 16 * i + 8, true) * 100) / 100);
        }
        if (ring.length >= 8) rings.push(ring);
    }
}
writeFileSync(output, JSON.stringify(rings));
console.log(`${rings.length} coastline rings written`);
