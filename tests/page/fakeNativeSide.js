// The editor's side of JUCE's bridge, played inside the page before the page loads: the eight
// relays with the plug-in's parameter ranges, the ten native functions over a small preset
// store, and animation frames that run only when a test steps them.
//
// Runs as a classic script after `window.fakeNativeConfig` is set and before JUCE's low-level
// script; `installFakeNativeInitialisationData` runs after that script, as JUCE orders them.
(() => {
  const config = window.fakeNativeConfig;

  // The float nearest 1.585 that the DECAY range carries.
  const decaySkew = new Float32Array(new Uint32Array([0x3FCAE148]).buffer)[0];
  const f = Math.fround;

  // start, end, interval, skew and default of each slider parameter, as the plug-in declares them.
  const sliders = {
    CHARACTER: { name: 'Character', start: -100, end: 100, interval: f(0.1), skew: 1, value: 0 },
    WET: { name: 'Wet', start: 0, end: 100, interval: f(0.1), skew: 1, value: 25 },
    DRY: { name: 'Dry', start: 0, end: 100, interval: f(0.1), skew: 1, value: 100 },
    DECAY: { name: 'Decay', start: 0.5, end: 2, interval: f(0.01), skew: decaySkew, value: 1 },
    SIZE: { name: 'Size', start: 0, end: 100, interval: f(0.1), skew: 1, value: 50 },
    LPFREQ: { name: 'LP Filter Freq', start: 20, end: 400, interval: 1, skew: 1, value: 200 },
    LPON: { name: 'LP Filter On', start: 0, end: 1, interval: 1, skew: 1, value: 0 },
  };
  const typeChoices = ['Booth', 'Room', 'Hall', 'Spring', 'Plate', 'Ambient'];
  // TYPE travels normalised: choice index / 5.
  const comboBoxes = { TYPE: { name: 'Type', value: 1 / (typeChoices.length - 1) } };
  const parameterIndex = ['TYPE', ...Object.keys(sliders)];

  for (const [id, overrideValue] of Object.entries(config.parameters ?? {})) {
    if (id in sliders)
      sliders[id].value = overrideValue;
    else
      comboBoxes[id].value = overrideValue;
  }

  const functionNames = ['savePreset', 'loadPreset', 'getPresetList', 'getCurrentPreset', 'selectNextPreset',
    'selectPreviousPreset', 'deletePreset', 'isFactoryPreset', 'savePresetWithDialog', 'loadPresetFromFile'];

  const presets = {
    current: config.presets?.current ?? 'Default',
    list: [...(config.presets?.list ?? [])],
    unloadable: new Set(config.presets?.unloadable ?? []),
  };

  // What the editor sends reaches the page a moment later, as through the real bridge; relay
  // events wait while the relays are held, the rest goes on.
  const relayOutbox = [];
  const otherOutbox = [];
  let holdRelays = config.holdRelays === true;
  let deliveryTimer = null;

  function deliver() {
    deliveryTimer = null;
    const due = holdRelays ? otherOutbox.splice(0) : [...relayOutbox.splice(0), ...otherOutbox.splice(0)];

    for (const [eventId, payload] of due)
      window.__JUCE__.backend.emitByBackend(eventId, JSON.stringify(payload));
  }

  function send(eventId, payload, isRelayEvent) {
    (isRelayEvent ? relayOutbox : otherOutbox).push([eventId, payload]);

    if (deliveryTimer === null)
      deliveryTimer = setTimeout(deliver, 0);
  }

  const sliderEvent = (id) => `__juce__slider${id}`;
  const comboBoxEvent = (id) => `__juce__comboBox${id}`;

  function sendSliderState(id) {
    const { name, start, end, interval, skew, value } = sliders[id];
    send(sliderEvent(id), {
      eventType: 'propertiesChanged', start, end, skew, name, label: '',
      numSteps: Math.floor((end - start) / interval) + 1, interval,
      parameterIndex: parameterIndex.indexOf(id),
    }, true);
    send(sliderEvent(id), { eventType: 'valueChanged', value }, true);
  }

  function sendComboBoxState(id) {
    send(comboBoxEvent(id), {
      eventType: 'propertiesChanged', name: comboBoxes[id].name,
      parameterIndex: parameterIndex.indexOf(id), choices: typeChoices,
    }, true);
    send(comboBoxEvent(id), { eventType: 'valueChanged', value: comboBoxes[id].value }, true);
  }

  // What the page sent on each relay, in order: [id, eventType, value].
  const relayLog = [];

  function receiveRelayEvent(eventId, payload) {
    const slider = eventId.startsWith('__juce__slider') ? eventId.slice('__juce__slider'.length) : null;
    const id = slider ?? eventId.slice('__juce__comboBox'.length);
    const parameter = slider !== null ? sliders[id] : comboBoxes[id];
    relayLog.push([id, payload.eventType, payload.value]);

    if (payload.eventType === 'requestInitialUpdate') {
      if (slider !== null)
        sendSliderState(id);
      else
        sendComboBoxState(id);
    }

    // The parameter takes the new value and its attachment echoes it back to the page.
    if (payload.eventType === 'valueChanged' && Math.abs(parameter.value - payload.value) > 1e-6) {
      parameter.value = payload.value;
      send(eventId, { eventType: 'valueChanged', value: parameter.value }, true);
    }
  }

  function neighbour(step) {
    const { list, current } = presets;

    if (list.length === 0)
      return current;

    const index = list.indexOf(current);
    return index < 0 ? list[0] : list[(index + step + list.length) % list.length];
  }

  // The page's calls of each function, with their arguments.
  const calls = [];
  // Calls that wait for a test to answer them: dialogs always, other functions when held.
  const waiting = [];
  const heldFunctions = new Set(config.heldFunctions ?? []);

  function answer(name, params) {
    switch (name) {
      case 'getCurrentPreset': return presets.current;
      case 'getPresetList': return [...presets.list];
      case 'selectNextPreset': return neighbour(1);
      case 'selectPreviousPreset': return neighbour(-1);
      case 'loadPreset': {
        const presetName = params.length > 0 ? String(params[0] ?? '') : '';
        const found = presets.list.includes(presetName) && !presets.unloadable.has(presetName);
        if (found)
          presets.current = presetName;
        return found;
      }
      default: return false;
    }
  }

  function receiveInvocation({ name, params, resultId }) {
    calls.push([name, params]);

    if (name === 'savePresetWithDialog' || name === 'loadPresetFromFile' || heldFunctions.has(name))
      waiting.push({ name, params, resultId });
    else
      send('__juce__complete', { promiseId: resultId, result: answer(name, params) }, false);
  }

  // The waiting call of that name at that position, oldest first.
  function takeWaiting(name, position = 0) {
    const index = waiting.map((call, at) => (call.name === name ? at : -1)).filter((at) => at >= 0)[position];
    if (index === undefined)
      throw new Error(`no ${name} call is waiting at ${position}`);
    return waiting.splice(index, 1)[0];
  }

  window.__JUCE__ = {
    postMessage(message) {
      const { eventId, payload } = JSON.parse(message);

      if (eventId === '__juce__invoke')
        receiveInvocation(payload);
      else
        receiveRelayEvent(eventId, payload);
    },
  };

  window.installFakeNativeInitialisationData = () => {
    const data = window.__JUCE__.initialisationData;
    data.__juce__platform = ['linux'];
    data.__juce__functions = functionNames;
    data.__juce__sliders = Object.keys(sliders);
    data.__juce__comboBoxes = Object.keys(comboBoxes);
    data.__juce__registeredGlobalEventIds = [
      '__juce__invoke',
      ...Object.keys(comboBoxes).map(comboBoxEvent),
      ...Object.keys(sliders).map(sliderEvent),
    ];
  };

  window.fakeNative = {
    relayLog,
    calls,
    presets,
    // The plain value of a slider parameter, or the normalised value of TYPE.
    parameter: (id) => (sliders[id] ?? comboBoxes[id]).value,
    // A change made by the host: the parameter moves and its relay tells the page.
    setParameter(id, value) {
      if (id in sliders) {
        sliders[id].value = value;
        send(sliderEvent(id), { eventType: 'valueChanged', value }, true);
      } else {
        comboBoxes[id].value = value;
        send(comboBoxEvent(id), { eventType: 'valueChanged', value }, true);
      }
    },
    emit: (eventId, value) => send(eventId, value, false),
    holdRelays() {
      holdRelays = true;
    },
    releaseRelays() {
      holdRelays = false;
      if (deliveryTimer === null)
        deliveryTimer = setTimeout(deliver, 0);
    },
    // True once everything that may go has reached the page.
    delivered: () => (holdRelays || relayOutbox.length === 0) && otherOutbox.length === 0,
    waitingCalls: () => waiting.map((call) => call.name),
    // Answers a waiting call of a held function with what the preset store says now.
    release(name, position = 0) {
      const call = takeWaiting(name, position);
      send('__juce__complete', { promiseId: call.resultId, result: answer(name, call.params) }, false);
    },
    // Closes the oldest open dialog of that function with the given result, as the editor does:
    // a successful save adds a user preset, a successful save or load makes it current.
    closeDialog(name, result) {
      const call = takeWaiting(name);

      if (result.success && name === 'savePresetWithDialog' && !presets.list.includes(result.name)) {
        presets.list.push(result.name);
        presets.list.sort((a, b) => a.localeCompare(b, undefined, { sensitivity: 'base' }));
      }

      if (result.success)
        presets.current = result.name;

      send('__juce__complete', { promiseId: call.resultId, result }, false);
    },
  };

  // Animation frames run only when a test steps them, each with its own time stamp.
  const frameCallbacks = new Map();
  let lastFrameId = 0;
  let frameTime = 0;

  window.requestAnimationFrame = (callback) => {
    frameCallbacks.set(++lastFrameId, callback);
    return lastFrameId;
  };

  window.cancelAnimationFrame = (id) => frameCallbacks.delete(id);

  window.animationFrames = {
    pending: () => frameCallbacks.size,
    step() {
      const due = [...frameCallbacks.values()];
      frameCallbacks.clear();
      frameTime += 1000 / 60;
      for (const callback of due)
        callback(frameTime);
    },
    // Steps until no frame is requested any more; gives the number of frames run.
    runUntilIdle(limit = 1000) {
      let frames = 0;
      while (frameCallbacks.size > 0 && frames < limit) {
        this.step();
        frames++;
      }
      return frames;
    },
  };
})();
