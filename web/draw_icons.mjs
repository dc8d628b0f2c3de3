// Draws the app icons (192 and 512 px PNG) into the folder given: a ball on the turf between
// two yard lines, in the game's colours. Plain pixels and zlib, so the build needs nothing else.
import {deflateSync} from 'node:zlib';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';

const TURF = [29, 107, 53], STRIPE = [36, 122, 62], LINE = [240, 240, 232], BALL = [132, 70, 34], LACE = [250, 250, 245];

function colourAt(u, v) {
  // u, v in 0..1 from the top left.
  if (Math.abs(u - 0.18) < 0.025 || Math.abs(u - 0.82) < 0.025) return LINE;
  const x = (u - 0.5) / 0.36, y = (v - 0.5) / 0.22;  // the ball, a long ellipse tilted 30 degrees
  const c = Math.cos(Math.PI / 6), s = Math.sin(Math.PI / 6);
  const bx = x * c + y * s * 0.6, by = (-x * s / 0.6 + y * c);
  if (bx * bx + by * by <= 1) {
    if (Math.abs(by) < 0.09 && Math.abs(bx) < 0.45) return LACE;
    if (Math.abs(by) < 0.3 && Math.abs(bx) < 0.45 && Math.abs(((bx + 0.45) / 0.15) % 1 - 0.5) < 0.12) return LACE;
    return BALL;
  }
  return Math.floor(v * 8) % 2 ? STRIPE : TURF;
}

const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'ascii');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

function png(size) {
  const rows = Buffer.alloc(size * (1 + size * 3));
  for (let y = 0; y < size; ++y) {
    const row = y * (1 + size * 3);
    for (let x = 0; x < size; ++x) {
      // 2 x 2 samples per pixel smooth the ball's edge.
      const sum = [0, 0, 0];
      for (const [dx, dy] of [[0.25, 0.25], [0.75, 0.25], [0.25, 0.75], [0.75, 0.75]]) {
        colourAt((x + dx) / size, (y + dy) / size).forEach((value, i) => { sum[i] += value / 4; });
      }
      sum.forEach((value, i) => { rows[row + 1 + x * 3 + i] = Math.round(value); });
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

const folder = process.argv[2];
for (const size of [192, 512]) writeFileSync(join(folder, `icon-${size}.png`), png(size));
