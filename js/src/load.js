// Loads the WebAssembly module (wasm/sgp4ecef-wasm.wasm beside src/) and its
// emscripten loader. The loader is handed the module's bytes: in Node they
// are read from the file, in a browser fetched by URL (the loader's own
// fetch of a file path fails under Node).
import createSgp4ecefModule from '../wasm/sgp4ecef-wasm.mjs';

const wasmUrl = new URL('../wasm/sgp4ecef-wasm.wasm', import.meta.url);

async function moduleBytes() {
    if (typeof process !== 'undefined' && process.versions && process.versions.node) {
        const { readFile } = await import('node:fs/promises');
        return readFile(wasmUrl);
    }
    const response = await fetch(wasmUrl);
    if (!response.ok) throw new Error(`sgp4ecef: cannot load ${wasmUrl}: HTTP ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
}

export async function loadModule() {
    const wasmBinary = await moduleBytes();
    return createSgp4ecefModule({ wasmBinary });
}
