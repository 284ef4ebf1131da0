// SPDX-License-Identifier: MIT
// The page's touch controls: a stick on the left (the four arrow keys, two at once for a
// diagonal), fire (Z, which stands for Return and Space too) and dash (X) on the right, and
// full screen (F). A touch on the game's picture holds fire as well: the tap that starts a
// game on the title and leaves the game-over screen. Each control goes to the game as the
// keyboard events of the keys it stands for, so the game reads it exactly as it reads the
// keys (as it reads a gamepad); every finger is a control of its own, so one can steer while
// another fires. The controls show on the first touch, or at once where the page reports a
// coarse pointer.
(function () {
  'use strict';
  var keys = {
    up: { key: 'ArrowUp', code: 'ArrowUp', keyCode: 38 },
    down: { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40 },
    left: { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37 },
    right: { key: 'ArrowRight', code: 'ArrowRight', keyCode: 39 },
    fire: { key: 'z', code: 'KeyZ', keyCode: 90 },
    dash: { key: 'x', code: 'KeyX', keyCode: 88 },
    full: { key: 'f', code: 'KeyF', keyCode: 70 },
  };
  // The game reads the keys once a step: a key is held at least this long, or a quick tap
  // could come and go between two steps.
  var shortestHoldMs = 80;
  // The stick's directions, a sector of 45 degrees each, counter-clockwise from the right.
  var directions = [['right'], ['up', 'right'], ['up'], ['up', 'left'], ['left'],
                    ['down', 'left'], ['down'], ['down', 'right']];

  var holders = {};    // key name -> how many controls hold it
  var pressedAt = {};  // key name -> when it went down

  function send(type, name) {
    var key = keys[name];
    window.dispatchEvent(new KeyboardEvent(type, {
      key: key.key, code: key.code, keyCode: key.keyCode, which: key.keyCode,
      bubbles: true, cancelable: true,
    }));
  }
  function press(name) {
    holders[name] = (holders[name] || 0) + 1;
    if (holders[name] > 1) return;
    pressedAt[name] = performance.now();
    send('keydown', name);
  }
  function release(name) {
    if (!holders[name]) return;
    holders[name] -= 1;
    if (holders[name] > 0) return;
    var left = shortestHoldMs - (performance.now() - pressedAt[name]);
    if (left <= 0) {
      send('keyup', name);
      return;
    }
    setTimeout(function () { if (!holders[name]) send('keyup', name); }, left);
  }

  // Calls handlers.start(touch), .move(touch) and .end(touch) for each finger that began on
  // the element, however far it moves.
  function onTouches(element, handlers) {
    var mine = {};
    function each(event, what) {
      for (var i = 0; i < event.changedTouches.length; ++i) {
        var touch = event.changedTouches[i];
        if (what === 'start') mine[touch.identifier] = true;
        else if (!mine[touch.identifier]) continue;
        if (what === 'end') delete mine[touch.identifier];
        if (handlers[what]) handlers[what](touch);
      }
    }
    element.addEventListener('touchstart', function (event) {
      event.preventDefault();  // no mouse events made of it, no scrolling, no zoom
      each(event, 'start');
    }, { passive: false });
    element.addEventListener('touchmove', function (event) {
      event.preventDefault();
      each(event, 'move');
    }, { passive: false });
    ['touchend', 'touchcancel'].forEach(function (type) {
      element.addEventListener(type, function (event) { each(event, 'end'); });
    });
  }

  // A button holds its key while a finger is on it.
  function holdingButton(element, name) {
    var fingers = 0;
    onTouches(element, {
      start: function () {
        if (fingers++ === 0) element.classList.add('held');
        press(name);
      },
      end: function () {
        if (--fingers === 0) element.classList.remove('held');
        release(name);
      },
    });
  }

  function stick(element, knob) {
    var finger = null, held = [];
    function steer(touch) {
      var box = element.getBoundingClientRect();
      var radius = box.width / 2;
      var dx = touch.clientX - (box.left + radius), dy = touch.clientY - (box.top + radius);
      var distance = Math.sqrt(dx * dx + dy * dy);
      var wanted = [];
      if (distance > radius * 0.25) {
        var sector = Math.round(Math.atan2(-dy, dx) / (Math.PI / 4));
        wanted = directions[(sector + 8) % 8];
      }
      held.filter(function (name) { return wanted.indexOf(name) < 0; }).forEach(release);
      wanted.filter(function (name) { return held.indexOf(name) < 0; }).forEach(press);
      held = wanted;
      var reach = Math.min(distance, radius * 0.6) / (distance || 1);
      knob.style.transform = 'translate(' + dx * reach + 'px, ' + dy * reach + 'px)';
    }
    onTouches(element, {
      start: function (touch) {
        if (finger !== null) return;
        finger = touch.identifier;
        element.classList.add('held');
        steer(touch);
      },
      move: function (touch) { if (touch.identifier === finger) steer(touch); },
      end: function (touch) {
        if (touch.identifier !== finger) return;
        finger = null;
        held.forEach(release);
        held = [];
        knob.style.transform = '';
        element.classList.remove('held');
      },
    });
  }

  // Full screen goes (and comes back) with a tap, like a click: on the finger's lifting,
  // an input the browser grants full screen in answer to.
  function tapButton(element, name) {
    onTouches(element, {
      start: function () { element.classList.add('held'); },
      end: function () {
        element.classList.remove('held');
        press(name);
        release(name);
      },
    });
    element.addEventListener('click', function () {
      press(name);
      release(name);
    });
  }

  var controls = document.getElementById('touch');
  function show() {
    controls.hidden = false;
    document.body.classList.add('touch');
  }
  var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)');
  if (coarse && coarse.matches) show();
  window.addEventListener('touchstart', show, { capture: true, passive: true, once: true });

  stick(document.getElementById('stick'), document.getElementById('knob'));
  holdingButton(document.getElementById('fire'), 'fire');
  holdingButton(document.getElementById('dash'), 'dash');
  tapButton(document.getElementById('full'), 'full');
  holdingButton(document.getElementById('canvas'), 'fire');  // the game's picture
})();
