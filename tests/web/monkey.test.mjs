// A short run of the browser monkey (monkey.mjs): random taps and keys at a phone's size,
// no page error, console error or unhandled rejection. scripts/soak.sh --web runs a long one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serveAndLaunchForFile } from './harness.mjs';
import { describe, runMonkey } from './monkey.mjs';

const shared = serveAndLaunchForFile();

test('random taps and keys at a phone size raise no error', async () => {
  const result = await runMonkey(shared.browser, shared.server.url, { seed: 7, seconds: 20 });
  console.log(describe(result));
  assert.ok(result.steps > 20, `only ${result.steps} steps`);
  assert.deepEqual(result.faults, []);
});
