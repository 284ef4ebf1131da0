// SPDX-License-Identifier: MIT
// Recorded games in the page, played as --play-demo plays them (their checks compared step by
// step): one from the player's disk ("Watch a recording"), the example the page's data holds
// ("Watch an example game"), or one of this site's named in the address (?demo=URL; another
// site's is refused). The page then starts anew with the recording: a file from the disk is
// kept in the tab's session storage until then. The notice at the end says how it ended.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var ended = document.getElementById('ended');
  var endedText = document.getElementById('ended-text');
  var keptKey = 'nakrulen-recording';
  var folder = '/demos/';

  function plainPage() { return location.pathname; }
  function showEnd(text) {
    endedText.textContent = text;
    Module.setStatus('');
    ended.hidden = false;
    document.getElementById('restart').focus();
  }
  // A name the game's file system can hold, from a file's or an address's last part.
  function safeName(name) {
    var cleaned = String(name).split('/').pop().replace(/[^A-Za-z0-9._-]/g, '_').slice(0, 60);
    return cleaned.replace(/^\.+/, '') || 'recording.txt';
  }

  // The page's buttons: a recording from the disk, and the example.
  var buttons = document.getElementById('page-buttons');
  var input = document.createElement('input');
  input.type = 'file';
  input.id = 'demo-file';
  input.accept = '.txt,text/plain';
  input.hidden = true;
  function addButton(id, label, click) {
    var button = document.createElement('button');
    button.type = 'button';
    button.id = id;
    button.textContent = label;
    button.addEventListener('click', click);
    buttons.appendChild(button);
  }
  addButton('watch-file', 'Watch a recording', function () { input.click(); });
  addButton('watch-example', 'Watch an example game', function () {
    location.href = plainPage() + '?watch=example';
  });
  buttons.appendChild(input);
  input.addEventListener('change', function () {
    var file = input.files[0];
    if (!file) return;
    file.text().then(function (text) {
      try {
        sessionStorage.setItem(keptKey, JSON.stringify({ name: file.name, text: text }));
      } catch (error) {
        showEnd('The recording ' + file.name + ' is too large for the page to pass on (' +
                Math.ceil(file.size / 1048576) + ' MB).');
        return;
      }
      location.href = plainPage() + '?watch=file';
    }, function () { showEnd('The recording ' + file.name + ' cannot be read.'); });
  });

  // The recording this page plays: { name, text } or { name, url } or { name, path } (already
  // in the page's data), { error }, or null for a game to play.
  function chosenRecording() {
    var demo = params.get('demo');
    if (demo !== null) {
      var url;
      try {
        url = new URL(demo, location.href);
      } catch (error) {
        return { error: 'The address ' + demo + ' is not one of a recording.' };
      }
      if (url.origin !== location.origin) {
        return { error: 'The page plays recordings of its own site only, not of ' + url.origin + '.' };
      }
      return { name: safeName(url.pathname), url: url.href };
    }
    var watch = params.get('watch');
    if (watch === 'example') return { name: 'example.txt', path: folder + 'example.txt' };
    if (watch !== 'file') return null;
    var kept = sessionStorage.getItem(keptKey);
    sessionStorage.removeItem(keptKey);
    if (!kept) return { error: 'The recording chosen is no longer here: choose it again.' };
    var parsed = JSON.parse(kept);
    return { name: safeName(parsed.name), text: parsed.text };
  }

  var recording = chosenRecording();
  if (!recording) return;
  // Another game than the recording's, started from here, is the plain page's.
  document.getElementById('restart').addEventListener('click', function (event) {
    event.stopImmediatePropagation();
    location.href = plainPage();
  }, true);
  if (recording.error) {
    Module.preRun.push(function () { Module.addRunDependency('recording'); });  // never run
    showEnd(recording.error);
    return;
  }

  var path = recording.path || folder + recording.name;
  Module.arguments.push('--play-demo', path);
  var text = recording.url
    ? fetch(recording.url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.text();
    })
    : Promise.resolve(recording.text);
  Module.preRun.push(function () {
    if (recording.path) return;
    Module.addRunDependency('recording');
    text.then(function (contents) {
      FS.mkdirTree(folder);
      FS.writeFile(path, contents);
      Module.removeRunDependency('recording');
    }, function (error) {
      showEnd('The recording ' + recording.url + ' cannot be fetched (' + error.message + ').');
    });
  });

  // How it ended: the game's own line says what went wrong.
  var lastLine = '';
  var printErr = Module.printErr;
  Module.printErr = function (line) {
    if (/^nakrulen: /.test(line) && !/^nakrulen: frame stats:/.test(line)) {
      lastLine = line.replace(/^nakrulen: /, '');
    }
    printErr(line);
  };
  var stopped = false;
  document.addEventListener('keydown', function (event) {
    if (event.key === 'Escape') stopped = true;
  }, true);
  var onExit = Module.onExit;
  Module.onExit = function (status) {
    onExit(status);
    var said = lastLine.charAt(0).toUpperCase() + lastLine.slice(1) + '.';
    if (status === 0) {
      endedText.textContent = stopped ? 'The recording was stopped before its end.'
        : 'The recording has played to its end.';
    } else if (status === 3) {
      endedText.textContent = lastLine ? said : 'The recording went out of step.';
    } else if (status === 2) {
      endedText.textContent = 'This is not a recording the game can play: ' + (lastLine || 'status 2') + '.';
    }
  };
})();
