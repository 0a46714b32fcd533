// The pages of a PDF, as chromium and firefox write them: counted by their
// page objects, which firefox keeps in compressed object streams.
import { inflateSync } from 'node:zlib';

export function pdfPageCount(pdf) {
  const text = pdf.toString('latin1');
  const bodies = [text];
  for (const found of text.matchAll(/\/FlateDecode[^]*?stream\r?\n/g)) {
    const start = found.index + found[0].length;
    const end = text.indexOf('endstream', start);
    try {
      bodies.push(inflateSync(pdf.subarray(start, end)).toString('latin1'));
    } catch {
      // not a stream of objects, or cut at a stray "endstream" in its bytes: skipped
    }
  }
  return bodies.reduce((count, body) => count + (body.match(/\/Type\s*\/Page(?![s\w])/g) ?? []).length, 0);
}
