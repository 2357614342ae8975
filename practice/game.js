// The practice table's rules, state, picture and board state string.
//
// A game is three rounds. Each round deals eight cards into the hand and one starter card onto
// the play row; a card may follow the last played card when the two share a colour (any half
// with any half) or the symbol, or when either is wild. Out of moves, the player may use a
// power-up, undo, or end the round at the marker spot. A bonus pick screen and its OK popup
// follow the first round; a tally screen and the end screen (tokens won, best score, play again)
// follow the last.
'use strict';

const ArtLib = typeof Art !== 'undefined' ? Art : require('./art.js');

const Game = (() => {
    const A = ArtLib;
    const SCREENS = ['play', 'out', 'pick', 'ok', 'clear', 'roundover', 'tally', 'end'];
    const COLOURS = ['R', 'G', 'P', 'Y'];
    const SYMBOLS = ['1', '2', '3', '4', '5', '6', '7', '8', '9', 'T'];
    const ROUNDS = 3;
    const UNDOS_PER_GAME = 2;
    const DRAWS_PER_ROUND = 3;
    const PAID_POWER_UP_COST = 3;

    function mulberry32(seed) {
        let a = seed >>> 0;
        return () => {
            a = (a + 0x6d2b79f5) >>> 0;
            let t = a;
            t = Math.imul(t ^ (t >>> 15), t | 1);
            t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
            return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
        };
    }
    const pick = (rng, list) => list[Math.floor(rng() * list.length)];

    function randomCard(rng, allowWild) {
        if (allowWild && rng() < 0.07) return { l: '.', r: '.', s: 'W' };
        const l = pick(rng, COLOURS);
        const r = rng() < 0.7 ? l : pick(rng, COLOURS);
        return { l, r, s: pick(rng, SYMBOLS) };
    }
    function parseCards(text, count) {
        const cards = [];
        for (let k = 0; k < count; k++) {
            const t = (text || '').substr(3 * k, 3);
            if (t.length < 3 || !/^[RGPY.]{2}[1-9TW]$/.test(t)) cards.push(null);
            else cards.push({ l: t[0], r: t[1], s: t[2] });
        }
        return cards;
    }
    function follows(card, top) {
        if (!top) return true;
        if (card.s === 'W' || top.s === 'W') return true;
        if (card.s === top.s) return true;
        const mine = [card.l, card.r].filter((c) => c !== '.');
        return mine.some((c) => c === top.l || c === top.r);
    }

    function newState(seed) {
        return {
            seed,
            rng: mulberry32(seed),
            screen: 'play',
            games: 0,
            tokens: 0,
            best: 0,
            plays: 0,
            misclicks: 0,
            lastMiss: 'none',
            lastHit: 'none',
            round: 1,
            score: 0,
            bonus: 0,
            hand: new Array(8).fill(null),
            played: [],
            undos: UNDOS_PER_GAME,
            draws: DRAWS_PER_ROUND,
            power: ['P', 'W', 'W', 'P'],
            grid: [],
            shownTokens: 0,
            shownBest: 0,
        };
    }
    function dealRound(st) {
        st.hand = [];
        for (let k = 0; k < 8; k++) st.hand.push(randomCard(st.rng, true));
        st.played = [randomCard(st.rng, false)];
        st.draws = DRAWS_PER_ROUND;
        st.screen = 'play';
        settle(st);
    }
    function newGame(st) {
        st.round = 1;
        st.score = 0;
        st.bonus = 0;
        st.undos = UNDOS_PER_GAME;
        st.power = [0, 1, 2, 3].map(() => (st.rng() < 0.5 ? 'P' : 'W'));
        if (!st.power.includes('P')) st.power[0] = 'P';
        if (!st.power.includes('W')) st.power[3] = 'W';
        dealRound(st);
    }
    function setupGrid(st) {
        st.grid = [];
        for (let i = 0; i < 9; i++) st.grid.push({ state: 'C', prize: 2 + Math.floor(st.rng() * 14) });
    }

    const top = (st) => (st.played.length ? st.played[st.played.length - 1] : null);
    const handCount = (st) => st.hand.filter((c) => c).length;
    const firstEmpty = (st) => st.hand.findIndex((c) => !c);
    const canPlay = (st) => st.hand.some((c) => c && follows(c, top(st)));
    const undoShown = (st) => st.undos > 0 && st.played.length > 1 && firstEmpty(st) >= 0;

    // After every action on the table: an empty hand clears the round, no playable card means out
    // of moves.
    function settle(st) {
        if (st.screen !== 'play' && st.screen !== 'out') return;
        if (handCount(st) === 0) {
            st.score += 5;
            st.screen = 'clear';
        } else {
            st.screen = canPlay(st) ? 'play' : 'out';
        }
    }
    function drawInto(st, n, wild) {
        for (let i = 0; i < n; i++) {
            const k = firstEmpty(st);
            if (k < 0) return;
            st.hand[k] = wild ? { l: '.', r: '.', s: 'W' } : randomCard(st.rng, true);
        }
    }
    function endRound(st) {
        if (st.round === 1) {
            setupGrid(st);
            st.screen = 'pick';
        } else if (st.round < ROUNDS) {
            st.round++;
            dealRound(st);
        } else {
            st.screen = 'tally';
        }
    }
    function finishGame(st) {
        const score = Math.max(1, Math.min(149, st.score));
        const won = Math.min(999, score + st.bonus);
        st.games++;
        st.tokens += won;
        st.best = Math.max(st.best, score);
        st.shownTokens = won;
        st.shownBest = st.best;
        st.screen = 'end';
    }

    // Actions: what a click on an object of the current screen does. Each returns false when the
    // object offers nothing now (counted as a misclick).
    const actions = {
        playCard(st, k) {
            const card = st.hand[k];
            if (!card || !follows(card, top(st))) return false;
            const prev = top(st);
            st.hand[k] = null;
            st.played.push(Object.assign({ slot: k }, card));
            st.score += prev && prev.s === card.s ? 2 : 1;
            settle(st);
            return true;
        },
        powerUp(st, i) {
            const kind = st.power[i];
            if (kind === '.') return false;
            if (kind === 'B' || kind === 'M') st.score = Math.max(0, st.score - PAID_POWER_UP_COST);
            const wild = kind === 'W' || kind === 'M';
            drawInto(st, wild ? 1 : 2, wild);
            st.power[i] = kind === 'P' ? 'B' : kind === 'W' ? 'M' : '.';
            if (st.screen === 'out' && canPlay(st)) st.screen = 'play';
            settle(st);
            return true;
        },
        undo(st) {
            if (!undoShown(st)) return false;
            const card = st.played.pop();
            const k = card.slot !== undefined && !st.hand[card.slot] ? card.slot : firstEmpty(st);
            st.hand[k] = { l: card.l, r: card.r, s: card.s };
            st.undos--;
            st.score = Math.max(0, st.score - 1);
            st.screen = 'play';
            settle(st);
            return true;
        },
        drawCard(st) {
            if (st.draws <= 0 || firstEmpty(st) < 0) return false;
            st.draws--;
            drawInto(st, 1, false);
            settle(st);
            return true;
        },
        pickBox(st, cell) {
            const r = Math.floor(cell / 3);
            const box = st.grid[cell];
            if (!box || box.state !== 'C') return false;
            for (let c = 0; c < 3; c++) st.grid[3 * r + c].state = 'open';
            box.state = 'chosen';
            st.bonus += box.prize;
            return true;
        },
    };

    // Clickable objects of each screen: [left, top, width, height] relative to the anchor, the
    // action, and the target's name. Objects of one name act alike: the boxes of one pick row, the
    // two play-again targets.
    function hitList(st) {
        const list = [];
        const add = (rect, fn, name) => list.push({ rect, fn, name });
        const table = st.screen === 'play' || st.screen === 'out';
        if (table) {
            for (let k = 0; k < 8; k++) add([A.G.handX(k) - 27, A.G.handY - 38, 54, 77], () => actions.playCard(st, k), `card${k}`);
            for (let i = 0; i < 4; i++) {
                const [rx, ry] = A.G.powerRect[i];
                add([rx - 10, ry - 6, 35, 27], () => actions.powerUp(st, i), `power${i}`);
            }
            add(A.G.undoFrame, () => actions.undo(st), 'undo');
        }
        switch (st.screen) {
        case 'play':
            add([-318, 320, 25, 25], () => actions.drawCard(st), 'draw');
            break;
        case 'out':
            add([-330, 320, 56, 24], () => {
                st.screen = 'roundover';
                return true;
            }, 'endround');
            break;
        case 'pick':
            for (let cell = 0; cell < 9; cell++) {
                const [cx, cy] = A.G.pickCentre(Math.floor(cell / 3), cell % 3);
                add([cx - 25, cy - 19, 50, 38], () => actions.pickBox(st, cell), `pickrow${Math.floor(cell / 3)}`);
            }
            add([-318, 320, 25, 25], () => {
                st.screen = 'ok';
                return true;
            }, 'pickdone');
            break;
        case 'ok':
            add(A.G.okButton, () => {
                st.round++;
                dealRound(st);
                return true;
            }, 'ok');
            break;
        case 'clear':
            add([-318, 318, 25, 29], () => {
                endRound(st);
                return true;
            }, 'star');
            break;
        case 'roundover':
            add([-320, 319, 28, 28], () => {
                endRound(st);
                return true;
            }, 'disc');
            break;
        case 'tally':
            add(A.G.tally, () => {
                finishGame(st);
                return true;
            }, 'tally');
            break;
        case 'end': {
            const again = () => {
                newGame(st);
                return true;
            };
            add(A.G.playAgain, again, 'again');
            add(A.G.againPanel, again, 'again');
            break;
        }
        }
        return list;
    }

    // Where and when the latest click that hit nothing landed, for tests to explain a misclick:
    // screen@dx,dy@ms+gap, the point relative to the anchor, the page's clock and the time since
    // the click before it, in milliseconds.
    function recordMiss(st, where, dx, dy, ms, gap) {
        st.misclicks++;
        st.lastMiss = `${where}@${dx},${dy}@${Math.round(ms || 0)}+${Math.round(gap || 0)}`;
    }

    // A click at (dx, dy) relative to the anchor, at `ms` on the page's clock, `gap` after the
    // click before it.
    function click(st, dx, dy, ms, gap) {
        const list = hitList(st);
        for (const { rect, fn, name } of list) {
            const [x, y, w, h] = rect;
            if (dx >= x && dx < x + w && dy >= y && dy < y + h) {
                // Taken before the action, which may change the screen and so its targets.
                const alike = list.filter((t) => t.name === name).map((t) => t.rect.join(','));
                if (fn()) {
                    st.plays++;
                    st.lastHit = `${name}:${alike.join(';')}@${dx},${dy}`;
                    return true;
                }
                break;
            }
        }
        recordMiss(st, st.screen, dx, dy, ms, gap);
        return false;
    }

    const cardText = (c) => (c ? c.l + c.r + c.s : '...');
    const visibleRow = (st) => {
        const shown = st.played.slice(-4);
        while (shown.length < 4) shown.push(null);
        return shown;
    };

    // The 58-character board state string that the board reader must produce from the picture.
    function board(st) {
        const table = st.screen === 'play' || st.screen === 'out';
        let s = '';
        s += table ? st.hand.map(cardText).join('') : '.'.repeat(24);
        s += table ? visibleRow(st).map(cardText).join('') : '.'.repeat(12);
        s += table ? st.power.join('') : '....';
        s += st.screen === 'pick' ? 'X' : '.';
        s += st.screen === 'pick' ? st.grid.map((b) => (b.state === 'C' ? 'C' : '.')).join('') : '.'.repeat(9);
        if (st.screen === 'play') {
            s += '....X..';
        } else {
            s += st.screen === 'out' ? 'X' : '.';
            s += st.screen === 'end' ? 'X' : '.';
            s += st.screen === 'clear' ? 'X' : '.';
            s += st.screen === 'roundover' ? 'X' : '.';
            s += '.';
            s += st.screen === 'ok' ? 'X' : '.';
            s += st.screen === 'tally' ? 'X' : '.';
        }
        s += table && undoShown(st) ? 'X' : '.';
        return s;
    }
    // What the two counter readers must produce from the picture.
    const readTokens = (st) => (st.screen === 'end' ? st.shownTokens : 0);
    const readBest = (st) => (st.screen === 'end' ? st.shownBest : 0);

    function title(st) {
        return `Practice table - screen=${st.screen} games=${st.games} tokens=${st.tokens} best=${st.best}` +
            ` plays=${st.plays} misclicks=${st.misclicks} board=${board(st)}` +
            ` readtokens=${readTokens(st)} readbest=${readBest(st)} round=${st.round} seed=${st.seed}` +
            ` lasthit=${st.lastHit} lastmiss=${st.lastMiss}`;
    }

    // The whole picture of the game area.
    function render(st, surface) {
        const s = surface || new A.Surface(A.W, A.H);
        s.fill(0, 0, A.W, A.H, A.C.felt);
        const table = st.screen === 'play' || st.screen === 'out';
        const barShown = st.screen === 'play' || st.screen === 'end';
        A.drawHeader(s, barShown);
        if (table || st.screen === 'clear' || st.screen === 'roundover') {
            // The table stays in view behind the round screens, without its cards.
            for (let k = 0; k < 8; k++) A.drawHandCard(s, k, table ? st.hand[k] : null);
            const row = table ? visibleRow(st) : [null, null, null, null];
            for (let k = 0; k < 4; k++) A.drawPlayCard(s, k, row[k]);
        }
        if (table) {
            for (let i = 0; i < 4; i++) A.drawPowerUp(s, i, st.power[i]);
            if (undoShown(st)) A.drawUndo(s);
        }
        switch (st.screen) {
        case 'play':
            A.drawInPlayMarker(s);
            break;
        case 'out':
            A.drawOutMarker(s);
            break;
        case 'pick':
            s.fill(A.ax(-440), A.ay(50), 420, 230, A.C.feltDark);
            for (let cell = 0; cell < 9; cell++)
                A.drawBox(s, Math.floor(cell / 3), cell % 3, st.grid[cell].state, st.grid[cell].prize);
            A.drawPickMarker(s);
            break;
        case 'ok':
            s.fill(A.ax(-420), A.ay(150), 290, 150, A.C.popup);
            A.drawSmallNumber(s, A.ax(-276), A.ay(190), st.bonus, A.rgb(255, 240, 160));
            A.drawOkButton(s);
            break;
        case 'clear':
            A.drawClearMarker(s);
            break;
        case 'roundover':
            A.drawRoundOverMarker(s);
            break;
        case 'tally':
            s.fill(A.ax(-470), A.ay(60), 440, 330, A.C.panel);
            A.drawSmallNumber(s, A.ax(-250), A.ay(150), Math.min(149, st.score), A.rgb(220, 220, 255));
            A.drawSmallNumber(s, A.ax(-250), A.ay(220), st.bonus, A.rgb(255, 240, 160));
            A.drawTallyButton(s);
            break;
        case 'end':
            s.fill(A.ax(-470), A.ay(180), 300, 220, A.C.panel);
            A.drawCounter(s, A.G.tokensStrip, A.TOKEN_DIGITS, A.TOKEN_GAP, st.shownTokens, A.C.white);
            A.drawCounter(s, A.G.bestStrip, A.BEST_DIGITS, A.BEST_GAP, st.shownBest, A.C.bestGreen);
            A.drawPlayAgain(s);
            break;
        }
        return s;
    }

    // Opens the table from the address: seed, screen and the state a fixture needs.
    function fromParams(params) {
        const get = (k) => (params.has(k) ? params.get(k) : null);
        const seed = parseInt(get('seed') || '1', 10) || 1;
        const st = newState(seed);
        newGame(st);
        const screen = get('screen');
        if (screen && SCREENS.includes(screen)) {
            if (screen === 'pick' || screen === 'ok') setupGrid(st);
            st.screen = screen;
        }
        if (get('hand') !== null) st.hand = parseCards(get('hand'), 8);
        if (get('play') !== null) st.played = parseCards(get('play'), 4).filter((c) => c);
        if (get('pu') !== null) st.power = (get('pu') + '....').slice(0, 4).split('').map((c) => ('PWBM'.includes(c) ? c : '.'));
        if (get('undos') !== null) st.undos = parseInt(get('undos'), 10) || 0;
        if (get('grid') !== null) {
            const g = get('grid');
            st.grid.forEach((b, i) => {
                b.state = g[i] === 'C' ? 'C' : g[i] === 'X' ? 'chosen' : 'open';
            });
        }
        if (get('round') !== null) st.round = Math.max(1, Math.min(ROUNDS, parseInt(get('round'), 10) || 1));
        if (get('tok') !== null) st.shownTokens = Math.max(0, Math.min(999, parseInt(get('tok'), 10) || 0));
        if (get('best') !== null) st.shownBest = Math.max(0, Math.min(149, parseInt(get('best'), 10) || 0));
        if (get('score') !== null) st.score = parseInt(get('score'), 10) || 0;
        if (get('bonus') !== null) st.bonus = parseInt(get('bonus'), 10) || 0;
        return st;
    }

    return {
        SCREENS, newState, newGame, fromParams, click, recordMiss, board, title, render, hitList, follows,
        readTokens, readBest, undoShown, mulberry32,
    };
})();

if (typeof module !== 'undefined') module.exports = Game;
