// The preset bar against a fake editor side whose native functions answer from a small preset
// store, with the file dialogs closed by the test.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chromiumWithPageServer } from './session.mjs';
import { withFakePage } from './fakePage.mjs';

const session = chromiumWithPageServer();

const withPage = (presets, check) => withFakePage(session.chromium, session.pageServer.url, { presets }, check);

const factoryList = ['Booth - Small', 'Hall - Concert Hall', 'Lead Vox', 'Room - Studio A'];

function readBar(page) {
  return page.evaluate(() => {
    const dropdown = document.getElementById('preset-dropdown');
    return {
      name: document.getElementById('preset-name').textContent,
      open: dropdown.classList.contains('show'),
      rows: Array.from(dropdown.children, (row) => `${row.className}: ${row.textContent}`),
    };
  });
}

const presetLines = (consoleLines) => consoleLines.filter((line) => line.includes('[Presets]'));
const callsOf = (fake) => fake(() => window.fakeNative.calls.map(([name, params]) => [name, ...params]));

async function clickItem(page, text) {
  await page.locator('.preset-dropdown-item', { hasText: text }).click();
}

test('the list groups names by category, array-index categories first', async () => {
  const list = ['Hall - Concert Hall', '10 - Ten', 'Lead Vox', 'Room - Studio A', '2 - Two', 'User - Mine',
    'A - Middle - End', 'constructor - Odd', '__proto__ - Odder', '007 - Agent', '4294967295 - Big', 'Hall - Theater'];

  await withPage({ list }, async ({ page, settle }) => {
    await settle();

    assert.deepEqual(await readBar(page), {
      name: 'Default',
      open: false,
      rows: [
        'preset-category: 2', 'preset-dropdown-item: Two',
        'preset-category: 10', 'preset-dropdown-item: Ten',
        'preset-category: Hall', 'preset-dropdown-item: Concert Hall', 'preset-dropdown-item: Theater',
        'preset-category: User', 'preset-dropdown-item: Lead Vox', 'preset-dropdown-item: Mine',
        'preset-category: Room', 'preset-dropdown-item: Studio A',
        'preset-category: A', 'preset-dropdown-item: Middle',
        'preset-category: constructor', 'preset-dropdown-item: Odd',
        'preset-category: __proto__', 'preset-dropdown-item: Odder',
        'preset-category: 007', 'preset-dropdown-item: Agent',
        'preset-category: 4294967295', 'preset-dropdown-item: Big',
      ],
    });

    // The headers show in capitals; "Default" names no preset, so nothing is marked.
    await page.click('#preset-name');
    assert.equal(await page.locator('.preset-category', { hasText: 'Hall' }).innerText(), 'HALL');
    assert.equal(await page.locator('.preset-dropdown-item.active').count(), 0);

    // A name of three pieces loads under its full name.
    await clickItem(page, 'Middle');
    await settle();
    assert.equal((await readBar(page)).name, 'A - Middle - End');
    assert.deepEqual(await page.$$eval('.preset-dropdown-item.active', (items) => items.map((item) => item.textContent)),
      ['Middle']);
  });
});

test('the name box toggles the list; a click elsewhere or on a button closes it', async () => {
  await withPage({ list: factoryList }, async ({ page, settle }) => {
    await settle();
    const isOpen = async () => (await readBar(page)).open;

    // [where to click, open afterwards]
    const clicks = [
      ['#preset-name', true],
      ['#preset-name', false],
      ['#preset-display', true],
      ['.preset-category >> nth=1', false],
      ['#preset-name', true],
      ['.title', false],
      ['#preset-display', true],
      ['#DECAY-value', false],
      ['#preset-display', true],
      ['#preset-save', false],
    ];

    for (const [selector, open] of clicks) {
      await page.click(selector);
      assert.equal(await isOpen(), open, `after a click on ${selector}`);
    }
  });
});

test('an empty list leaves the open dropdown with only its frame', async () => {
  await withPage({ list: [] }, async ({ page, settle }) => {
    await settle();
    await page.click('#preset-name');

    const dropdown = await page.$eval('#preset-dropdown', (element) => ({
      children: element.childElementCount,
      display: getComputedStyle(element).display,
      height: element.getBoundingClientRect().height,
    }));
    assert.deepEqual(dropdown, { children: 0, display: 'block', height: 4 });
  });
});

test('choosing a preset loads it, shows its full name, marks it and closes the list', async () => {
  await withPage({ current: 'Room - Studio A', list: factoryList }, async ({ page, fake, settle, consoleLines }) => {
    await settle();
    assert.equal((await readBar(page)).name, 'Room - Studio A');
    assert.deepEqual(await page.$$eval('.preset-dropdown-item.active', (items) => items.map((item) => item.textContent)),
      ['Studio A']);

    await page.click('#preset-name');
    await clickItem(page, 'Concert Hall');
    await settle();

    const bar = await readBar(page);
    assert.equal(bar.name, 'Hall - Concert Hall');
    assert.equal(bar.open, false);
    assert.deepEqual(await page.$$eval('.preset-dropdown-item.active', (items) => items.map((item) => item.textContent)),
      ['Concert Hall']);
    assert.deepEqual((await callsOf(fake)).slice(-1), [['loadPreset', 'Hall - Concert Hall']]);
    assert.deepEqual(presetLines(consoleLines), []);
  });
});

test('a preset that fails to load leaves the shown name and mark, and says so', async () => {
  const unloadable = ['Hall - Concert Hall', 'Booth - Small', 'Lead Vox'];
  const presets = { current: 'Room - Studio A', list: factoryList, unloadable };

  await withPage(presets, async ({ page, settle, consoleLines }) => {
    await settle();
    const before = await readBar(page);

    await page.click('#preset-name');
    await clickItem(page, 'Concert Hall');
    await settle();
    assert.deepEqual(await readBar(page), before);

    await page.click('#preset-next');
    await settle();
    await page.click('#preset-prev');
    await settle();
    assert.deepEqual(await readBar(page), before);

    assert.deepEqual(presetLines(consoleLines), [
      'error [Presets] Load preset failed: Hall - Concert Hall',
      'error [Presets] Next navigation failed: Booth - Small',
      'error [Presets] Previous navigation failed: Lead Vox',
    ]);
  });
});

test('previous and next load the neighbouring preset, wrapping round the list', async () => {
  await withPage({ current: 'Lead Vox', list: factoryList }, async ({ page, fake, settle }) => {
    await settle();

    // [button, name shown afterwards]
    const steps = [
      ['#preset-next', 'Room - Studio A'],
      ['#preset-next', 'Booth - Small'],
      ['#preset-prev', 'Room - Studio A'],
      ['#preset-prev', 'Lead Vox'],
    ];

    for (const [button, name] of steps) {
      await page.click(button);
      await settle();
      assert.equal((await readBar(page)).name, name, `after ${button}`);
    }

    const active = await page.$$eval('.preset-dropdown-item.active', (items) => items.map((item) => item.textContent));
    assert.deepEqual(active, ['Lead Vox']);
    assert.deepEqual((await callsOf(fake)).slice(2), [
      ['selectNextPreset'], ['loadPreset', 'Room - Studio A'],
      ['selectNextPreset'], ['loadPreset', 'Booth - Small'],
      ['selectPreviousPreset'], ['loadPreset', 'Room - Studio A'],
      ['selectPreviousPreset'], ['loadPreset', 'Lead Vox'],
    ]);
  });
});

test('with no neighbour to go to, previous and next load nothing', async () => {
  await withPage({ current: '', list: [] }, async ({ page, fake, settle, consoleLines }) => {
    await settle();
    assert.equal((await readBar(page)).name, 'Default');

    await page.click('#preset-next');
    await settle();
    await page.click('#preset-prev');
    await settle();

    assert.deepEqual((await callsOf(fake)).slice(2), [['selectNextPreset'], ['selectPreviousPreset']]);
    assert.equal((await readBar(page)).name, 'Default');
    assert.deepEqual(presetLines(consoleLines), []);
  });
});

test('a saved preset shows, joins the list marked, and is logged; a cancelled or refused save changes nothing', async () => {
  await withPage({ current: 'Room - Studio A', list: factoryList }, async ({ page, fake, settle, consoleLines }) => {
    await settle();
    const before = await readBar(page);

    for (const refused of [{ success: false, name: '' }, { success: false, name: 'Hall - Cathedral' }]) {
      await page.click('#preset-save');
      await settle();
      await fake((result) => window.fakeNative.closeDialog('savePresetWithDialog', result), refused);
      await settle();
      assert.deepEqual(await readBar(page), before, JSON.stringify(refused));
    }

    await page.click('#preset-save');
    await settle();
    await fake(() => window.fakeNative.closeDialog('savePresetWithDialog', { success: true, name: 'My Hall' }));
    await settle();

    const bar = await readBar(page);
    assert.equal(bar.name, 'My Hall');
    assert.deepEqual(bar.rows, [
      'preset-category: Booth', 'preset-dropdown-item: Small',
      'preset-category: Hall', 'preset-dropdown-item: Concert Hall',
      'preset-category: User', 'preset-dropdown-item: Lead Vox', 'preset-dropdown-item active: My Hall',
      'preset-category: Room', 'preset-dropdown-item: Studio A',
    ]);
    assert.deepEqual((await callsOf(fake)).slice(-2), [['getCurrentPreset'], ['getPresetList']]);
    assert.deepEqual(presetLines(consoleLines), ['log [Presets] Saved: My Hall']);
  });
});

test('a preset loaded from a file shows without joining the list; a cancelled load changes nothing', async () => {
  await withPage({ current: 'Room - Studio A', list: factoryList }, async ({ page, fake, settle, consoleLines }) => {
    await settle();
    const before = await readBar(page);

    await page.click('#preset-load');
    await settle();
    await fake(() => window.fakeNative.closeDialog('loadPresetFromFile', { success: false, name: '' }));
    await settle();
    assert.deepEqual(await readBar(page), before);
    assert.deepEqual(presetLines(consoleLines), []);

    await page.click('#preset-load');
    await settle();
    await fake(() => window.fakeNative.closeDialog('loadPresetFromFile', { success: true, name: 'Outside' }));
    await settle();

    assert.deepEqual(await readBar(page),
      { ...before, name: 'Outside', rows: before.rows.map((row) => row.replace(' active', '')) });
    assert.equal((await callsOf(fake)).filter(([name]) => name === 'getPresetList').length, 1);
    assert.deepEqual(presetLines(consoleLines), ['log [Presets] Loaded: Outside']);
  });
});

test('of two loads in flight, the one answered last leaves its name', async () => {
  const presets = { current: 'Lead Vox', list: factoryList };

  await withFakePage(session.chromium, session.pageServer.url, { presets, heldFunctions: ['loadPreset'] }, async ({ page, fake, settle }) => {
    await settle();
    await page.click('#preset-name');
    await clickItem(page, 'Concert Hall');
    await page.click('#preset-next');
    await settle();
    assert.deepEqual(await fake(() => window.fakeNative.waitingCalls()), ['loadPreset', 'loadPreset']);

    // The item's load is answered after the one of the next button.
    await fake(() => window.fakeNative.release('loadPreset', 1));
    await settle();
    assert.equal((await readBar(page)).name, 'Room - Studio A');

    await fake(() => window.fakeNative.release('loadPreset'));
    await settle();
    assert.equal((await readBar(page)).name, 'Hall - Concert Hall');
  });
});
