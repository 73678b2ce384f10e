// Decodes a PNG (8-bit palette, grey, RGB or RGBA, not interlaced: what the program's
// encoder and a canvas write) into RGBA bytes, with node's zlib.
import { inflateSync } from 'node:zlib';

export function decodePng(bytes) {
  const buf = Buffer.from(bytes);
  if (buf.subarray(0, 8).toString('hex') !== '89504e470d0a1a0a') throw new Error('not a PNG');
  let width = 0, height = 0, depth = 0, type = 0, palette = null, trns = null;
  const data = [];
  for (let at = 8; at < buf.length;) {
    const length = buf.readUInt32BE(at), kind = buf.toString('latin1', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4); depth = body[8]; type = body[9];
      if (body[12] !== 0) throw new Error('interlaced PNG');
    } else if (kind === 'PLTE') palette = body;
    else if (kind === 'tRNS') trns = body;
    else if (kind === 'IDAT') data.push(body);
    else if (kind === 'IEND') break;
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[type];
  if (!channels || (depth !== 8 && !(type === 3 && depth < 8)))
    throw new Error(`PNG of colour type ${type}, depth ${depth} not read here`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = Math.ceil(width * channels * depth / 8), bpp = Math.max(1, channels * depth / 8);
  const lines = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = lines.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? lines.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? out[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`PNG filter ${filter}`);
      out[i] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4, l = y * stride;
      let r, g, b, a = 255;
      if (type === 3) {
        const bit = x * depth, idx = (lines[l + (bit >> 3)] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        [r, g, b] = palette.subarray(idx * 3, idx * 3 + 3);
        if (trns && idx < trns.length) a = trns[idx];
      } else {
        const p = lines.subarray(l + x * channels, l + (x + 1) * channels);
        if (type === 0 || type === 4) { r = g = b = p[0]; if (type === 4) a = p[1]; }
        else { [r, g, b] = p; if (type === 6) a = p[3]; }
      }
      rgba[o] = r; rgba[o + 1] = g; rgba[o + 2] = b; rgba[o + 3] = a;
    }
  }
  return { width, height, rgba };
}

// Where two pictures differ: null if every pixel is the same, else a short text
// (the first differing pixel and how many differ).
export function pixelDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    return `sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`;
  let first = -1, count = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    if (a.rgba.readUInt32BE(i) !== b.rgba.readUInt32BE(i)) { if (first < 0) first = i / 4; ++count; }
  }
  if (count === 0) return null;
  const x = first % a.width, y = Math.floor(first / a.width);
  const hex = (p, i) => p.rgba.subarray(i * 4, i * 4 + 4).toString('hex');
  return `${count} pixels differ, the first at (${x}, ${y}): ${hex(a, first)} against ${hex(b, first)}`;
}
