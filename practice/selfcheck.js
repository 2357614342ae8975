// Development check of the practice table without a browser: renders every screen with the
// page's own code, reads it back with a plain re-implementation of the assistant's reading rules
// (templates cut from the rendered pictures), compares with the board state string the page
// claims, and plays seeded games with a re-implementation of the move rules.
// Run: node practice/selfcheck.js
'use strict';

const Art = require('./art.js');
const Game = require('./game.js');

const AX = Art.AX;
const AY = Art.AY;

function crop(s, x, y, w, h) {
    const out = [];
    for (let j = 0; j < h; j++) {
        const row = [];
        for (let i = 0; i < w; i++) {
            const px = x + i;
            const py = y + j;
            row.push(px >= 0 && py >= 0 && px < s.w && py < s.h ? s.get(px, py) : [0, 0, 0]);
        }
        out.push(row);
    }
    return out;
}
const within = (a, b, t) => Math.abs(a[0] - b[0]) <= t && Math.abs(a[1] - b[1]) <= t && Math.abs(a[2] - b[2]) <= t;
function findBitmap(image, templ, tol) {
    const H = image.length;
    const W = H ? image[0].length : 0;
    const h = templ.length;
    const w = h ? templ[0].length : 0;
    if (!w || w > W || h > H) return null;
    for (let y = 0; y <= H - h; y++)
        for (let x = 0; x <= W - w; x++) {
            let ok = true;
            for (let j = 0; j < h && ok; j++)
                for (let i = 0; i < w && ok; i++) ok = within(templ[j][i], image[y + j][x + i], tol);
            if (ok) return [x + (w >> 1), y + (h >> 1)];
        }
    return null;
}
function keyFilter(img, key, other, tol) {
    let n = 0;
    const out = img.map((row) => row.map((p) => (within(p, key, tol) ? (n++, key) : other)));
    return [out, n > 0];
}
function keyed(resource, capture, key, tol) {
    const other = key[0] === 255 && key[1] === 255 && key[2] === 255 ? [0, 0, 0] : [255, 255, 255];
    const [a, okA] = keyFilter(capture, key, other, tol);
    if (!okA) return false;
    const [b, okB] = keyFilter(resource, key, other, tol);
    if (!okB) return false;
    return !!findBitmap(b, a, 0);
}
const count = (img, c, tol) => img.flat().filter((p) => within(p, c, tol)).length;
const rect = (s, l, t, r, b) => crop(s, l, t, r - l + 1, b - t + 1);

function classify([r, g, b]) {
    const near = (v, n) => Math.abs(r - v[0]) < n && Math.abs(g - v[1]) < n && Math.abs(b - v[2]) < n;
    if (near([252, 141, 88], 50)) return 'R';
    if (near([86, 232, 73], 80)) return 'G';
    if (near([222, 71, 228], 80)) return 'P';
    if (near([255, 229, 72], 100)) return 'Y';
    return '.';
}

// Templates, cut from rendered screens at their places.
const T = {};
function cut(st, id, place) {
    const s = Game.render(st);
    const [dx, dy, w, h] = place || Art.TEMPLATE_PLACES[id];
    T[id] = crop(s, AX + dx, AY + dy, w, h);
}
function at(screen, extra) {
    const p = new URLSearchParams(`seed=3&screen=${screen}&${extra || ''}`);
    return Game.fromParams(p);
}
const HAND_IDS = { '1': 161, '2': 162, '3': 163, '4': 164, '5': 165, '6': 166, '7': 167, '8': 168, '9': 169, T: 170, W: 160 };
const PLAY_IDS = { '1': 184, '2': 185, '3': 186, '4': 187, '5': 188, '6': 189, '7': 190, '8': 191, '9': 192, T: 183, W: 193 };
function cutAll() {
    const syms = Object.keys(HAND_IDS);
    syms.forEach((sym, i) => {
        const hand = 'RG' + sym + '.'.repeat(21);
        const st = at('play', `hand=${hand}&play=YP${sym}`);
        const x = Art.G.handX(0);
        cut(st, HAND_IDS[sym], [x - 11, Art.G.handY - 8, 17, 17]);
        cut(st, PLAY_IDS[sym], [Art.G.playX(0) - 8, Art.G.playY - 8, 17, 17]);
        void i;
    });
    cut(at('play', 'pu=MB..'), 222);
    cut(at('play', 'pu=BM..'), 223, [-520 - 9, 137 - 6, 32, 27]);
    cut(at('pick'), 203);
    cut(at('pick'), 205);
    cut(at('out'), 226);
    cut(at('end', 'tok=5&best=5'), 230);
    cut(at('clear'), 229);
    cut(at('roundover'), 231);
    cut(at('play'), 232);
    cut(at('ok'), 233);
    cut(at('tally'), 245);
    cut(at('play', 'hand=' + '.'.repeat(24) + '&play=RG1RG2&undos=2'), 246);
    cut(at('pick'), 157);
    // The bars, as given.
    T[998] = crop(Game.render(at('play')), AX - 3, AY - 11, 7, 23);
    // Counter digits, from the end screen.
    for (let d = 0; d < 10; d++) {
        const s = Game.render(at('end', `tok=${d}&best=${d}`));
        T['t' + d] = crop(s, AX - 263 + 2, AY + 204, Art.TOKEN_DIGITS[d][0].length, 13);
        T['b' + d] = crop(s, AX - 443 + 2, AY + 357, Art.BEST_DIGITS[d][0].length, 23);
    }
}

function readCounter(s, strip, colour, tol, pics, cellH, step) {
    const [dx, dy, w, h] = strip;
    const left = AX + dx;
    const top = AY + dy;
    const raw = crop(s, left, top, w, h);
    const [two] = keyFilter(raw, colour, [0, 0, 0], tol);
    const W = w - 1;
    const Hh = h - 1;
    const colHas = (x) => {
        for (let y = 0; y < Hh; y++) if (two[y][x][0] === colour[0] && two[y][x][1] === colour[1] && two[y][x][2] === colour[2]) return true;
        return false;
    };
    const next = (start) => {
        let gap = false;
        for (let x = start; x < W; x++) {
            if (!gap) {
                if (!colHas(x)) gap = true;
            } else if (colHas(x)) return x - 1;
        }
        return -1;
    };
    let value = 0;
    let c = 0;
    for (;;) {
        c = next(c);
        if (c < 0) break;
        const cell = crop(s, left + c, top, 11, cellH);
        const [k, any] = keyFilter(cell, colour, [0, 0, 0], tol);
        let d = -1;
        if (any) {
            for (let i = 0; i < 10; i++) {
                const [p] = keyFilter(pics[i], colour, [0, 0, 0], tol);
                if (findBitmap(k, p, 0)) {
                    d = i;
                    break;
                }
            }
        }
        if (d >= 0) value = value * 10 + d;
        c += step;
    }
    return value;
}

// The reading rules, on a rendered picture with the anchor at (AX, AY).
function readBoard(s) {
    let out = '';
    const X = AX;
    const Y = AY;
    for (let k = 0; k < 8; k++) {
        const x = X - 518 + 68 * k;
        const y = Y + 259;
        const cap = rect(s, x - 10, y - 7, x + 4, y + 7);
        let sym = '.';
        for (const [ch, id] of Object.entries(HAND_IDS).sort((a, b) => a[1] === 160 ? 1 : b[1] === 160 ? -1 : a[1] - b[1]))
            if (keyed(T[id], cap, [0, 0, 0], 40)) {
                sym = ch;
                break;
            }
        out += classify(s.get(x - 17, y)) + classify(s.get(x + 16, y)) + sym;
    }
    for (let k = 0; k < 4; k++) {
        const x = X - 530 + 82 * k;
        const y = Y + 89;
        const cap = rect(s, x - 7, y - 7, x + 7, y + 7);
        let sym = '.';
        const order = ['1', '2', '3', '4', '5', '6', '7', '8', '9', 'T', 'W'];
        for (const ch of order)
            if (keyed(T[PLAY_IDS[ch]], cap, [0, 0, 0], 35)) {
                sym = ch;
                break;
            }
        out += classify(s.get(x - 2, y - 34)) + classify(s.get(x + 13, y + 1)) + sym;
    }
    for (const [l, t] of [[-520, 137], [-450, 137], [-145, 137], [-83, 137]]) {
        const c = rect(s, X + l, Y + t, X + l + 14, Y + t + 14);
        if (count(c, [42, 115, 246], 50) > 0) out += 'P';
        else if (count(c, [37, 239, 127], 50) > 0) out += 'W';
        else if (findBitmap(T[223], c, 0)) out += 'B';
        else if (findBitmap(T[222], c, 0)) out += 'M';
        else out += '.';
    }
    const M = rect(s, X - 313, Y + 325, X - 299, Y + 339);
    const pickFlag = !!findBitmap(T[203], M, 0);
    out += pickFlag ? 'X' : '.';
    for (let r = 0; r < 3; r++)
        for (let c = 0; c < 3; c++) {
            if (!pickFlag) {
                out += '.';
                continue;
            }
            const cx = X - 388 + 146 * c;
            const cy = Y + 83 + 80 * r;
            out += findBitmap(T[205], rect(s, cx - 7, cy - 7, cx + 7, cy + 7), 0) ? 'C' : '.';
        }
    if (findBitmap(T[232], M, 0)) {
        out += '....X..';
    } else {
        out += findBitmap(T[226], M, 0) ? 'X' : '.';
        let again = '.';
        if (findBitmap(T[230], rect(s, X - 257, Y + 257, X - 243, Y + 271), 0)) again = 'X';
        else {
            const p = findBitmap(rect(s, X - 82, Y - 66, X + 216, Y + 86), T[998], 35);
            if (p) {
                const px = p[0] + X - 82;
                const py = p[1] + Y - 66;
                const n1 = count(rect(s, px + 20, py + 12, px + 30, py + 28), [255, 150, 0], 35);
                const n2 = count(rect(s, px + 20, py - 23, px + 30, py - 7), [255, 150, 0], 35);
                if (n1 >= 10 || n2 >= 10) again = 'X';
            }
        }
        out += again;
        out += findBitmap(T[229], M, 0) ? 'X' : '.';
        out += findBitmap(T[231], M, 0) ? 'X' : '.';
        out += '.';
        out += findBitmap(rect(s, X - 313, Y + 220, X - 239, Y + 294), T[233], 95) ? 'X' : '.';
        out += findBitmap(T[245], rect(s, X - 287, Y + 404, X - 273, Y + 418), 0) ? 'X' : '.';
    }
    out += findBitmap(T[246], rect(s, X - 219, Y + 347, X - 205, Y + 361), 0) ? 'X' : '.';
    return out;
}

// Anchor: the bar found at the right place with its confirmation, or the knob.
function anchorOf(s) {
    const region = rect(s, AX - 25, AY - 25, AX + 25, AY + 25);
    const p = findBitmap(region, T[998], 35);
    if (p) {
        const x = p[0] + AX - 25;
        const y = p[1] + AY - 25;
        const dark = count(rect(s, x + 35, y - 8, x + 140, y + 10), [33, 33, 33], 5);
        const or1 = count(rect(s, x + 20, y + 12, x + 30, y + 28), [255, 150, 0], 35);
        if (dark >= 50 && or1 >= 10) return ['bar', x - AX, y - AY];
    }
    const q = findBitmap(region, T[157], 0);
    if (q) return ['knob', q[0] - 25, q[1] - 25];
    return ['none'];
}

let failures = 0;
const fail = (msg) => {
    failures++;
    console.log('FAIL ' + msg);
};

function checkScreen(st, label) {
    const s = Game.render(st);
    const want = Game.board(st);
    const got = readBoard(s);
    if (got !== want) fail(`${label}: board\n  want ${want}\n  got  ${got}`);
    const a = anchorOf(s);
    const barScreens = st.screen === 'play' || st.screen === 'end';
    if (a[0] === 'none' || a[1] !== 0 || a[2] !== 0 || (a[0] === 'bar') !== barScreens)
        fail(`${label}: anchor ${a}`);
    const tok = readCounter(s, Art.G.tokensStrip, [255, 255, 255], 0, [...Array(10).keys()].map((d) => T['t' + d]), 14, 4);
    const best = readCounter(s, Art.G.bestStrip, [167, 228, 96], 100, [...Array(10).keys()].map((d) => T['b' + d]), 24, 7);
    if (tok !== Game.readTokens(st) || best !== Game.readBest(st))
        fail(`${label}: counters ${tok}/${best} want ${Game.readTokens(st)}/${Game.readBest(st)}`);
}

// Move rules, for playing seeded games to the end.
function isCard(t, o) {
    return t[o + 2] !== '.' && (t[o + 2] === 'W' || t[o] !== '.' || t[o + 1] !== '.');
}
function cardsMatch(i, j, c) {
    if (!isCard(c, j)) return false;
    return c[i] === c[j] || c[i + 1] === c[j] || c[i] === c[j + 1] || c[i + 1] === c[j + 1] ||
        c[i + 2] === c[j + 2] || c[i + 2] === 'W' || c[j + 2] === 'W';
}
function chainLength(cards, a, b) {
    const c = cards.split('');
    c[a] = c[a + 1] = c[a + 2] = '.';
    let best = 0;
    for (let o = b; o < 24; o += 3) {
        if (!isCard(c, o)) continue;
        for (let k = 0; k < 24; k += 3) {
            if (k === o) continue;
            if (cardsMatch(o, k, c)) best = Math.max(best, chainLength(c.join(''), o, k));
        }
        break;
    }
    return best + 1;
}
function pickChainStart(b) {
    let work = b.slice(0, 24).split('').map((ch, i) => (i % 3 === 2 && ch === 'W' ? '.' : ch)).join('');
    let anchored = false;
    for (const o of [33, 30, 27, 24])
        if (isCard(b, o)) {
            work += b.substr(o, 3);
            anchored = true;
            break;
        }
    let best = 0;
    let start = -1;
    for (let i = 0; i < 24; i += 3) {
        if (!isCard(work, i)) continue;
        if (anchored) {
            if (cardsMatch(i, 24, work)) {
                const c = chainLength(work, 24, i);
                if (c > best) [best, start] = [c, i];
            }
        } else {
            for (let j = 0; j < 24; j += 3)
                if (j !== i && cardsMatch(i, j, work)) {
                    const c = chainLength(work, i, j);
                    if (c > best) [best, start] = [c, i];
                }
        }
    }
    return start;
}
let lastAction = 0;
function chooseMove(b, rng) {
    const pu = (k) => {
        for (let p = 36; p < 40; p++) if (b[p] === k) return p;
        return 0;
    };
    if (b[50] === 'X') {
        let e = 0;
        for (let o = 0; o < 24; o += 3) if (!isCard(b, o)) e++;
        const tries = e >= 3 ? [['P', 36], ['W', 37]] : [['W', 37], ['P', 36]];
        for (const [k, code] of tries) {
            const p = pu(k);
            if (p) {
                lastAction = code;
                return [p];
            }
        }
        const out = [];
        if (b[57] === 'X' && lastAction === 36) out.push(57);
        const m = pu('M');
        if (b[57] === 'X' && m) return [...out, 57, m];
        lastAction = 50;
        return [...out, 50];
    }
    for (const f of [52, 51, 53])
        if (b[f] === 'X') {
            lastAction = f;
            return [f];
        }
    if (b[40] === 'X') {
        const r = Math.floor(rng() * 3);
        for (const first of [41, 44, 47]) if (b[first] === 'C') return [first + r];
        return [40];
    }
    if (b[55] === 'X') return [55];
    if (b[56] === 'X') return [56];
    if (b[54] !== 'X') return [];
    const c = pickChainStart(b);
    if (c >= 0) return [c];
    const p = pu('P');
    if (p) {
        lastAction = 36;
        return [p];
    }
    for (let w = 2; w < 24; w += 3) if (b[w] === 'W') return [w];
    return [];
}
const CLICK = (v) => {
    if (v < 24) return [-517 + 68 * Math.floor(v / 3), 260];
    const table = {
        36: [-511, 143], 37: [-443, 146], 38: [-136, 150], 39: [-72, 150], 40: [-304, 327], 41: [-389, 77],
        42: [-250, 76], 43: [-95, 75], 44: [-392, 163], 45: [-239, 164], 46: [-88, 165], 47: [-385, 245],
        48: [-241, 243], 49: [-90, 244], 50: [-304, 327], 51: [-250, 264], 52: [-306, 332], 53: [-304, 327],
        54: [-304, 327], 55: [-276, 257], 56: [-280, 411], 57: [-212, 354],
    };
    return table[v];
};

function playGames(seed, games) {
    const st = Game.fromParams(new URLSearchParams(`seed=${seed}`));
    const rng = Game.mulberry32(seed * 7 + 1);
    const seen = new Set();
    let steps = 0;
    lastAction = 0;
    while (st.games < games && steps < 1000) {
        seen.add(st.screen);
        const s = Game.render(st);
        const b = readBoard(s);
        if (b !== Game.board(st)) fail(`seed ${seed} step ${steps}: board ${b} != ${Game.board(st)}`);
        const move = chooseMove(b, rng);
        steps++;
        if (!move.length) {
            fail(`seed ${seed} step ${steps}: no move on ${st.screen} ${b}`);
            break;
        }
        for (const v of move) {
            const [dx, dy] = CLICK(v);
            Game.click(st, dx - Math.floor(rng() * 2), dy - Math.floor(rng() * 3));
        }
    }
    return { steps, seen, st };
}

cutAll();
const screens = [
    ['play', 'hand=RG5YP7..WGG1PPTYR9RRWGY3&play=RG5YY9&pu=PWBM&undos=1'],
    ['play', 'hand=' + '.'.repeat(24) + '&pu=....'],
    ['out', 'hand=RG5...YP2&play=GG8&pu=BMPW&undos=2'],
    ['pick', ''], ['pick', 'grid=..X..CCCC'], ['pick', 'grid=.X.X....X'],
    ['ok', ''], ['clear', ''], ['roundover', ''], ['tally', ''],
    ['end', 'tok=0&best=1'], ['end', 'tok=999&best=149'], ['end', 'tok=120&best=34'],
];
for (const [scr, extra] of screens) checkScreen(at(scr, extra), `${scr} ${extra}`);
// Every glyph in every hand and play slot, both colour orders and wild colours.
const syms = Object.keys(HAND_IDS);
for (let i = 0; i < syms.length; i++) {
    const hand = [...Array(8).keys()].map((k) => 'RGPY'[k % 4] + 'GPYR'[(k + i) % 4] + syms[(i + k) % syms.length]).join('');
    const play = [...Array(4).keys()].map((k) => 'YRGP'[k] + '.PRG'[k] + syms[(i + k + 3) % syms.length]).join('');
    checkScreen(at('play', `hand=${hand}&play=${play.replace(/\./g, 'R')}`), `glyphs ${i}`);
}
for (let n = 0; n <= 999; n++) {
    const st = at('end', `tok=${n}&best=${Math.max(1, n % 150)}`);
    const s = Game.render(st);
    const tok = readCounter(s, Art.G.tokensStrip, [255, 255, 255], 0, [...Array(10).keys()].map((d) => T['t' + d]), 14, 4);
    const best = readCounter(s, Art.G.bestStrip, [167, 228, 96], 100, [...Array(10).keys()].map((d) => T['b' + d]), 24, 7);
    if (tok !== n || best !== Math.max(1, n % 150)) fail(`counter ${n}: ${tok} ${best}`);
}
// A click on nothing is counted and says where it landed; a click that plays a card is not.
{
    const st = at('play', 'hand=RG5' + '.'.repeat(21) + '&play=RR1');
    Game.click(st, -300, 260, 1000, 20);
    Game.click(st, -517, 260, 1700, 700);
    const t = Game.title(st);
    if (!t.includes(' misclicks=1 ') || !t.endsWith(' lastmiss=play@-300,260@1000+20') || st.plays !== 1)
        fail(`misclick record: ${t}`);
    const card = `${Art.G.handX(0) - 27},${Art.G.handY - 38},54,77`;
    if (!t.includes(` lasthit=card0:${card}@-517,260 `)) fail(`hit record: ${t}`);
}
// A pick names every box of its row: any of them goes on to the next row.
{
    const st = at('pick', '');
    const [cx, cy] = Art.G.pickCentre(1, 2);
    Game.click(st, cx, cy, 0, 0);
    const row = [0, 1, 2].map((c) => Art.G.pickCentre(1, c)).map(([x, y]) => `${x - 25},${y - 19},50,38`);
    if (!Game.title(st).includes(` lasthit=pickrow1:${row.join(';')}@${cx},${cy} `)) fail(`pick record: ${Game.title(st)}`);
}
for (const seed of [1, 2, 3, 7, 11, 42]) {
    const { steps, seen, st } = playGames(seed, 2);
    console.log(`seed ${seed}: ${steps} steps for 2 games, screens ${[...seen].sort().join(',')}; ` +
        `tokens ${st.tokens} best ${st.best} plays ${st.plays} misclicks ${st.misclicks}`);
}
console.log(failures ? `${failures} failures` : 'all checks passed');
process.exit(failures ? 1 : 0);
