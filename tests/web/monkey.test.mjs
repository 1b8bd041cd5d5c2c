// A short run of the browser monkey (monkey.mjs): random taps, drags and keys at a desktop's
// and a phone's size, with no page error, console error, unhandled rejection, long task or
// steady heap growth. scripts/soak.sh --web runs a long one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { serveAndLaunchForFile } from './harness.mjs';
import { LONG_TASK, VIEWPORTS, describe, runMonkey, steadyGrowth } from './monkey.mjs';

const shared = serveAndLaunchForFile();
// One run, which the tests below read.
let running;
const run = () => (running ??= runMonkey(shared.browser, shared.server.url,
                                         { seed: 7, seconds: 30, heapEvery: 5 })
  .then((result) => {
    console.log(describe(result));
    return result;
  }));

test('random taps, drags and keys at a desktop and a phone size raise no error', async () => {
  const result = await run();
  assert.deepEqual(result.faults.filter((fault) => !fault.includes(LONG_TASK)), []);
  assert.deepEqual(result.runs.map((run) => run.view), VIEWPORTS.map((view) => view.name));
  for (const run of result.runs) {
    assert.ok(run.steps > 20, `${run.view}: only ${run.steps} steps`);
    assert.ok(run.drags > 0 && run.barKeys > 0, `${run.view}: no drag or no key of the bar`);
    // Fewer samples than that and the growth check judges nothing.
    assert.ok(run.heap.length >= 9, `${run.view}: only ${run.heap.length} heap samples`);
  }
});

// A hint's search goes in slices, and the page gets a turn between them however late its
// timers are: no hint, resize or drag makes a long task.
test('no task of the page takes longer than the limit', async () => {
  const result = await run();
  assert.deepEqual(result.faults.filter((fault) => fault.includes(LONG_TASK)), []);
});

test('the heap check fails steady growth and passes a level heap with its noise', () => {
  const MB = 1 << 20;
  const cases = [
    { what: 'growing by a tenth each sample', samples: [...Array(12).keys()].map((i) => 4 * MB * (1 + i / 10)), grows: true },
    { what: 'level, with noise', samples: [4, 5, 4, 6, 4, 5, 4, 6, 4, 5, 4, 6].map((m) => m * MB), grows: false },
    { what: 'one late spike', samples: [4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 20].map((m) => m * MB), grows: false },
    { what: 'a step up once, then level', samples: [4, 4, 4, 4, 8, 8, 8, 8, 8, 8, 8, 8].map((m) => m * MB), grows: false },
    { what: 'growing, but too few samples to tell', samples: [1, 2, 3, 4, 5, 6, 7, 8].map((m) => m * MB), grows: false },
  ];
  for (const c of cases) assert.equal(steadyGrowth(c.samples), c.grows, c.what);
});
