// One Chromium and one page server for a whole test file, started before its first test.
import { after, before } from 'node:test';
import { launchChromium } from './browser.mjs';
import { startPageServer } from './pageServer.mjs';

export function chromiumWithPageServer() {
  const session = {};

  before(async () => {
    session.pageServer = await startPageServer();
    session.chromium = await launchChromium();
  });

  after(async () => {
    await session.chromium?.close();
    session.pageServer?.server.close();
  });

  return session;
}
