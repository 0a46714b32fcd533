// Seeded koord.txt texts of the kinds the page must read and build as the
// program does: uniform, collinear, repeated points, points near a line, hex
// floats, text that stops early and the unit square, in the number forms
// and white space a hand-made file has. No carriage returns: a text box
// turns them into line breaks, which reads the same but moves the offsets.
import { seeded } from './support.mjs';

// A float32 as C's "%a" would write it: 0x1.hhhhhhp+e, or 0x0.hhhhhhp-126
// below the normal range.
export function hexFloat(value) {
  const f = Math.fround(value);
  if (f === 0) return Object.is(f, -0) ? '-0x0p+0' : '0x0p+0';
  const bits = new DataView(new ArrayBuffer(4));
  bits.setFloat32(0, f);
  const word = bits.getUint32(0);
  const sign = word >>> 31 ? '-' : '';
  const exponent = (word >>> 23) & 0xff;
  const mantissa = (word & 0x7fffff) << 1;  // 24 bits: six hex digits
  const digits = mantissa.toString(16).padStart(6, '0').replace(/0+$/, '');
  const lead = exponent === 0 ? '0' : '1';
  const power = exponent === 0 ? -126 : exponent - 127;
  return `${sign}0x${lead}${digits ? `.${digits}` : ''}p${power < 0 ? '-' : '+'}${Math.abs(power)}`;
}

const spaces = [' ', ' ', ' ', '  ', '\t', ' \t '];
const breaks = ['\n', '\n', '\n', '\n\n', ' \n', '\t\n'];

// The number `v` in one of the forms a file may hold it in.
function written(v, random) {
  const f = Math.fround(v);
  switch (Math.floor(random() * 6)) {
    case 0: return String(f);
    case 1: return f.toFixed(Math.floor(random() * 7));
    case 2: return f.toExponential(Math.floor(random() * 9));
    case 3: return String(Math.round(f));
    case 4: return (f >= 0 && random() < 0.5 ? '+' : '') + f.toPrecision(1 + Math.floor(random() * 9));
    default: return f.toFixed(2);
  }
}

function joined(pairs, random, write = written) {
  let text = random() < 0.3 ? breaks[Math.floor(random() * breaks.length)] : '';
  for (const [x, y] of pairs) {
    text += write(x, random) + spaces[Math.floor(random() * spaces.length)] + write(y, random);
    // now and then two pairs on a line, or a pair split across lines
    text += random() < 0.1 ? ' ' : breaks[Math.floor(random() * breaks.length)];
  }
  return random() < 0.2 ? text.trimEnd() : text;
}

const count = (random, most = 80) => Math.floor(random() * random() * most);

const kinds = {
  uniform: (random) => joined(Array.from({ length: count(random) }, () => [random() * 1000, random() * 700]), random),
  collinear: (random) => {
    // exactly on a line: integers on y = a x + b, or a vertical or horizontal line
    const a = Math.floor(random() * 5) - 2, b = Math.floor(random() * 300);
    const shape = Math.floor(random() * 3);
    const pairs = Array.from({ length: 2 + count(random, 40) }, () => {
      const t = Math.floor(random() * 400);
      return shape === 0 ? [t, a * t + b] : shape === 1 ? [b, t] : [t, b];
    });
    return joined(pairs, random, (v) => String(v));
  },
  repeated: (random) => {
    const places = Array.from({ length: 1 + Math.floor(random() * 5) }, () => [Math.round(random() * 500), Math.round(random() * 500)]);
    return joined(Array.from({ length: 2 + count(random, 30) }, () => places[Math.floor(random() * places.length)]), random);
  },
  'near a line': (random) => joined(Array.from({ length: 3 + count(random, 40) }, () => {
    const x = 200 + random() * 700;
    return [x, x / 2 + (random() - 0.5) * 0.02];
  }), random, (v) => Math.fround(v).toPrecision(9)),
  'hex floats': (random) => {
    const odd = ['0x1p3', '0x.8p1', '0X1P-2', '0x1.000001p-150', '0x1.8p-149', '0x1p-149', '0x1.fffffep127', '0xAbC.dEp-4', '0x10'];
    return joined(Array.from({ length: count(random, 40) }, () => [random() * 1000, random() * 1000]), random, (v, r) => {
      if (r() < 0.15) return odd[Math.floor(r() * odd.length)];
      return hexFloat(r() < 0.1 ? v * 1e-40 : v);
    });
  },
  'stops early': (random) => {
    const bad = ['x', 'five', '1,5', 'nan', 'inf', '-inf', '0x', '1e+', '.', '-', 'abc 7', '1.2.3', 'y 1', '\u00e9', '12x', '0x1p'];
    const before = kinds.uniform(random).trimEnd();
    const after = random() < 0.5 ? ` ${kinds.uniform(random)}` : '';
    // a bad token where the next x or the next y is due, or a lone last number
    const end = random() < 0.2 ? `${before}${before ? '\n' : ''}42\n` : null;
    if (end) return end;
    const lone = random() < 0.5 && before ? ` ${Math.floor(random() * 100)}` : '';
    return `${before}${lone}${before ? '\n' : ''}${bad[Math.floor(random() * bad.length)]}${after}`;
  },
  'unit square': (random) => joined(Array.from({ length: count(random, 40) }, () => [random(), random()]), random,
    (v, r) => Math.fround(v).toPrecision(1 + Math.floor(r() * 9))),
};

export const kindNames = Object.keys(kinds);

// `perKind` texts of every kind from `seed`, as [name, text].
export function randomTexts(seed, perKind) {
  const random = seeded(seed);
  const texts = [];
  for (let k = 0; k < perKind; ++k)
    for (const kind of kindNames) texts.push([`${kind} #${k} (seed ${seed})`, kinds[kind](random)]);
  return texts;
}
