// Opens the page with our fake of the editor's side of JUCE's bridge (fakeNativeSide.js) put in
// place before the page loads, the way the editor injects JUCE's own scripts.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const fakeNativeSide = readFileSync(fileURLToPath(new URL('fakeNativeSide.js', import.meta.url)), 'utf8');
const juceJavascriptFolder = process.env.VELLUMIRE_JUCE_JAVASCRIPT_DIR
  ?? fileURLToPath(new URL('../../.deps/juce/modules/juce_gui_extra/native/javascript/', import.meta.url));
// JUCE's low-level bridge script, which the editor injects before every page.
const lowLevelBridge = readFileSync(path.join(juceJavascriptFolder, 'check_native_interop.js'), 'utf8');

export const READY_LINE = 'Brindell Vellumire v1.5.5 UI initialized';

// Options: `parameters` (id to plain value, TYPE normalised), `presets` ({ current, list,
// unloadable }), `holdRelays` (relay answers wait for `releaseRelays`), `heldFunctions` (native
// functions whose calls wait for `release`), `viewport`.
export async function openFakePage(chromium, url, options = {}) {
  const page = await chromium.context.newPage();
  const consoleLines = [];
  const pageErrors = [];
  page.on('console', (message) => consoleLines.push(`${message.type()} ${message.text()}`));
  page.on('pageerror', (error) => pageErrors.push(error.message));

  const { viewport = { width: 500, height: 350 }, ...config } = options;
  await page.setViewportSize(viewport);
  await page.addInitScript({
    content: `window.fakeNativeConfig = ${JSON.stringify(config)};\n${fakeNativeSide}\n`
      + `${lowLevelBridge}\nwindow.installFakeNativeInitialisationData();\n`,
  });

  const ready = page.waitForEvent('console', { predicate: (message) => message.text() === READY_LINE });
  await page.goto(url);
  await ready;

  return {
    page,
    consoleLines,
    pageErrors,
    // Waits until everything the fake side has sent has reached the page's listeners.
    settle: () => page.waitForFunction(() => window.fakeNative.delivered(), null, { polling: 10 }),
    frames: (count = 1) => page.evaluate((n) => {
      for (let i = 0; i < n; i++)
        window.animationFrames.step();
    }, count),
    runFramesUntilIdle: () => page.evaluate(() => window.animationFrames.runUntilIdle()),
    fake: (script, argument) => page.evaluate(script, argument),
  };
}

// Runs a check on a freshly opened page and fails on any script error the page raised.
export async function withFakePage(chromium, url, options, check) {
  const fakePage = await openFakePage(chromium, url, options);

  try {
    await check(fakePage);
    assert.deepEqual(fakePage.pageErrors, [], 'the page raised errors');
  } finally {
    await fakePage.page.close();
  }
}

// The page's parts that the tests read, in one object.
export function readControls(page) {
  return page.evaluate(() => {
    const ids = ['CHARACTER', 'LPFREQ', 'WET', 'DRY', 'DECAY', 'SIZE'];
    return {
      texts: Object.fromEntries(ids.map((id) => [id, document.getElementById(`${id}-value`).textContent])),
      vines: Object.fromEntries(ids.map((id) => [id, document.getElementById(`${id}-vine`).style.strokeDashoffset])),
      type: document.getElementById('TYPE').selectedOptions[0].text,
      lowCut: {
        opacity: document.getElementById('LPFREQ-knob').style.opacity,
        active: document.getElementById('LPFREQ-value').classList.contains('active'),
      },
    };
  });
}
