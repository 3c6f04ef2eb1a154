// Serves the page over loopback the way the editor's resource provider does: the same paths,
// the same MIME types, JUCE's front-end files straight from the JUCE tree.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const webuiFolder = fileURLToPath(new URL('../../webui/', import.meta.url));
const juceJavascriptFolder = process.env.VELLUMIRE_JUCE_JAVASCRIPT_DIR
  ?? fileURLToPath(new URL('../../.deps/juce/modules/juce_gui_extra/native/javascript/', import.meta.url));

const resources = new Map([
  ['/', [path.join(webuiFolder, 'index.html'), 'text/html']],
  ['/index.html', [path.join(webuiFolder, 'index.html'), 'text/html']],
  ['/js/juce/index.js', [path.join(juceJavascriptFolder, 'index.js'), 'text/javascript']],
  ['/js/juce/check_native_interop.js', [path.join(juceJavascriptFolder, 'check_native_interop.js'), 'text/javascript']],
  ['/img/paper.jpg', [path.join(webuiFolder, 'img/paper.jpg'), 'image/jpeg']],
  ['/img/flora.png', [path.join(webuiFolder, 'img/flora.png'), 'image/png']],
]);

async function answer(request, response) {
  const resource = resources.get(request.url);

  if (resource === undefined) {
    response.writeHead(404).end();
    return;
  }

  const [file, mimeType] = resource;
  response.writeHead(200, { 'Content-Type': mimeType }).end(await readFile(file));
}

// Resolves with the server and the page's address once it listens on a free loopback port.
export function startPageServer() {
  const server = createServer((request, response) => {
    answer(request, response).catch(() => response.writeHead(500).end());
  });

  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}
