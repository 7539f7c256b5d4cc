#!/usr/bin/env node
// Writes the toolkit's built-in glyphs (<Name>_black.svg and <Name>_white.svg)
// from the pinned glyph library, following the name -> glyph table.
//
//   node generate_icons.mjs <table.json> <library assets folder> <output folder>
//
// Every output is one <path> whose coordinates are already mapped into the
// output view box, so recolouring by the path's fill works on every file.
// A table entry whose glyph is missing from the library fails the run.

import fs from 'node:fs';
import path from 'node:path';

const LIBRARY_VIEW_BOX = 256;
const VARIANTS = [['black', '#000000'], ['white', '#ffffff']];

function fail(message) {
    process.stderr.write(`generate_icons: ${message}\n`);
    process.exit(1);
}

// ------------------------------------------------------------------ path data

function tokenize(d) {
    const tokens = [];
    const re = /([MmLlHhVvCcSsQqTtAaZz])|([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)|([\s,]+)/y;
    let m;
    while (re.lastIndex < d.length) {
        const at = re.lastIndex;
        m = re.exec(d);
        if (!m) fail(`unreadable path data at ${at}: ${d.slice(at, at + 20)}`);
        if (m[1]) tokens.push({ cmd: m[1] });
        else if (m[2]) tokens.push({ num: m[2] });
    }
    return tokens;
}

const ARITY = { M: 2, L: 2, H: 1, V: 1, C: 6, S: 4, Q: 4, T: 2, A: 7, Z: 0 };

function fmt(v) {
    let s = (Math.round(v * 10000) / 10000).toFixed(4).replace(/\.?0+$/, '');
    if (s === '-0') s = '0';
    return s;
}

// Maps path data through x' = sx*x + tx, y' = sy*y + ty (|sx| == |sy|).
function transformPath(d, sx, sy, tx, ty) {
    const tokens = tokenize(d);
    const out = [];
    let i = 0;
    let cmd = null;
    const num = () => {
        const t = tokens[i++];
        if (!t || t.num === undefined) fail(`path data ends early: ${d.slice(0, 40)}`);
        return parseFloat(t.num);
    };
    const flag = () => {
        // Arc flags may be written without separators ("0 01").
        const t = tokens[i];
        if (!t || t.num === undefined) fail('bad arc flag');
        if (t.num.length > 1 && /^[01]/.test(t.num)) {
            tokens[i] = { num: t.num.slice(1) };
            return parseInt(t.num[0], 10);
        }
        i++;
        return parseInt(t.num, 10);
    };
    const mirrored = sx * sy < 0;
    while (i < tokens.length) {
        if (tokens[i].cmd) {
            cmd = tokens[i++].cmd;
            out.push(cmd);
            if (cmd === 'Z' || cmd === 'z') continue;
        } else if (!cmd) {
            fail('path data does not start with a command');
        }
        const upper = cmd.toUpperCase();
        const rel = cmd !== upper;
        const ox = rel ? 0 : tx;
        const oy = rel ? 0 : ty;
        const vals = [];
        switch (upper) {
        case 'H':
            vals.push(num() * sx + ox);
            break;
        case 'V':
            vals.push(num() * sy + oy);
            break;
        case 'A': {
            const rx = num() * Math.abs(sx);
            const ry = num() * Math.abs(sy);
            let rot = num();
            const large = flag();
            let sweep = flag();
            if (mirrored) { rot = -rot; sweep = 1 - sweep; }
            vals.push(rx, ry, rot, large, sweep, num() * sx + ox, num() * sy + oy);
            break;
        }
        case 'Z':
            fail('numbers after a close command');
            break;
        default:
            for (let k = 0; k < ARITY[upper]; k += 2)
                vals.push(num() * sx + ox, num() * sy + oy);
        }
        out.push(vals.map(fmt).join(','));
        // A further coordinate set repeats the command (after M it is a line).
        if (i < tokens.length && !tokens[i].cmd) {
            if (upper === 'M') cmd = rel ? 'l' : 'L';
            out.push(' ');
        }
    }
    return out.join('').replace(/ ([MmLlHhVvCcSsQqTtAaZz])/g, '$1');
}

// ------------------------------------------------------------------ glyphs

function readGlyph(assets, name, weight) {
    const file = weight === 'regular'
        ? path.join(assets, 'regular', `${name}.svg`)
        : path.join(assets, weight, `${name}-${weight}.svg`);
    if (!fs.existsSync(file)) fail(`glyph "${name}" (${weight}) is missing: ${file}`);
    const svg = fs.readFileSync(file, 'utf8');
    if (!svg.includes(`viewBox="0 0 ${LIBRARY_VIEW_BOX} ${LIBRARY_VIEW_BOX}"`))
        fail(`unexpected view box in ${file}`);
    const paths = [...svg.matchAll(/<path\b[^>]*\bd="([^"]+)"[^>]*\/>/g)];
    if (paths.length !== 1) fail(`${file} holds ${paths.length} paths, expected one`);
    return paths[0][1];
}

// An entry is a glyph name, or { glyph, weight, viewBox, mirror }, or
// { parts: [{ glyph, weight, scale, x, y }], viewBox } placed in library units.
function buildPathData(assets, stem, entry) {
    if (typeof entry === 'string') entry = { glyph: entry };
    const box = entry.viewBox ?? 16;
    const k = box / LIBRARY_VIEW_BOX;
    const parts = entry.parts ?? [{ glyph: entry.glyph, mirror: entry.mirror, weight: entry.weight }];
    if (!parts.length) fail(`${stem}: no glyph`);
    return {
        box,
        d: parts.map(p => {
            if (!p.glyph) fail(`${stem}: a part names no glyph`);
            const d = readGlyph(assets, p.glyph, p.weight ?? entry.weight ?? 'regular');
            const s = (p.scale ?? 1) * k;
            const tx = (p.x ?? 0) * k;
            const ty = (p.y ?? 0) * k;
            return p.mirror ? transformPath(d, -s, s, box - tx, ty) : transformPath(d, s, s, tx, ty);
        }).join(''),
    };
}

function svgText(box, d, fill) {
    return `<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 ${box} ${box}">`
        + `<path d="${d}" fill="${fill}"/></svg>\n`;
}

function main() {
    const [tableFile, assets, outDir] = process.argv.slice(2);
    if (!tableFile || !assets || !outDir)
        fail('usage: generate_icons.mjs <table.json> <library assets folder> <output folder>');
    if (!fs.existsSync(assets))
        fail(`glyph library not installed at ${assets} (run scripts/install-deps.sh)`);
    const table = JSON.parse(fs.readFileSync(tableFile, 'utf8'));
    const glyphs = table.glyphs;
    if (!glyphs || typeof glyphs !== 'object') fail('table has no "glyphs" object');

    fs.mkdirSync(outDir, { recursive: true });
    const wanted = new Set();
    for (const [stem, entry] of Object.entries(glyphs)) {
        const { box, d } = buildPathData(assets, stem, entry);
        for (const [word, fill] of VARIANTS) {
            const name = `${stem}_${word}.svg`;
            wanted.add(name);
            const file = path.join(outDir, name);
            fs.writeFileSync(file, svgText(box, d, fill));
        }
    }
    // The folder holds the table's glyphs and nothing else.
    for (const name of fs.readdirSync(outDir))
        if (!wanted.has(name)) fs.rmSync(path.join(outDir, name), { force: true });
}

main();
