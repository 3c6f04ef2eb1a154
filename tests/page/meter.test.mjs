// The needle meter following "outputLevel" events, one animation frame at a time.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chromiumWithPageServer } from './session.mjs';
import { withFakePage } from './fakePage.mjs';

const session = chromiumWithPageServer();

// With the relays held back the knobs stay still, so every frame that runs is the meter's.
const withPage = (check) => withFakePage(session.chromium, session.pageServer.url, { holdRelays: true }, check);

function readNeedle(page) {
  return page.$eval('#vu_needle', (needle) => ({
    transform: needle.style.transform,
    angle: Number(/rotate\((.*)deg\)/.exec(needle.style.transform)[1]),
    colour: needle.style.background,
  }));
}

// Sends a level and runs frames until the needle rests; gives the frames taken and the needle.
async function levelAndRest({ page, fake, settle, runFramesUntilIdle }, level) {
  await fake((dB) => window.fakeNative.emit('outputLevel', dB), level);
  await settle();
  const frames = await runFramesUntilIdle();
  return { frames, ...(await readNeedle(page)) };
}

test('the first frame lays the needle at the left in dark green and the meter goes idle', async () => {
  await withPage(async ({ page, runFramesUntilIdle }) => {
    assert.equal(await runFramesUntilIdle(), 1);
    assert.deepEqual(await readNeedle(page),
      { transform: 'translateX(-50%) rotate(-90deg)', angle: -90, colour: 'rgb(60, 92, 26)' });
  });
});

test('the needle rises in 9 frames, falls to rest in 54 and stops short of a level it falls to', async () => {
  await withPage(async (fakePage) => {
    await fakePage.runFramesUntilIdle();

    const toFullScale = await levelAndRest(fakePage, 0);
    assert.equal(toFullScale.frames, 9);
    assert.ok(toFullScale.angle < 90 && toFullScale.angle >= 89.5, `angle ${toFullScale.angle}`);

    const toSilence = await levelAndRest(fakePage, -100);
    assert.equal(toSilence.frames, 54);
    assert.equal(toSilence.transform, 'translateX(-50%) rotate(-90deg)');
    assert.equal(toSilence.colour, 'rgb(60, 92, 26)');

    await levelAndRest(fakePage, 6);
    const toMiddle = await levelAndRest(fakePage, -30);
    assert.equal(toMiddle.frames, 63);
    assert.ok(toMiddle.angle > 0 && toMiddle.angle <= 0.5, `angle ${toMiddle.angle}`);
  });
});

test('levels map linearly from -60 dB at the left to 0 dB at the right, coloured on the way', async () => {
  // [level in dB, angle, colour once the needle has risen to it from the left]
  const cases = [
    [-30, 0, 'rgb(139, 139, 0)'],
    [-12, 54, 'rgb(139, 56, 0)'],
    [-6, 72, 'rgb(139, 28, 0)'],
    [0, 90, 'rgb(139, 1, 0)'],
    [12, 90, 'rgb(139, 1, 0)'],
  ];

  await withPage(async (fakePage) => {
    await fakePage.runFramesUntilIdle();

    for (const [level, angle, colour] of cases) {
      const risen = await levelAndRest(fakePage, level);
      assert.ok(risen.angle <= angle && risen.angle > angle - 0.5, `${level} dB: angle ${risen.angle}`);
      assert.equal(risen.colour, colour, `${level} dB`);

      const rested = await levelAndRest(fakePage, -100);
      assert.equal(rested.angle, -90, `back from ${level} dB`);
    }
  });
});

test('levels arriving while the needle moves only change its target', async () => {
  await withPage(async ({ page, fake, settle, frames }) => {
    await frames(1);
    const angles = [];

    for (const level of [0, -20, -10]) {
      await fake((dB) => window.fakeNative.emit('outputLevel', dB), level);
      await settle();
      assert.equal(await page.evaluate(() => window.animationFrames.pending()), 1);
      await frames(1);
      angles.push((await readNeedle(page)).angle);
    }

    // Half the way from -90 to 90, then half the way to 30, then half the way to 60.
    assert.deepEqual(angles, [0, 15, 37.5]);
  });
});
