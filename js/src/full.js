// sgp4ecef for JavaScript, the full module ('sgp4ecef/full'): everything the
// C library exports, as the small module's functions and besides them
// catalogues of every format, OMM records, passes, and the itrf and gcrs
// frames with Earth orientation data. Loaded when this file is imported.
import createSgp4ecefModule from '../wasm/sgp4ecef-wasm.mjs';
import { bind } from './api.js';
import { loadModule } from './load.js';

const api = bind(await loadModule(createSgp4ecefModule, new URL('../wasm/sgp4ecef-wasm.wasm', import.meta.url)));

export const {
    Status, ElementSet, checkElements, instantFromText, geodetic, lookAngles, statusText, version, readElements,
    EarthOrientation,
} = api;
