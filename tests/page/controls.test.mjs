// The knobs, the low-cut switch and the type selector against a fake editor side that answers
// with the plug-in's real parameter ranges.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chromiumWithPageServer } from './session.mjs';
import { readControls, withFakePage } from './fakePage.mjs';

const ARC_LENGTH = 103.67;

const session = chromiumWithPageServer();

const withPage = (options, check) => withFakePage(session.chromium, session.pageServer.url, options, check);

// What the page sent on one relay, as [eventType, value] pairs.
function sentOn(page, id) {
  return page.evaluate((relay) => window.fakeNative.relayLog
    .filter(([name, eventType]) => name === relay && eventType !== 'requestInitialUpdate')
    .map(([, eventType, value]) => [eventType, value]), id);
}

async function waitForSent(page, id, count) {
  await page.waitForFunction(([relay, n]) => window.fakeNative.relayLog
    .filter(([name, eventType]) => name === relay && eventType !== 'requestInitialUpdate').length >= n,
  [id, count], { polling: 10 });
}

function centreOf(page, selector) {
  return page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  });
}

function assertNear(actual, expected, tolerance, message) {
  assert.ok(Math.abs(actual - expected) <= tolerance, `${message}: ${actual}, expected ${expected}`);
}

test('before the first answer the controls read as 0, after it they show the parameters', async () => {
  await withPage({ holdRelays: true }, async ({ page, fake, settle, runFramesUntilIdle, consoleLines }) => {
    const empty = String(ARC_LENGTH);
    const unanswered = await readControls(page);
    assert.deepEqual(unanswered, {
      texts: { CHARACTER: 'warm', LPFREQ: 'OFF', WET: '0%', DRY: '0%', DECAY: '0.5x', SIZE: '0%' },
      vines: { CHARACTER: empty, LPFREQ: empty, WET: empty, DRY: empty, DECAY: empty, SIZE: empty },
      type: 'Booth',
      lowCut: { opacity: '0.5', active: false },
    });

    await fake(() => window.fakeNative.releaseRelays());
    await settle();

    // The texts change at once; the vines have not moved yet.
    const answered = await readControls(page);
    assert.deepEqual(answered.texts,
      { CHARACTER: 'neutral', LPFREQ: 'OFF', WET: '25%', DRY: '100%', DECAY: '1.0x', SIZE: '50%' });
    assert.deepEqual(answered.vines, unanswered.vines);
    assert.equal(answered.type, 'Room');

    await runFramesUntilIdle();
    const { vines } = await readControls(page);
    const decayPosition = Math.pow(0.5 / 1.5, 1.585);
    const expected = { CHARACTER: 0.5, WET: 0.25, DRY: 1, DECAY: decayPosition, SIZE: 0.5, LPFREQ: 180 / 380 };

    for (const [id, n] of Object.entries(expected))
      assertNear(Number(vines[id]), ARC_LENGTH * (1 - n), 0.011, `${id} vine`);

    assert.deepEqual(consoleLines.filter((line) => !line.startsWith('error Failed to load resource')), [
      'log JUCE backend connected',
      'log Bound ComboBox: TYPE',
      'log Brindell Vellumire v1.5.5 UI initialized',
    ]);
  });
});

test('each value text follows the back end with its own format', async () => {
  const cases = [
    ['CHARACTER', -50, 'warm'],
    ['CHARACTER', -49.9, 'neutral'],
    ['CHARACTER', 49.9, 'neutral'],
    ['CHARACTER', 50, 'bright'],
    ['WET', 25.4, '25%'],
    ['DRY', 0, '0%'],
    ['SIZE', 99.6, '100%'],
    ['DECAY', 0.5, '0.5x'],
    ['DECAY', 1.44, '1.4x'],
    ['DECAY', 1.469, '1.5x'],
    ['DECAY', 2, '2.0x'],
  ];

  await withPage({}, async ({ page, fake, settle }) => {
    await settle();

    for (const [id, value, text] of cases) {
      await fake(([relay, plain]) => window.fakeNative.setParameter(relay, plain), [id, value]);
      await settle();
      assert.equal(await page.$eval(`#${id}-value`, (element) => element.textContent), text, `${id} ${value}`);
    }
  });
});

test('a drag of 200 px up covers the whole range, measured from the press point', async () => {
  await withPage({ parameters: { WET: 0 }, viewport: { width: 500, height: 900 } }, async ({ page, settle }) => {
    await settle();
    const press = await centreOf(page, '#WET-knob .knob-visual');
    await page.mouse.move(press.x, press.y);
    await page.mouse.down();

    const plainAfterMove = async (pixelsUp) => {
      await page.mouse.move(press.x, press.y - pixelsUp);
      await settle();
      const sent = await sentOn(page, 'WET');
      return sent[sent.length - 1][1];
    };

    assertNear(await plainAfterMove(100), 50, 1e-4, '100 px up');
    assertNear(await plainAfterMove(200), 100, 1e-4, '200 px up');
    const beforeOvershoot = (await sentOn(page, 'WET')).length;
    assertNear(await plainAfterMove(260), 100, 1e-4, '260 px up');
    const overshoot = (await sentOn(page, 'WET')).slice(beforeOvershoot);
    assert.ok(overshoot.length > 0 && overshoot.every(([, value]) => value === 100), JSON.stringify(overshoot));
    assertNear(await plainAfterMove(40), 20, 1e-4, 'back to 40 px up');

    await page.mouse.up();
    await settle();

    const sent = await sentOn(page, 'WET');
    assert.deepEqual(sent[0], ['sliderDragStarted', undefined]);
    assert.deepEqual(sent[sent.length - 1], ['sliderDragEnded', undefined]);
    assert.equal(sent.filter(([eventType]) => eventType.startsWith('sliderDrag')).length, 2);
    assert.equal(await page.$eval('#WET-value', (element) => element.textContent), '20%');

    // Moving after the release changes nothing.
    await page.mouse.move(press.x, press.y - 150);
    await settle();
    assert.equal((await sentOn(page, 'WET')).length, sent.length);
  });
});

// Mouse steps over the knobs: ['over', knob, pixels above its centre], ['above'] the window, or
// ['down' | 'up', button].
async function playMouse(page, steps) {
  for (const [action, where, pixelsUp = 0] of steps) {
    if (action === 'over') {
      const centre = await centreOf(page, `#${where}-knob .knob-visual`);
      await page.mouse.move(centre.x, centre.y - pixelsUp);
    } else if (action === 'above') {
      await page.mouse.move(250, -30);
    } else {
      await page.mouse[action]({ button: where });
    }
  }
}

test('every drag that begins ends once, whatever else is pressed while it lasts', async () => {
  // WET starts at 25 and DRY at 50; a pixel of drag is half a percent.
  const cases = [
    {
      name: 'the right button pressed and released during a left drag',
      steps: [['over', 'WET'], ['down', 'left'], ['over', 'WET', 40], ['down', 'right'], ['up', 'right'],
        ['over', 'WET', 80], ['up', 'left'], ['over', 'WET', 120]],
      dragged: ['WET'],
      values: { WET: 65, DRY: 50 },
    },
    {
      name: 'the right button pressed on a second knob during a left drag',
      steps: [['over', 'WET'], ['down', 'left'], ['over', 'DRY', 20], ['down', 'right'], ['over', 'DRY', 60],
        ['up', 'left'], ['up', 'right']],
      dragged: ['WET'],
      values: { WET: 55, DRY: 50 },
    },
    {
      name: 'the middle button pressed on a second knob and released after the left',
      steps: [['over', 'WET'], ['down', 'left'], ['over', 'DRY', 10], ['down', 'middle'], ['over', 'DRY', 30],
        ['up', 'left'], ['over', 'DRY', 60], ['up', 'middle']],
      dragged: ['WET'],
      values: { WET: 40, DRY: 50 },
    },
    {
      name: 'the left button pressed again over a second knob, as after a lost release',
      steps: [['over', 'WET'], ['down', 'left'], ['over', 'DRY'], ['down', 'left'], ['over', 'DRY', 40],
        ['up', 'left'], ['up', 'left']],
      dragged: ['WET'],
      values: { WET: 45, DRY: 50 },
    },
    {
      name: 'the left button pressed on a second knob while the right holds the first',
      steps: [['over', 'WET'], ['down', 'right'], ['over', 'DRY'], ['down', 'left'], ['up', 'right'],
        ['over', 'DRY', 20], ['up', 'left']],
      dragged: ['DRY'],
      values: { WET: 25, DRY: 60 },
    },
    {
      name: 'the right and the middle button alone',
      steps: [['over', 'DRY'], ['down', 'right'], ['over', 'DRY', 50], ['up', 'right'], ['over', 'DRY'],
        ['down', 'middle'], ['over', 'DRY', -50], ['up', 'middle']],
      dragged: [],
      values: { WET: 25, DRY: 50 },
    },
    {
      name: 'a left drag released above the window',
      steps: [['over', 'WET'], ['down', 'left'], ['above'], ['up', 'left']],
      dragged: ['WET'],
      values: { WET: 100, DRY: 50 },
    },
  ];

  const options = { parameters: { WET: 25, DRY: 50 }, viewport: { width: 500, height: 900 } };

  for (const { name, steps, dragged, values } of cases) {
    await withPage(options, async ({ page, fake, settle }) => {
      await settle();
      await playMouse(page, steps);
      await settle();

      // In order, so a second start before the first end, or a start without its end, shows.
      const gestures = await fake(() => window.fakeNative.relayLog
        .filter(([, eventType]) => eventType.startsWith('sliderDrag'))
        .map(([id, eventType]) => [id, eventType]));
      assert.deepEqual(gestures, dragged.flatMap((id) => [[id, 'sliderDragStarted'], [id, 'sliderDragEnded']]), name);

      // Every value of a drag is sent inside its gesture.
      for (const id of dragged) {
        const sent = await sentOn(page, id);
        const [first, last] = [sent[0][0], sent[sent.length - 1][0]];
        assert.deepEqual([first, last], ['sliderDragStarted', 'sliderDragEnded'], `${name}: ${id}`);
      }

      for (const [id, value] of Object.entries(values))
        assertNear(await fake((relay) => window.fakeNative.parameter(relay), id), value, 1e-4, `${name}: ${id}`);
    });
  }
});

// The turned drawing's corners reach over the middle of the label, so the label is pressed low
// at its left end.
function pointInside(page, selector) {
  return page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    const point = { x: box.left + 2, y: box.bottom - 2 };
    return { ...point, hits: element.contains(document.elementFromPoint(point.x, point.y)) };
  });
}

test('a press on the label or the value text starts no drag', async () => {
  await withPage({ viewport: { width: 500, height: 900 } }, async ({ page, settle }) => {
    await settle();

    for (const selector of ['#DRY-knob .knob-label', '#DRY-value']) {
      const point = await pointInside(page, selector);
      assert.ok(point.hits, `${selector} is under the pointer`);
      await page.mouse.move(point.x, point.y);
      await page.mouse.down();
      await page.mouse.move(point.x, point.y - 80);
      await page.mouse.up();
    }

    await settle();
    assert.deepEqual(await sentOn(page, 'DRY'), []);
  });
});

test('each wheel event over a knob asks for a step of 0.02, whatever its size', async () => {
  await withPage({}, async ({ page, fake, settle }) => {
    await settle();

    // [parameter, place, plain value before, wheel deltaX, deltaY, value sent]
    const cases = [
      ['WET', '#WET-knob .knob-visual', 25, 0, -100, 27],
      ['WET', '#WET-knob .knob-label', 25, 0, -2000, 27],
      ['WET', '#WET-value', 25, 0, 3, 23],
      ['WET', '#WET-knob .knob-visual', 25, 40, 0, 23],
      ['WET', '#WET-knob .knob-visual', 99, 0, -100, 100],
      ['WET', '#WET-knob .knob-visual', 100, 0, -100, 100],
      ['DRY', '#DRY-knob .knob-visual', 1, 0, 100, 0],
      ['DRY', '#DRY-knob .knob-visual', 0, 0, 100, 0],
      ['LPFREQ', '#LPFREQ-knob .knob-visual', 200, 0, -100, 208],
    ];

    for (const [id, place, startValue, deltaX, deltaY, expected] of cases) {
      const label = `${id} at ${startValue}, wheel (${deltaX}, ${deltaY}) over ${place}`;
      await fake(([relay, plain]) => window.fakeNative.setParameter(relay, plain), [id, startValue]);
      await settle();

      const sentBefore = (await sentOn(page, id)).length;
      const point = await centreOf(page, place);
      await page.mouse.move(point.x, point.y);
      await page.mouse.wheel(deltaX, deltaY);
      await waitForSent(page, id, sentBefore + 1);

      const sent = (await sentOn(page, id)).slice(sentBefore);
      assert.equal(sent.length, 1, label);
      assert.equal(sent[0][0], 'valueChanged', label);
      assertNear(sent[0][1], expected, 1e-4, label);
    }

    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0]);
  });
});

test('the low-cut switch shows its own click at once and turns LPON on and off', async () => {
  await withPage({}, async ({ page, fake, settle }) => {
    await settle();

    // The echo from the back end is held back, so what shows comes from the click alone.
    for (const [shownBefore, lpOn, shownAfter, opacity, active] of [['OFF', 1, 'ON', '1', true],
                                                                    ['ON', 0, 'OFF', '0.5', false]]) {
      assert.equal(await page.$eval('#LPFREQ-value', (element) => element.textContent), shownBefore);
      await fake(() => window.fakeNative.holdRelays());
      await page.click('#LPFREQ-value');

      assert.deepEqual((await readControls(page)).lowCut, { opacity, active });
      assert.equal(await page.$eval('#LPFREQ-value', (element) => element.textContent), shownAfter);
      assert.equal(await fake(() => window.fakeNative.parameter('LPON')), lpOn);

      await fake(() => window.fakeNative.releaseRelays());
      await settle();
      assert.equal(await page.$eval('#LPFREQ-value', (element) => element.textContent), shownAfter);
    }

    // The host switches it too.
    await fake(() => window.fakeNative.setParameter('LPON', 1));
    await settle();
    assert.deepEqual((await readControls(page)).lowCut, { opacity: '1', active: true });
    assert.equal(await page.$eval('#LPFREQ-value', (element) => element.textContent), 'ON');
  });
});

test('the type selector sends the chosen index and follows the host', async () => {
  await withPage({}, async ({ page, fake, settle }) => {
    await settle();

    await page.selectOption('#TYPE', { label: 'Plate' });
    await settle();
    assert.deepEqual(await sentOn(page, 'TYPE'), [['valueChanged', 4 / 5]]);
    assert.equal(await fake(() => window.fakeNative.parameter('TYPE')), 4 / 5);

    await fake(() => window.fakeNative.setParameter('TYPE', 2 / 5));
    await settle();
    assert.equal((await readControls(page)).type, 'Hall');
  });
});

test('a vine glides over the whole range in 57 frames and the loop stops in the 58th', async () => {
  await withPage({}, async ({ page, fake, settle, frames, runFramesUntilIdle }) => {
    await settle();
    await fake(() => window.fakeNative.setParameter('SIZE', 0));
    await settle();
    await runFramesUntilIdle();

    await fake(() => window.fakeNative.setParameter('SIZE', 100));
    await settle();
    assert.equal(await page.$eval('#SIZE-value', (element) => element.textContent), '100%');

    const offsets = [];
    const pending = [];

    for (let frame = 1; frame <= 58; frame++) {
      await frames(1);
      offsets.push(Number(await page.$eval('#SIZE-vine', (vine) => vine.style.strokeDashoffset)));
      pending.push(await page.evaluate(() => window.animationFrames.pending()));
    }

    assertNear(offsets[0], ARC_LENGTH * 0.85, 1e-3, 'after the first frame');
    const moves = offsets.filter((offset, index) => offset !== (index === 0 ? ARC_LENGTH : offsets[index - 1]));
    assert.equal(moves.length, 57);
    assert.equal(offsets[57], offsets[56]);
    assert.ok(offsets[57] > 0 && offsets[57] < ARC_LENGTH * 1e-4, `left at ${offsets[57]}, not snapped`);
    assert.deepEqual([pending[56], pending[57]], [1, 0]);
  });
});
