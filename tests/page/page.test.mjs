// The editor's page in Debian's Chromium: layout, stacking and markup as the user gets them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { chromiumWithPageServer } from './session.mjs';

const session = chromiumWithPageServer();

// Opens the page in a viewport of the given size once both images have decoded, runs the
// check on it and closes it again. Without its script, the page shows the markup as written:
// the script's import of JUCE's library fails, so none of it runs.
async function withPage(width, height, check, { withoutScript = false } = {}) {
  const page = await session.chromium.context.newPage();
  let libraryRefused = false;

  try {
    if (withoutScript) {
      await page.route('**/js/juce/index.js', (route) => {
        libraryRefused = true;
        return route.abort();
      });
    }

    await page.setViewportSize({ width, height });
    await page.goto(session.pageServer.url);
    // Were the import not refused, the script would run and cover up the markup.
    if (withoutScript)
      assert.ok(libraryRefused, 'the page asked for JUCE\'s library and was refused');
    await page.waitForFunction(() => Array.from(document.images)
      .every((image) => image.complete && image.naturalWidth > 0));
    await check(page);
  } finally {
    await page.close();
  }
}

function frameInterior(page) {
  return page.$eval('.plugin-container', (frame) => {
    const box = frame.getBoundingClientRect();
    return {
      left: box.left + frame.clientLeft,
      top: box.top + frame.clientTop,
      right: box.left + frame.clientLeft + frame.clientWidth,
      bottom: box.top + frame.clientTop + frame.clientHeight,
    };
  });
}

test('the frame is 500 by 350 with its 3 px border, in the middle of any viewport', async () => {
  for (const [width, height] of [[500, 350], [800, 600], [1021, 777]]) {
    await withPage(width, height, async (page) => {
      const frame = await page.$eval('.plugin-container', (element) => {
        const box = element.getBoundingClientRect();
        const style = getComputedStyle(element);
        return {
          x: box.x,
          y: box.y,
          width: box.width,
          height: box.height,
          border: `${style.borderTopWidth} ${style.borderTopStyle} ${style.borderTopColor}`,
          inside: `${element.clientWidth}x${element.clientHeight}`,
        };
      });

      assert.deepEqual(frame, {
        x: (width - 500) / 2,
        y: (height - 350) / 2,
        width: 500,
        height: 350,
        border: '3px solid rgb(92, 64, 51)',
        inside: '494x344',
      }, `viewport ${width}x${height}`);
    });
  }
});

test('at the editor size nothing scrolls and every control and text lies inside the frame', async () => {
  await withPage(500, 350, async (page) => {
    const artefacts = process.env.VELLUMIRE_ARTEFACT_DIR;
    if (artefacts !== undefined) {
      mkdirSync(artefacts, { recursive: true });
      await page.screenshot({ path: path.join(artefacts, 'page-chromium.png') });
    }

    const root = await page.evaluate(() => {
      const element = document.scrollingElement;
      return [element.scrollWidth, element.scrollHeight, element.clientWidth, element.clientHeight];
    });
    assert.deepEqual(root, [500, 350, 500, 350]);

    await page.mouse.move(250, 200);
    await page.mouse.wheel(0, 500);
    await page.mouse.wheel(500, 0);
    await page.waitForTimeout(200);

    const scrolled = await page.evaluate(() => Array.from(document.querySelectorAll('*'))
      .filter((element) => element.scrollTop !== 0 || element.scrollLeft !== 0)
      .map((element) => element.className)
      .concat(window.scrollX !== 0 || window.scrollY !== 0 ? ['window'] : []));
    assert.deepEqual(scrolled, []);

    const interior = await frameInterior(page);
    const outside = await page.evaluate((inner) => Array.from(document.querySelectorAll(
      '.title, .preset-bar button, .preset-display, #TYPE, .knob-control, .vu-meter, .version'))
      .filter((element) => {
        const box = element.getBoundingClientRect();
        return box.left < inner.left || box.top < inner.top || box.right > inner.right || box.bottom > inner.bottom;
      })
      .map((element) => element.id || element.className), interior);
    assert.deepEqual(outside, []);
  });
});

test('the title shows in capitals although the markup writes it in mixed case', async () => {
  await withPage(500, 350, async (page) => {
    const title = await page.$eval('.title', (element) => [element.textContent, element.innerText]);
    assert.deepEqual(title, ['Brindell Vellumire', 'BRINDELL VELLUMIRE']);
  });
});

test('the botanical drawing lets clicks through to the knob beneath it', async () => {
  await withPage(500, 350, async (page) => {
    const target = await page.evaluate(() => {
      const overlay = document.querySelector('.botanical-overlay').getBoundingClientRect();
      const knob = document.getElementById('DRY-knob').getBoundingClientRect();
      const x = knob.left + knob.width / 2;
      const y = knob.top + knob.height / 2;
      window.clicked = [];
      document.addEventListener('click', (event) => {
        window.clicked.push(event.target.closest('.knob')?.id ?? event.target.className);
      });
      return {
        x,
        y,
        underOverlay: x > overlay.left && x < overlay.right && y > overlay.top && y < overlay.bottom,
        hitsOverlay: document.elementsFromPoint(x, y).some((element) => element.classList.contains('botanical-overlay')),
      };
    });

    assert.ok(target.underOverlay, 'the drawing covers the DRY knob');
    assert.equal(target.hitsOverlay, false, 'the drawing takes part in hit testing');
    await page.mouse.click(target.x, target.y);
    assert.deepEqual(await page.evaluate(() => window.clicked), ['DRY-knob']);
  });
});

test('the texture keeps its pixel size and the drawing hangs over the right edge', async () => {
  await withPage(500, 350, async (page) => {
    const inner = await frameInterior(page);
    const images = await page.evaluate(() => Object.fromEntries(['.background', '.botanical-overlay'].map((selector) => {
      const image = document.querySelector(selector);
      const box = image.getBoundingClientRect();
      const style = getComputedStyle(image);
      return [selector, {
        natural: [image.naturalWidth, image.naturalHeight],
        box: { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height },
        objectFit: style.objectFit,
        opacity: style.opacity,
      }];
    })));

    const background = images['.background'];
    assert.deepEqual(background.natural, [964, 598]);
    assert.equal(background.objectFit, 'none');
    assert.deepEqual([background.box.width, background.box.height], [500, 350]);
    assert.equal((background.box.left + background.box.right) / 2, (inner.left + inner.right) / 2);
    assert.equal((background.box.top + background.box.bottom) / 2, (inner.top + inner.bottom) / 2);

    const drawing = images['.botanical-overlay'];
    const innerHeight = inner.bottom - inner.top;
    assert.deepEqual(drawing.natural, [716, 1156]);
    assert.equal(drawing.opacity, '0.3');
    assert.ok(Math.abs(drawing.box.height - 1.5 * innerHeight) < 0.5, `height ${drawing.box.height}`);
    assert.ok(Math.abs(drawing.box.width - drawing.box.height * 716 / 1156) < 1, `width ${drawing.box.width}`);
    assert.ok(Math.abs(drawing.box.right - (inner.right + 60)) < 0.5, `right ${drawing.box.right}`);
    assert.ok(Math.abs((drawing.box.top + drawing.box.bottom) / 2 - (inner.top + inner.bottom) / 2) < 0.5);
  });
});

test('an open preset list lies above the type selector and the knobs, at most 200 px high', async () => {
  await withPage(500, 350, async (page) => {
    assert.equal(await page.$eval('#preset-dropdown', (element) => getComputedStyle(element).display), 'none');

    const list = await page.evaluate(() => {
      const dropdown = document.getElementById('preset-dropdown');

      for (const category of ['Booth', 'Room', 'Hall', 'Plate']) {
        const header = dropdown.appendChild(document.createElement('div'));
        header.className = 'preset-category';
        header.textContent = category;

        for (let index = 1; index <= 8; index++) {
          const item = dropdown.appendChild(document.createElement('div'));
          item.className = 'preset-dropdown-item';
          item.textContent = `${category} ${index}`;
        }
      }

      dropdown.classList.add('show');

      const box = dropdown.getBoundingClientRect();
      const hidden = [];
      const beneath = new Set();

      for (let y = box.top + 2; y < box.bottom - 2; y += 5) {
        for (let x = box.left + 2; x < box.right - 2; x += 5) {
          if (!dropdown.contains(document.elementFromPoint(x, y)))
            hidden.push([x, y]);

          for (const element of document.elementsFromPoint(x, y)) {
            const control = element.closest('#TYPE, .knob');
            if (control !== null)
              beneath.add(control.id);
          }
        }
      }

      return {
        height: box.height,
        scrolls: dropdown.scrollHeight > dropdown.clientHeight,
        hidden,
        beneath: [...beneath],
      };
    });

    assert.ok(list.height <= 200, `height ${list.height}`);
    assert.ok(list.scrolls, 'a long list scrolls');
    assert.deepEqual(list.hidden, []);
    assert.ok(list.beneath.includes('TYPE'), `covers ${list.beneath}`);
    assert.ok(list.beneath.some((id) => id.endsWith('-knob')), `covers ${list.beneath}`);
  });
});

test('the needle starts pointing left from the meter centre', async () => {
  await withPage(500, 350, async (page) => {
    const meter = await page.evaluate(() => {
      const dial = document.querySelector('.vu-meter');
      const face = dial.getBoundingClientRect();
      const needle = document.getElementById('vu_needle').getBoundingClientRect();
      const centre = {
        x: face.left + dial.clientLeft + dial.clientWidth / 2,
        y: face.top + dial.clientTop + dial.clientHeight / 2,
      };
      return {
        width: needle.width,
        height: needle.height,
        right: needle.right - centre.x,
        middle: (needle.top + needle.bottom) / 2 - centre.y,
      };
    });

    assert.ok(Math.abs(meter.width - 40) < 0.5, `width ${meter.width}`);
    assert.ok(Math.abs(meter.height - 2) < 0.5, `height ${meter.height}`);
    assert.ok(Math.abs(meter.right) < 1, `right end ${meter.right} from the centre`);
    assert.ok(Math.abs(meter.middle) < 1, `${meter.middle} below the centre`);
  });
});

const knobs = [
  { id: 'CHARACTER', row: 'knobs-container', column: 0, label: 'Character', value: 'neutral' },
  { id: 'LPFREQ', row: 'knobs-container', column: 1, label: 'Low Cut', value: 'OFF' },
  { id: 'WET', row: 'knobs-container', column: 2, label: 'Wet', value: '25%' },
  { id: 'DRY', row: 'knobs-container', column: 3, label: 'Dry', value: '100%' },
  { id: 'DECAY', row: 'bottom-row', column: 0, label: 'Decay', value: '1.0x' },
  { id: 'SIZE', row: 'bottom-row', column: 2, label: 'Size', value: '50%' },
];

test('each knob control has its ids, label, initial value and an empty vine', async () => {
  await withPage(500, 350, async (page) => {
    for (const knob of knobs) {
      const found = await page.evaluate((id) => {
        const control = document.getElementById(`${id}-knob`).parentElement;
        const vine = document.getElementById(`${id}-vine`);
        const circles = Array.from(control.querySelectorAll('.knob-visual svg circle'));
        return {
          row: control.parentElement.className,
          column: Array.from(control.parentElement.children).indexOf(control),
          control: control.className,
          label: control.querySelector('.knob-label').textContent,
          value: document.getElementById(`${id}-value`).textContent,
          viewBox: control.querySelector('.knob-visual svg').getAttribute('viewBox'),
          circles: circles.map((circle) => ['class', 'cx', 'cy', 'r']
            .map((attribute) => circle.getAttribute(attribute)).join(' ')),
          vineIsSecondCircle: circles[1] === vine,
          dash: [vine.getAttribute('stroke-dasharray'), vine.getAttribute('stroke-dashoffset')],
        };
      }, knob.id);

      assert.deepEqual(found, {
        row: knob.row,
        column: knob.column,
        control: 'knob-control',
        label: knob.label,
        value: knob.value,
        viewBox: '0 0 52 52',
        circles: ['knob-track 26 26 22', 'knob-vine 26 26 22'],
        vineIsSecondCircle: true,
        dash: ['138.23', '138.23'],
      }, knob.id);
    }
  }, { withoutScript: true });
});

test('the low-cut knob starts dimmed with its range ends and its on/off switch', async () => {
  await withPage(500, 350, async (page) => {
    const lowCut = await page.evaluate(() => {
      const knob = document.getElementById('LPFREQ-knob');
      const visual = knob.querySelector('.knob-visual');
      return {
        opacity: knob.style.opacity,
        visual: visual.className,
        ends: Array.from(visual.querySelectorAll('.hz-label'), (label) => `${label.className} ${label.textContent}`),
        labelsBeforeSvg: visual.firstElementChild.classList.contains('hz-label'),
        switch: document.getElementById('LPFREQ-value').className,
      };
    });

    assert.deepEqual(lowCut, {
      opacity: '0.5',
      visual: 'knob-visual lpfreq-wrapper',
      ends: ['hz-label hz-left 20', 'hz-label hz-right 400'],
      labelsBeforeSvg: true,
      switch: 'knob-value toggle-btn',
    });
  }, { withoutScript: true });
});

test('the preset bar, the type selector and the footer start as the markup sets them', async () => {
  await withPage(500, 350, async (page) => {
    const markup = await page.evaluate(() => ({
      bar: Array.from(document.querySelector('.preset-bar').children, (element) => [
        element.id,
        element.className,
        element.id === 'preset-display' ? '' : element.textContent,
        element.title,
      ]),
      name: document.getElementById('preset-name').textContent,
      dropdown: ((dropdown) => [dropdown.className, dropdown.childElementCount])(document.getElementById('preset-dropdown')),
      type: [document.getElementById('TYPE').value, document.getElementById('TYPE').options.length],
      version: document.querySelector('.footer .version').textContent,
    }));

    assert.deepEqual(markup, {
      bar: [
        ['preset-prev', 'preset-nav-btn', '<', 'Previous preset'],
        ['preset-display', 'preset-display', '', ''],
        ['preset-next', 'preset-nav-btn', '>', 'Next preset'],
        ['preset-save', 'preset-action-btn', 'Save', 'Save preset'],
        ['preset-load', 'preset-action-btn', 'Load', 'Load preset'],
      ],
      name: 'Default',
      dropdown: ['preset-dropdown', 0],
      type: ['1', 6],
      version: 'Brindell Audio v1.5.5',
    });
  }, { withoutScript: true });
});
