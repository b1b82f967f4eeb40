// Writes a Brotli (.br) and a gzip (.gz) copy beside each file of the site that compresses (the page, the
// scripts, the WebAssembly, the packed assets, the manifest), for scripts/web/serve.py to send. A copy newer
// than its file is kept; a copy no smaller than its file is not written, and an old one is removed.
//
// usage: node compress-site.mjs SITE_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const site = process.argv[2];
if (!site) {
  console.error('usage: node compress-site.mjs SITE_DIR');
  process.exit(2);
}
const COMPRESSIBLE = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.json', '.svg', '.txt']);
const coders = {
  '.br': (data) => zlib.brotliCompressSync(data, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
              [zlib.constants.BROTLI_PARAM_LGWIN]: 24 } }),
  '.gz': (data) => zlib.gzipSync(data, { level: 9 }),
};

let written = 0;
for (const name of fs.readdirSync(site)) {
  const file = path.join(site, name);
  if (!COMPRESSIBLE.has(path.extname(name)) || !fs.statSync(file).isFile()) continue;
  const { mtimeMs } = fs.statSync(file);
  let data = null;
  for (const [suffix, code] of Object.entries(coders)) {
    const copy = file + suffix;
    if (fs.existsSync(copy) && fs.statSync(copy).mtimeMs >= mtimeMs) continue;
    data ??= fs.readFileSync(file);
    const packed = code(data);
    if (packed.length >= data.length) {
      fs.rmSync(copy, { force: true });
      continue;
    }
    // Written whole under another name first: a server never sends half a copy.
    fs.writeFileSync(copy + '.part', packed);
    fs.renameSync(copy + '.part', copy);
    written++;
  }
}
console.log(`compress-site: ${written} compressed cop${written === 1 ? 'y' : 'ies'} written in ${site}`);
