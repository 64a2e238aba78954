// sgp4ecef for JavaScript, the small module (about 90 KB gzipped): element
// lines, states in pef and teme, instants as text, geodetic coordinates and
// look angles, with the native build's bits. Catalogues, OMM, passes and the
// itrf and gcrs frames are in 'sgp4ecef/full' (src/full.js). The module is
// loaded when this file is imported (top-level await).
import createSgp4ecefModule from '../wasm/sgp4ecef-wasm-small.mjs';
import { bind } from './api.js';
import { loadModule } from './load.js';

const api = bind(await loadModule(createSgp4ecefModule,
                                  new URL('../wasm/sgp4ecef-wasm-small.wasm', import.meta.url)));

export const { Status, ElementSet, checkElements, instantFromText, geodetic, lookAngles, statusText, version } = api;
