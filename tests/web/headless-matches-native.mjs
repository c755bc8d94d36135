// Plays headless scripts with the native program and with the web build under node, and
// checks that both print the same states: screen positions within a pixel, other numbers
// within a small tolerance (the two compilers round floats differently in the last digits),
// everything else exactly.
//
//   node headless-matches-native.mjs NATIVE_ZELVORA WEB_HEADLESS_JS SCRIPT...
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';

const PIXEL_KEYS = new Set(['screen', 'centre']);

export function mismatch(actual, expected, path = '$', pixels = false) {
  if (typeof expected === 'number' && typeof actual === 'number') {
    const allowed = pixels ? 1.0 : 1e-3 * Math.max(1, Math.abs(expected));
    return Math.abs(actual - expected) <= allowed ? '' : `${path}: ${actual} != ${expected}`;
  }
  const kind = (v) => (v === null ? 'null' : Array.isArray(v) ? 'array' : typeof v);
  if (kind(actual) !== kind(expected))
    return `${path}: ${JSON.stringify(actual)} != ${JSON.stringify(expected)}`;
  if (kind(expected) === 'array') {
    if (actual.length !== expected.length)
      return `${path}: ${actual.length} entries, expected ${expected.length}`;
    for (let i = 0; i < expected.length; ++i) {
      const m = mismatch(actual[i], expected[i], `${path}[${i}]`, pixels);
      if (m) return m;
    }
    return '';
  }
  if (kind(expected) === 'object') {
    for (const key of Object.keys(expected)) {
      if (!(key in actual)) return `${path}.${key}: missing`;
      const m = mismatch(actual[key], expected[key], `${path}.${key}`, pixels || PIXEL_KEYS.has(key));
      if (m) return m;
    }
    for (const key of Object.keys(actual))
      if (!(key in expected)) return `${path}.${key}: unexpected`;
    return '';
  }
  return actual === expected ? '' : `${path}: ${JSON.stringify(actual)} != ${JSON.stringify(expected)}`;
}

// The printed states of one run, each with its saved-game path cut to the file name (the
// data directories differ).
function play(command, args, script) {
  const dataDir = mkdtempSync(join(tmpdir(), 'zelvora-'));
  try {
    const run = spawnSync(command, [...args, '--headless', '--data-dir', dataDir, '--script', script],
                          { encoding: 'utf8' });
    if (run.error) throw run.error;
    if (run.status !== 0) throw new Error(`${command} ${script}: exit ${run.status}\n${run.stderr}`);
    return run.stdout.split('\n').filter((line) => line.trim()).map((line) => {
      const state = JSON.parse(line);
      if (typeof state.saveFile === 'string') state.saveFile = basename(state.saveFile);
      return state;
    });
  } finally {
    rmSync(dataDir, { recursive: true, force: true });
  }
}

const [nativeProgram, webProgram, ...scripts] = process.argv.slice(2);
if (!nativeProgram || !webProgram || scripts.length === 0) {
  console.error('usage: headless-matches-native.mjs NATIVE_ZELVORA WEB_HEADLESS_JS SCRIPT...');
  process.exit(2);
}
let failed = false;
for (const script of scripts) {
  const native = play(nativeProgram, [], script);
  const web = play(process.execPath, [webProgram], script);
  let problem = native.length === 0 ? 'the script printed no state' : '';
  if (!problem && web.length !== native.length)
    problem = `${web.length} states, the native program printed ${native.length}`;
  for (let i = 0; !problem && i < native.length; ++i) {
    const m = mismatch(web[i], native[i]);
    if (m) problem = `state ${i}: ${m}`;
  }
  console.log(`${problem ? 'FAIL' : 'ok  '} ${basename(script)}${problem ? ': ' + problem : ''}`);
  failed ||= Boolean(problem);
}
process.exit(failed ? 1 : 0);
