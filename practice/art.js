// The practice table's drawing: a tiny software renderer into an RGBA buffer, so that every pixel
// the assistant compares is exact (no smoothing, no colour management beyond sRGB), and so that
// the same pictures can be rendered outside a browser (node) to check the readers' arithmetic.
//
// All geometry is given relative to the anchor point (X, Y) of the game picture; the canvas puts
// the anchor at (AX, AY).
'use strict';

const Art = (() => {
    const W = 800;
    const H = 520;
    const AX = 570;
    const AY = 80;

    const rgb = (r, g, b) => [r, g, b];
    const C = {
        felt: rgb(24, 64, 56),
        feltDark: rgb(18, 50, 44),
        header: rgb(44, 36, 84),
        dark: rgb(33, 33, 33),
        orange: rgb(255, 150, 0),
        barOrange: rgb(238, 145, 12),
        red: rgb(252, 141, 88),
        green: rgb(86, 232, 73),
        purple: rgb(222, 71, 228),
        yellow: rgb(255, 229, 72),
        wildHalf: rgb(48, 48, 56),
        face: rgb(250, 248, 240),
        ink: rgb(24, 20, 28),
        cardEdge: rgb(90, 90, 104),
        slotEdge: rgb(40, 86, 76),
        white: rgb(255, 255, 255),
        black: rgb(0, 0, 0),
        powerBlue: rgb(42, 115, 246),
        powerGreen: rgb(37, 239, 127),
        bestGreen: rgb(167, 228, 96),
        panel: rgb(16, 16, 40),
        popup: rgb(60, 50, 90),
    };
    const COLOUR_OF = { R: C.red, G: C.green, P: C.purple, Y: C.yellow };

    // The yellow rows of the anchor bar, top to bottom (red, green, blue).
    const BAR_RED = [250, 249, 248, 248, 247, 246, 245, 244, 243, 242, 241, 241, 240, 239, 238, 237,
                     236, 235, 235, 234, 233, 232, 231];
    const BAR_GREEN = [221, 220, 218, 217, 216, 215, 214, 213, 211, 210, 209, 208, 207, 206, 205, 203,
                       202, 201, 200, 199, 198, 196, 195];
    const barBlue = (row) => (row < 4 ? 2 : row < 19 ? 1 : 0);

    // Card symbols, near-black ink on the light card face; at most 13 x 13.
    const GLYPHS = {
        '1': ['....##...', '...###...', '..####...', '....##...', '....##...', '....##...', '....##...',
              '....##...', '....##...', '....##...', '....##...', '..######.', '..######.'],
        '2': ['.#######.', '##.....##', '.......##', '.......##', '......##.', '.....##..', '....##...',
              '...##....', '..##.....', '.##......', '##.......', '#########', '#########'],
        '3': ['########.', '.......##', '.......##', '.......##', '......##.', '..#####..', '......##.',
              '.......##', '.......##', '.......##', '.......##', '##.....##', '.#######.'],
        '4': ['.....###.', '....####.', '...##.##.', '..##..##.', '.##...##.', '##....##.', '##....##.',
              '#########', '#########', '......##.', '......##.', '......##.', '......##.'],
        '5': ['#########', '##.......', '##.......', '##.......', '#######..', '......##.', '.......##',
              '.......##', '.......##', '.......##', '##....##.', '.##..##..', '..####...'],
        '6': ['...####..', '..##.....', '.##......', '##.......', '##.......', '##.####..', '###...##.',
              '##.....##', '##.....##', '##.....##', '##.....##', '.##...##.', '..#####..'],
        '7': ['#########', '#########', '.......##', '......##.', '......##.', '.....##..', '.....##..',
              '....##...', '....##...', '...##....', '...##....', '...##....', '...##....'],
        '8': ['..#####..', '.##...##.', '##.....##', '##.....##', '.##...##.', '..#####..', '.##...##.',
              '##.....##', '##.....##', '##.....##', '##.....##', '.##...##.', '..#####..'],
        '9': ['..#####..', '.##...##.', '##.....##', '##.....##', '##.....##', '.##...###', '..####.##',
              '.......##', '.......##', '.......##', '......##.', '.....##..', '..####...'],
        'T': ['..##...#####.', '.###..##...##', '####..##...##', '..##..##...##', '..##..##...##',
              '..##..##...##', '..##..##...##', '..##..##...##', '..##..##...##', '..##..##...##',
              '..##..##...##', '..##..##...##', '######.#####.'],
        'W': ['......#......', '.....###.....', '.....###.....', '....#####....', '#############',
              '.###########.', '..#########..', '...#######...', '...#######...', '..####.####..',
              '..###...###..', '.##.......##.', '.#.........#.'],
    };

    // Counter digits as seven segments; every column of a digit's box is inked, so the column scan
    // never splits a digit. Boxes: tokens 8 x 13 ('1' 5, '4' 9); best 9 x 23 ('0' and '7' 10, '1' 6).
    const SEGMENTS = ['abcdef', 'bc', 'abdeg', 'abcdg', 'bcfg', 'acdfg', 'acdefg', 'abc', 'abcdefg', 'abcdfg'];
    function segmentDigit(d, w, h, mid, thick) {
        const rows = [];
        for (let y = 0; y < h; y++) rows.push(new Array(w).fill('.'));
        const set = (x0, y0, x1, y1) => {
            for (let y = y0; y <= y1; y++)
                for (let x = x0; x <= x1; x++) rows[y][x] = '#';
        };
        const s = SEGMENTS[d];
        if (s.includes('a')) set(0, 0, w - 1, thick - 1);
        if (s.includes('b')) set(w - 2, 0, w - 1, mid + 1);
        if (s.includes('c')) set(w - 2, mid, w - 1, h - 1);
        if (s.includes('d')) set(0, h - thick, w - 1, h - 1);
        if (s.includes('e')) set(0, mid, 1, h - 1);
        if (s.includes('f')) set(0, 0, 1, mid + 1);
        if (s.includes('g')) set(0, mid, w - 1, mid + thick - 1);
        return rows.map((r) => r.join(''));
    }
    const TOKEN_WIDTH = [8, 5, 8, 8, 9, 8, 8, 8, 8, 8];
    const BEST_WIDTH = [10, 6, 9, 9, 9, 9, 9, 10, 9, 9];
    const TOKEN_DIGITS = TOKEN_WIDTH.map((w, d) => (d === 1
        ? ['...##', '..###', '.####', '##.##', '...##', '...##', '...##', '...##', '...##', '...##',
           '...##', '...##', '#####']
        : segmentDigit(d, w, 13, 5, 2)));
    const BEST_DIGITS = BEST_WIDTH.map((w, d) => {
        if (d !== 1) return segmentDigit(d, w, 23, 10, 3);
        const rows = ['...###', '..####', '.##.##', '##..##', '#...##'];
        while (rows.length < 20) rows.push('....##');
        while (rows.length < 23) rows.push('######');
        return rows;
    });
    const TOKEN_GAP = 1;
    const BEST_GAP = 4;

    // Geometry relative to the anchor (X, Y), from the readers' own offsets.
    const G = {
        handX: (k) => -518 + 68 * k,
        handY: 259,
        playX: (k) => -530 + 82 * k,
        playY: 89,
        powerRect: [[-520, 137], [-450, 137], [-145, 137], [-83, 137]],
        marker: [-313, 325],
        pickCentre: (r, c) => [-388 + 146 * c, 83 + 80 * r],
        tokensStrip: [-263, 204, 32, 14],
        bestStrip: [-443, 357, 42, 23],
        okButton: [-298, 237, 45, 40],
        playAgain: [-300, 245, 101, 39],
        againPanel: [36, -12, 170, 25],
        undoCore: [-219, 347],
        undoFrame: [-224, 342, 25, 25],
        tally: [-288, 403, 17, 17],
    };

    // Where each template is cut, relative to the anchor: [left, top, width, height]. The screen
    // that shows it is given by the tool that cuts them.
    const TEMPLATE_PLACES = {
        157: [-6, -5, 12, 10],
        203: [-314, 324, 17, 17],
        205: [-388 - 25, 83 - 19, 50, 38],
        222: [-520 - 10, 137 - 4, 35, 24],
        223: [-520 - 9, 137 - 6, 32, 27],
        226: [-330, 320, 56, 24],
        229: [-318, 318, 25, 29],
        230: [-268, 251, 37, 27],
        231: [-320, 319, 28, 28],
        232: [-314, 324, 17, 17],
        233: [-298, 237, 45, 40],
        245: [-288, 403, 17, 17],
        246: [-219, 347, 15, 15],
    };

    class Surface {
        constructor(w, h) {
            this.w = w;
            this.h = h;
            this.data = new Uint8ClampedArray(w * h * 4);
        }
        put(x, y, c) {
            if (x < 0 || y < 0 || x >= this.w || y >= this.h) return;
            const i = (y * this.w + x) * 4;
            this.data[i] = c[0];
            this.data[i + 1] = c[1];
            this.data[i + 2] = c[2];
            this.data[i + 3] = 255;
        }
        get(x, y) {
            const i = (y * this.w + x) * 4;
            return [this.data[i], this.data[i + 1], this.data[i + 2]];
        }
        fill(x, y, w, h, c) {
            for (let j = y; j < y + h; j++)
                for (let i = x; i < x + w; i++) this.put(i, j, c);
        }
        frame(x, y, w, h, c) {
            this.fill(x, y, w, 1, c);
            this.fill(x, y + h - 1, w, 1, c);
            this.fill(x, y, 1, h, c);
            this.fill(x + w - 1, y, 1, h, c);
        }
        bitmap(x, y, rows, c) {
            rows.forEach((row, j) => {
                for (let i = 0; i < row.length; i++)
                    if (row[i] === '#') this.put(x + i, y + j, c);
            });
        }
        // fn(i, j) gives the colour of pixel (i, j) of a w x h picture, or null to leave it.
        picture(x, y, w, h, fn) {
            for (let j = 0; j < h; j++)
                for (let i = 0; i < w; i++) {
                    const c = fn(i, j);
                    if (c) this.put(x + i, y + j, c);
                }
        }
    }

    // Anchor-relative drawing helpers.
    const ax = (dx) => AX + dx;
    const ay = (dy) => AY + dy;
    const inDisc = (i, j, cx, cy, r2) => (i - cx) * (i - cx) + (j - cy) * (j - cy) <= r2;

    function drawBar(s) {
        for (let row = 0; row < 23; row++) {
            const y = ay(-11 + row);
            s.put(ax(-3), y, C.barOrange);
            s.put(ax(-2), y, C.barOrange);
            s.fill(ax(-1), y, 5, 1, [BAR_RED[row], BAR_GREEN[row], barBlue(row)]);
        }
    }
    function drawKnob(s) {
        s.picture(ax(-6), ay(-5), 12, 10, (i, j) => {
            const d = (2 * i - 11) * (2 * i - 11) + (2 * j - 9) * (2 * j - 9);
            if (d <= 36) return rgb(58, 40, 30);
            if (d <= 64) return rgb(120, 96, 60);
            return rgb(248, 238, 176);
        });
    }
    function drawHeader(s, withBar, panelText) {
        s.fill(ax(-30), ay(-24), 244, 58, C.header);
        s.fill(ax(18), ay(12), 15, 19, C.orange);
        s.fill(ax(36), ay(-12), 170, 25, C.dark);
        if (withBar) drawBar(s);
        else drawKnob(s);
        void panelText;
    }

    function drawGlyph(s, cx, cy, sym) {
        const rows = GLYPHS[sym];
        if (!rows) return;
        const w = rows[0].length;
        s.bitmap(cx - 8 + Math.floor((17 - w) / 2), cy - 8 + 2, rows, C.ink);
    }
    function halfColour(ch) {
        return COLOUR_OF[ch] || C.wildHalf;
    }
    // Hand card k: colour halves read at (x - 17, y) and (x + 16, y), symbol centred at (x - 3, y).
    function drawHandCard(s, k, card) {
        const x = ax(G.handX(k));
        const y = ay(G.handY);
        if (!card) {
            s.frame(x - 27, y - 38, 54, 77, C.slotEdge);
            return;
        }
        s.fill(x - 27, y - 38, 24, 77, halfColour(card.l));
        s.fill(x - 3, y - 38, 30, 77, halfColour(card.r));
        s.frame(x - 27, y - 38, 54, 77, C.cardEdge);
        if (card.s === 'W') {
            // Wild cards carry a band of all four colours along the top and bottom edges.
            [C.red, C.green, C.purple, C.yellow].forEach((c, i) => {
                s.fill(x - 25 + 13 * i, y - 36, 13, 6, c);
                s.fill(x - 25 + 13 * i, y + 31, 13, 6, c);
            });
        }
        s.fill(x - 13, y - 10, 21, 21, C.face);
        drawGlyph(s, x - 3, y, card.s);
    }
    // Play-row card k: colours read at (x - 2, y - 34) and (x + 13, y + 1), symbol centred at (x, y).
    function drawPlayCard(s, k, card) {
        const x = ax(G.playX(k));
        const y = ay(G.playY);
        if (!card) {
            s.frame(x - 27, y - 40, 55, 81, C.slotEdge);
            return;
        }
        s.fill(x - 27, y - 40, 32, 81, halfColour(card.l));
        s.fill(x + 5, y - 40, 23, 81, halfColour(card.r));
        s.frame(x - 27, y - 40, 55, 81, C.cardEdge);
        s.fill(x - 10, y - 10, 21, 21, C.face);
        drawGlyph(s, x, y, card.s);
    }

    // Power-ups: the plus-two emblem 32 x 27, the wild emblem 35 x 24, both placed so that the
    // reader's 15 x 15 rectangle lies inside them.
    function drawPowerUp(s, slot, kind) {
        const [rx, ry] = G.powerRect[slot];
        const x = ax(rx);
        const y = ay(ry);
        if (kind === 'P' || kind === 'B') {
            const grey = kind === 'B';
            const body = grey ? rgb(128, 128, 128) : C.powerBlue;
            const rim = grey ? rgb(88, 88, 88) : rgb(20, 40, 110);
            const mark = grey ? rgb(200, 200, 200) : rgb(255, 255, 255);
            s.picture(x - 9, y - 6, 32, 27, (i, j) => {
                if (i === 0 || j === 0 || i === 31 || j === 26) return rim;
                // A plus sign and a "2" made of blocks.
                if ((i >= 6 && i <= 14 && j >= 12 && j <= 14) || (i >= 9 && i <= 11 && j >= 9 && j <= 17))
                    return mark;
                if (i >= 18 && i <= 25 && (j === 7 || j === 8 || j === 13 || j === 14 || j === 19 || j === 20))
                    return mark;
                if (i >= 24 && i <= 25 && j >= 7 && j <= 14) return mark;
                if (i >= 18 && i <= 19 && j >= 13 && j <= 20) return mark;
                return body;
            });
        } else if (kind === 'W' || kind === 'M') {
            const grey = kind === 'M';
            const body = grey ? rgb(112, 112, 112) : C.powerGreen;
            const rim = grey ? rgb(72, 72, 72) : rgb(10, 90, 50);
            const mark = grey ? rgb(184, 184, 184) : rgb(255, 250, 200);
            s.picture(x - 10, y - 4, 35, 24, (i, j) => {
                if (i === 0 || j === 0 || i === 34 || j === 23) return rim;
                const star = GLYPHS.W;
                const gi = i - 11;
                const gj = j - 5;
                if (gi >= 0 && gi < 13 && gj >= 0 && gj < 13 && star[gj][gi] === '#') return mark;
                return body;
            });
        }
    }

    // Marker-spot pictures.
    function drawInPlayMarker(s) {
        s.picture(ax(-314), ay(324), 17, 17, (i, j) => {
            if (inDisc(i, j, 8, 8, 20)) return inDisc(i, j, 7, 7, 3) ? rgb(230, 255, 230) : rgb(70, 200, 90);
            return rgb(30, 30, 30);
        });
    }
    function drawPickMarker(s) {
        s.picture(ax(-314), ay(324), 17, 17, (i, j) => {
            if (i === 0 || j === 0 || i === 16 || j === 16) return rgb(120, 80, 10);
            if (j >= 7 && j <= 9 && i >= 3 && i <= 10) return rgb(40, 20, 0);
            if (i >= 10 && i <= 13 && Math.abs(j - 8) <= 13 - i) return rgb(40, 20, 0);
            return rgb(230, 180, 60);
        });
    }
    function drawOutMarker(s) {
        s.picture(ax(-330), ay(320), 56, 24, (i, j) => {
            if (i === 0 || j === 0 || i === 55 || j === 23) return rgb(120, 10, 20);
            // "END" in blocks.
            const E = i >= 8 && i <= 18 && j >= 5 && j <= 18 &&
                (i <= 10 || j <= 7 || j >= 16 || (j >= 11 && j <= 12 && i <= 16));
            const N = i >= 22 && i <= 33 && j >= 5 && j <= 18 &&
                (i <= 24 || i >= 31 || Math.abs((i - 24) - (j - 5) * 7 / 13) <= 1.2);
            const D = i >= 37 && i <= 48 && j >= 5 && j <= 18 &&
                (i <= 39 || ((j <= 7 || j >= 16) && i <= 45) || (i >= 46 && j >= 8 && j <= 15));
            return E || N || D ? rgb(255, 235, 235) : rgb(200, 40, 50);
        });
    }
    function drawClearMarker(s) {
        s.picture(ax(-318), ay(318), 25, 29, (i, j) => {
            if (i === 0 || j === 0 || i === 24 || j === 28) return rgb(10, 30, 110);
            const star = GLYPHS.W;
            const gi = i - 6;
            const gj = j - 8;
            if (gi >= 0 && gi < 13 && gj >= 0 && gj < 13 && star[gj][gi] === '#') return rgb(255, 210, 60);
            return rgb(40, 90, 200);
        });
    }
    function drawRoundOverMarker(s) {
        s.picture(ax(-320), ay(319), 28, 28, (i, j) => {
            const d = (2 * i - 27) * (2 * i - 27) + (2 * j - 27) * (2 * j - 27);
            if (d <= 196) return rgb(250, 250, 250);
            if (d <= 484) return rgb(150, 60, 160);
            if (d <= 729) return rgb(90, 20, 100);
            return rgb(52, 40, 60);
        });
    }
    function drawTallyButton(s) {
        s.picture(ax(-288), ay(403), 17, 17, (i, j) => {
            if (i === 0 || j === 0 || i === 16 || j === 16) return rgb(0, 90, 90);
            if (i >= 4 && i <= 12 && Math.abs(j - 8) <= (i - 4) * 0.75) return rgb(240, 255, 250);
            return rgb(0, 170, 160);
        });
    }
    function drawUndo(s) {
        const [fx, fy, fw, fh] = G.undoFrame;
        s.fill(ax(fx), ay(fy), fw, fh, rgb(70, 40, 110));
        s.frame(ax(fx), ay(fy), fw, fh, rgb(150, 120, 200));
        s.picture(ax(-219), ay(347), 15, 15, (i, j) => {
            const d = (i - 8) * (i - 8) + (j - 8) * (j - 8);
            if (d >= 16 && d <= 36 && !(i < 8 && j < 6)) return rgb(255, 255, 255);
            if (j >= 1 && j <= 5 && i >= 2 && i <= 6 && Math.abs(i - 4) <= j - 1) return rgb(255, 255, 255);
            return rgb(110, 70, 170);
        });
    }
    function drawOkButton(s) {
        const [dx, dy, w, h] = G.okButton;
        s.picture(ax(dx), ay(dy), w, h, (i, j) => {
            if (i === 0 || j === 0 || i === w - 1 || j === h - 1) return C.white;
            if (i === 1 || j === 1 || i === w - 2 || j === h - 2) return C.black;
            // "OK" in blocks.
            const O = i >= 9 && i <= 20 && j >= 11 && j <= 28 &&
                !(i >= 12 && i <= 17 && j >= 14 && j <= 25);
            const K = i >= 24 && i <= 36 && j >= 11 && j <= 28 &&
                (i <= 26 || Math.abs((i - 27) - Math.abs(j - 19.5) * 9 / 8.5) <= 1.3);
            return O || K ? C.white : rgb(30, 150, 60);
        });
    }
    function drawPlayAgain(s) {
        const [dx, dy, w, h] = G.playAgain;
        s.picture(ax(dx), ay(dy), w, h, (i, j) => {
            if (i <= 1 || j <= 1 || i >= w - 2 || j >= h - 2) return rgb(20, 40, 120);
            // A circular arrow.
            const d = (2 * i - 99) * (2 * i - 99) + (2 * j - 37) * (2 * j - 37);
            if (d >= 16 * 16 && d <= 26 * 26 && !(i > 50 && j < 19)) return rgb(255, 220, 90);
            if (i >= 50 && i <= 60 && j >= 6 && j <= 19 && (i - 50) <= (j - 6) && (i - 50) <= 19 - j)
                return rgb(255, 220, 90);
            return rgb(50, 100, 210);
        });
    }
    function drawBox(s, r, c, state, prize) {
        const [cx, cy] = G.pickCentre(r, c);
        const x = ax(cx - 25);
        const y = ay(cy - 19);
        if (state === 'C') {
            s.picture(x, y, 50, 38, (i, j) => {
                if (i === 0 || j === 0 || i === 49 || j === 37) return rgb(110, 60, 10);
                if ((i >= 23 && i <= 26) || (j >= 17 && j <= 20)) return rgb(200, 30, 40);
                if (j <= 8) return rgb(170, 100, 30);
                return rgb(150, 90, 40);
            });
            return;
        }
        const chosen = state === 'chosen';
        s.fill(x, y, 50, 38, chosen ? rgb(70, 50, 120) : rgb(60, 56, 52));
        s.frame(x, y, 50, 38, chosen ? rgb(220, 200, 255) : rgb(100, 96, 92));
        drawSmallNumber(s, x + 25, y + 12, prize, chosen ? rgb(255, 240, 160) : rgb(150, 150, 140));
    }

    // Small 3 x 5 digits for decorative numbers (never read by the assistant).
    const SMALL = ['###,#.#,#.#,#.#,###', '.#.,##.,.#.,.#.,###', '###,..#,###,#..,###', '###,..#,###,..#,###',
                   '#.#,#.#,###,..#,..#', '###,#..,###,..#,###', '###,#..,###,#.#,###', '###,..#,..#,.#.,.#.',
                   '###,#.#,###,#.#,###', '###,#.#,###,..#,###'].map((d) => d.split(','));
    function drawSmallNumber(s, cx, y, n, colour) {
        const text = String(n);
        const scale = 2;
        const width = text.length * 4 * scale - scale;
        let x = cx - Math.floor(width / 2);
        for (const ch of text) {
            SMALL[+ch].forEach((row, j) => {
                for (let i = 0; i < 3; i++)
                    if (row[i] === '#') s.fill(x + i * scale, y + j * scale, scale, scale, colour);
            });
            x += 4 * scale;
        }
    }

    // Counter digits, left-aligned two columns into their strip.
    function drawCounter(s, strip, digits, gap, n, colour) {
        const [dx, dy] = strip;
        let x = ax(dx) + 2;
        for (const ch of String(n)) {
            const rows = digits[+ch];
            s.bitmap(x, ay(dy), rows, colour);
            x += rows[0].length + gap;
        }
    }

    return {
        W, H, AX, AY, C, G, GLYPHS, TOKEN_DIGITS, BEST_DIGITS, TOKEN_GAP, BEST_GAP, TEMPLATE_PLACES,
        Surface, ax, ay, rgb,
        drawHeader, drawHandCard, drawPlayCard, drawPowerUp, drawInPlayMarker, drawPickMarker,
        drawOutMarker, drawClearMarker, drawRoundOverMarker, drawTallyButton, drawUndo, drawOkButton,
        drawPlayAgain, drawBox, drawSmallNumber, drawCounter,
    };
})();

if (typeof module !== 'undefined') module.exports = Art;
