// The TypeScript declarations (index.d.ts, full.d.ts) compile against a user's code
// (test/types/usage.ts) under --strict, and reject misuse it marks.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

test('index.d.ts and full.d.ts type a user\'s code under tsc --strict', () => {
    const root = fileURLToPath(new URL('../', import.meta.url));
    const tsc = fileURLToPath(new URL('../node_modules/typescript/bin/tsc', import.meta.url));
    const run = spawnSync(process.execPath, [tsc, '--noEmit', '--strict', '--module', 'nodenext',
                                             '--moduleResolution', 'nodenext', '--target', 'es2022',
                                             'test/types/usage.ts'], { cwd: root, encoding: 'utf8' });
    assert.equal(run.status, 0, run.stdout + run.stderr);
});
