// Loads a WebAssembly module of the package (wasm/ beside src/) with its
// emscripten loader. The loader is handed the module's bytes: in Node they
// are read from the file, in a browser fetched by URL (the loader's own
// fetch of a file path fails under Node).

async function moduleBytes(wasmUrl) {
    if (typeof process !== 'undefined' && process.versions && process.versions.node) {
        const { readFile } = await import('node:fs/promises');
        return readFile(wasmUrl);
    }
    const response = await fetch(wasmUrl);
    if (!response.ok) throw new Error(`sgp4ecef: cannot load ${wasmUrl}: HTTP ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
}

// createModule: the loader's factory; wasmUrl: the module's URL.
export async function loadModule(createModule, wasmUrl) {
    const wasmBinary = await moduleBytes(wasmUrl);
    return createModule({ wasmBinary });
}
