// Browser glue: the state from the address, drawing onto the canvas, clicks, and the title.
'use strict';

(() => {
    const canvas = document.getElementById('table');
    const ctx = canvas.getContext('2d', { alpha: false });
    const state = Game.fromParams(new URLSearchParams(window.location.search));
    const surface = new Art.Surface(Art.W, Art.H);
    const image = ctx.createImageData(Art.W, Art.H);

    function place() {
        // Centred at a whole pixel, so the anchor lies well right of the window's left third.
        const left = Math.max(0, Math.floor((window.innerWidth - Art.W) / 2));
        canvas.style.left = left + 'px';
    }

    // Labels are decoration: they sit away from everything the assistant reads.
    function labels() {
        ctx.font = 'bold 13px sans-serif';
        ctx.textBaseline = 'top';
        ctx.fillStyle = 'rgb(200, 220, 210)';
        const at = (text, dx, dy) => ctx.fillText(text, Art.AX + dx, Art.AY + dy);
        at('PRACTICE TABLE', -540, -60);
        at(`Round ${state.round} of 3`, -30, 60);
        at(`Score ${Math.min(149, state.score)}`, -30, 80);
        at(`Games ${state.games}   Tokens ${state.tokens}   Best ${state.best}`, -30, 100);
        const s = state.screen;
        const say = {
            play: 'Play a card that matches the last one.',
            out: 'No moves: power-up, undo, or END.',
            pick: 'Pick one box in each row, then the arrow.',
            ok: 'Bonus tokens found!',
            clear: 'Hand cleared! Star to go on.',
            roundover: 'Round over. Disc to go on.',
            tally: 'Game over. Arrow for the results.',
            end: 'Tokens won and best score.',
        }[s];
        at(say, -30, 130);
        if (s === 'end') {
            ctx.fillStyle = 'rgb(180, 180, 220)';
            at('TOKENS', -460, 205);
            at('BEST', -460, 340);
            ctx.fillStyle = 'rgb(230, 230, 230)';
            at('PLAY AGAIN', 70, -7);
        }
        if (s === 'tally') {
            ctx.fillStyle = 'rgb(180, 180, 220)';
            at('SCORE', -450, 150);
            at('BONUS', -450, 220);
        }
    }

    function draw() {
        Game.render(state, surface);
        image.data.set(surface.data);
        ctx.putImageData(image, 0, 0);
        labels();
        document.title = Game.title(state);
    }

    // The table acts when the primary button goes down, where it went down, as many games do. A
    // click event carries the release point instead, and a busy browser has been seen to report
    // the release where the pointer went next (an assistant puts the user's cursor back 20 ms
    // after its click), so a press on a card counted as a miss beside it.
    let lastPressAt = 0;
    const gapTo = (e) => {
        const gap = lastPressAt ? e.timeStamp - lastPressAt : 0;
        lastPressAt = e.timeStamp;
        return gap;
    };
    document.addEventListener('mousedown', (e) => {
        if (e.button !== 0) return;
        const r = canvas.getBoundingClientRect();
        const dx = Math.floor(e.clientX - r.left) - Art.AX;
        const dy = Math.floor(e.clientY - r.top) - Art.AY;
        if (e.target === canvas) {
            Game.click(state, dx, dy, e.timeStamp, gapTo(e));
        } else {
            // A press beside the game area hits nothing the table offers.
            Game.recordMiss(state, 'page', dx, dy, e.timeStamp, gapTo(e));
        }
        draw();
    });
    window.addEventListener('resize', place);
    place();
    draw();
})();
