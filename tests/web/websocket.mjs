// A WebSocket client of the little WebDriver BiDi needs (RFC 6455 over node:net): text
// messages, masked as a client must, fragments joined, pings answered.  Node 20 has one
// only behind --experimental-websocket, which every way of starting the tests (make,
// ctest, by hand) would have to pass; this keeps `node tests/web/test-web.mjs` enough.
import { randomBytes, createHash } from 'node:crypto';
import { connect } from 'node:net';

// Resolves to {send(text), close(), onmessage, onclose} once the handshake is done.
export function openWebSocket(url) {
  const { hostname, port, pathname } = new URL(url);
  const key = randomBytes(16).toString('base64');
  const accept = createHash('sha1').update(key + '258EAFA5-E914-47DA-95CA-C5AB0DC85B11').digest('base64');
  return new Promise((resolve, reject) => {
    const socket = connect(Number(port), hostname);
    const ws = { onmessage: () => {}, onclose: () => {} };
    let buffer = Buffer.alloc(0), open = false, parts = [];
    const frame = (opcode, payload) => {
      const mask = randomBytes(4), n = payload.length;
      const head = n < 126 ? Buffer.from([0x80 | opcode, 0x80 | n])
        : n < 65536 ? Buffer.from([0x80 | opcode, 0x80 | 126, n >> 8, n & 255])
          : Buffer.concat([Buffer.from([0x80 | opcode, 0x80 | 127]), (() => {
            const b = Buffer.alloc(8); b.writeBigUInt64BE(BigInt(n)); return b; })()]);
      const body = Buffer.from(payload);
      for (let i = 0; i < n; ++i) body[i] ^= mask[i & 3];
      socket.write(Buffer.concat([head, mask, body]));
    };
    ws.send = text => frame(1, Buffer.from(text, 'utf8'));
    ws.close = () => { try { frame(8, Buffer.alloc(0)); } catch { /* closed already */ } socket.end(); };
    socket.on('connect', () => socket.write(
      `GET ${pathname} HTTP/1.1\r\nHost: ${hostname}:${port}\r\nUpgrade: websocket\r\n` +
      `Connection: Upgrade\r\nSec-WebSocket-Key: ${key}\r\nSec-WebSocket-Version: 13\r\n\r\n`));
    socket.on('error', e => (open ? ws.onclose(e) : reject(e)));
    socket.on('close', () => (open ? ws.onclose() : reject(new Error(`${url}: closed in the handshake`))));
    socket.on('data', chunk => {
      buffer = Buffer.concat([buffer, chunk]);
      if (!open) {
        const end = buffer.indexOf('\r\n\r\n');
        if (end < 0) return;
        const head = buffer.subarray(0, end).toString('latin1');
        buffer = buffer.subarray(end + 4);
        if (!/^HTTP\/1\.1 101/.test(head) || !head.includes(accept)) {
          reject(new Error(`${url}: no WebSocket there: ${head.split('\r\n')[0]}`));
          socket.destroy();
          return;
        }
        open = true;
        resolve(ws);
      }
      for (;;) {
        if (buffer.length < 2) return;
        const fin = buffer[0] & 0x80, opcode = buffer[0] & 15;
        let n = buffer[1] & 127, at = 2;
        if (n === 126) { if (buffer.length < 4) return; n = buffer.readUInt16BE(2); at = 4; }
        else if (n === 127) { if (buffer.length < 10) return; n = Number(buffer.readBigUInt64BE(2)); at = 10; }
        if (buffer.length < at + n) return;
        const payload = buffer.subarray(at, at + n);
        buffer = buffer.subarray(at + n);
        if (opcode === 9) frame(10, payload);  // ping
        else if (opcode === 8) socket.end();
        else if (opcode === 0 || opcode === 1 || opcode === 2) {
          parts.push(payload);
          if (fin) {
            const text = Buffer.concat(parts).toString('utf8');
            parts = [];
            ws.onmessage(text);
          }
        }
      }
    });
  });
}
